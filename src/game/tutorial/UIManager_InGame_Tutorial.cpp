/*
 * Runs the tutorial's guide overlay: it darkens the screen around a window, shows message boxes
 * and ends each one on a tap or after a time. There are two paths. A message series reuses one box
 * for text after text and is advanced by the back panel, while a timed box counts down and is
 * closed through one of two catcher buttons. In both, the tap handler only closes the box, and the
 * waiting routine notices on a later frame that it is no longer active. The series share the mask,
 * the back panel and one box, and timed boxes share the catchers, whose handlers each run
 * replaces. Initialize has to run before the boxes that use the match canvas's catcher.
 */
#include "game/tutorial/UIManager_InGame_Tutorial.h"

#include <algorithm>
#include <cmath>

#include "game/core/UITextManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/animation/Animator.h"
#include "platform/math/Color.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(InGameTutorialUI_Message);
REGISTER_COMPONENT(InGameTutorialUI_Pointer);
REGISTER_COMPONENT(InGameTutorialUI_BackPannel);
REGISTER_COMPONENT(UIManager_InGame_Tutorial);

namespace {
// Canvas units kept free beside a bubble: more on the left half, where the hand's thumb reaches in.
constexpr float kLeftBubbleMargin = 80;
constexpr float kRightBubbleMargin = 40;
// How far from the bubble's side its arrow may stand, clear of the rounded corner.
constexpr float kArrowCornerInset = 40;
// A timed box swallows taps for this long, so that the tap that led to it does not close it as well.
constexpr float kTimedBoxGuardSeconds = 1;
}  // namespace

void InGameTutorialUI_Message::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("animator", animator);
    fields.Required("rtf", rtf);
    fields.Required("msgRtf", msgRtf);
    fields.Required("msg", msg);
    fields.Optional("arrow", arrow);
    fields.Optional("widthRatio", widthRatio);
}

// Looks the number up among the tutorial texts, so callers pass a text number and not the words to
// show.
void InGameTutorialUI_Message::SetData(const std::string& textNo) {
    if (msg) msg->SetText(UIText(textNo, EUITextType::Tutorial));
}

// Positions are in screen pixels but widths in canvas units, so each width is scaled by
// screenWidth / canvasWidth. The box has to stand at its final place first, because the correction
// starts from where the bubble is now.
void InGameTutorialUI_Message::UpdateMsgPos(Ref<Canvas> canvas) {
    const Ref<Camera> camera = Camera::Main();
    if (!msgRtf || !canvas || !canvas->GetRect() || !camera) return;
    const float screenWidth = camera->PixelRect().Width();
    const float canvasWidth = canvas->GetRect()->Width();
    if (canvasWidth <= 0) return;
    Vec3 position = msgRtf->Position();
    const float margin = position.x < screenWidth / 2 ? kLeftBubbleMargin : kRightBubbleMargin;
    // Half of the margin and bubble width together, in pixels. On a 2400 pixel screen with a
    // canvas 1200 wide, a bubble of 400 in the left half gets 2400 * 480 / 1200 * 0.5 = 480, so a
    // centre at 300 moves to 480. In the right half the inset is 440, and a centre at 2300 moves
    // to 1960.
    const float inset = screenWidth * (margin + msgRtf->Width()) / canvasWidth * 0.5f;
    if (position.x < inset) {
        position.x = inset;
        msgRtf->SetPosition(position);
    } else if (position.x > screenWidth - inset) {
        position.x = screenWidth - inset;
        msgRtf->SetPosition(position);
    }
    // The bubble may stand aside to stay on screen; its arrow still points at the box's own point, as far as the
    // bubble's straight edge reaches.
    if (arrow && arrow->IsActive() && rtf) {
        // With the same numbers the arrow may stand 2400 * 160 / 1200 = 320 pixels to either side
        // of the bubble's centre. The floor of 0 keeps the clamp's lower bound from passing its
        // upper one when a bubble is narrower than 80 units; the arrow then stands at the centre.
        const float reach = screenWidth * std::max(msgRtf->Width() * 0.5f - kArrowCornerInset, 0.0f) / canvasWidth;
        Vec3 tip = arrow->Position();
        tip.x = std::clamp(rtf->Position().x, position.x - reach, position.x + reach);
        arrow->SetPosition(tip);
    }
}

void InGameTutorialUI_Pointer::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("animator", animator);
    fields.Required("rtf", rtf);
}

void InGameTutorialUI_Pointer::SetIsPushPointer(bool isPush) {
    IsPush = isPush;
    if (animator) animator->SetFlag("isPush", isPush);
}

void InGameTutorialUI_BackPannel::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("noticeRtf", noticeRtf);
    fields.Optional("noticeLabel", noticeLabel);
}

// The timer gains 2 a second, so from -2 it reaches 0 after one second and the notice is first at
// full strength about 0.8 seconds later. The label is made transparent before it is shown, so that
// no alpha from an earlier showing appears.
void InGameTutorialUI_BackPannel::Open() {
    timer = -2;
    if (noticeLabel) noticeLabel->SetColor(kWhite.WithAlpha(0));
    if (noticeRtf) noticeRtf->SetActive(true);
    UIBase::Open();
}

