/*
 * Turns the frame's first touch and the wheel into handler calls on interface objects. `Route`
 * finds the object under the pointer and passes it to the single `gesture`, which picks its
 * targets at the press and keeps them until the release. The wheel has no such memory: each turn
 * goes to the nearest scroll handler at that moment. A frame with neither does no hit test here.
 */
#include "platform/ui/PointerRouter.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/log/Guard.h"
#include "platform/loop/FrameLoop.h"
#include "platform/object/Lifecycle.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Graphic.h"

namespace duelgate {
namespace {

/// The nearest object, from `start` upward, with an enabled handler of one of these kinds.
template <class... Handlers>
Ref<Object> NearestWith(Ref<Object> start) {
    for (Ref<Object> object = start; object; object = object->Parent()) {
        for (const Ref<Component> component : object->FindComponents<Component>()) {
            // One enabled component of any of the kinds is enough. A disabled handler does not
            // stop the search, so the pointer goes on to an ancestor.
            if (component->IsActiveAndEnabled() && (component.As<Handlers>() || ...)) return object;
        }
    }
    return {};
}

/// One touch, from its press to its release.
class Gesture {
public:
    void Press(Vec2 position, Ref<Object> over) {
        event = {.position = position, .pressPosition = position, .over = over, .pressed = over};
        // All targets are looked up before the first call, because a change of focus or a handler
        // may alter the tree and with it what is nearest.
        const Ref<Object> downTarget = NearestWith<PointerDownHandler>(over);
        upTarget = NearestWith<PointerUpHandler>(over);
        clickTarget = NearestWith<PointerClickHandler>(over);
        dragTarget = NearestWith<DragHandler>(over);

        Focus::ClearUnlessAround(over);
        MoveInside(over);
        Send(downTarget, &PointerDownHandler::OnPointerDown);
        Send(dragTarget, &DragHandler::OnDragPossible);
    }

    void Follow(const Touch& touch, Ref<Object> over) {
        event.position = touch.position;
        event.delta = touch.delta;
        event.over = over;
        // Comes before the early return, so that entering and leaving are heard without a drag
        // target, and also when an object moves under a resting pointer.
        MoveInside(over);
        if (!dragTarget || touch.delta == Vec2(0)) return;

        if (!event.isDragging) {
            // Measured from the press and not from the last frame, so slow movement adds up. It is
            // tested only until the drag begins; moving back to the start does not end the drag.
            if (Distance(event.position, event.pressPosition) < PointerRouter::kDragThresholdPixels) return;
            BeginDrag();
        }
        Send(dragTarget, &DragHandler::OnDrag);
    }

    void Release(bool mayClick) {
        // Settled before the up is sent, since that handler may change what lies under the
        // pointer. Comparing the handlers' objects instead of the graphics lets a press on a
        // button's label and a release on its background count as a click.
        const bool isClick = mayClick && NearestWith<PointerClickHandler>(event.over) == clickTarget;
        Send(upTarget, &PointerUpHandler::OnPointerUp);
        if (isClick) Send(clickTarget, &PointerClickHandler::OnPointerClick);
        if (event.isDragging) Send(dragTarget, &DragHandler::OnEndDrag);
        // The finger is gone, so whatever it was inside gets its exit.
        MoveInside(nullptr);
    }

private:
    template <class Handler>
    void Send(Ref<Object> target, void (Handler::*method)(const PointerEvent&)) const {
        PointerRouter::Send(target, method, event);
    }

    void BeginDrag() {
        event.isDragging = true;
        Send(dragTarget, &DragHandler::OnBeginDrag);
        // An object that takes both clicks and drags keeps its click, and can still get it after a
        // drag that ends over it.
        if (clickTarget != dragTarget) clickTarget = nullptr;
        // Clearing the target along with the call keeps `Release` from sending a second up.
        if (upTarget != dragTarget) Send(std::exchange(upTarget, nullptr), &PointerUpHandler::OnPointerUp);
    }

