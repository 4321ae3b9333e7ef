/*
 * Measures and renders characters through FreeType, from a chosen font file and one Nanum
 * fall-back. Find settles which file and glyph stand for a character and caches the answer;
 * advances, kerning and rendering all start from it. Measures are taken in font units and divided
 * by the em, while Render sets a pixel size on the face and turns the outline into a coverage
 * bitmap.
 */
#include "platform/ui/text/Typeface.h"

#include <map>
#include <optional>
#include <stdexcept>

#include <freetype/freetype.h>
#include <freetype/ftglyph.h>
#include <freetype/ftstroke.h>

#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

constexpr std::string_view kFontFolder = "/usr/share/fonts/truetype/";
constexpr const char* kRegularFallback = "nanum/NanumGothic.ttf";
constexpr const char* kBoldFallback = "nanum/NanumGothicBold.ttf";
constexpr char32_t kEmptyBox = U'□';

// The library's fixed-point formats.
constexpr double kUnitsPerPixel = 64;
constexpr FT_Fixed kFixedOne = 0x10000;

// Builds the release function into the pointer's type, so that an early return or an exception
// frees the record with the function that belongs to it.
template <class Record, auto Release>
using Owned = std::unique_ptr<Record, decltype([](Record* record) { Release(record); })>;
using OwnedLibrary = Owned<FT_LibraryRec_, FT_Done_FreeType>;
using OwnedFace = Owned<FT_FaceRec, FT_Done_Face>;
using OwnedGlyph = Owned<FT_GlyphRec, FT_Done_Glyph>;
using OwnedStroker = Owned<FT_StrokerRec_, FT_Stroker_Done>;

OwnedFace OpenFace(FT_Library library, const std::string& file) {
    FT_Face face = nullptr;
    const std::string path = std::string(kFontFolder) + file;
    // A name with ".." anywhere in it is refused before FreeType is asked to open it.
    if (file.find("..") != std::string::npos || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        throw std::runtime_error("The font " + path + " cannot be read.");
    }
    // Owned before the next check, so that its exception also closes the face.
    OwnedFace owned(face);
    if (!FT_IS_SCALABLE(face)) throw std::runtime_error("The font " + path + " has no outlines.");
    return owned;
}

/// Runs one of the library's steps that make a new glyph out of another. A failure leaves none.
template <class Step>
void Replace(OwnedGlyph& glyph, Step step) {
    // A glyph lost in an earlier step stays lost, so steps can be chained and only the end result
    // tested.
    if (!glyph) return;
    FT_Glyph result = glyph.get();
    if (step(&result) != 0) {
        // The steps are called so that they leave their input alone: on failure the old glyph is
        // freed here, and on success reset frees it while taking the new one. A step that works in
        // place gives back the same pointer, which must not be reset to itself.
        glyph.reset();
    } else if (result != glyph.get()) {
        glyph.reset(result);
    }
}

// The radius is in 64ths of a pixel, so 1.5 pixels become 96. Needs a glyph that is not null. If
// no stroker can be made, the glyph keeps its plain shape.
void Grow(OwnedGlyph& glyph, float pixels) {
    FT_Stroker created = nullptr;
    if (FT_Stroker_New(glyph->library, &created) != 0) return;
    const OwnedStroker stroker(created);
    FT_Stroker_Set(created, RoundHalfAway(pixels * kUnitsPerPixel), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                   0);
    Replace(glyph, [&](FT_Glyph* result) { return FT_Glyph_StrokeBorder(result, created, false, false); });
}

GlyphBitmap CopyBitmap(const FT_BitmapGlyphRec& rendered) {
    const FT_Bitmap& source = rendered.bitmap;
    GlyphBitmap bitmap{Vec2i(source.width, source.rows), {rendered.left, rendered.top}, {}};
    for (int row = 0; row < bitmap.size.y && source.buffer; ++row) {
        // Rows in the source lie `pitch` bytes apart, which can be more than the width, so they
        // are copied one by one and the coverage ends up without padding.
        const uint8_t* const start = source.buffer + static_cast<ptrdiff_t>(row) * source.pitch;
        bitmap.coverage.insert(bitmap.coverage.end(), start, start + source.width);
    }
    return bitmap;
}

}  // namespace

struct Typeface::Files {
    // Must stay before `faces`: members are destroyed in reverse order, and the faces have to be
    // closed while their library still exists.
    OwnedLibrary library;
    std::vector<OwnedFace> faces;

