/*
 * Keeps an item's own short pointer history and tells the list's scroll view when a press or a
 * drag starts on the item. This history is separate from the trigger's: the drop-down entry judges
 * a tap by the states that its trigger sends it.
 */
#include "game/ui/framework/CustomScrollItem.h"

#include "game/ui/framework/CustomScroll.h"
#include "platform/object/Fields.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

REGISTER_COMPONENT(DropdownItemUI);

Ref<CustomScrollItemEventTriggerBase> CustomScrollItemUIBase::eventTrigger() const {
    return GetObject()->FindOrAddComponent<CustomScrollItemEventTriggerBase>();
}

Ref<CustomScroll> CustomScrollItemUIBase::customScroll() const {
    return FindInParents<CustomScroll>();
}

void CustomScrollItemUIBase::Initialize() {
    m_PreUIEventState = m_CurUIEventState = EUIEventState::None;
    eventTrigger()->Initialize();
}

void CustomScrollItemUIBase::OnPointerDown(const PointerEvent& event) {
    // The old state moves to `preUIEventState`, so a click right after a press finds `PointerDown`
    // there, and one after a drag finds `BeginDrag`.
    SetCurUIEventState(EUIEventState::PointerDown);
    customScroll()->ScrollRect()->OnBeginDrag(event);
}

void CustomScrollItemUIBase::OnBeginDrag(const PointerEvent& event) {
    SetCurUIEventState(EUIEventState::BeginDrag);
    customScroll()->ScrollRect()->OnBeginDrag(event);
}

void DropdownItemUI::Describe(Fields& fields) {
    fields.Optional("OnClickEvent", OnClickEvent);
    fields.Required("label", label);
    fields.Optional("lineGobj", lineGobj);
}

void DropdownItemUI::OnPointerUpHandler(const CustomScrollEventData& data) {
    // A drag after the press leaves another state in `preState`, so letting go of a scrolled list
    // picks nothing.
    if (data.preState == ECustomScrollItemEventState::POINTER_DOWN) OnClickEvent.Raise(this);
}

}  // namespace duelgate
