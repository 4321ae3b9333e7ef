#pragma once

#include "platform/object/Component.h"
#include "platform/text/NamedEnum.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

/// Makes its object a little larger, or smaller, while it is pressed.
class UIAnimation : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    NAMED_MEMBER_ENUM(EType, BASIC, NONE, REVERSE);

    void Describe(Fields& fields) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent&) override { Relax(); }

    /// The press feedback.
    void SetAnimationType(EType type) { animationType = type; }

    /// The scale at rest, which is taken when it wakes.
    Vec3 originScale{1};

protected:
    void OnWake() override { originScale = GetObject()->LocalScale(); }

    // One that is hidden under the finger hears of no release.
    void OnDeactivated() override { Relax(); }

private:
    void Relax();

    EType animationType = EType::BASIC;
    bool isPressed = false;
};

}  // namespace duelgate
