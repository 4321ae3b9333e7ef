/*
 * Keeps a toggle, its mark and its group's current toggle in step.
 */
#include "platform/ui/Toggle.h"

#include <utility>

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(ToggleGroup);
REGISTER_COMPONENT(Toggle);

void ToggleGroup::Describe(Fields& fields) {
    fields.Optional("allowsNone", allowsNone);
}

void Toggle::Describe(Fields& fields) {
    Control::Describe(fields);
    fields.Optional("isOn", isOn);
    fields.Optional("mark", mark);
    fields.Optional("group", group);
    fields.Optional("onChanged", onChanged);
}

// Of several toggles in a group that load as on, the first keeps the place and the others go off
// without an event.
void Toggle::OnLoaded() {
    Control::OnLoaded();
    if (!isOn || !group) return;
    if (!group->current) group->current = this;
    isOn = group->current == this;
}

void Toggle::SetOn(bool on) {
    if (isOn == on) return;
    isOn = on;
    ShowMark();
    if (group && on) {
        // The group already names this toggle, so the nested call leaves that entry alone.
        if (const Ref<Toggle> last = std::exchange(group->current, this)) last->SetOn(false);
    } else if (group && group->current == this) {
        group->current = nullptr;
    }
    // A listener of the other toggle may have flipped this one back; that call raised its own
    // event.
    if (isOn == on) onChanged.Raise(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable() && !(isOn && group && !group->allowsNone)) SetOn(!isOn);
}

void Toggle::ShowMark() {
    if (mark) mark->SetActive(isOn);
}

}  // namespace duelgate