    // Compares the old and new chains of ancestors. Going from one button to another in the same
    // panel sends an exit to the first and an enter to the second, and nothing to the panel, which
    // is in both chains. Exits come before enters, each from the innermost object outward.
    void MoveInside(Ref<Object> over) {
        std::vector<Ref<Object>> now;
        for (Ref<Object> object = over; object; object = object->Parent()) now.push_back(object);
        // `inside` is brought up to date before any handler runs; the loops below use local lists.
        const std::vector<Ref<Object>> before = std::exchange(inside, now);
        for (const Ref<Object> object : before) {
            if (std::ranges::find(now, object) == now.end()) Send(object, &PointerExitHandler::OnPointerExit);
        }
        for (const Ref<Object> object : now) {
            if (std::ranges::find(before, object) == before.end()) Send(object, &PointerEnterHandler::OnPointerEnter);
        }
    }

    PointerEvent event;
    Ref<Object> upTarget, clickTarget, dragTarget;
    std::vector<Ref<Object>> inside;
};

Gesture gesture;

/// Known only in frames with a touch or a turn of the wheel: a screen that is left alone makes no hit tests.
std::optional<bool> isOverInterface;

void Route() {
    const std::optional<Touch> touch = Input::FirstTouch();
    const Vec2 position = Input::MousePosition();
    const Vec2 notches = Input::WheelNotches();
    // An answer from an earlier frame must not linger; `IsOverInterface` does its own hit test
    // when there is none.
    isOverInterface.reset();
    if (!touch && notches == Vec2(0)) return;

    const Ref<Object> over = PointerRouter::ObjectAt(position);
    isOverInterface = static_cast<bool>(over);
    if (notches != Vec2(0)) {
        PointerRouter::Send(NearestWith<ScrollHandler>(over), &ScrollHandler::OnScroll,
                            {.position = position, .pressPosition = position, .wheelNotches = notches, .over = over});
    }
    if (!touch) return;

    switch (touch->phase) {
        case TouchStage::Began: gesture.Press(position, over); break;
        case TouchStage::Moved:
        case TouchStage::Stationary: gesture.Follow(*touch, over); break;
        case TouchStage::Ended:
        case TouchStage::Cancelled:
            // The last movement still counts: it can send a drag or even begin one before the
            // release.
            gesture.Follow(*touch, over);
            // The shared gesture is emptied before the release handlers run, so nothing of this
            // touch carries over into the next. A cancelled touch gets its up, end-drag and exits,
            // but no click.
            std::exchange(gesture, {}).Release(touch->phase == TouchStage::Ended);
            break;
    }
}

// After the keys: a press or release is always the last of its frame's events.
const FrameHook route(FramePhase::Input, Route, Focus::kHookOrder + 1);
const FrameHook reset(FramePhase::Shutdown, [] {
    gesture = {};
    isOverInterface.reset();
});

}  // namespace

bool PointerRouter::IsOverInterface() {
    return isOverInterface ? *isOverInterface : static_cast<bool>(ObjectAt(Input::MousePosition()));
}

Ref<Object> PointerRouter::ObjectAt(Vec2 screenPoint) {
    const auto graphics = Canvas::HitTest(screenPoint);
    return graphics.empty() ? nullptr : graphics.front()->GetObject();
}

Ref<Object> PointerRouter::PressTargetAt(Vec2 screenPoint) {
    // A single search for three kinds: the nearest object with any of them wins, even if it has no
    // handler for the press itself.
    return NearestWith<PointerDownHandler, PointerUpHandler, PointerClickHandler>(ObjectAt(screenPoint));
}

void PointerRouter::ForEachEnabled(Ref<Object> target, const std::function<void(Component&)>& visit) {
    if (!target) return;
    for (const Ref<Component> each : target->FindComponents<Component>()) {
        // Checked anew for each component, since an earlier handler may have disabled or destroyed
        // the ones that follow.
        if (!each || !each->IsActiveAndEnabled()) continue;
        Component& component = *each;
        Guard([&] { visit(component); }, [&] { return "a pointer handler of " + Lifecycle::Label(component); });
    }
}

}  // namespace duelgate
