/*
 * Moves a scroll view's content so that a given object lines up with the frame, and tells whether
 * a rectangle lies inside that frame. Both compare edges in world units, while the content's
 * position is in canvas units, so the canvas scale converts between them. A glide is a target, a
 * flag and a timer that `SetFocus()` sets and `OnFrame()` uses up; clearing the flag stops it
 * where it is.
 */
#include "game/ui/framework/CustomScroll.h"

#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {
namespace {

constexpr float kFocusSeconds = 1;
constexpr float kFocusStepPerFrame = 0.2f;

/// Content as large as its frame is inside it, whatever the rounding.
constexpr float kSlackCanvasUnits = 0.01f;

}  // namespace

REGISTER_COMPONENT(CustomScroll);

void CustomScroll::Describe(Fields& fields) {
    fields.Optional("scrollType", scrollType);
    fields.Optional("childAlignment", childAlignment);
    fields.Optional("scrollStyle", scrollStyle);
}

void CustomScroll::Verify() const {
    if (!ScrollRect()) throw std::runtime_error("expected a ScrollView beside the CustomScroll");
}

Ref<ScrollView> CustomScroll::ScrollRect() const {
    return FindComponent<ScrollView>();
}

Ref<UiRect> CustomScroll::viewPortRtf() const {
    return ScrollRect()->Content();
}

Ref<UiRect> CustomScroll::frameRtf() const {
    return ScrollRect()->Viewport();
}

// A list that was filled before it was first shown keeps its place.
void CustomScroll::OnWake() {
    if (!isInitialized) Initizlie();
}

// A fill runs this again, so the content is back at zero and an old glide is dropped before
// `SetFocus()` measures.
void CustomScroll::Initizlie() {
    isInitialized = true;
    isFocusing = false;
    viewPortRtf()->SetAnchoredPosition(Vec2(0));
    frameRtf()->SetPivot(Vec2(0.5f));
    SetScrollStyle(scrollStyle);
}

void CustomScroll::SetScrollStyle(EScrollStyle style) {
    if (style != EScrollStyle::Default) return;
    ScrollView& view = *ScrollRect();
    view.wheelSensitivity = 1;
    view.ends = ScrollEnds::Elastic;
    view.speedKeptPerSecond = 0.001f;
    view.springSeconds = 0.1f;
    view.hasInertia = true;
}

Vec2 CustomScroll::CanvasScale() const {
    return FindInParents<Canvas>()->GetObject()->WorldScale();
}

Rect CustomScroll::EdgesOf(const UiRect& rect) const {
    const Vec2 middle = rect.Position();
    // Takes `Position()` for the middle, in keeping with the centred pivots that `Initizlie()` and
    // `CenterContent()` set. A size of 200 at scale 0.5 reaches 50 to either side.
    const Vec2 half = rect.Size() * CanvasScale() * 0.5f;
    return {middle - half, middle + half};
}

void CustomScroll::SetFocus(Ref<Object> focusObj, EVerticalPosType vPos, EHorizontalPosType hPos, bool directScroll) {
    if (!focusObj->GetRect()) return Log::Error("{0}, {1} has no rectangle.", Here(), focusObj->Name());
    const Rect frame = FrameEdges();
    const Rect focus = EdgesOf(*focusObj->GetRect());
    Vec2 offset(0);
    if (scrollType == ECustomScrollType::HORIZONTAL || scrollType == ECustomScrollType::VARIABLE_HORIZONTAL) {
        if (hPos == EHorizontalPosType::LEFT) offset.x = frame.min.x - focus.min.x;
        if (hPos == EHorizontalPosType::RIGHT) offset.x = frame.max.x - focus.max.x;
    } else {
        if (vPos == EVerticalPosType::TOP) offset.y = frame.max.y - focus.max.y;
        if (vPos == EVerticalPosType::BUTTOM) offset.y = frame.min.y - focus.min.y;
    }

    // The offset is in world units. With the frame's top at 500, the object's at 700 and a scale
    // of 2, it is -200, and the content goes down by 100 canvas units.
    const Vec2 target = viewPortRtf()->AnchoredPosition() + offset / CanvasScale();
    if (directScroll || (!ScrollRect()->horizontal && !ScrollRect()->vertical))
        return viewPortRtf()->SetAnchoredPosition(target);
    localScrollToPos = target;
    isFocusing = true;
    focusingTimer = kFocusSeconds;
}

void CustomScroll::OnFrame() {
    if (!isFocusing) return;
    // Covers a fifth of what is left: from 100 units away, 80, 64 and then 51.2 remain. The flag
    // is worked out before the timer is lowered, so one more step follows once the time has run
    // out.
    viewPortRtf()->SetAnchoredPosition(Lerp(viewPortRtf()->AnchoredPosition(), localScrollToPos, kFocusStepPerFrame));
    isFocusing = focusingTimer > 0;
    focusingTimer -= Clock::Delta();
}

bool CustomScroll::IsInsideMask(Ref<UiRect> rect) const {
    Vec2 direction(0);
    return IsInsideMask(rect, direction);
}

bool CustomScroll::IsInsideMask(Ref<UiRect> rect, Vec2& direction) const {
    const Vec2 slack = CanvasScale() * kSlackCanvasUnits;
    const Rect frame{FrameEdges().min - slack, FrameEdges().max + slack};
    const Rect edges = EdgesOf(*rect);
    // A rectangle that sticks out on both sides reports only the left and the top, so one larger
    // than the frame all round gives (-1, 1).
    direction.x = edges.min.x < frame.min.x ? -1 : edges.max.x > frame.max.x ? 1 : 0;
    direction.y = edges.max.y > frame.max.y ? 1 : edges.min.y < frame.min.y ? -1 : 0;
    return direction == Vec2(0);
}

}  // namespace duelgate
