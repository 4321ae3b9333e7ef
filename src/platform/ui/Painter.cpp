/*
 * Turns sprites, sliced sprites and swept sectors into quads on the draw list. Each shape ends in
 * `AddRect` or `AddQuad`, which multiply in the tint, so the methods above them pass colours on
 * untinted; tinting there as well would apply it twice.
 */
#include "platform/ui/Painter.h"

#include <algorithm>
#include <numbers>

#include "platform/ui/CanvasView.h"

namespace duelgate {
namespace {

/// The four lines, on each axis, that part a rectangle into nine.
std::array<Vec2, 4> SliceLines(const Rect& rect, Vec2 lowBorder, Vec2 highBorder) {
    // A width of 100 from 0 with borders of 10 and 20 gives lines at 0, 10, 80 and 100.
    return {rect.min, rect.min + lowBorder, rect.max - highBorder, rect.max};
}

/// The factor, at most 1, that makes a length fit into some room.
float FitFactor(float length, float room) {
    return length > room ? room / length : 1;
}

/// Where a hand from the middle of the unit square meets its edge.
Vec2 EdgePoint(float turns) {
    const float radians = turns * 2 * std::numbers::pi_v<float>;
    const Vec2 hand(std::sin(radians), std::cos(radians));
    // Dividing by the larger component pushes the hand out to the edge: 0 turns give the middle of
    // the top, 1/8 the corner (1, 1). That component is never near 0, so the division holds for
    // any angle.
    return 0.5f + 0.5f * hand / std::max(std::abs(hand.x), std::abs(hand.y));
}

}  // namespace

bool IsSliced(Ref<Sprite> sprite) {
    return sprite && sprite->Border() != Insets();
}

float FittingBorderScale(const Sprite& sprite, Vec2 size, float wanted) {
    const Vec2 border = sprite.Border().Total() * wanted;
    // One factor serves both axes. A border that totals 40 by 40, in a size of 20 by 100, is
    // halved on both.
    return wanted * std::min(FitFactor(border.x, size.x), FitFactor(border.y, size.y));
}

Vec2 Painter::PivotOnScreen() const {
    return view.ToScreen(object, Vec2(0));
}

TextureRegion Painter::RegionOf(Ref<Sprite> sprite, Vec2 drawnSize) const {
    if (!sprite) return {};
    // The lower bound of 1 keeps a sprite without a size from causing a division by zero.
    const Vec2 stretch = drawnSize / glm::max(sprite->Size(), Vec2(1));
    return sprite->Region(PixelsPerUnit() * std::max(stretch.x, stretch.y));
}

void Painter::AddQuad(const TextureRegion& region, std::array<Vertex, 4> corners) {
    for (Vertex& corner : corners) corner.color = corner.color * tint;
    list.AddQuad(region, corners);
}

void Painter::AddSprite(Ref<Sprite> sprite, const Rect& rect, Color color, float borderScale) {
    if (rect.IsEmpty()) return;
    if (IsSliced(sprite)) {
        // The scale is fitted beforehand, so that `AddSliced` need not squeeze one axis more than
        // the other and distort the corners.
        AddSliced(*sprite, rect, color, FittingBorderScale(*sprite, rect.Size(), borderScale));
    } else {
        AddRect(RegionOf(sprite, rect.Size()), rect, color);
    }
}

void Painter::AddSliced(Sprite& sprite, const Rect& rect, Color color, float borderScale) {
    if (rect.IsEmpty()) return;
    const Insets& border = sprite.Border();
    const Vec2 total = border.Total() * borderScale;
    const Vec2 scale = borderScale * Vec2(FitFactor(total.x, rect.Width()), FitFactor(total.y, rect.Height()));
    const Vec2 spriteSize = glm::max(sprite.Size(), Vec2(1));
    const auto at = SliceLines(rect, border.Min() * scale, border.Max() * scale);
    // Texture lines come from the unscaled border: 16 of 64 units is a quarter of the sprite,
    // however large it is drawn.
    const auto uv = SliceLines(kWholeUv, border.Min() / spriteSize, border.Max() / spriteSize);

    const TextureRegion region = sprite.Region(PixelsPerUnit() * borderScale);
    for (size_t y = 0; y < 3; ++y) {
        for (size_t x = 0; x < 3; ++x) {
            const Rect cell{{at[x].x, at[y].y}, {at[x + 1].x, at[y + 1].y}};
            // Where the borders use up all the room, the middle cells are empty and are left out.
            if (!cell.IsEmpty()) AddRect(region, cell, color, {{uv[x].x, uv[y].y}, {uv[x + 1].x, uv[y + 1].y}});
        }
    }
}

void Painter::AddSector(const TextureRegion& region, const Rect& rect, Color color, float turns) {
    const auto corner = [&](Vec2 uv) { return Vertex{Vec3(rect.PointAt(uv), 0), uv, color}; };
    const auto edge = [&](float sweep) {
        // The sweep is cut at the requested turns and takes their sign. At 0.3 turns the second
        // quadrant's edges are 0.25, 0.3 and 0.3, so its quad narrows to a triangle.
        return corner(EdgePoint(std::copysign(std::min(sweep, std::abs(turns)), turns)));
    };
    // One quad to a quadrant: the middle, the quadrant's start, the rectangle's corner and the quadrant's end.
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const float start = static_cast<float>(quadrant) / 4;
        if (start >= std::abs(turns)) break;
        AddQuad(region, {corner(Vec2(0.5f)), edge(start), edge(start + 1.0f / 8), edge(start + 1.0f / 4)});
    }
}

}  // namespace duelgate