    /// Some files list characters for which they hold only a blank, so a blank counts only for a space.
    std::optional<Glyph> Find(char32_t character) const {
        const bool mayBeBlank = character == ' ' || character == U'\u3000';
        // The chosen font comes first, so the fall-back serves only what that one lacks.
        for (size_t file = 0; file < faces.size(); ++file) {
            const FT_Face face = faces[file].get();
            const FT_UInt index = FT_Get_Char_Index(face, character);
            // Index 0 means that the file does not map the character. Without scaling the advance
            // is in font units, so 920 in an em of 1000 becomes 0.92, whatever pixel size Render
            // last set.
            if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) continue;
            if (face->glyph->outline.n_points == 0 && !mayBeBlank) continue;
            return Glyph{file, index, static_cast<float>(face->glyph->advance.x) / face->units_per_EM};
        }
        return std::nullopt;
    }
};

const Typeface& Typeface::Open(const std::string& file, bool isBold) {
    static std::map<std::pair<std::string, bool>, Typeface> opened;
    // Constructs a typeface only for a new pair of file and weight. If the constructor throws,
    // nothing is stored and the next call tries again. Map entries do not move, so references
    // given out earlier stay valid.
    return opened.try_emplace({file, isBold}, file, isBold).first->second;
}

Typeface::Typeface(const std::string& file, bool isBold) : files(std::make_unique<Files>()) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("The font library does not start.");
    files->library.reset(library);
    files->faces.push_back(OpenFace(library, file));
    files->faces.push_back(OpenFace(library, isBold ? kBoldFallback : kRegularFallback));
}

Typeface::~Typeface() = default;

bool Typeface::Has(char32_t character) const {
    // Asks the files and not the cache, where Find stores the empty box under a character that is
    // missing.
    return files->Find(character).has_value();
}

const Typeface::Glyph& Typeface::Find(char32_t character) const {
    if (const auto known = glyphs.find(character); known != glyphs.end()) return known->second;
    std::optional<Glyph> glyph = files->Find(character);
    if (!glyph) glyph = files->Find(kEmptyBox);
    // If even the box is missing, the default stands in: glyph 0 of the first file, with no
    // advance. The reference outlives later insertions, since an unordered_map does not move its
    // elements; Kerning relies on this for its first glyph.
    return glyphs[character] = glyph.value_or(Glyph());
}

float Typeface::Kerning(char32_t left, char32_t right) const {
    const Glyph& first = Find(left);
    const Glyph& second = Find(right);
    const FT_Face face = files->faces[first.file].get();
    FT_Vector kerning{};
    // Glyph indices mean something only within their own file, so a pair from two files has no
    // kerning.
    if (first.file != second.file) return 0;
    if (FT_Get_Kerning(face, first.index, second.index, FT_KERNING_UNSCALED, &kerning) != 0) return 0;
    return static_cast<float>(kerning.x) / face->units_per_EM;
}

GlyphBitmap Typeface::Render(char32_t character, int emPixels, float outlinePixels, int stretch) const {
    const Glyph& found = Find(character);
    const FT_Face face = files->faces[found.file].get();
    FT_Glyph loaded = nullptr;
    // The glyph is copied out of the face's slot, which the next load overwrites.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(emPixels)) != 0 ||
        FT_Load_Glyph(face, found.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Get_Glyph(face->glyph, &loaded) != 0) {
        return {};
    }

    OwnedGlyph glyph(loaded);
    if (outlinePixels > 0) Grow(glyph, outlinePixels);
    // Widening comes after growing, so the outline is stretched too: with a stretch of 3, an
    // outline of 2 pixels is 6 wide at the sides and still 2 at the top.
    const FT_Matrix widen{stretch * kFixedOne, 0, 0, kFixedOne};
    Replace(glyph, [&](FT_Glyph* result) { return FT_Glyph_Transform(*result, &widen, nullptr); });
    Replace(glyph, [](FT_Glyph* result) { return FT_Glyph_To_Bitmap(result, FT_RENDER_MODE_NORMAL, nullptr, false); });
    // The cast holds only because the last step made a bitmap glyph; had any step failed, the
    // pointer would be null and the result empty.
    return glyph ? CopyBitmap(*reinterpret_cast<FT_BitmapGlyph>(glyph.get())) : GlyphBitmap();
}

}  // namespace duelgate
