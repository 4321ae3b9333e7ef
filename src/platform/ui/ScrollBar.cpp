/*
 * Places the handle by its anchors and turns a drag along the track into a wished position. That
 * position is raised, not kept: the handle moves only when `Show` is called in answer.
 */
#include "platform/ui/ScrollBar.h"

#include <algorithm>

#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/ui/Canvas.h"

namespace duelgate {
namespace {

constexpr float kMinHandleShare = 0.08f;

}  // namespace

REGISTER_COMPONENT(ScrollBar);

void ScrollBar::Describe(Fields& fields) {
    fields.Required("handle", handle);
    fields.Optional("horizontal", horizontal);
}

void ScrollBar::Show(float normalizedPosition, float shareInView) {
    position = Saturate(normalizedPosition);
    handleShare = std::max(Saturate(shareInView), kMinHandleShare);

    Vec2 min(0), max(1);
    // A position of 0.5 with a share of 0.25 gives anchors from 0.375 to 0.625.
    min[Axis()] = position * (1 - handleShare);
    max[Axis()] = min[Axis()] + handleShare;
    handle->SetAnchors(min, max);
    handle->SetActive(handleShare < 1);
}

void ScrollBar::OnDrag(const PointerEvent& event) {
    const float range = GetRect()->Size()[Axis()] * (1 - handleShare);
    // A handle as long as its track has nowhere to go, and the division below needs a range.
    if (range <= 0) return;
    const Vec2 movement = Canvas::ScreenToLocal(GetObject(), event.position) -
                          Canvas::ScreenToLocal(GetObject(), event.position - event.delta);
    onDragged.Raise(Saturate(position + movement[Axis()] / range));
}

}  // namespace duelgate
