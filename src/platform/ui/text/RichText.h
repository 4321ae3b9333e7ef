#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace duelgate {

/// A character with what the tags around it say; what they leave open is the label's own.
struct StyledCharacter {
    char32_t code = 0;
    std::optional<float> size;
    std::optional<Color> color;
};

using StyledText = std::vector<StyledCharacter>;

/// Text with tags, which nest:
///
///     <color=red>, <color=#RRGGBB>, <color=#RRGGBBAA> ... </color>     an empty colour changes nothing
///     <size=40> ... </size>
///     <lt>                                                             a "<" that starts no tag
///
/// A tag that is left open holds to the end. Anything else, also an end tag without a start, is shown as it stands.
namespace RichText {

inline constexpr float kMinSize = 1;
inline constexpr float kMaxSize = 1000;

StyledText Parse(std::string_view text);

/// Every character as it stands.
StyledText Unstyled(std::string_view text);

/// Makes what a player wrote safe to put inside rich text: it is shown as it stands, whatever it holds.
std::string Escape(std::string_view literal);

}  // namespace RichText

}  // namespace duelgate
