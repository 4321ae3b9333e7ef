#pragma once

#include <cstdint>
#include <functional>

#include "platform/object/Component.h"
#include "platform/routine/Event.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// One input event of the match, in screen pixels and world units.
struct InputData {
    Vec3 screenPos{0};

    /// For a drag, the previous touch position minus the current one.
    Vec3 deltaPos{0};

    /// For a press, the world point that the press ray hit.
    Vec3 clickPos{0};
    Ref<Object> clickObj;
};

NAMED_ENUM(EInputType, PointDown = 0, PointUp = 1, Drag = 2);

/// A world object that reacts to being pressed.
class IClickableObject {
public:
    virtual ~IClickableObject() = default;
    virtual void OnClick() = 0;
    virtual void OnRelease() = 0;
};

/// Marks an object that listens to the match's touches; it does nothing itself.
class InputListener : public Component {};

/// The match's single touch on the world (the field, units and stones), as opposed to the interface: each frame it
/// reads the first touch, passes over one that is over an interface element, and hands a press, a drag or a release to
/// every listener. Its state says who owns the touch: the hand, the placement or the spell caster.
class InputManager : public Component {
public:
    NAMED_MEMBER_ENUM(EState, NONE = 0, SCROLLING_CAMERA = 1, SELECTED_CARD = 2, WAITING_FOR_DISCARD = 3,
                      ALLOCATING_CARD = 4, WAITING_FOR_ALLOCATE = 5, RELOCATING_CHARACTER = 6, INTERACTING_WITH_UI = 7);

    using OnInput = Event<void(InputData& inputData, EInputType type)>;

    /// None outside a match scene.
    static Ref<InputManager> Instance() { return instance; }

    /// Adds a listener of the current manager, called after those before it; nothing without a manager.
    template <class Owner, class Method>
    static void RegistInputEvent(Owner* owner, Method method) {
        if (instance) instance->inputEvents.Add(owner, method);
    }
    /// A listener that minds its own lifetime (as one made with `WhileAlive` does); it cannot be taken off again.
    static void RegistInputEvent(std::function<void(InputData& inputData, EInputType type)> listener) {
        if (instance) instance->inputEvents.Add(std::move(listener));
    }
    template <class Owner, class Method>
    static void UnregistInputEvent(Owner* owner, Method method) {
        if (instance) instance->inputEvents.Remove(owner, method);
    }

    void ChangeState(EState changeTo) { currentState = changeTo; }
    void InitializeState() { currentState = EState::NONE; }
    EState State() const { return currentState; }

    /// Whether a press only finds units. Nothing in the match sets it.
    bool IsRayCastUnitOnly() const { return isRayCastUnitOnly; }
    void SetRayCastUnitOnly(bool unitOnly) { isRayCastUnitOnly = unitOnly; }

    /// One frame's reading of the touch.
    void UpdateManager();

    void UpdatePointerDown();

    /// Also called by interface elements that own a world drag, since the manager passes over touches on them.
    void UpdateDrag();
    void UpdatePointerUp();

protected:
    void OnWake() override;
    void OnFrame() override { UpdateManager(); }

private:
    static inline Ref<InputManager> instance;

    OnInput inputEvents;
    Ref<Component> clickedObj;
    Vec3 oldpos{0};
    EState currentState = EState::NONE;
    bool isRayCastUnitOnly = false;
};

}  // namespace duelgate
