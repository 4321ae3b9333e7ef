#pragma once

#include "platform/text/NamedEnum.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutHints.h"

namespace duelgate {

class Sprite;

/// How an image shows its fill amount: straight from one edge, or as a sector that starts at the top.
NAMED_ENUM(ImageFill, None, FromLeft, FromRight, FromBottom, FromTop, Clockwise, CounterClockwise);

/// A sprite in a rectangle, or without one a plain fill. A sprite with a border is sliced: its corners keep their
/// shape, and a straight fill shortens it without cutting off its end.
///
/// Fields: those of `Graphic`, `sprite`, `keepAspect`, `borderScale`, `fill`, `fillAmount`.
class Image : public Graphic, public LayoutHints {
public:
    void Describe(Fields& fields) override;

    Ref<Sprite> GetSprite() const { return sprite; }
    void SetSprite(Ref<Sprite> newSprite);

    /// Fits the sprite into the rectangle in place of stretching it.
    bool KeepsAspect() const { return keepsAspect; }
    void SetKeepsAspect(bool keeps) { keepsAspect = keeps; }

    ImageFill Fill() const { return fill; }
    void SetFill(ImageFill newFill) { fill = newFill; }

    /// From 0 to 1. It shows only with a `Fill`.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);

    /// The sprite's own size; zero without one.
    Vec2 NaturalSize() const;

    /// Gives the rectangle the sprite's own size, if there is a sprite.
    void ResizeToSprite();

    /// The natural size; of a sliced sprite, only that of its border.
    float PreferredWidth() const override { return PreferredSize().x; }
    float PreferredHeight(float /*width*/) const override { return PreferredSize().y; }

    void Draw(Painter& painter) override;

private:
    Vec2 PreferredSize() const;

    Ref<Sprite> sprite;
    bool keepsAspect = false;
    float borderScale = 1;
    ImageFill fill = ImageFill::None;
    float fillAmount = 1;
};

}  // namespace duelgate
