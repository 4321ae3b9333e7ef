#pragma once

#include <optional>
#include <string_view>

#include "platform/render/Bitmap.h"

namespace duelgate::tools {

/// The square picture of one emoji, which may be a joined sequence such as a flag; nothing if the colour font has none.
/// Any thread may call it.
std::optional<Bitmap> DrawEmoji(std::string_view emoji);

}  // namespace duelgate::tools
