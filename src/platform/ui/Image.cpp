/*
 * Draws a sprite or a plain fill in the object's rectangle and tells layouts how much room it
 * wants. `Draw` first fits the rectangle to the sprite's shape if asked, then either draws a
 * sector or narrows the rectangle to the filled part and draws that sliced or plain. `SetSprite`
 * marks the layout dirty only when the preferred size changes.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/ui/Painter.h"

namespace duelgate {
namespace {

/// What a straight fill shows, in fractions of the whole.
Rect FilledPart(ImageFill fill, float amount) {
    Rect part = kWholeUv;
    // An amount of 0.25 from the left keeps x from 0 to 0.25, and from the right 0.75 to 1.
    // Without a straight fill the whole remains.
    if (fill == ImageFill::FromLeft) part.max.x = amount;
    if (fill == ImageFill::FromRight) part.min.x = 1 - amount;
    if (fill == ImageFill::FromBottom) part.max.y = amount;
    if (fill == ImageFill::FromTop) part.min.y = 1 - amount;
    return part;
}

/// The largest rectangle of a shape inside `room`, drawn towards the pivot.
Rect FitInside(const Rect& room, Vec2 shape, Vec2 pivot) {
    // A shape without a size, as when there is no sprite, would divide by zero, so it takes the
    // whole room.
    if (shape.x <= 0 || shape.y <= 0) return room;
    // The smaller scale fits both ways: a 50 by 50 shape in 200 by 100 is scaled by 2, not 4, and
    // a central pivot leaves 50 free on either side.
    const Vec2 size = shape * std::min(room.Width() / shape.x, room.Height() / shape.y);
    const Vec2 min = room.PointAt(pivot) - size * pivot;
    return {min, min + size};
}

}  // namespace

REGISTER_COMPONENT(Image);

void Image::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields.Optional("sprite", sprite);
    fields.Optional("keepAspect", keepsAspect);
    fields.Optional("borderScale", borderScale);
    fields.Optional("fill", fill);
    fields.Optional("fillAmount", fillAmount);
}

void Image::SetSprite(Ref<Sprite> newSprite) {
    const Vec2 sizeBefore = PreferredSize();
    sprite = newSprite;
    if (PreferredSize() != sizeBefore) MarkLayoutDirty(GetObject());
}

void Image::SetFillAmount(float amount) {
    fillAmount = Saturate(amount);
}

Vec2 Image::NaturalSize() const {
    return sprite ? sprite->Size() : Vec2(0);
}

void Image::ResizeToSprite() {
    if (sprite) GetRect()->SetSize(NaturalSize());
}

Vec2 Image::PreferredSize() const {
    return IsSliced(sprite) ? sprite->Border().Total() * borderScale : NaturalSize();
}

void Image::Draw(Painter& painter) {
    Rect rect = GetRect()->Bounds();
    if (rect.IsEmpty()) return;
    if (keepsAspect) rect = FitInside(rect, NaturalSize(), GetRect()->Pivot());

    // Loading writes the field without going through `SetFillAmount`, so the amount is clamped
    // again here.
    const float amount = Saturate(fillAmount);
    if (fill == ImageFill::Clockwise || fill == ImageFill::CounterClockwise) {
        const float turns = fill == ImageFill::Clockwise ? amount : -amount;
        painter.AddSector(painter.RegionOf(sprite, rect.Size()), rect, GetColor(), turns);
        return;
    }

    const Rect part = FilledPart(fill, amount);
    const Rect filled{rect.PointAt(part.min), rect.PointAt(part.max)};
    if (IsSliced(sprite)) {
        // The border scale comes from the whole rectangle, not the filled part, so it stays the
        // same while a bar shortens.
        painter.AddSliced(*sprite, filled, GetColor(), FittingBorderScale(*sprite, rect.Size(), borderScale));
    } else if (!filled.IsEmpty()) {
        // The part goes along with the narrowed rectangle, so a quarter fill shows a quarter of
        // the sprite and not all of it squeezed.
        painter.AddRect(painter.RegionOf(sprite, rect.Size()), filled, GetColor(), part);
    }
}

}  // namespace duelgate
