// No text may crash parsing or layout, and escaped text must come out as it went in, with no style.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace duelgate;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Characters match by code alone, and any size or colour on either side counts as a mismatch,
    // so a tag that slips through the escaping fails here.
    const auto isUnstyledCopy = [](const StyledCharacter& a, const StyledCharacter& b) {
        return a.code == b.code && !a.size && !a.color;
    };
    if (!std::ranges::equal(RichText::Parse(RichText::Escape(text)), RichText::Unstyled(text), isUnstyledCopy)) {
        std::abort();
    }

    const StyledText characters = RichText::Parse(text);
    const int length = static_cast<int>(characters.size());
    // Only the input's length picks the box and the wrapping, so an input replays the same way: 8
    // bytes give a box of 45 by 135 with wrapping, 35 bytes an empty one.
    const Rect box{Vec2(0), Vec2(size % 7 * 45, size % 5 * 45)};
    for (const TextOverflow overflow : EnumValues<TextOverflow>()) {
        const TextStyle style{.minSize = 20, .wraps = size % 3 != 0, .overflow = overflow};
        const TextLayout layout(characters, Font::BuiltIn().Face(false), style, box);
        // An index equal to the length is valid, as the caret may stand behind the last character.
        const int index = layout.IndexAt(layout.CaretAt(length / 2).Center());
        if (index < 0 || index > length || !std::isfinite(Length(layout.Bounds().Size()))) std::abort();
    }
    return 0;
}
