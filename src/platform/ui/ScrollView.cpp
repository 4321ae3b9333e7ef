/*
 * Scrolls by setting the content's anchored position within the range that `Travel` works out
 * afresh from the current sizes. Drags and the wheel move the content at once; `OnLateFrame` then
 * turns the frame's drag into a speed or, with no drag on, lets `Coast` carry the content further.
 * It ends with `Report`, which tells the bar and the listeners, so several moves in a frame give
 * one report. A drag across the view's axis goes to an outer view through `dragTaker`, and
 * `isDragging` stays false meanwhile.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/ScrollBar.h"

namespace duelgate {
namespace {

constexpr float kUnitsPerNotch = 120;
constexpr float kRestUnitsPerSecond = 2;
// Also the least travel that counts as scrollable in `NormalizedPosition`.
constexpr float kRestUnits = 0.1f;

/// How quickly the speed of a drag forgets earlier frames.
constexpr float kSpeedMemorySeconds = 0.05f;

/// How much of the finger's first movement past an end the content follows.
constexpr float kGive = 0.55f;

/// How far the content follows a pull past its end: never as far as the viewport is long.
float StretchOf(float pull, float length) {
    // In a viewport of 100, a pull of 100 gives 5500 / 155, about 35.5. The sign of the pull is
    // kept.
    return pull * kGive * length / (std::abs(pull) * kGive + length);
}

// The inverse of `StretchOf`: a stretch of 35.5 in a viewport of 100 gives back a pull of about
// 100. The floor of 1 keeps the divisor positive when the content lies a whole viewport or more
// past its end.
float PullOf(float stretch, float length) {
    return stretch * length / (kGive * std::max(length - std::abs(stretch), 1.0f));
}

/// One step of a critically damped spring toward 0.
void Spring(float& offset, float& speed, float springSeconds, float seconds) {
    // The step is the exact solution of the spring, not an approximation, so a long frame cannot
    // make it blow up. With a spring time of 0.1 the rate is 20; an offset of 10 at rest is about
    // 4.1 after 0.1 seconds.
    const float rate = 2 / std::max(springSeconds, 0.001f);
    const float decay = std::exp(-rate * seconds);
    const float push = (speed + rate * offset) * seconds;
    speed = (speed - rate * push) * decay;
    offset = (offset + push) * decay;
}

int MainAxisOf(Vec2 movement) {
    return std::abs(movement.x) > std::abs(movement.y) ? 0 : 1;
}

}  // namespace

REGISTER_COMPONENT(ScrollView);

void ScrollView::Describe(Fields& fields) {
    fields.Required("content", content);
    fields.Optional("horizontal", horizontal);
    fields.Optional("vertical", vertical);
    fields.Optional("ends", ends);
    fields.Optional("springSeconds", springSeconds);
    fields.Optional("hasInertia", hasInertia);
    fields.Optional("speedKeptPerSecond", speedKeptPerSecond);
    fields.Optional("wheelSensitivity", wheelSensitivity);
    fields.Optional("passesCrossDrags", passesCrossDrags);
    fields.Optional("scrollBar", scrollBar);
    fields.Optional("onScrolled", onScrolled);
}

void ScrollView::OnWake() {
    if (!scrollBar) return;
    // The bar's handle does not move here: `Report` calls `Show` on it once the content has its
    // new place.
    scrollBar->onDragged.Add(this, [this](float position) { SetPositionOn(scrollBar->Axis(), position); });
}

void ScrollView::OnDisable() {
    isDragging = false;
    Stop();
}

Ref<UiRect> ScrollView::Viewport() const {
    const Ref<Object> parent = content->GetObject()->Parent();
    return parent ? parent->GetRect() : nullptr;
}

Rect ScrollView::Travel() const {
    const Object& object = *content->GetObject();
    const Rect view = Viewport()->Bounds();
    const Vec2 scale = object.LocalScale();
    // Content smaller than the view counts as being as large, which leaves a range of zero at the
    // place its pivot gives.
    const Vec2 size = glm::max(content->Size() * scale, view.Size());
    // What the anchors add between the anchored position and the local one; taking it off below
    // turns a local position into an anchored one.
    const Vec2 anchor = Vec2(object.LocalPosition()) - content->AnchoredPosition();
    // Here the content's left or bottom edge meets the view's. For a view from 0 to 100, content
    // 300 high with pivot 1 and an anchor at 100, the highest is 200 and the lowest is 0, where
    // the tops meet.
    const Vec2 highest = view.min + size * content->Pivot() - anchor;
    return {highest - (size - view.Size()), highest};
}

Vec2 ScrollView::NormalizedPosition() const {
    const Rect travel = Travel();
    Vec2 position(0, 1);
    for (int axis = 0; axis < 2; ++axis) {
        const float range = travel.Size()[axis];
        // Positions fall as the content moves toward its highest place: with travel from 0 to 200,
        // a place of 0 gives 1 and a place of 200 gives 0.
        if (range > kRestUnits) position[axis] = (travel.max[axis] - content->AnchoredPosition()[axis]) / range;
    }
    return position;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    for (int axis = 0; axis < 2; ++axis) SetPositionOn(axis, position[axis]);
}

void ScrollView::SetPositionOn(int axis, float position) {
    // Arithmetic on a list that fits its viewport divides by zero.
    if (!std::isfinite(position)) return;
    // Must come before `Travel`, which reads the content's size.
    Layouts::RunDue();
    const Rect travel = Travel();
    Vec2 place = content->AnchoredPosition();
    // Not clamped, so a position outside 0 to 1 puts the content past its end.
    place[axis] = travel.max[axis] - position * travel.Size()[axis];
    content->SetAnchoredPosition(place);
    velocity[axis] = 0;
}

Ref<ScrollView> ScrollView::OuterViewOn(int axis) const {
    // Starts at the parent, so a view never finds itself.
    for (Ref<Object> above = GetObject()->Parent(); above; above = above->Parent()) {
        const Ref<ScrollView> view = above->FindComponent<ScrollView>();
        if (view && view->IsEnabled() && view->MovesOn(axis)) return view;
    }
    return {};
}

void ScrollView::PassOn(void (DragHandler::*method)(const PointerEvent&), const PointerEvent& event) {
    if (dragTaker) PointerRouter::Send(dragTaker->GetObject(), method, event);
}

void ScrollView::OnDragPossible(const PointerEvent&) {
    Stop();
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    if (!IsActiveAndEnabled() || !content) return;
    // Judged by the whole way from the press, not by the last step alone.
    const int axis = MainAxisOf(event.position - event.pressPosition);
    dragTaker = event.isDragging && passesCrossDrags && !MovesOn(axis) ? OuterViewOn(axis) : nullptr;
    isDragging = !dragTaker;
    // Goes back by this event's own movement, so that the first `OnDrag` covers it too.
    lastPointer = event.position - event.delta;
    Stop();
    // Does nothing unless an outer view was chosen above.
    PassOn(&DragHandler::OnBeginDrag, event);
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (dragTaker) return PassOn(&DragHandler::OnDrag, event);
    if (!isDragging || !content) return;

    const UiRect& viewport = *Viewport();
    // Both points are converted now, so that only the finger's movement remains, in the viewport's
    // units. Measuring from `lastPointer` means that no movement is lost between the events that
    // arrive.
    const Vec2 movement = Canvas::ScreenToLocal(viewport.GetObject(), event.position) -
                          Canvas::ScreenToLocal(viewport.GetObject(), std::exchange(lastPointer, event.position));
    const Rect travel = Travel();
    Vec2 place = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        if (!MovesOn(axis) || movement[axis] == 0) continue;
        const auto restFor = [&](float value) { return Clamp(value, travel.min[axis], travel.max[axis]); };
        const float length = std::max(viewport.Size()[axis], 1.0f);
        float& value = place[axis];
        if (ends == ScrollEnds::Elastic) {
            // The content's place holds the softened stretch, so it is turned back into the full
            // pull before the movement is added. In a viewport of 100, a stretch of 35.5 is a pull
            // of 100; moving back by 50 leaves a stretch of about 21.6. Adding to the stretch
            // itself would soften it again with each event.
            const float pulled = restFor(value) + PullOf(value - restFor(value), length) + movement[axis];
            value = restFor(pulled) + StretchOf(pulled - restFor(pulled), length);
        } else {
            value = ends == ScrollEnds::Clamped ? restFor(value + movement[axis]) : value + movement[axis];
        }
    }
    // Adds up over the events of a frame, and counts how far the content went rather than the
    // finger, so a drag against a hard end gathers no speed.
    draggedThisFrame += place - content->AnchoredPosition();
    content->SetAnchoredPosition(place);
}

void ScrollView::OnEndDrag(const PointerEvent& event) {
    isDragging = false;
    PassOn(&DragHandler::OnEndDrag, event);
    // Cleared only after the end has been passed on, as `PassOn` needs it.
    dragTaker = nullptr;
}

void ScrollView::OnScroll(const PointerEvent& event) {
    if (!IsActiveAndEnabled() || !content) return;
    // Turning up shows what is above or to the left.
    Vec2 notches = -event.wheelNotches;
    const int axis = MainAxisOf(notches);
    if (!MovesOn(axis)) {
        // The outer view gets the event unchanged and makes its own choice of axis.
        if (const Ref<ScrollView> outer = OuterViewOn(axis)) return outer->OnScroll(event);
        // With no outer view to take it, an upright wheel scrolls a sideways view: turning up
        // moves the content right, toward its left end.
        if (axis == 1) notches.x = event.wheelNotches.y;
    }
    const Vec2 movement = notches * Vec2(horizontal, vertical) * kUnitsPerNotch * wheelSensitivity;
    // Leaves before the clamp and `Stop`, so a wheel that moves nothing does not disturb a spring
    // or a coast.
    if (movement == Vec2(0)) return;

    const Rect travel = Travel();
    Vec2 place = content->AnchoredPosition() + movement;
    for (int each = 0; each < 2; ++each) {
        // Elastic ends do not stretch under the wheel.
        if (MovesOn(each) && ends != ScrollEnds::Free)
            place[each] = Clamp(place[each], travel.min[each], travel.max[each]);
    }
    content->SetAnchoredPosition(place);
    Stop();
}

void ScrollView::OnLateFrame() {
    // Ends a drag whose `OnEndDrag` never came.
    if (!Input::IsDown(MouseButton::Primary)) {
        isDragging = false;
        dragTaker = nullptr;
    }
    if (!content) return;

    const float seconds = std::min(Clock::RealDelta(), Clock::kMaxFrameSeconds);
    // Emptied even in a frame of no length, so that the movement is not counted later.
    const Vec2 dragged = std::exchange(draggedThisFrame, Vec2(0));
    if (seconds > 0) {
        if (!isDragging) {
            Coast(seconds);
        } else if (hasInertia) {
            // A running average: after 0.05 seconds the old speed weighs about 0.37. A finger that
            // rests before it lifts therefore lets the content go almost still.
            velocity = Lerp(dragged / seconds, velocity, std::exp(-seconds / kSpeedMemorySeconds));
        }
    }
    Report();
}

void ScrollView::Coast(float seconds) {
    const Rect travel = Travel();
    Vec2 place = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float& value = place[axis];
        float& speed = velocity[axis];
        const float rest = Clamp(value, travel.min[axis], travel.max[axis]);
        float stretch = value - rest;
        if (!MovesOn(axis)) {
            speed = 0;
        } else if (ends == ScrollEnds::Elastic && std::abs(stretch) > kRestUnits) {
            // The spring takes over the speed of the coast, so content that runs past its end
            // swings out before it returns.
            Spring(stretch, speed, springSeconds, seconds);
            if (std::abs(stretch) <= kRestUnits) stretch = speed = 0;
            value = rest + stretch;
        } else {
            // With 0.135 kept, a speed of 1000 is 135 after a second, whatever the frame rate.
            // Without inertia the content stops at once.
            speed *= hasInertia ? std::pow(Saturate(speedKeptPerSecond), seconds) : 0;
            if (std::abs(speed) < kRestUnitsPerSecond) speed = 0;
            value += speed * seconds;
            // Only clamped ends stop here; elastic content may pass its end and is sprung back
            // from the next frame on.
            const float limited = Clamp(value, travel.min[axis], travel.max[axis]);
            if (ends == ScrollEnds::Clamped && limited != value) {
                value = limited;
                speed = 0;
            }
        }
    }
    if (place != content->AnchoredPosition()) content->SetAnchoredPosition(place);
}

void ScrollView::Report() {
    const Rect travel = Travel();
    const Vec2 place = content->AnchoredPosition();
    // An empty `reportedTravel` makes the first report certain, so the bar is set even if nothing
    // has moved.
    if (reportedTravel && IsNear(place, reportedPosition) && IsNear(travel.Size(), reportedTravel->Size())) return;
    // Noted before anyone is told, so that a listener who moves the content causes a new report in
    // a later frame.
    reportedPosition = place;
    reportedTravel = travel;

    const Vec2 position = NormalizedPosition();
    if (scrollBar) {
        const int axis = scrollBar->Axis();
        const float length = Viewport()->Size()[axis];
        // A viewport of 100 with 200 of travel shows a third. No travel gives 1, at which the bar
        // hides its handle.
        scrollBar->Show(position[axis], length / (length + travel.Size()[axis]));
    }
    onScrolled.Raise(position);
}

}  // namespace duelgate
