/*
 * Turns tagged text into characters that each carry their own size and colour, and escapes literal
 * text for the way back in. The parser makes one pass: a recognised tag changes the style stacks
 * or adds a "<", and everything else becomes a character with the styles on top.
 */
#include "platform/ui/text/RichText.h"

#include <charconv>
#include <cmath>

#include "platform/math/Scalar.h"
#include "platform/text/Utf8.h"

namespace duelgate::RichText {
namespace {

/// Bounds the search for a tag's end, so that a text full of "<" takes linear time.
constexpr size_t kMaxTagBytes = 32;

std::optional<std::string_view> ValueAfter(std::string_view tag, std::string_view prefix) {
    return tag.starts_with(prefix) ? std::optional(tag.substr(prefix.size())) : std::nullopt;
}

// The whole value must be a finite number, so "40px" is refused, while 5000 is brought down to the
// maximum of 1000.
std::optional<float> ParseSize(std::string_view text) {
    float size = 0;
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, size);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(size)) return std::nullopt;
    return Clamp(size, kMinSize, kMaxSize);
}

// Sizes and colours have separate stacks, so their tags may overlap without nesting properly.
class Parser {
public:
    StyledText Run(std::string_view text) && {
        for (size_t position = 0; position < text.size();) {
            if (text[position] == '<') {
                const std::string_view rest = text.substr(position + 1, kMaxTagBytes);
                const size_t length = rest.find('>');
                if (length != std::string_view::npos && Apply(rest.substr(0, length))) {
                    // Skips the tag and both brackets: "<size=40>" has a length of 7 and moves on
                    // by 9.
                    position += length + 2;
                    continue;
                }
            }
            // A "<" that opens no tag is added alone and reading resumes right behind it, so
            // "<<size=40>" still finds its tag.
            Add(Utf8::Next(text, position));
        }
        return std::move(characters);
    }

private:
    void Add(char32_t code) { characters.push_back({code, sizes.back(), colors.back()}); }

    /// Answers whether this is a tag.
    bool Apply(std::string_view tag) {
        if (tag == "/color") return Close(colors);
        if (tag == "/size") return Close(sizes);
        if (tag == "lt") {
            Add('<');
            return true;
        }
        if (const auto value = ValueAfter(tag, "size=")) return Open(sizes, ParseSize(*value));
        if (const auto value = ValueAfter(tag, "color=")) {
            if (!value->empty() && *value != "#") return Open(colors, Color::Parse(*value));
            // Repeats the current colour so that the matching end tag removes this entry and not
            // the outer colour.
            colors.push_back(colors.back());
            return true;
        }
        return false;
    }

    template <class T>
    static bool Open(std::vector<std::optional<T>>& stack, std::optional<T> value) {
        // A value that did not parse pushes nothing, and the tag is shown as text.
        if (value) stack.push_back(value);
        return value.has_value();
    }

    template <class T>
    static bool Close(std::vector<T>& stack) {
        // The bottom entry stands for the label's own style and is never removed, so there is
        // always a top to read.
        if (stack.size() == 1) return false;
        stack.pop_back();
        return true;
    }

    StyledText characters;
    std::vector<std::optional<float>> sizes{std::nullopt};
    std::vector<std::optional<Color>> colors{std::nullopt};
};

}  // namespace

StyledText Parse(std::string_view text) {
    return Parser().Run(text);
}

StyledText Unstyled(std::string_view text) {
    StyledText characters;
    for (const char32_t code : Utf8::Decode(text)) characters.push_back({code, std::nullopt, std::nullopt});
    return characters;
}

// "<b>" becomes "<lt>b>", which parses back to "<b>". Working by bytes is enough, as no byte of a
// longer UTF-8 sequence equals "<".
std::string Escape(std::string_view literal) {
    std::string escaped;
    for (const char byte : literal) {
        escaped += byte;
        if (byte == '<') escaped += "lt>";
    }
    return escaped;
}

}  // namespace duelgate::RichText
