/*
 * Passes a click on to `onClick`, but only while `IsInteractable` holds; otherwise the click has
 * no effect here.
 */
#include "platform/ui/Button.h"

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(Button);

void Button::Describe(Fields& fields) {
    Control::Describe(fields);
    fields.Optional("onClick", onClick);
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Raise();
}

}  // namespace duelgate