void InGameTutorialUI_BackPannel::Close() {
    if (noticeRtf) noticeRtf->SetActive(false);
    UIBase::Close();
}

// An empty action has to be skipped, since calling an empty std::function throws.
void InGameTutorialUI_BackPannel::OnPointerClick(const PointerEvent&) {
    if (onClick) onClick();
}

void InGameTutorialUI_BackPannel::OnFrame() {
    // Negative sines keep the notice hidden: for the first second, then for half of each period.
    timer += 2 * Clock::Delta();
    if (noticeLabel) noticeLabel->SetColor(kWhite.WithAlpha(std::max(0.0f, std::sin(timer))));
}

void UIManager_InGame_Tutorial::Describe(Fields& fields) {
    UIManagerBase::Describe(fields);
    fields.Required("mainCanvas", mainCanvas);
    fields.Required("backPannel", backPannel);
    fields.Required("noGraphicPannel_TutorialCanvas", noGraphicPannel_TutorialCanvas);
    fields.Required("noGraphicPannel_InGameCanvas", noGraphicPannel_InGameCanvas);
    fields.Required("pointer", pointer);
    fields.Required("tutorialGuideGridObj", tutorialGuideGridObj);
    fields.Required("unmaskGuideLineRtf", unmaskGuideLineRtf);
    fields.Required("maskRtf", maskRtf);
    fields.Required("unmaskRtf", unmaskRtf);
    fields.Required("msg_Center", msg_Center);
    fields.Required("msg_Start_1", msg_Start_1);
    fields.Required("msg0", msg0);
    fields.Optional("msg1", msg1);
    fields.Optional("msg2", msg2);
    fields.Optional("msg3", msg3);
    fields.Optional("msg3_2", msg3_2);
    fields.Optional("msg3_3", msg3_3);
    fields.Optional("msg4", msg4);
    fields.Optional("msg5", msg5);
    fields.Optional("msg6", msg6);
    fields.Optional("msg7", msg7);
    fields.Optional("msg8", msg8);
    fields.Optional("msg9", msg9);
    fields.Optional("msg10", msg10);
    fields.Required("msg11_L", msg11_L);
    fields.Required("msg11_R", msg11_R);
    fields.Optional("msg12", msg12);
    fields.Optional("msg13", msg13);
    fields.Optional("msg13_2", msg13_2);
    fields.Optional("msg14", msg14);
    fields.Required("msg15", msg15);
    fields.Required("msg16", msg16);
    fields.Required("msg17", msg17);
}

void UIManager_InGame_Tutorial::Initialize() {
    // The cell lies on the ground at its own size, not in the overlay's pixels.
    if (tutorialGuideGridObj && tutorialGuideGridObj->Parent()) {
        // Detached before the checks below, so the cell reaches the field even when there is no
        // match display. Once it has no parent, a further call leaves it alone.
        tutorialGuideGridObj->SetParent(nullptr);
        tutorialGuideGridObj->SetLocalScale(1);
        tutorialGuideGridObj->SetLocalRotation(kNoRotation);
    }
    Ref<UIManager_InGame> match;
    if (!UIManagerBase::TryGetManager(match) || !match->MainCanvasRtf() || !noGraphicPannel_InGameCanvas) return;
    const Ref<Object> catcher = noGraphicPannel_InGameCanvas->GetObject();
    catcher->SetParent(match->MainCanvasRtf()->GetObject());
    // First among its siblings means drawn beneath them, so the match's own widgets get a tap
    // before the catcher does.
    catcher->MoveToFirst();
    catcher->SetLocalScale(1);
    catcher->SetLocalRotation(kNoRotation);
    Vec3 position = catcher->LocalPosition();
    position.z = 0;
    catcher->SetLocalPosition(position);
    if (const Ref<UiRect> rect = catcher->GetRect()) {
        // Anchors at opposite corners with zero offsets make the catcher follow the canvas's size,
        // whatever the screen.
        rect->SetAnchors(Vec2(0), Vec2(1));
        rect->SetOffsets(Vec2(0), Vec2(0));
    }
}

// The window's place is in screen pixels and its size in canvas units. Without a main camera,
// worldPos is taken as the screen point itself. The frame line copies the window's position and
// size so that the two coincide.
void UIManager_InGame_Tutorial::ShowUnmask(Vec3 worldPos, Vec2 size) {
    const Ref<Camera> camera = Camera::Main();
    const Vec3 screen = camera ? camera->WorldToScreen(worldPos) : worldPos;
    unmaskRtf->SetPosition(Vec3(screen.x, screen.y, 0));
    unmaskRtf->SetSize(size);
    unmaskGuideLineRtf->SetPosition(unmaskRtf->Position());
    unmaskGuideLineRtf->SetSize(size);
    maskRtf->SetActive(true);
    unmaskRtf->SetActive(true);
    unmaskGuideLineRtf->SetActive(size != Vec2(0));
}

