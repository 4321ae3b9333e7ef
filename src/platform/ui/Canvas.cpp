/*
 * Fits root canvases to the screen or to a camera's view, and answers how a canvas is ordered and
 * which graphics lie under a point. Enabled canvases stand in one shared list, which `FitAll` goes
 * through in the input and layout phases and before each hit test; enabling also hands the canvas
 * to the compositor. `HitTest` ranks canvases by `OrderIn`. Space and camera are read from the
 * root, whereas the sorting order may be a canvas's own.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <tuple>

#include "platform/device/Screen.h"
#include "platform/loop/FrameLoop.h"
#include "platform/object/Fields.h"
#include "platform/object/LiveList.h"
#include "platform/render/Camera.h"
#include "platform/render/Compositor.h"
#include "platform/ui/CanvasTree.h"
#include "platform/ui/CanvasView.h"

namespace duelgate {
namespace {

constexpr int kFirstInPhase = -1000;

LiveList<Canvas>& EnabledCanvases() {
    static LiveList<Canvas> canvases;
    return canvases;
}

CanvasView ViewOf(Ref<Object> object) {
    const Ref<Canvas> root = Canvas::RootOf(object);
    return CanvasView(root ? root->GetCamera().Get() : nullptr);
}

}  // namespace

REGISTER_COMPONENT(Canvas);

// The window may have been resized before the first, and a camera moved before the second.
const FrameHook Canvas::kFitBeforeInput(FramePhase::Input, &Canvas::FitAll, kFirstInPhase);
const FrameHook Canvas::kFitBeforeLayout(FramePhase::Layout, &Canvas::FitAll, kFirstInPhase);

void Canvas::Describe(Fields& fields) {
    fields.Optional("space", space);
    fields.Optional("camera", camera);
    fields.Optional("distance", distance);
    fields.Optional("sortingOrder", sortingOrder);
}

// Goes on to the top of the tree rather than stopping at the first canvas, so the last one found
// is the outermost.
Ref<Canvas> Canvas::RootOf(Ref<Object> object) {
    Ref<Canvas> root;
    for (; object; object = object->Parent()) {
        if (const Ref<Canvas> canvas = object->FindComponent<Canvas>()) root = canvas;
    }
    return root;
}

// A nested canvas keeps the value, but it has no effect until that canvas is a root.
void Canvas::SetSpace(CanvasSpace newSpace) {
    space = newSpace;
    Fit();
}

Ref<Camera> Canvas::GetCamera() const {
    // A set camera that is inactive or disabled gives way to the main one; if that is empty too,
    // the canvas is fitted as in screen space.
    const Ref<Canvas> root = RootOf(GetObject());
    if (root->space == CanvasSpace::Screen) return {};
    return root->camera && root->camera->IsActiveAndEnabled() ? root->camera : Camera::Main();
}

void Canvas::SetCamera(Ref<Camera> newCamera) {
    camera = newCamera;
    Fit();
}

int Canvas::SortingOrder() const {
    if (SortsItself()) return sortingOrder.value_or(0);
    // A canvas that does not sort itself is not a root, so there is a canvas above it; the
    // recursion ends at the root at the latest.
    return GetObject()->Parent()->FindInParents<Canvas>()->SortingOrder();
}

// 1080 by 2400 pixels give ratios 1 and 1.25, and the smaller one lets both axes fit.
float Canvas::Scale() {
    const Vec2 ratio = Screen::Size() / kReferenceSize;
    return std::min(ratio.x, ratio.y);
}

Vec3 Canvas::ScreenToWorld(Ref<Object> object, Vec2 screenPoint) {
    return ViewOf(object).ToWorld(*object, screenPoint).value_or(object->Position());
}

Vec2 Canvas::ScreenToLocal(Ref<Object> object, Vec2 screenPoint) {
    return object->ToLocal(ScreenToWorld(object, screenPoint));
}

Vec2 Canvas::LocalToScreen(Ref<Object> object, Vec2 localPoint) {
    return ViewOf(object).ToScreen(*object, localPoint);
}

Rect Canvas::ScreenBounds(Ref<Object> object) {
    return ViewOf(object).ToScreen(*object, object->GetRect()->Bounds());
}

bool Canvas::Contains(Ref<Object> object, Vec2 screenPoint) {
    return ViewOf(object).Contains(*object, object->GetRect()->Bounds(), screenPoint);
}

std::vector<Ref<Graphic>> Canvas::HitTest(Vec2 screenPoint) {
    struct Candidate {
        Ref<Canvas> canvas;
        Ref<Camera> viewer;
        DrawOrder order;

        // Sorts from back to front: canvases with a camera before those without, then by camera
        // depth, sorting order, and the farther before the nearer. The hits are reversed at the
        // end to put the topmost first.
        auto Rank() const {
            return std::tuple(!viewer, viewer ? viewer->Depth() : 0, order.sortingOrder, -order.distance);
        }
    };

    FitAll();
    std::vector<Candidate> candidates;
    EnabledCanvases().ForEach([&](Canvas& canvas) {
        const Ref<Camera> viewer = canvas.GetCamera();
        if (viewer && (viewer->Target() || !viewer->PixelRect().Contains(screenPoint))) return;
        if (const auto order = canvas.OrderIn(viewer.Get())) candidates.push_back({&canvas, viewer, *order});
    });
    std::ranges::stable_sort(candidates, {}, &Candidate::Rank);

    std::vector<Ref<Graphic>> hits;
    for (const Candidate& candidate : candidates) {
        CollectHits(*candidate.canvas, CanvasView(candidate.viewer.Get()), screenPoint, hits);
    }
    std::ranges::reverse(hits);
    return hits;
}

std::optional<DrawOrder> Canvas::OrderIn(const Camera* viewer) const {
    // A world canvas shows to every camera whose layers include it; the others only to their own
    // viewer, which is null in screen space.
    const bool isSeen = Space() == CanvasSpace::World ? viewer && viewer->Layers().Contains(GetObject()->GetLayer())
                                                      : GetCamera().Get() == viewer;
    if (!isSeen || !SortsItself()) return std::nullopt;
    // All canvases of a root share its distance, so that rounding cannot reorder them.
    const float ahead = viewer ? viewer->WorldToScreen(RootOf(GetObject())->Position()).z : 0;
    return DrawOrder{.sortingOrder = SortingOrder(), .distance = ahead};
}

void Canvas::Draw(DrawList& list, const Camera* viewer) {
    DrawGraphics(*this, CanvasView(viewer), list);
}

void Canvas::OnEnable() {
    EnabledCanvases().Add(this);
    Compositor::Add(this);
    Fit();
}

void Canvas::OnDisable() {
    EnabledCanvases().Remove(this);
    Compositor::Remove(this);
}

void Canvas::FitAll() {
    EnabledCanvases().ForEach([](Canvas& canvas) { canvas.Fit(); });
}

void Canvas::Fit() {
    if (!IsActiveInHierarchy()) return;
    Object& self = *GetObject();
    const Ref<UiRect> rect = GetRect();
    if (!IsRoot()) {
        // It was a root until it got this parent, which it now covers as it covered the screen.
        if (!std::exchange(isFitted, false)) return;
        self.SetLocalScale(1);
        self.SetLocalRotation(kNoRotation);
        self.SetLocalPosition(Vec3(0));
        rect->SetAnchors(Vec2(0), Vec2(1));
        rect->SetOffsets(Vec2(0), Vec2(0));
        return;
    }
    if (space == CanvasSpace::World) return;

    const Ref<Camera> viewer = GetCamera();
    // At least one pixel each way, or an empty camera rectangle would lead to a division by zero.
    const Vec2 pixels = viewer ? glm::max(viewer->PixelRect().Size(), Vec2(1)) : Screen::Size();
    const Vec2 ratio = pixels / kReferenceSize;
    // A screen of 2160 by 4800 has ratios 2 and 2.5, so the size is 1080 by 2400, and without a
    // camera or parent the scale becomes 4800 / 2400 = 2.
    const Vec2 size = pixels / std::min(ratio.x, ratio.y);
    const Vec2 worldSize = viewer ? viewer->ViewSizeAt(distance) : pixels;
    const Vec3 position =
        viewer ? viewer->Position() + viewer->GetObject()->Forward() * distance : Vec3(pixels / 2.0f, 0);
    const Quat rotation = viewer ? viewer->Rotation() : kNoRotation;
    const Vec3 parentScale = self.Parent() ? self.Parent()->WorldScale() : Vec3(1);
    if (parentScale.x * parentScale.y * parentScale.z == 0) return;
    const Vec3 scale = worldSize.y / size.y / parentScale;

    isFitted = true;
    // Setters run only on a change, as this is called several times a frame. The pivot is centred
    // because `position` is the middle of the view.
    if (rect->Pivot() != Vec2(0.5f)) rect->SetPivot(Vec2(0.5f));
    if (rect->Size() != size) rect->SetSize(size);
    if (self.LocalScale() != scale) self.SetLocalScale(scale);
    if (self.Rotation() != rotation) self.SetRotation(rotation);
    if (self.Position() != position) self.SetPosition(position);
}

}  // namespace duelgate
