#pragma once

#include "platform/object/UiRect.h"
#include "platform/routine/Event.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

/// A track, with a child as its handle, that shows a scroll view's position and can be dragged. The scroll view names
/// it and does the rest. The handle hides while all the content is in view.
class ScrollBar : public UiComponent, public DragHandler {
public:
    void Describe(Fields& fields) override;

    /// 0 is x, 1 is y.
    int Axis() const { return horizontal ? 0 : 1; }

    void Show(float normalizedPosition, float shareInView);

    void OnDrag(const PointerEvent& event) override;

    /// With the normalised position that the player asks for.
    Event<void(float)> onDragged;

private:
    Ref<UiRect> handle;
    bool horizontal = false;

    float position = 0;
    float handleShare = 1;
};

}  // namespace duelgate
