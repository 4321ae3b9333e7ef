#include "game/ui/community/SlidingRow.h"

#include <algorithm>
#include <cmath>

#include "game/ui/framework/ScrollHelpers.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"
#include "platform/ui/Canvas.h"

namespace duelgate {
namespace {

constexpr float kSettleRate = 10;

}  // namespace

void SlidingRow::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("baseRtf", baseRtf);
}

void SlidingRow::OnWake() {
    originAchorPos = baseRtf->AnchoredPosition().x;
}

float SlidingRow::Position() const {
    return baseRtf->AnchoredPosition().x;
}

void SlidingRow::SetPosition(float x) {
    baseRtf->SetAnchoredPosition({x, baseRtf->AnchoredPosition().y});
}

void SlidingRow::OnBeginDrag(const PointerEvent& event) {
    isScroll = true;
    prevPos = event.pressPosition;
    currPos = event.position;
    if (const Ref<ScrollRectChild> scroll = ScrollChild()) scroll->OnBeginDrag(event);
}

void SlidingRow::OnDrag(const PointerEvent& event) {
    const Vec2 moved = event.position - prevPos;
    if (std::abs(moved.x) <= std::abs(moved.y)) {
        if (const Ref<ScrollRectChild> scroll = ScrollChild()) scroll->OnDrag(event);
        return;
    }
    currPos = event.position;
    // Pointers move in screen pixels and the row in canvas units: measured in pixels, the same gesture would open the
    // row on a large window and leave it shut on a small one.
    const float dx = (prevPos.x - currPos.x) / Canvas::Scale();
    SetPosition(std::clamp(Position() - dx / (originAchorPos - maxAchorPos) * dragScale, maxAchorPos, originAchorPos));
    prevPos = currPos;
}

void SlidingRow::OnEndDrag(const PointerEvent& event) {
    isScroll = false;
    if (const Ref<ScrollRectChild> scroll = ScrollChild()) scroll->OnEndDrag(event);
}

void SlidingRow::OnFrame() {
    if (isScroll) return;
    float goal = originAchorPos;
    // At the open position itself it stays open: a long frame settles the row there in one step, and a strict
    // comparison would then send it back.
    if (IsSelected() && Position() <= targetAchorPos) goal = targetAchorPos;
    const float factor = std::min(Clock::Delta() * kSettleRate, 1.0f);
    SetPosition(Position() + (goal - Position()) * factor);
}

}  // namespace duelgate
