#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutHints.h"
#include "platform/ui/text/TextLayout.h"

namespace duelgate {

class Font;
class TextMesh;

/// Text in a rectangle, with the tags of `RichText`. What players wrote goes through `SetLiteralText`, or through
/// `RichText::Escape` where it is part of a longer text.
///
/// Fields: those of `Graphic`, `text`, `literal`, `font`, `bold`, `size`, `minSize` (shrinks to fit, down to this),
/// `align`, `wrap`, `overflow`, `lineSpacing`, `outline` (its width), `outlineColor`, `shadow` (its offset),
/// `shadowColor`.
class Label : public Graphic, public LayoutHints {
public:
    Label();
    ~Label() override;

    void Describe(Fields& fields) override;

    /// As it was set, with its tags.
    const std::string& Text() const { return text; }
    void SetText(std::string newText);

    /// Makes the label literal and sets its text.
    void SetLiteralText(std::string newText);

    /// A literal label reads no tags.
    bool IsLiteral() const { return isLiteral; }
    void SetLiteral(bool literal);

    /// The text without its tags.
    std::string PlainText() const;

    /// Empty for the built-in font.
    Ref<Font> GetFont() const { return font; }
    void SetFont(Ref<Font> newFont);
    bool IsBold() const { return isBold; }
    void SetBold(bool bold);

    /// In canvas units, before any shrinking.
    int FontSize() const;
    void SetFontSize(int size);

    Alignment GetAlignment() const { return style.alignment; }
    void SetAlignment(Alignment alignment);
    bool Wraps() const { return style.wraps; }
    void SetWraps(bool wraps);
    void SetOverflow(TextOverflow overflow);
    void SetLineSpacing(float factor);

    /// Shrinks text that does not fit, at most to this size; 0 never shrinks.
    void SetMinFontSize(int size);

    // The outline and the shadow fade with the label's own colour.

    void SetOutlineWidth(float width) { outlineWidth = width; }
    Color OutlineColor() const { return outlineColor; }
    void SetOutlineColor(Color newColor) { outlineColor = newColor; }
    void SetShadowOffset(Vec2 offset) { shadowOffset = offset; }
    Color ShadowColor() const { return shadowColor; }
    void SetShadowColor(Color newColor) { shadowColor = newColor; }

    // Measures are right at all times, also on an inactive object and with no display.

    /// With no wrapping and no shrinking.
    float PreferredWidth() const override;
    float PreferredHeight(float width) const override;
    float PreferredHeight() const { return PreferredHeight(GetRect()->Width()); }

    /// The text as it is set in the rectangle, in the object's own space. It holds until the label changes.
    const TextLayout& Layout() const;

    /// A rectangle without width before a character of `PlainText`, in the object's own space.
    Rect CaretAt(int index) const { return Layout().CaretAt(index); }
    int IndexAt(Vec2 localPoint) const { return Layout().IndexAt(localPoint); }

    std::optional<Rect> DrawnBounds() const override;
    void Draw(Painter& painter) override;

protected:
    void OnLoaded() override;
    void Verify() const override;

private:
    /// What follows from the text and its style, each made when it is first needed.
    struct Cache {
        const Typeface* face = nullptr;
        std::optional<StyledText> characters;
        std::optional<float> preferredWidth;
        std::optional<Vec2> lastMeasure;  // A width, and the height that the text needs at it.
        std::optional<TextLayout> layout;
        Rect layoutBox;
    };

    template <class T>
    void Change(T& setting, T value);

    const StyledText& Characters() const;
    const Typeface& Face() const;
    Vec2 Measure(float width) const;

    std::string text;
    bool isLiteral = false;
    Ref<Font> font;
    bool isBold = false;
    TextStyle style;
    float outlineWidth = 0;
    Color outlineColor = Color::FromBytes(0x10, 0x14, 0x2C);
    Vec2 shadowOffset{0};
    Color shadowColor = kBlack.WithAlpha(0.5f);
    mutable Cache cache;
    std::unique_ptr<TextMesh> mesh;
};

}  // namespace duelgate
