/*
 * Walks a canvas's objects depth first, once to draw and once to collect touch targets. Each walk
 * handles an object's own graphics before its children, in child order, so what comes later lies
 * on top and both agree on the order. Opacity is multiplied down the tree, and groups and
 * rectangle masks can end a branch in either walk. Since a canvas that sorts itself is left to a
 * walk of its own, `InheritedBy` first gathers what the groups and canvases above mean for it.
 */
#include "platform/ui/CanvasTree.h"

#include "platform/math/Scalar.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasView.h"
#include "platform/ui/CutOutMask.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Painter.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/WidgetGroup.h"

namespace duelgate {
namespace {

/// What the groups and canvases above a canvas mean for it.
struct Inherited {
    float alpha = 1;
    bool takesTouches = true;
};

// Starts at the parent because the walk itself applies the group on the canvas's object; two
// groups of alpha 0.5 above give 0.25. One disabled canvas above hides everything, whatever the
// groups say.
Inherited InheritedBy(const Canvas& canvas) {
    Inherited inherited;
    for (Ref<Object> above = canvas.GetObject()->Parent(); above; above = above->Parent()) {
        if (const Ref<Canvas> outer = above->FindComponent<Canvas>(); outer && !outer->IsEnabled()) return {0, false};
        if (const auto group = FindEnabled<WidgetGroup>(*above)) {
            inherited.alpha *= Saturate(group->Alpha());
            inherited.takesTouches &= group->BlocksTouches();
        }
    }
    return inherited;
}

// Skips a nested canvas that is disabled, which hides its branch, or that sorts itself, which
// would otherwise be drawn and hit twice.
template <class Visit>
void ForEachShownChild(const Object& object, Visit visit) {
    for (int index = 0; index < object.ChildCount(); ++index) {
        const Object& child = *object.Child(index);
        if (!child.IsActive()) continue;
        const Ref<Canvas> nested = child.FindComponent<Canvas>();
        if (!nested || (nested->IsEnabled() && !nested->SortsItself())) visit(child);
    }
}

struct DrawWalk {
    const CanvasView& view;
    DrawList& list;

    void Visit(const Object& object, float alpha) {
        if (const auto group = FindEnabled<WidgetGroup>(object)) alpha *= Saturate(group->Alpha());
        if (alpha == 0) return;

        list.SetTransform(object.LocalToWorld());
        const auto mask = FindEnabled<RectMask>(object);
        const auto cutOut = FindEnabled<CutOutMask>(object);
        const bool hasHole = cutOut && cutOut->OpenHole();
        if (hasHole) {
            list.PushMask([&] { DrawHole(*cutOut); }, true);
            // Drawing the hole moved the transform to the hole's object.
            list.SetTransform(object.LocalToWorld());
        }
        for (const Ref<Graphic> graphic : object.FindComponents<Graphic>()) Draw(*graphic, alpha);

        // The object's own graphics are drawn already, so the window clips only what is below it.
        if (!mask) {
            VisitChildren(object, alpha);
        } else if (!mask->Window().IsEmpty() && list.IsVisible(mask->Window())) {
            list.PushClip(mask->Window());
            VisitChildren(object, alpha);
            list.PopClip();
        }
        // Popped only after the children, so the mask holds for the whole branch.
        if (hasHole) list.PopMask();
    }

    void VisitChildren(const Object& object, float alpha) {
        ForEachShownChild(object, [&](const Object& child) { Visit(child, alpha); });
    }

    void Draw(Graphic& graphic, float alpha) {
        // Written so that a NaN alpha is left out too.
        if (!graphic.IsEnabled() || !(graphic.Alpha() > 0)) return;
        const std::optional<Rect> bounds = graphic.DrawnBounds();
        // Graphics without known bounds are drawn in any case.
        if (bounds && !list.IsVisible(*bounds)) return;
        list.SetMaterial(graphic.GetMaterial().Get(), graphic.GetRect()->Bounds());
        Painter painter(list, view, *graphic.GetObject(), graphic.StateTint() * kWhite.WithAlpha(alpha));
        graphic.Draw(painter);
        // A graphic may have drawn in another space.
        list.SetTransform(graphic.GetObject()->LocalToWorld());
    }

    void DrawHole(const CutOutMask& cutOut) {
        const Ref<UiRect> hole = cutOut.OpenHole();
        list.SetTransform(hole->GetObject()->LocalToWorld());
        list.SetMaterial(nullptr);
        Painter(list, view, *hole->GetObject(), kWhite).AddSprite(cutOut.Shape(), hole->Bounds(), kWhite);
    }
};

struct HitWalk {
    const CanvasView& view;
    Vec2 point;
    std::vector<Ref<Graphic>>& hits;

    void Visit(const Object& object) {
        if (const auto group = FindEnabled<WidgetGroup>(object); group && !group->BlocksTouches()) return;
        if (const auto cutOut = FindEnabled<CutOutMask>(object)) {
            const Ref<UiRect> hole = cutOut->OpenHole();
            // Inside the hole neither this object nor anything below it is hit, so the touch can
            // reach what lies behind.
            if (hole && view.Contains(*hole->GetObject(), hole->Bounds(), point)) return;
        }
        for (const Ref<Graphic> graphic : object.FindComponents<Graphic>()) {
            const bool isUnder = graphic->IsEnabled() && view.Contains(object, graphic->TouchBounds(), point);
            if (isUnder && graphic->IsTouchTarget()) hits.push_back(graphic);
        }
        const auto mask = FindEnabled<RectMask>(object);
        // Comes after the object's own graphics, which the window does not limit.
        if (mask && (mask->Window().IsEmpty() || !view.ToScreen(object, mask->Window()).Contains(point))) return;
        ForEachShownChild(object, [&](const Object& child) { Visit(child); });
    }
};

}  // namespace

void DrawGraphics(const Canvas& canvas, const CanvasView& view, DrawList& list) {
    DrawWalk{view, list}.Visit(*canvas.GetObject(), InheritedBy(canvas).alpha);
}

void CollectHits(const Canvas& canvas, const CanvasView& view, Vec2 screenPoint, std::vector<Ref<Graphic>>& hits) {
    if (InheritedBy(canvas).takesTouches) HitWalk{view, screenPoint, hits}.Visit(*canvas.GetObject());
}

}  // namespace duelgate
