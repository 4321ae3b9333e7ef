/*
 * Rescales an object on a press and restores it on release or deactivation.
 */
#include "game/ui/framework/UIAnimation.h"

#include "platform/object/Fields.h"

namespace duelgate {
namespace {

constexpr Vec3 kPressedGrowth{0.04f, 0.04f, 0};

}  // namespace

REGISTER_COMPONENT(UIAnimation);

void UIAnimation::Describe(Fields& fields) {
    fields.Optional("animationType", animationType);
}

void UIAnimation::OnPointerDown(const PointerEvent&) {
    if (animationType == EType::NONE) return;
    isPressed = true;
    // Counted from the scale at rest, so presses do not add up: 1 becomes 1.04 or 0.96.
    GetObject()->SetLocalScale(animationType == EType::BASIC ? originScale + kPressedGrowth
                                                             : originScale - kPressedGrowth);
}

void UIAnimation::Relax() {
    // Clearing the flag makes a second call do nothing.
    if (std::exchange(isPressed, false)) GetObject()->SetLocalScale(originScale);
}

}  // namespace duelgate
