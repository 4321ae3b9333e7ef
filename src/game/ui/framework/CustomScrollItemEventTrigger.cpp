/*
 * Turns the pointer events on a list item into a two-step history, passes drags on to the scroll
 * view and, in the derived kind, tells the handlers on the same object. Drags reach the scroll
 * view first and are recorded after. The five pointer methods end in `Record()`, which is virtual
 * so that the derived kind can add the telling. The item must lie under a `CustomScroll`, which is
 * used without a test.
 */
#include "game/ui/framework/CustomScrollItemEventTrigger.h"

#include "game/ui/framework/CustomScroll.h"
#include "game/ui/framework/CustomScrollItem.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

using enum ECustomScrollItemEventState;

REGISTER_COMPONENT(CustomScrollItemEventTriggerBase);
REGISTER_COMPONENT(CustomScrollItemEventTrigger);

Ref<CustomScroll> CustomScrollItemEventTriggerBase::customScroll() const {
    return FindInParents<CustomScroll>();
}

Ref<CustomScrollItemUIBase> CustomScrollItemEventTriggerBase::itemScript() const {
    return FindComponent<CustomScrollItemUIBase>();
}

Ref<ScrollView> CustomScrollItemEventTriggerBase::ScrollRect() const {
    return customScroll()->ScrollRect();
}

void CustomScrollItemEventTriggerBase::OnPointerDown(const PointerEvent& event) {
    // A glide would otherwise go on pulling the content while the finger holds it.
    customScroll()->isFocusing = false;
    Record(POINTER_DOWN, event);
}

void CustomScrollItemEventTriggerBase::OnPointerUp(const PointerEvent& event) {
    Record(POINTER_UP, event);
}

void CustomScrollItemEventTriggerBase::OnBeginDrag(const PointerEvent& event) {
    ScrollRect()->OnBeginDrag(event);
    Record(BEGIN_DRAG, event);
}

void CustomScrollItemEventTriggerBase::OnDrag(const PointerEvent& event) {
    ScrollRect()->OnDrag(event);
    Record(DRAGGING, event);
}

void CustomScrollItemEventTriggerBase::OnEndDrag(const PointerEvent& event) {
    ScrollRect()->OnEndDrag(event);
    Record(END_DRAG, event);
}

void CustomScrollItemEventTriggerBase::Record(ECustomScrollItemEventState state, const PointerEvent&) {
    // A press and a drag of two steps give `POINTER_DOWN` and `BEGIN_DRAG`, then `BEGIN_DRAG` and
    // `DRAGGING`, then `DRAGGING` twice.
    preState = std::exchange(curState, state);
}

// The handler type follows from the method passed in, so one body serves the five interfaces.
template <class Handler>
void CustomScrollItemEventTrigger::Tell(void (Handler::*method)(const CustomScrollEventData&),
                                        const PointerEvent& event) const {
    for (const Ref<Handler> handler : GetObject()->FindComponents<Handler>()) {
        if (handler) (*handler.*method)(CreateEventData(event));
    }
}

void CustomScrollItemEventTrigger::Record(ECustomScrollItemEventState state, const PointerEvent& event) {
    // Goes first, so the data built in `Tell()` already carries this event as `curState`.
    CustomScrollItemEventTriggerBase::Record(state, event);
    switch (state) {
        case POINTER_DOWN: return Tell(&ICustomScrollPointerDownHandler::OnPointerDownHandler, event);
        case POINTER_UP: return Tell(&ICustomScrollPointerUpHandler::OnPointerUpHandler, event);
        case BEGIN_DRAG: return Tell(&ICustomScrollBeginDragHandler::OnBeginDragHandler, event);
        case DRAGGING: return Tell(&ICustomScrollDragHandler::OnDragHandler, event);
        case END_DRAG: return Tell(&ICustomScrollEndDragHandler::OnEndDragHandler, event);
        case NONE: return;
    }
}

}  // namespace duelgate
