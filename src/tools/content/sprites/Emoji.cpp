/*
 * Shapes an emoji's text into glyphs with HarfBuzz, takes the PNG that the colour font stores for
 * the one glyph that results, and centres it on a square. The font is loaded at the first call and
 * shared by later ones.
 */
#include "tools/content/sprites/Emoji.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include <hb-ot.h>
#include <hb.h>

namespace duelgate::tools {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

template <class T>
std::unique_ptr<T, void (*)(T*)> Own(T* handle, void (*destroy)(T*)) {
    return {handle, destroy};
}

hb_font_t* EmojiFont() {
    // A static is set up once even when threads meet here. If the set-up throws, the next call
    // tries again.
    static const auto font = [] {
        const auto file = Own(hb_blob_create_from_file_or_fail(kFontFile), hb_blob_destroy);
        if (!file) throw std::runtime_error(std::string("the font ") + kFontFile + " is missing");
        const auto face = Own(hb_face_create(file.get(), 0), hb_face_destroy);
        return Own(hb_font_create(face.get()), hb_font_destroy);
    }();
    return font.get();
}

}  // namespace

// The SVG library would draw emoji text black, so the font's own picture is taken out.
std::optional<Bitmap> DrawEmoji(std::string_view emoji) {
    const auto text = Own(hb_buffer_create(), hb_buffer_destroy);
    // Variation selectors and joiners left over from shaping would otherwise stay as invisible
    // glyphs and spoil the count below.
    hb_buffer_set_flags(text.get(), HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    hb_buffer_add_utf8(text.get(), emoji.data(), static_cast<int>(emoji.size()), 0, -1);
    hb_buffer_guess_segment_properties(text.get());
    hb_shape(EmojiFont(), text.get(), nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(text.get(), &count);
    // A sequence that the font can join becomes one glyph. Several glyphs mean that it has no
    // single picture for the text, and glyph 0 stands for a missing character.
    if (count != 1 || glyphs[0].codepoint == 0) return std::nullopt;

    const auto png = Own(hb_ot_color_glyph_reference_png(EmojiFont(), glyphs[0].codepoint), hb_blob_destroy);
    unsigned length = 0;
    const char* bytes = hb_blob_get_data(png.get(), &length);
    const auto glyph = Bitmap::Decode({bytes, length});
    if (!glyph) return std::nullopt;

    // The font pads its square pictures at the sides.
    Bitmap square(Vec2i(glyph->Size().y));
    // A picture of 136 by 128 gets the offset (128 - 136) / 2 = -4, so 4 columns fall away at
    // either side.
    square.Paste(*glyph, (square.Size() - glyph->Size()) / 2);
    return square;
}

}  // namespace duelgate::tools
