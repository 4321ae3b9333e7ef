/*
 * Runs the lobby's timed chance trophy offer and the panel beside it that opens the slot's trophy.
 * Both read their trophy from LobbyDataManager, and both open it by queuing two network steps: one
 * sends the request, the next takes down the wait screen and acts on isTrophyOpened. The offer
 * counts down in a routine and closes itself when time is up, except while the tutorial guides the
 * player. Opening through the slot panel closes the chance pop-up as well, so the two end
 * together.
 */
#include <algorithm>

#include "game/app/EventTrackingHelper.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TrophyData.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/lobby/MainLobbyUI_SlotTrophy.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/TrophyPopUpSteps.h"
#include "game/ui/popups/TrophyPopUps.h"
#include "platform/animation/Animator.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

using enum ETrophyStatus;

// The item code of the trophy that opens at price 0 and without a question, and that may be
// declined even during the tutorial.
constexpr std::string_view kFreeChanceTrophy = "TRO_0002";
constexpr float kPanelCountDownSeconds = 0.5f;
// The time that fills the bar: 150 seconds left show it half full.
constexpr double kChanceBarSeconds = 300;
/// What the chance trophy's questions, to open a trophy early or to let the new one go, go under.
constexpr std::string_view kChanceQuestionTitle = "00283";
// The share of the remaining distance that a text fade covers per second.
constexpr float kFadeRate = 3;

// ResetAllTriggers clears exactly these names; a trigger missing here would stay pending.
const std::vector<std::string> kChanceTriggers = {"Open", "Idle", "Close", "BottomOpen", "BottomIdle"};

/// The tutorial guides through the chance trophy: its offer does not run out, and only the guide's steps are open.
bool IsGuidingChanceTrophy() {
    // Two flag values count as guiding, kTutorialFlagCompleted among them.
    const int flag = UserInfo::Instance().tutorialFlag;
    return flag == kTutorialFlagCompleted || flag == kTutorialFlagNormalTrophy;
}

}  // namespace

REGISTER_COMPONENT(ChanceTrophyPopUpUI);
REGISTER_COMPONENT(SlotTrophyChanceInfoPopUpUI);

void ChanceTrophyPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("chanceInfoBtn", chanceInfoBtn);
    fields.Required("closeBtn", closeBtn);
    fields.Required("newTrophyInfo", newTrophyInfo);
    fields.Required("newTrophyImmediateOpenBtn", newTrophyImmediateOpenBtn);
    fields.Required("newTrophyImmediateText", newTrophyImmediateText);
    fields.Required("processBarImage", processBarImage);
    fields.Required("processBarText", processBarText);
    fields.Required("titleText", titleText);
    // Optional because Open looks for an animator on the object when none is assigned. Without
    // one, DestroyNewTrophy skips the opening phase and starts counting at once.
    fields.Optional("animator", animator);
}

void ChanceTrophyPopUpUI::OnWake() {
    PopUpUI::OnWake();
    closeBtn->OnClickEvent.Add(this, &ChanceTrophyPopUpUI::OnCloseButton);
}

void ChanceTrophyPopUpUI::Open() {
    if (!animator) animator = GetObject()->FindComponent<Animator>();
    // Open can run many times on one object. Without the removal each opening would add another
    // handler, and one tap would send several requests.
    newTrophyImmediateOpenBtn->OnClickEvent.RemoveAllOf(this);
    newTrophyImmediateOpenBtn->OnClickEvent.Add(this, &ChanceTrophyPopUpUI::OnOpenButton);
    const auto data = LobbyDataManager::Instance()->GetNewTrophyData();
    newTrophyInfo->NewTrophyUpdateUI(data, false);
    if (data) {
        // An immediate trophy shows a fixed text in place of the price.
        newTrophyImmediateText->SetText(data->NewTrophyType() == ENewTrophyType::OPEN_IMMEDIATE
                                            ? UIText("00241")
                                            : std::to_string(data->immediateOpenCost()));
    }
    // Fills in the time before the pop-up shows, so it does not appear with the last offer's
    // countdown.
    UpdateUI();
    PopUpUI::Open();
    StartRoutine(DestroyNewTrophy());
}

void ChanceTrophyPopUpUI::Close() {
    // Ends the countdown first, so it cannot time the offer out after the pop-up has closed.
    // DestroyNewTrophy calls Close from inside that countdown and returns right after.
    StopAllRoutines();
    if (const Ref<UIManager_MainLobby> lobby = TrophyLobby(); lobby && lobby->LobbySlotTrophyUI()) {
        lobby->LobbySlotTrophyUI()->ChancePopUpClose();
    }
    if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) store->isOpeningChancePopUp = false;
    PopUpUI::Close();
    // The two flags tell why the pop-up closes. They are cleared last, so whatever the calls above
    // reach can still read them.
    isTimeOut = false;
    isForceQuit = false;
}

