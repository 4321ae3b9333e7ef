/*
 * Turns the press and interactable flags of a widget into one tint for its graphics. The pointer
 * handlers, `SetInteractable` and `OnDisable` change the flags first and then call `ShowState`,
 * which reads them. Holding and being inside are kept apart, so sliding off a held widget lifts
 * the pressed tint and sliding back restores it.
 */
#include "platform/ui/Control.h"

#include "platform/object/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/WidgetGroup.h"

namespace duelgate {

void Control::Describe(Fields& fields) {
    fields.Optional("interactable", isInteractable);
    fields.Optional("tinted", tinted);
    fields.Optional("pressedTint", pressedTint);
    fields.Optional("disabledTint", disabledTint);
    fields.Action("SetInteractable", &Control::SetInteractable);
}

bool Control::IsInteractable() const {
    return isInteractable && WidgetGroup::AllowsInteraction(GetObject());
}

void Control::SetInteractable(bool interactable) {
    if (isInteractable == interactable) return;
    isInteractable = interactable;
    // Drops a press in progress, so a widget that is switched off and on again under a resting
    // finger does not come back pressed.
    isHeld = false;
    ShowState();
}

void Control::OnPointerDown(const PointerEvent&) {
    isHeld = IsInteractable();
    isPointerInside = true;
    ShowState();
}

void Control::OnPointerUp(const PointerEvent&) {
    isHeld = false;
    ShowState();
}

void Control::OnPointerEnter(const PointerEvent&) {
    isPointerInside = true;
    ShowState();
}

void Control::OnPointerExit(const PointerEvent&) {
    isPointerInside = false;
    ShowState();
}

void Control::OnDisable() {
    isHeld = false;
    ShowState();
}

void Control::ShowState() {
    // The disabled tint wins over the pressed one; white leaves the graphic's colour as it is.
    const Color tint = !isInteractable ? disabledTint : IsPressed() ? pressedTint : kWhite;
    for (const Ref<Graphic> graphic : tinted.empty() ? GetObject()->FindComponents<Graphic>() : tinted) {
        if (graphic) graphic->SetStateTint(tint);
    }
}

}  // namespace duelgate
