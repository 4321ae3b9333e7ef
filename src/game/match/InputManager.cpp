/*
 * Reads the first touch once a frame and turns it into a press, a drag or a release, told first to
 * the pressed object and then to the listeners. A press remembers the clickable component it found
 * and the pointer position; a release goes to that component wherever the finger lifts. The
 * current state is only stored and does not filter events.
 */
#include "game/match/InputManager.h"

#include "game/battle/units/Unit.h"
#include "game/match/Selector.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerRouter.h"

namespace duelgate {

namespace {

Vec3 ToScreen(Vec2 position) {
    return {position, 0};
}

IClickableObject* AsClickable(const Ref<Component>& component) {
    // IClickableObject is no Component, so the cast looks across the object's actual type and
    // gives null when it does not implement the interface.
    return component ? dynamic_cast<IClickableObject*>(component.Get()) : nullptr;
}

}  // namespace

REGISTER_COMPONENT(InputListener);
REGISTER_COMPONENT(InputManager);

void InputManager::OnWake() {
    instance = this;
    InitializeState();
}

void InputManager::UpdateManager() {
    const std::optional<Touch> touch = Input::FirstTouch();
    if (!touch) return;
    if (PointerRouter::IsOverInterface()) return;
    switch (touch->phase) {
        case TouchStage::Began: UpdatePointerDown(); break;
        case TouchStage::Moved: UpdateDrag(); break;
        case TouchStage::Ended: UpdatePointerUp(); break;
        // A touch at rest raises nothing, nor does a cancelled one: a cancel is no release.
        case TouchStage::Stationary:
        case TouchStage::Cancelled: break;
    }
}

void InputManager::UpdatePointerDown() {
    const Vec3 position = ToScreen(Selector::PointerPosition());
    oldpos = position;
    const LayerMask layers = isRayCastUnitOnly ? Unit::UnitLayers() : LayerMask::All();
    InputData data{.screenPos = position};
    if (const std::optional<RayHit> hit = Selector::CastFromMainCamera(Vec2(position), layers)) {
        data.clickObj = hit->object;
        data.clickPos = hit->point;
        clickedObj = nullptr;
        if (hit->object) {
            // The first clickable component found takes the press; further ones on the same object
            // are not told.
            for (const Ref<Component>& component : hit->object->FindComponents<Component>()) {
                if (AsClickable(component)) {
                    clickedObj = component;
                    break;
                }
            }
        }
        if (IClickableObject* clickable = AsClickable(clickedObj)) clickable->OnClick();
    }
    if (inputEvents) inputEvents.Raise(data, EInputType::PointDown);
}

void InputManager::UpdateDrag() {
    const Vec3 position = ToScreen(Selector::PointerPosition());
    // Moving from (100, 200) to (110, 190) gives (-10, 10), the way a camera shifts to follow the
    // finger.
    InputData data{.screenPos = position, .deltaPos = oldpos - position};
    // Moved on at each drag, so a delta covers one step and not the whole way from the press.
    oldpos = position;
    if (inputEvents) inputEvents.Raise(data, EInputType::Drag);
}

void InputManager::UpdatePointerUp() {
    if (IClickableObject* clickable = AsClickable(clickedObj)) clickable->OnRelease();
    // Forgotten after the release, so a second release without a new press reaches no object.
    clickedObj = nullptr;
    InputData data{.screenPos = ToScreen(Selector::PointerPosition())};
    if (inputEvents) inputEvents.Raise(data, EInputType::PointUp);
}

}  // namespace duelgate