void ChanceTrophyPopUpUI::UpdateUI() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const auto data = store ? store->GetNewTrophyData() : nullptr;
    const auto now = TrophyClockNow();
    if (data && now) {
        // With 90 seconds left the bar stands at 0.3 and the text gets 1 and 30. Once time is over
        // the text gets zeros, as the parts of a negative span would be negative.
        const TimeSpan remaining = data->EndTime() - *now;
        const bool isOver = remaining.TotalSeconds() <= 0;
        processBarImage->SetFillAmount(static_cast<float>(remaining.TotalSeconds() / kChanceBarSeconds));
        processBarText->SetText(TrophyText("00378", std::to_string(isOver ? 0 : remaining.Minutes()),
                                           std::to_string(isOver ? 0 : remaining.Seconds())));
    }
    titleText->SetText(UIText("00070"));
}

// Plays the opening animation, then checks the offer once a second until it runs out. Missing
// trophy data or a missing clock does not end the loop; it tries again a second later.
Routine ChanceTrophyPopUpUI::DestroyNewTrophy() {
    Log::Info("{0} : the offer runs", Here());
    if (animator) {
        animator->Trigger("Open");
        // The body runs before the test, which gives the animator a frame to take up the trigger.
        // Tested at once, the state might not be tagged yet and the phase would be skipped.
        do {
            UpdateUI();
            co_await NextFrame();
        } while (animator->IsTagged("Open"));
    }
    for (;;) {
        co_await Seconds(1);
        const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
        const auto data = store ? store->GetNewTrophyData() : nullptr;
        const auto now = TrophyClockNow();
        if (!data || !now) continue;
        if ((data->EndTime() - *now).TotalSeconds() > 0) {
            UpdateUI();
            continue;
        }
        // In the guided tutorial an expired offer is neither deleted nor closed; the loop goes on
        // waiting, here with an extra second between checks.
        if (IsGuidingChanceTrophy()) {
            co_await Seconds(1);
            continue;
        }
        // The trophy leaves the store and the flag is set before Close, so whatever Close notifies
        // finds the offer already gone.
        store->DeleteNewTrophyData();
        isTimeOut = true;
        Close();
        co_return;
    }
}

// Swaps the button's text through a fade that OnFrame carries out. It also sets isFreeOpen, which
// lets OnOpenButton open the trophy while the tutorial is guiding.
void ChanceTrophyPopUpUI::ChangeText(std::string text) {
    isFreeOpen = true;
    changeText = std::move(text);
    isChanceText = true;
    isLerpComp = false;
}

void ChanceTrophyPopUpUI::OnFrame() {
    if (!isChanceText) return;
    // Each frame covers a share of the distance that is left. At 60 frames a second the step is
    // 0.05, so the alpha falls from 1 to below 0.05 in 59 frames, about a second. The cap at 1
    // keeps a long frame from overshooting.
    const float step = std::min(1.0f, kFadeRate * Clock::Delta());
    const float alpha = newTrophyImmediateText->Alpha();
    if (!isLerpComp) {
        newTrophyImmediateText->SetAlpha(alpha + (0 - alpha) * step);
        // The fade slows down as it nears its end, so thresholds decide. The text changes while it
        // is nearly invisible, and the fade back stops just above 0.95.
        if (newTrophyImmediateText->Alpha() < 0.05f) {
            newTrophyImmediateText->SetText(changeText);
            isLerpComp = true;
        }
    } else {
        newTrophyImmediateText->SetAlpha(alpha + (1 - alpha) * step);
        if (newTrophyImmediateText->Alpha() > 0.95f) isChanceText = false;
    }
}

void ChanceTrophyPopUpUI::OnOpenButton() {
    const auto data = LobbyDataManager::Instance()->GetNewTrophyData();
    if (!data) return;
    // The free trophy is tested before the tutorial, so it opens directly in either case. Any
    // other trophy needs isFreeOpen during the tutorial, and a confirmed question outside it.
    if (data->ItemCode() == kFreeChanceTrophy) return RequestOpenNewTrophy();
    if (IsGuidingChanceTrophy()) {
        if (isFreeOpen) return RequestOpenNewTrophyTutorial();
        return ShowTrophyToast("00177");
    }
    AskInTrophyLobby(kChanceQuestionTitle, "00411", WhileAlive(this, [this] { RequestOpenNewTrophy(); }));
}

