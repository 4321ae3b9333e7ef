#pragma once

#include "platform/render/DrawList.h"

namespace duelgate {

class CanvasView;
class Object;

/// What a graphic draws with, in its object's own space. It tints every shape by the graphic's state and groups.
class Painter {
public:
    Painter(DrawList& list, const CanvasView& view, const Object& object, Color tint)
        : list(list), view(view), object(object), tint(tint) {}

    /// For a graphic that needs more than the shapes below; it multiplies its colours by `Tint` itself.
    DrawList& List() const { return list; }
    Color Tint() const { return tint; }

    float PixelsPerUnit() const { return list.PixelsPerUnit(); }

    /// The object's pivot, in screen pixels.
    Vec2 PivotOnScreen() const;

    /// The copy of a sprite that suits the size it is drawn at; empty, which is a plain fill, for no sprite.
    TextureRegion RegionOf(Ref<Sprite> sprite, Vec2 drawnSize) const;

    void AddRect(const TextureRegion& region, const Rect& rect, Color color, const Rect& uv = kWholeUv) {
        list.AddRect(region, rect, color * tint, uv);
    }
    void AddQuad(const TextureRegion& region, std::array<Vertex, 4> corners);

    /// Stretched over the rectangle, or sliced if it has a border.
    void AddSprite(Ref<Sprite> sprite, const Rect& rect, Color color, float borderScale = 1);

    /// Slices a sprite with its border scaled so; on an axis where the border finds no room it is squeezed.
    void AddSliced(Sprite& sprite, const Rect& rect, Color color, float borderScale);

    /// The part of a rectangle that a hand sweeps from the top in so many turns; clockwise if positive.
    void AddSector(const TextureRegion& region, const Rect& rect, Color color, float turns);

private:
    DrawList& list;
    const CanvasView& view;
    const Object& object;
    Color tint;
};

bool IsSliced(Ref<Sprite> sprite);

/// The scale, up to `wanted`, at which the sprite's corners fit into a size and keep their shape.
float FittingBorderScale(const Sprite& sprite, Vec2 size, float wanted);

}  // namespace duelgate
