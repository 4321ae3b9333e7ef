/*
 * Turns a text and its style into measures, a layout and a mesh, each made when first needed.
 * Setters of the text, font and style go through `Change`, which empties the whole cache and marks
 * the layout dirty. `Characters` and `Face` feed both `Measure` and `Layout`, and `Draw` hands the
 * layout to the mesh. The outline and shadow stay out of the cache, as they affect the drawing and
 * its bounds but not where characters sit.
 */
#include "platform/ui/Label.h"

#include <stdexcept>

#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/text/Utf8.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMesh.h"

namespace duelgate {

REGISTER_COMPONENT(Label);

// Constructor and destructor are defined here because the header only declares `TextMesh`, and
// `std::unique_ptr` needs the full type to delete it.
Label::Label() = default;
Label::~Label() = default;

void Label::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields.Optional("text", text);
    fields.Optional("literal", isLiteral);
    fields.Optional("font", font);
    fields.Optional("bold", isBold);
    fields.Optional("size", style.size);
    fields.Optional("minSize", style.minSize);
    fields.Optional("align", style.alignment);
    fields.Optional("wrap", style.wraps);
    fields.Optional("overflow", style.overflow);
    fields.Optional("lineSpacing", style.lineSpacing);
    fields.Optional("outline", outlineWidth);
    fields.Optional("outlineColor", outlineColor);
    fields.Optional("shadow", shadowOffset);
    fields.Optional("shadowColor", shadowColor);
}

void Label::OnLoaded() {
    Graphic::OnLoaded();
    // Loading writes the fields without `Change`, so anything cached before may no longer match
    // them.
    cache = {};
}

void Label::Verify() const {
    // Written as a negated range so that a NaN, which fails every comparison, is refused too.
    if (!(style.size >= RichText::kMinSize && style.size <= RichText::kMaxSize)) {
        throw std::invalid_argument("the size of the text is out of range");
    }
}

template <class T>
void Label::Change(T& setting, T value) {
    // Setting an equal value costs nothing, so callers may repeat it freely without a new layout.
    if (setting == value) return;
    setting = std::move(value);
    cache = {};
    MarkLayoutDirty(GetObject());
}

void Label::SetText(std::string newText) {
    Change(text, std::move(newText));
}

void Label::SetLiteralText(std::string newText) {
    // The label turns literal first, so the new text is at no time held by a label that reads
    // tags.
    SetLiteral(true);
    SetText(std::move(newText));
}

void Label::SetLiteral(bool literal) {
    Change(isLiteral, literal);
}

void Label::SetFont(Ref<Font> newFont) {
    Change(font, newFont);
}

void Label::SetBold(bool bold) {
    Change(isBold, bold);
}

int Label::FontSize() const {
    // Halves go to the even number: 12.5 gives 12 and 13.5 gives 14.
    return RoundHalfEven(style.size);
}

void Label::SetFontSize(int size) {
    // Keeps the size within the range that `Verify` demands.
    Change(style.size, Clamp(static_cast<float>(size), RichText::kMinSize, RichText::kMaxSize));
}

void Label::SetMinFontSize(int size) {
    Change(style.minSize, static_cast<float>(size));
}

void Label::SetAlignment(Alignment alignment) {
    Change(style.alignment, alignment);
}

void Label::SetWraps(bool wraps) {
    Change(style.wraps, wraps);
}

void Label::SetOverflow(TextOverflow overflow) {
    Change(style.overflow, overflow);
}

void Label::SetLineSpacing(float factor) {
    Change(style.lineSpacing, factor);
}

std::string Label::PlainText() const {
    std::string plain;
    for (const StyledCharacter& character : Characters()) plain += Utf8::Encode(character.code);
    return plain;
}

const StyledText& Label::Characters() const {
    if (!cache.characters) cache.characters = isLiteral ? RichText::Unstyled(text) : RichText::Parse(text);
    return *cache.characters;
}

const Typeface& Label::Face() const {
    // Kept, so that the layout and its pictures still agree when the font's bundle has been closed.
    if (!cache.face) cache.face = &(font ? *font : Font::BuiltIn()).Face(isBold);
    return *cache.face;
}

Vec2 Label::Measure(float width) const {
    TextStyle unlimited = style;
    // Shrinking and overflow handling are switched off, since the box has no height and the text's
    // full size is wanted.
    unlimited.minSize = 0;
    unlimited.overflow = TextOverflow::Spill;
    return TextLayout(Characters(), Face(), unlimited, {Vec2(0), {width, 0}}).Bounds().Size();
}

float Label::PreferredWidth() const {
    if (!cache.preferredWidth) cache.preferredWidth = Measure(0).x;
    return *cache.preferredWidth;
}

float Label::PreferredHeight(float width) const {
    // Only the last width is remembered, so asking for two widths in turn measures each time.
    if (!cache.lastMeasure || cache.lastMeasure->x != width) cache.lastMeasure = Vec2(width, Measure(width).y);
    return cache.lastMeasure->y;
}

const TextLayout& Label::Layout() const {
    const Rect& box = GetRect()->Bounds();
    // The box is compared as well, because the rectangle can change without `Change` being called.
    if (!cache.layout || cache.layoutBox != box) {
        cache.layout.emplace(Characters(), Face(), style, box);
        cache.layoutBox = box;
        // The mesh was built from the old layout. This also covers `Change`, which leaves the mesh
        // alone but empties the cache and so leads here.
        if (mesh) mesh->Clear();
    }
    return *cache.layout;
}

std::optional<Rect> Label::DrawnBounds() const {
    // Glyphs may reach a little beyond their advance.
    const Vec2 reach = glm::abs(shadowOffset) + outlineWidth + style.size / 4;
    const Rect& bounds = Layout().Bounds();
    return Rect{bounds.min - reach, bounds.max + reach};
}

void Label::Draw(Painter& painter) {
    // Made at the first drawing, so a label that is only measured has no mesh.
    if (!mesh) mesh = std::make_unique<TextMesh>();
    mesh->Draw(painter, Layout(), Face(), {GetColor(), outlineWidth, outlineColor, shadowOffset, shadowColor});
}

}  // namespace duelgate
