#pragma once

#include <optional>
#include <vector>

#include "platform/object/UiRect.h"
#include "platform/render/Drawable.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class FrameHook;
class Graphic;

/// Where a canvas lies.
/// - `Screen`: over all cameras. World positions in it are screen pixels.
/// - `Camera`: across the view of a camera, at a distance from it, sorted among what that camera draws.
/// - `World`: wherever its object is put, at its own size.
NAMED_ENUM(CanvasSpace, Screen, Camera, World);

/// Draws the graphics below its object. A root canvas covers the screen and is scaled so that the reference size always
/// fits: its rectangle is the reference on one axis, and at least that on the other.
///
/// A canvas inside another has its root's space. With a sorting order of its own it is drawn and hit by that order, and
/// is free of the masks above it. A disabled canvas hides all that is below it.
///
/// Fields: `space`, `camera` (the main one unless set), `distance`, `sortingOrder`.
class Canvas : public UiComponent, public Drawable {
public:
    static constexpr Vec2 kReferenceSize{1080, 1920};

    void Describe(Fields& fields) override;

    /// The root canvas on or above an object; empty if there is none.
    static Ref<Canvas> RootOf(Ref<Object> object);
    bool IsRoot() const { return RootOf(GetObject()) == this; }

    CanvasSpace Space() const { return RootOf(GetObject())->space; }
    void SetSpace(CanvasSpace newSpace);

    /// Empty in screen space. A canvas whose camera is missing lies in screen space meanwhile.
    Ref<Camera> GetCamera() const;
    void SetCamera(Ref<Camera> newCamera);

    /// Higher orders are drawn later and hit first. A nested canvas without one answers its parent's.
    int SortingOrder() const;
    void SetSortingOrder(int order) { sortingOrder = order; }
    void InheritSortingOrder() { sortingOrder.reset(); }

    /// Whether it is drawn by itself, and not as part of a canvas above it.
    bool SortsItself() const { return sortingOrder || IsRoot(); }

    /// Screen pixels to a canvas unit.
    static float Scale();

    // Screen points are pixels from the lower left. These work for any object under any canvas.

    /// Where a screen point meets the plane of an object: in the world, and in the object's own space.
    static Vec3 ScreenToWorld(Ref<Object> object, Vec2 screenPoint);
    static Vec2 ScreenToLocal(Ref<Object> object, Vec2 screenPoint);
    static Vec2 LocalToScreen(Ref<Object> object, Vec2 localPoint);

    /// The upright box around an object's rectangle.
    static Rect ScreenBounds(Ref<Object> object);

    /// Whether the point is in the object's rectangle, however that is turned; masks do not count.
    static bool Contains(Ref<Object> object, Vec2 screenPoint);

    /// The touch targets under a point, topmost first, without those that masks hide or groups let touches through.
    static std::vector<Ref<Graphic>> HitTest(Vec2 screenPoint);

    std::optional<DrawOrder> OrderIn(const Camera* viewer) const override;
    void Draw(DrawList& list, const Camera* viewer) override;

protected:
    void OnWake() override { Fit(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { Fit(); }

private:
    static void FitAll();
    void Fit();

    static const FrameHook kFitBeforeInput;
    static const FrameHook kFitBeforeLayout;

    CanvasSpace space = CanvasSpace::Screen;
    Ref<Camera> camera;
    float distance = 10;
    std::optional<int> sortingOrder;
    bool isFitted = false;
};

}  // namespace duelgate
