#pragma once

#include <functional>

#include "platform/object/Component.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// One input event of the match.
struct InputData {
    Vec3 screenPos{0};
    Vec3 deltaPos{0};
    Vec3 clickPos{0};
    Ref<Object> clickObj;
};

NAMED_ENUM(EInputType, PointDown, PointUp, Drag);

using OnInput = std::function<void(InputData&, EInputType)>;

/// A world object that reacts to being pressed.
class IClickableObject {
public:
    virtual ~IClickableObject() = default;
    virtual void OnClick() = 0;
    virtual void OnRelease() = 0;
};

/// The match's touch input on the field.
// PENDING: the touch input; only what the rest of the match calls is declared.
class InputManager : public Component {
public:
    NAMED_MEMBER_ENUM(EState, NONE, SELECTED_CARD, ALLOCATING_CARD, RELOCATING_CHARACTER, WAITING_FOR_DISCARD);

    /// None outside a match scene.
    static Ref<InputManager> Instance();
    static void RegistInputEvent(OnInput listener);
    static void UnregistInputEvent(OnInput listener);

    void ChangeState(EState changeTo);
    void InitializeState();
    EState State() const { return state; }
    void UpdateDrag();
    void UpdatePointerUp();

private:
    EState state = EState::NONE;
};

}  // namespace duelgate
