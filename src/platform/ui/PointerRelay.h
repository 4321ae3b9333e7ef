#pragma once

#include "platform/object/UiRect.h"
#include "platform/routine/Event.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

/// Raises an event for each thing that the pointer does on its object, for templates and other components to listen
/// to. It takes presses, clicks and drags whether or not anyone listens; the wheel goes on to what is above.
class PointerRelay : public UiComponent,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public DragHandler {
public:
    void Describe(Fields& fields) override;

    void OnPointerDown(const PointerEvent& event) override { onDown.Raise(event); }
    void OnPointerUp(const PointerEvent& event) override { onUp.Raise(event); }
    void OnPointerClick(const PointerEvent& event) override { onClick.Raise(event); }
    void OnPointerEnter(const PointerEvent& event) override { onEnter.Raise(event); }
    void OnPointerExit(const PointerEvent& event) override { onExit.Raise(event); }
    void OnBeginDrag(const PointerEvent& event) override { onBeginDrag.Raise(event); }
    void OnDrag(const PointerEvent& event) override { onDrag.Raise(event); }
    void OnEndDrag(const PointerEvent& event) override { onEndDrag.Raise(event); }

    Event<void(const PointerEvent&)> onDown, onUp, onClick, onEnter, onExit, onBeginDrag, onDrag, onEndDrag;
};

}  // namespace duelgate
