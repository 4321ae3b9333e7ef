#pragma once

#include "game/ui/framework/UIBase.h"
#include "platform/math/Vector.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class ScrollRectChild;

/// A row of the community lists whose sliding part a sideways drag moves, to uncover the delete button under it. Only
/// the selected row may rest open; every other one slides back. A drag that is more upright than sideways scrolls the
/// list instead, and a tap that ends a drag does nothing.
class SlidingRow : public UIBase, public PointerDownHandler, public PointerClickHandler, public DragHandler {
public:
    void Describe(Fields& fields) override;

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    float Position() const;
    bool IsScrolling() const { return isScroll; }

    float originAchorPos = 0;

protected:
    SlidingRow(float openPosition, float farthestPosition, float dragScale)
        : targetAchorPos(openPosition), maxAchorPos(farthestPosition), dragScale(dragScale) {}

    void OnWake() override;
    void OnFrame() override;

    virtual bool IsSelected() const = 0;
    virtual Ref<ScrollRectChild> ScrollChild() const = 0;
    void SetPosition(float x);

    Ref<UiRect> baseRtf;
    bool isScroll = false;

private:
    float targetAchorPos;
    float maxAchorPos;
    float dragScale;
    Vec2 prevPos{0};
    Vec2 currPos{0};
};

}  // namespace duelgate