void ChanceTrophyPopUpUI::OnCloseButton() {
    const auto data = LobbyDataManager::Instance()->GetNewTrophyData();
    // While the tutorial guides, only the free trophy can be declined; for others the tap gets a
    // notice. Outside the tutorial the question comes up even if the trophy data is gone.
    if ((data && data->ItemCode() == kFreeChanceTrophy) || !IsGuidingChanceTrophy()) return ForceQuit();
    ShowTrophyToast("00177");
}

// Asks first; the offer is given up in ForceClose, once the player agrees.
void ChanceTrophyPopUpUI::ForceQuit() {
    AskInTrophyLobby(kChanceQuestionTitle, "00418", WhileAlive(this, [this] { ForceClose(); }));
}

void ChanceTrophyPopUpUI::ForceClose() {
    isForceQuit = true;
    RequestLostTrophy();
}

void ChanceTrophyPopUpUI::RequestLostTrophy() {
    // While another request is under way nothing is queued.
    if (NetworkManager::IsRequesting()) return;
    const auto hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [hub] {
        OpenRequestWait();
        hub->CommonRequester()->RequestUserChanceTrophyLosting(UserInfo::Instance().Id, true);
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        Close();
    }));
    hub->InvokeNA();
}

void ChanceTrophyPopUpUI::RequestOpenNewTrophy() {
    SendOpening(false);
}

void ChanceTrophyPopUpUI::RequestOpenNewTrophyTutorial() {
    SendOpening(true);
}

// Shared by the normal and the tutorial opening. The price is 0 for the tutorial or the free
// trophy, otherwise the trophy's own cost.
void ChanceTrophyPopUpUI::SendOpening(bool isTutorial) {
    const auto data = LobbyDataManager::Instance()->GetNewTrophyData();
    if (!data) return;
    const int price = isTutorial || data->ItemCode() == kFreeChanceTrophy ? 0 : data->immediateOpenCost();
    const auto hub = NetworkManager::Instance();
    // The id and the price are copied now, so the request does not depend on what the store holds
    // when the step runs.
    hub->EnqueueNA(WhileAlive(this, [hub, guid = data->Guid(), isTutorial, price] {
        OpenRequestWait();
        hub->CommonRequester()->RequestOpenTrophy(UserInfo::Instance().Id, guid,
                                                  EOpenTrophyRequestType::OPEN_NEW_TROPHY, isTutorial, true, price);
    }));
    // The item code is copied because the reward is shown after the opening, when the store may no
    // longer hold this trophy.
    hub->EnqueueNA(WhileAlive(this, [this, itemCode = data->ItemCode(), isTutorial] {
        CloseRequestWait();
        const bool opened = LobbyDataManager::Instance() && LobbyDataManager::Instance()->isTrophyOpened;
        // The tutorial closes the pop-up whether or not the trophy opened. Otherwise a failed
        // opening leaves it up, so the player can try again.
        if (isTutorial) {
            Close();
            if (opened) ShowTrophyReward(itemCode);
            return;
        }
        if (!opened) return;
        EventTrackingHelper::UseCashTrophyOpenTracking(itemCode);
        ShowTrophyReward(itemCode);
        Close();
    }));
    hub->InvokeNA();
}

void ChanceTrophyPopUpUI::ResetAllTriggers() {
    if (!animator) return;
    for (const std::string& trigger : kChanceTriggers) animator->ClearTrigger(trigger);
}

// --- The panel that opens the slot's trophy while the chance pop-up shows.

void SlotTrophyChanceInfoPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("remainTimeText", remainTimeText);
    fields.Required("slotTrophyOpenValueText", slotTrophyOpenValueText);
}

void SlotTrophyChanceInfoPopUpUI::OnWake() {
    PopUpUI::OnWake();
    originScale = GetObject()->LocalScale();
}

void SlotTrophyChanceInfoPopUpUI::Open() {
    remainTimeText->SetText(UIText("00382"));
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // Remembered for the reward, which RequestOpenSlotTrophy shows after the trophy has been
    // opened.
    if (const auto data = store ? store->GetSlotTrophyData() : nullptr) m_TrophyItemCode = data->ItemCode();
    PopUpUI::Open();
}

void SlotTrophyChanceInfoPopUpUI::Close() {
    PopUpUI::Close();
}

void SlotTrophyChanceInfoPopUpUI::OnOpenPopUp() {
    StartRoutine(TimeCountDown());
}

void SlotTrophyChanceInfoPopUpUI::OnClosePopUP() {
    StopAllRoutines();
}

void SlotTrophyChanceInfoPopUpUI::OnPointerDown(const PointerEvent&) {
    // Worked out from the scale kept in OnWake, not the current one, so repeated presses do not
    // add up.
    GetObject()->SetLocalScale(originScale + additiveScale);
}

