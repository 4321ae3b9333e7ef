#pragma once

#include <array>

#include "platform/math/Rect.h"
#include "platform/object/Component.h"

namespace duelgate {

class DataNode;

/// The rectangle of an interface object, in canvas units with y up. It hangs between two anchors, which are fractions
/// of the parent's rectangle: together on an axis it has a fixed size there, apart it stretches with the parent. The
/// pivot, a fraction of its own size, is the object's position and the centre of its turning and scaling.
///
/// Every getter is up to date at all times, also on inactive objects, and moving the object moves the rectangle.
class UiRect final : public Component {
public:
    /// The keys of a template's object that place its rectangle; docs/content.md explains them.
    static constexpr std::array kPlacementKeys{"anchor", "pivot", "offset", "size", "margin"};

    void Describe(Fields& fields) override;

    /// Reads the placement keys of a template's object.
    void LoadPlacement(const DataNode& objectNode);

    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    void SetAnchors(Vec2 min, Vec2 max);

    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 fraction);

    /// The pivot's distance from its place between the anchors.
    Vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vec2 position);

    /// How much larger the rectangle is than the space between its anchors: on an axis that does not stretch, its size.
    Vec2 ExtraSize() const { return extraSize; }
    void SetExtraSize(Vec2 extra);

    Vec2 Size() const { return bounds.Size(); }
    float Width() const { return bounds.Width(); }
    float Height() const { return bounds.Height(); }
    void SetSize(Vec2 size);
    void SetWidth(float width) { SetExtraSize({width - AnchorSpan().x, extraSize.y}); }
    void SetHeight(float height) { SetExtraSize({extraSize.x, height - AnchorSpan().y}); }

    /// The lower left corner from the lower anchor, and the upper right corner from the upper anchor.
    Vec2 OffsetMin() const { return anchoredPosition - extraSize * pivot; }
    Vec2 OffsetMax() const { return OffsetMin() + extraSize; }
    void SetOffsets(Vec2 min, Vec2 max);

    /// The rectangle in the object's own space, where the pivot is the origin.
    const Rect& Bounds() const { return bounds; }

    /// Lower left, upper left, upper right, lower right.
    std::array<Vec3, 4> WorldCorners() const;

protected:
    void OnLoaded() override { Refresh(); }

private:
    friend class Object;

    Rect ParentBounds() const;
    Vec2 AnchorSpan() const { return ParentBounds().Size() * (anchorMax - anchorMin); }
    Vec2 AnchorPoint() const { return ParentBounds().PointAt(anchorMin + (anchorMax - anchorMin) * pivot); }
    void Refresh();
    void FollowObject();

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0};
    Vec2 extraSize{0};
    Rect bounds;
};

/// Base of the components that only make sense on an interface object, which therefore always has a rectangle.
class UiComponent : public Component {
protected:
    void OnLoaded() override { GetObject()->FindOrAddComponent<UiRect>(); }
};

/// The object's component of that class, if it has one that is enabled.
template <class T>
Ref<T> FindEnabled(const Object& object) {
    const Ref<T> component = object.FindComponent<T>();
    return component && component->IsEnabled() ? component : nullptr;
}

}  // namespace duelgate
