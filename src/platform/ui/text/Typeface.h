#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector.h"

namespace duelgate {

/// How much of each pixel a glyph covers, top row first.
struct GlyphBitmap {
    Vec2i size{0};
    Vec2i topLeft{0};  // From the pen on the baseline, y up.
    std::vector<uint8_t> coverage;
};

/// A font file with its fall-backs. Measures are in ems and unhinted, so text measures the same at every size of
/// window and with none.
class Typeface {
public:
    /// `file` lies in the system's font folder, as "nanum/NanumGothic.ttf". Throws if it cannot be read. A typeface
    /// lasts as long as the program.
    static const Typeface& Open(const std::string& file, bool isBold);

    Typeface(const std::string& file, bool isBold);
    ~Typeface();

    /// A character that no file has is measured and drawn as an empty box.
    bool Has(char32_t character) const;

    float Advance(char32_t character) const { return Find(character).advance; }
    float Kerning(char32_t left, char32_t right) const;

    /// The glyph at so many pixels to the em, grown all round by `outlinePixels`, then made `stretch` times as wide.
    GlyphBitmap Render(char32_t character, int emPixels, float outlinePixels, int stretch) const;

private:
    struct Files;

    struct Glyph {
        size_t file = 0;
        unsigned index = 0;
        float advance = 0;
    };

    const Glyph& Find(char32_t character) const;

    std::unique_ptr<Files> files;
    mutable std::unordered_map<char32_t, Glyph> glyphs;
};

}  // namespace duelgate