void SlotTrophyChanceInfoPopUpUI::OnPointerUp(const PointerEvent&) {
    GetObject()->SetLocalScale(originScale);
}

void SlotTrophyChanceInfoPopUpUI::OnPointerClick(const PointerEvent&) {
    // A standard exception from the tap is logged here and does not reach whoever delivered the
    // pointer event.
    try {
        Tap();
    } catch (const std::exception& error) {
        Log::Error("{0} : {1}", Here(), error.what());
    }
}

Routine SlotTrophyChanceInfoPopUpUI::TimeCountDown() {
    co_await Until([this] { return GetObject()->IsActiveInHierarchy(); });
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // Fetched once, after the panel has become active; the loop keeps watching this trophy until
    // OnClosePopUP stops it.
    const auto data = store ? store->GetSlotTrophyData() : nullptr;
    // The wait sits in the loop's step, so continue goes through it too and missing data cannot
    // make the loop spin.
    for (;; co_await Seconds(kPanelCountDownSeconds)) {
        const auto now = TrophyClockNow();
        if (!now || !data) continue;
        slotTrophyOpenValueText->SetText(std::to_string(TrophyDataHelper::ConvertSlotTrophyRemainCost(data)));
        const TimeSpan remaining = data->EndTime() - *now;
        // Time left comes before the status: 2 hours 5 minutes left show 2 and 5 whatever the
        // status is.
        if (remaining.TotalSeconds() > 0) {
            remainTimeText->SetText(
                TrophyText("00149", std::to_string(remaining.Hours()), std::to_string(remaining.Minutes())));
        } else if (data->status == SLOT_NOT_CHOOSED) {
            remainTimeText->SetText(UIText("00438"));
        } else if (data->status == SLOT_IN_COOLTIME) {
            remainTimeText->SetText(UIText("00382"));
            // Changes the trophy data itself, not just the panel. Later passes match neither
            // status branch and leave the text as it is.
            data->status = SLOT_COOLTIME_DONE;
        }
    }
}

void SlotTrophyChanceInfoPopUpUI::Tap() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const auto newTrophy = store ? store->GetNewTrophyData() : nullptr;
    // During the guided tutorial the panel is shut while the chance pop-up offers anything but the
    // free trophy.
    if (IsGuidingChanceTrophy() && IsChancePopUpShown() && newTrophy && newTrophy->ItemCode() != kFreeChanceTrophy) {
        return ShowTrophyToast("00177");
    }
    const auto data = store ? store->GetSlotTrophyData() : nullptr;
    if (!data) return;
    const int price = TrophyDataHelper::ConvertSlotTrophyRemainCost(data);
    // A negative price is logged and stops the tap; 0 opens at once, and anything above asks
    // first.
    if (price < 0) return Log::Error("[Error] {0} : {1} Gem Calculate Error", "SlotTrophyChanceInfoPopUpUI", "Tap");
    if (price == 0) return RequestOpenSlotTrophy();
    AskInTrophyLobby(kChanceQuestionTitle, "00411", WhileAlive(this, [this] { RequestOpenSlotTrophy(); }));
}

void SlotTrophyChanceInfoPopUpUI::RequestOpenSlotTrophy() {
    if (NetworkManager::IsRequesting()) return Log::Warning("NetworkManager is Requesting..");
    const auto data = LobbyDataManager::Instance()->GetSlotTrophyData();
    if (!data) return;
    // A trophy whose cooldown has not been chosen yet is opened as immediate; every other status,
    // a finished cooldown included, goes as in cooldown.
    const auto type = data->status == SLOT_NOT_CHOOSED ? EOpenTrophyRequestType::OPEN_SLOT_TROPHY_IMMEDIATE
                                                       : EOpenTrophyRequestType::OPEN_SLOT_TROPHY_IN_COOLTIME;
    // Worked out again here, since time can pass while the question is open and the price Tap saw
    // may be out of date.
    const int price = TrophyDataHelper::ConvertSlotTrophyRemainCost(data);
    const auto hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [hub, guid = data->Guid(), type, price] {
        OpenRequestWait();
        hub->CommonRequester()->RequestOpenTrophy(UserInfo::Instance().Id, guid, type, false, true, price);
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        // On failure just the wait screen goes; the chance pop-up stays up and no reward is shown.
        if (!LobbyDataManager::Instance() || !LobbyDataManager::Instance()->isTrophyOpened) return;
        if (const Ref<UIManager_MainLobby> lobby = TrophyLobby(); lobby && lobby->ChanceTrophyPopUpUI()) {
            lobby->ChanceTrophyPopUpUI()->Close();
        }
        ShowTrophyReward(m_TrophyItemCode);
    }));
    hub->InvokeNA();
}

}  // namespace duelgate
