/*
 * Slides a strip of turn marks in and out and fills in the marks up to the current turn. SetData
 * has to store the turn before Open, which reads it. Open and Close each stop the routine held in
 * `sequence` before they start their own, so that two routines don't move the strip against each
 * other. Opening ends either with the arrow placed at a monster turn or with the current turn's
 * mark wiped in.
 */
#include "game/ui/match/InGameUI_MonsterRound.h"

#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"

namespace duelgate {

namespace {

constexpr float kOpenWaitSeconds = 1;
constexpr float kCloseWaitSeconds = 1;
constexpr float kWipeSeconds = 1;

Vec2 Flat(Vec3 point) {
    return {point.x, point.y};
}

}  // namespace

REGISTER_COMPONENT(InGameUI_MonsterRound);

void InGameUI_MonsterRound::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("rtf", rtf);
    fields.Optional("animator", animator);
    fields.Required("arrowRtf", arrowRtf);
    fields.Optional("roundImg", roundImg);
    fields.Optional("roundPassedImg", roundPassedImg);
    fields.Optional("originPos", originPos);
    fields.Optional("closedPos", closedPos);
    fields.Optional("openDuration", openDuration);
    fields.Optional("closeDuration", closeDuration);
}

// The size check keeps `curTurn - 1` within roundPassedImg for OpenSequence: with ten marks, turn
// 11 opens nothing.
void InGameUI_MonsterRound::Open() {
    if (static_cast<int>(roundPassedImg.size()) < curTurn) return;
    rtf->SetAnchoredPosition(Flat(closedPos));
    UIBase::Open();
    sequence.Stop();
    sequence = StartRoutine(OpenSequence());
}

void InGameUI_MonsterRound::Close() {
    if (!IsActive()) return;
    sequence.Stop();
    sequence = StartRoutine(CloseSequence());
}

Routine InGameUI_MonsterRound::OpenSequence() {
    // On turn 4, marks 1 to 3 appear at once and mark 4 is left for the wipe. On turn 6, marks 1
    // to 5 appear and the arrow points at slot 6.
    for (int turn = 1; turn < curTurn; ++turn) {
        if (const Ref<Image>& mark = roundPassedImg[turn - 1]) mark->GetObject()->SetActive(true);
    }
    co_await Seconds(kOpenWaitSeconds);
    co_await Slide(originPos, openDuration);
    if (IsMonsterTurn(curTurn)) {
        // Open checks the size of roundPassedImg alone, so roundImg needs its own check here.
        // Without a slot the arrow keeps its old x.
        if (curTurn <= static_cast<int>(roundImg.size()) && roundImg[curTurn - 1]) {
            const Vec2 slot = roundImg[curTurn - 1]->GetRect()->AnchoredPosition();
            arrowRtf->SetAnchoredPosition({slot.x, arrowRtf->AnchoredPosition().y});
        }
        arrowRtf->GetObject()->SetActive(true);
        if (animator) animator->Trigger("Open");
        co_return;
    }
    // Turn 0, the initial value, passes Open's check and would index -1 below.
    if (curTurn < 1) co_return;
    arrowRtf->GetObject()->SetActive(false);
    if (const Ref<Image> mark = roundPassedImg[curTurn - 1]) co_await WipeIn(mark);
}

Routine InGameUI_MonsterRound::CloseSequence() {
    // A close that interrupts the opening slide jumps to the open position first.
    rtf->SetAnchoredPosition(Flat(originPos));
    if (IsMonsterTurn(curTurn)) {
        if (animator) animator->Trigger("Close");
        co_await Seconds(kCloseWaitSeconds);
    }
    co_await Slide(closedPos, closeDuration);
    arrowRtf->GetObject()->SetActive(false);
    rtf->SetAnchoredPosition(Flat(closedPos));
    UIBase::Close();
}

Routine InGameUI_MonsterRound::Slide(Vec3 to, float slideDuration) {
    // Each frame closes the remaining gap by the share of the time that is left, as the strip has always moved.
    float timer = slideDuration;
    // A duration of 0 skips the loop, so nothing is divided by it and the strip lands on `to` at
    // once.
    while (timer > 0) {
        co_await NextFrame();
        timer -= Clock::Delta();
        if (timer <= 0) break;
        const Vec2 position = rtf->AnchoredPosition();
        rtf->SetAnchoredPosition(Flat(to) + (position - Flat(to)) * (timer / slideDuration));
    }
    rtf->SetAnchoredPosition(Flat(to));
}

Routine InGameUI_MonsterRound::WipeIn(Ref<Image> mark) {
    const Ref<UiRect> markRect = mark->GetRect();
    mark->GetObject()->SetActive(true);
    const Vec2 min = markRect->OffsetMin();
    const Vec2 max = markRect->OffsetMax();
    float right = -markRect->Width();
    markRect->SetOffsets(min, {max.x + right, max.y});
    float timer = kWipeSeconds;
    while (timer > 0) {
        co_await NextFrame();
        timer -= Clock::Delta();
        // The factor is the time left and multiplies the already reduced offset, so the edge
        // closes in faster than linearly. It stays at or below 1 only while kWipeSeconds is at
        // most 1.
        right *= std::max(timer, 0.0f);
        markRect->SetOffsets(min, {max.x + right, max.y});
    }
    markRect->SetOffsets(min, max);
}

}  // namespace duelgate