void UIManager_InGame_Tutorial::HideUnmask() {
    unmaskGuideLineRtf->SetActive(false);
    unmaskRtf->SetActive(false);
    maskRtf->SetActive(false);
}

Routine UIManager_InGame_Tutorial::ShowMessageUI(std::vector<std::string> textNos) {
    // A zero size gives full darkness without a window, and the false flag leaves the box where it
    // last stood.
    co_await RunMessageSeries(Vec3(0), Vec2(0), false, Vec2(0), std::move(textNos));
}

Routine UIManager_InGame_Tutorial::ShowUnMaskMessageUI(Vec3 worldPos, Vec2 size, Vec2 msgOffset,
                                                       std::vector<std::string> textNos) {
    co_await RunMessageSeries(worldPos, size, true, msgOffset, std::move(textNos));
}

// The texts are taken by value because the routine lives on across frames, when a caller's own
// list may be gone. An empty list shows no box: the panel and mask open and close again, and the
// routine ends a frame later.
Routine UIManager_InGame_Tutorial::RunMessageSeries(Vec3 worldPos, Vec2 size, bool placeAtOffset, Vec2 msgOffset,
                                                    std::vector<std::string> textNos) {
    const Ref<InGameTutorialUI_Message> box = msg_Start_1;
    // The tap does not pick the next text itself. It closes the box, which ends the wait in the
    // loop below, and the loop then opens the box again with the next text.
    backPannel->SetData([box] {
        if (box) box->Close();
    });
    backPannel->Open();
    ShowUnmask(worldPos, size);
    backPannel->GetObject()->SetPosition(GetObject()->Position());
    for (const std::string& textNo : textNos) {
        box->SetData(textNo);
        if (placeAtOffset) box->GetObject()->SetLocalPosition(Vec3(msgOffset, 0));
        box->Open();
        // Frames, not game time: the turn stops the match around some of these.
        while (box && box->IsActive()) co_await NextFrame();
    }
    HideUnmask();
    backPannel->Close();
    // The caller goes on one frame after the panel has closed, not in the frame that handled the
    // last tap.
    co_await NextFrame();
}

Routine UIManager_InGame_Tutorial::ShowMessageUI(Ref<InGameTutorialUI_Message> msgUI, float duration) {
    co_await RunTimedBox(msgUI, noGraphicPannel_TutorialCanvas, duration);
}

Routine UIManager_InGame_Tutorial::ShowMessageUI(Ref<InGameTutorialUI_Message> msgUI, Vec3 rectTransformPos,
                                                 bool useUpdatePos, float duration) {
    if (msgUI && msgUI->Rtf()) msgUI->Rtf()->SetPosition(rectTransformPos);
    // Follows the move above, as the bubble is corrected from its new place, and comes before the
    // box opens, so it is never seen at the uncorrected one.
    if (msgUI && useUpdatePos) msgUI->UpdateMsgPos(mainCanvas);
    co_await RunTimedBox(msgUI, noGraphicPannel_TutorialCanvas, duration);
}

void UIManager_InGame_Tutorial::ShowCenterMessage(std::string_view textNo) {
    if (!msg_Center) return;
    msg_Center->SetData(std::string(textNo));
    // Started and not awaited, so the caller goes on at once while the notice runs.
    StartRoutine(ShowMessageUI(msg_Center, kCenterNoticeSeconds));
}

Routine UIManager_InGame_Tutorial::ShowCompleteBtnUI(float duration) {
    // Differs from the other timed boxes only in its catcher, which Initialize has put at the
    // bottom of the match canvas. That place is what lets the match's controls be used while the
    // prompt is up.
    co_await RunTimedBox(msg0, noGraphicPannel_InGameCanvas, duration);
}

Routine UIManager_InGame_Tutorial::RunTimedBox(Ref<InGameTutorialUI_Message> msgUI, Ref<CustomButton> catcher,
                                               float duration) {
    if (!msgUI || !catcher) co_return;
    // The catcher is shared, so the handler of the box before has to go, or a tap would act on
    // that one too. This drops every other handler on the button as well.
    catcher->OnClickEvent.RemoveAll();
    catcher->OnClickEvent.Add(msgUI.Get(), [msgUI] {
        if (msgUI) msgUI->Close();
    });
    catcher->SetActive(true);
    msgUI->Open();
    float timer = duration;
    while (true) {
        // With a duration of 5, the guard is over once the timer is down to 4. A tap after 0.3
        // seconds hides the box, but the loop and the catcher stay until that point; a tap after 2
        // seconds ends the loop at its next check. With a duration of 1 or less, the loop runs its
        // full time even when tapped.
        const bool guardOver = timer <= duration - kTimedBoxGuardSeconds;
        if ((guardOver && !msgUI->IsActive()) || timer <= 0) break;
        timer -= Clock::Delta();
        if (timer <= 0) break;
        co_await NextFrame();
    }
    // Reached by a tap or by time running out, so the box may still be open here. Both references
    // are tested again because frames have passed since the check at the top.
    if (msgUI) msgUI->Close();
    if (catcher) catcher->SetActive(false);
}

}  // namespace duelgate
