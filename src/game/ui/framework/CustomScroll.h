#pragma once

#include "platform/math/Rect.h"
#include "platform/object/UiRect.h"
#include "platform/text/NamedEnum.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class ScrollView;

NAMED_ENUM(ECustomScrollType, HORIZONTAL, VERTICAL, VARIABLE_HORIZONTAL, VARIABLE_VERTICAL);

/// `Custom` keeps the scroll view's own feel.
NAMED_ENUM(EScrollStyle, Default, Custom);
NAMED_ENUM(EHorizontalPosType, CENTER, LEFT, RIGHT);
NAMED_ENUM(EVerticalPosType, CENTER, TOP, BUTTOM);

/// Lies beside a scroll view, gives it the game's feel, and brings things into view. Here the "view port" is the
/// content that moves, and the "frame" the window on it.
class CustomScroll : public Component, public PointerDownHandler {
public:
    void Describe(Fields& fields) override;

    /// Centres the content and applies the style.
    void Initizlie();
    void SetScrollStyle(EScrollStyle style);

    /// Lines an edge of the object up with that of the frame, at once or over a second. `CENTER` leaves an axis alone.
    void SetFocus(Ref<Object> focusObj, EVerticalPosType vPos, EHorizontalPosType hPos, bool directScroll);

    bool IsInsideMask(Ref<UiRect> rect) const;

    /// `direction` tells on which sides it sticks out.
    bool IsInsideMask(Ref<UiRect> rect, Vec2& direction) const;

    void OnPointerDown(const PointerEvent&) override { isFocusing = false; }

    Ref<ScrollView> ScrollRect() const;
    Ref<UiRect> viewPortRtf() const;
    Ref<UiRect> frameRtf() const;

    /// The frame's edges in the world.
    Rect FrameEdges() const { return EdgesOf(*frameRtf()); }

    ECustomScrollType scrollType = ECustomScrollType::VERTICAL;
    Alignment childAlignment = Alignment::Top;

    /// Where the content is moving to while `isFocusing`.
    Vec2 localScrollToPos{0};

    /// Whether a grid's content is larger than the frame.
    bool isCanScroll = false;
    bool isFocusing = false;

protected:
    void OnWake() override;
    void OnFrame() override;
    void Verify() const override;

private:
    Vec2 CanvasScale() const;
    Rect EdgesOf(const UiRect& rect) const;

    EScrollStyle scrollStyle = EScrollStyle::Default;
    float focusingTimer = 0;
    bool isInitialized = false;
};

}  // namespace duelgate
