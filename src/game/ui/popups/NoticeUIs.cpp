/*
 * Holds small notices that work apart from each other. The adventure banner drives its animator by
 * triggers and hides itself through a routine; the XML notice is filled, drawn and opened by
 * OpenXmlNoticePopUpUI, after which its own routine keeps the remaining time current. Both keep a
 * handle to their routine and stop the old one before starting another. The list item is
 * registered for UI broadcasts while it is enabled.
 */
#include "game/ui/popups/NoticeUIs.h"

#include "game/core/GlobalGameData.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/animation/Animator.h"
#include "platform/loop/FrameLoop.h"
#include "platform/object/Fields.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr const char* kOpenTrigger = "open";
constexpr const char* kIdleTrigger = "idle";
constexpr const char* kCloseTrigger = "close";
constexpr const char* kNoticeMessage = "Notice";
constexpr const char* kWhiteText = "FFFFFFFF";

}  // namespace

REGISTER_COMPONENT(AdventureNoticeUI);

void AdventureNoticeUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("noticeUIAnimator", noticeUIAnimator);
}

// A trigger not yet used up could fire later, out of turn, so all three are cleared before a new
// one is set.
void AdventureNoticeUI::ResetTriggers() {
    if (!noticeUIAnimator) return;
    for (const char* trigger : {kOpenTrigger, kIdleTrigger, kCloseTrigger}) noticeUIAnimator->ClearTrigger(trigger);
}

void AdventureNoticeUI::Open() {
    SetActive(true);
    ResetTriggers();
    if (noticeUIAnimator) noticeUIAnimator->Trigger(kOpenTrigger);
    // Opening again while the banner is up starts its time afresh: a second call after 1.5 s hides
    // it at 1.5 + 2.5 = 4 s.
    countdown.Stop();
    countdown = StartRoutine(CountDown());
    ForwardCanvasHelper::ShowMessageByTextNo("00467", 1);
}

void AdventureNoticeUI::Close() {
    countdown.Stop();
    SetActive(false);
}

// The closing animation gets 0.5 s before the object is switched off, 2.5 s after Open in all; a
// direct call of Close hides it at once.
Routine AdventureNoticeUI::CountDown() {
    co_await Seconds(kShowSeconds);
    ResetTriggers();
    if (noticeUIAnimator) noticeUIAnimator->Trigger(kCloseTrigger);
    co_await Seconds(kCloseSeconds);
    Close();
}

REGISTER_COMPONENT(XmlNoticePopUpUI);

void XmlNoticePopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("closeButton", closeButton);
    fields.Optional("titleText", titleText);
    fields.Optional("contentText", contentText);
    fields.Optional("endTimeText", endTimeText);
}

void XmlNoticePopUpUI::OnWake() {
    closeButton->OnClickEvent.Add([] { FrameLoop::Quit(); });
}

// Only stores the texts: UpdateUI puts title and content on the labels, and CountDown reads
// endTime.
void XmlNoticePopUpUI::SetData(std::string newTitle, std::string newContent, std::string newStartTime,
                               std::string newEndTime) {
    title = std::move(newTitle);
    content = std::move(newContent);
    startTime = std::move(newStartTime);
    endTime = std::move(newEndTime);
}

void XmlNoticePopUpUI::UpdateUI() {
    if (titleText) titleText->SetText(title);
    if (contentText) contentText->SetText(content);
}

void XmlNoticePopUpUI::OnOpenPopUp() {
    countdown.Stop();
    countdown = StartRoutine(CountDown());
}

// The time left is worked out anew from Today at each tick, so late ticks add up to no error. Once
// the end is reached the routine finishes and leaves the pop-up open with its last text.
Routine XmlNoticePopUpUI::CountDown() {
    while (true) {
        const TimeSpan left =
            GlobalGameData::TimeDifference(GlobalGameData::DateFormat, GlobalGameData::Today(), endTime);
        if (left.TotalSeconds() <= 0) co_return;
        if (endTimeText) endTimeText->SetText(GlobalGameData::GetRemainTimeText(left, kWhiteText, kWhiteText));
        co_await Seconds(kTickSeconds);
    }
}

Ref<XmlNoticePopUpUI> ForwardCanvasHelper::GetXmlNoticePopUpUI(Manager manager) {
    return manager ? manager->AccessUIObject<XmlNoticePopUpUI>("XmlNoticePopUpUI") : nullptr;
}

void ForwardCanvasHelper::OpenXmlNoticePopUpUI(std::string title, std::string content, std::string startTime,
                                               std::string endTime) {
    const Ref<XmlNoticePopUpUI> notice = GetXmlNoticePopUpUI();
    if (!notice) return;
    // Data goes in before Open, because opening starts the countdown that reads endTime.
    notice->SetData(std::move(title), std::move(content), std::move(startTime), std::move(endTime));
    notice->UpdateUI();
    notice->Open();
}

REGISTER_COMPONENT(NoticeMessageItemUI);

void NoticeMessageItemUI::Describe(Fields& fields) {
    CustomScrollItemUIBase::Describe(fields);
    fields.Optional("popupName", popupName);
}

void NoticeMessageItemUI::Initialize() {
    CustomScrollItemUIBase::Initialize();
    managerScript = UIManagerBase::GetManager<UIManager_MainLobby>();
}

void NoticeMessageItemUI::OnEnable() {
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, this);
    Listen(kNoticeMessage);
}

void NoticeMessageItemUI::OnDisable() {
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI, this);
}

void NoticeMessageItemUI::Listen(const std::string& message) {
    // The list that showed notices is gone; the item only knows its message.
    if (message != kNoticeMessage) return;
}

void NoticeMessageItemUI::OnPointerClick(const PointerEvent& event) {
    CustomScrollItemUIBase::OnPointerClick(event);
    // Tested after the base class has handled the click; a missing lobby manager ends it here too.
    if (preUIEventState() != EUIEventState::PointerDown || !managerScript) return;
    // The pop-up that it named no longer exists, so finding it is all that is left.
    std::ignore = managerScript->FindUIObject(popupName);
}

// These two have all their code in the header, so registration is all they need here.
REGISTER_COMPONENT(AdventureKeyInfoPopUpUI);
REGISTER_COMPONENT(StoryModePopUpUI);

}  // namespace duelgate
