/*
 * Runs the pop-up of the trophy in the lobby's slot. UpdateUI reads the slot record from
 * LobbyDataManager, hides the bottom controls, shows those that fit the trophy's type and status,
 * and fills the reward table. Opening a trophy and starting its cool time are each queued on
 * NetworkManager as a sending step and a reply step, and the reply step brings the slot tile and
 * this pop-up up to date. A running cool time is redrawn by a routine that lasts until the pop-up
 * closes. The guide keeps its place in m_CurrTutoStep and plays one step per start.
 */
#include "game/app/EventTrackingHelper.h"
#include "game/assets/ResourceManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TrophyData.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/CustomButton_New.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/MainLobbyUI_SlotTrophy.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/TrophyPopUpSteps.h"
#include "game/ui/popups/TrophyPopUps.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

using enum ETrophyStatus;
using enum ENormalTrophyTutoStep;

// Its product entry fills the reward table while an OPEN_OR_COOLTIME trophy is still undecided and
// the toggle is off.
constexpr std::string_view kFreeTrophy = "TRO_0001";
constexpr float kTableErrorSeconds = 20;
// The label shows whole minutes, so two redraws a minute keep it within about half a minute of the
// clock.
constexpr float kSlotCountDownSeconds = 30;
// Stands in for the hours on the start button when the store has no cool time for the item code.
// UpdateCoolTimeOnlyType leaves its label's text as it was in that case.
constexpr int kUnknownCoolTimeHours = 9999;

}  // namespace

REGISTER_COMPONENT(SlotTrophyInfoPopUpUI);

// m_TrophyImage alone is optional, so UpdateUI tests it before use. The other fields are used
// without a null test and have to be bound.
void SlotTrophyInfoPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("m_TrophyNameLabel", m_TrophyNameLabel);
    fields.Optional("m_TrophyImage", m_TrophyImage);
    fields.Required("m_CardAmountLabel", m_CardAmountLabel);
    fields.Required("m_PieceAmountLabel", m_PieceAmountLabel);
    fields.Required("m_GoldAmountLabel", m_GoldAmountLabel);
    fields.Required("m_FixedItemObj", m_FixedItemObj);
    fields.Required("m_FixedItemLabel", m_FixedItemLabel);
    fields.Required("m_TrophyOpenBtn", m_TrophyOpenBtn);
    fields.Required("m_TrophyActiveBtn", m_TrophyActiveBtn);
    fields.Required("m_TrophyIncreaseBtn", m_TrophyIncreaseBtn);
    fields.Required("m_RemainTimeLabel", m_RemainTimeLabel);
    fields.Required("m_CoolTimeLabel", m_CoolTimeLabel);
    fields.Required("m_CloseBtn", m_CloseBtn);
}

void SlotTrophyInfoPopUpUI::OnWake() {
    PopUpUI::OnWake();
    const auto refuse = [] { ShowTrophyToast("00177"); };
    m_CloseBtn->onClickEvent.Add(this, [this] { Close(); });
    m_CloseBtn->onDisableEvent.Add(this, refuse);
    m_TrophyOpenBtn->onClickEvent.Add(this, &SlotTrophyInfoPopUpUI::OpenImmediateBtn);
    m_TrophyOpenBtn->onDisableEvent.Add(this, refuse);
    m_TrophyActiveBtn->onClickEvent.Add(this, &SlotTrophyInfoPopUpUI::RequestSetSlotTrophy);
    m_TrophyActiveBtn->onDisableEvent.Add(this, refuse);
    // The toggle has flipped itself by the time its click event is raised.
    m_TrophyIncreaseBtn->onClickEvent.Add(this, [this] {
        CloseAllBottomUI();
        UpdateUI();
    });
    m_TrophyIncreaseBtn->onDisableEvent.Add(this, refuse);
}

// The bound is inclusive: at flags such as 2, 100 and 110 the lobby is asked to place its guide,
// from 111 on it is not.
void SlotTrophyInfoPopUpUI::OnOpenPopUp() {
    UpdateUI();
    if (UserInfo::Instance().tutorialFlag <= kTutorialFlagChanceTrophy) PlaceLobbyTutorial();
}

// The routines stop first, so that neither the countdown nor a guide step writes to the controls
// afterwards. The lobby is called last, so that Initialized cannot undo the button locks of a
// guide that starts from that call. The guide's step is not reset, so SetNormalTrophyTutorial
// takes it up where it was left.
void SlotTrophyInfoPopUpUI::OnClosePopUP() {
    StopAllRoutines();
    CloseAllBottomUI();
    Initialized();
    if (UserInfo::Instance().tutorialFlag <= kTutorialFlagChanceTrophy) PlaceLobbyTutorial();
}

void SlotTrophyInfoPopUpUI::PlaceLobbyTutorial() {
    if (const Ref<UIManager_MainLobby> lobby = TrophyLobby()) lobby->SetTutorialUI();
}

// Enables all four buttons again, because a guide step may have been cut off with some of them
// disabled.
void SlotTrophyInfoPopUpUI::Initialized() {
    m_CloseBtn->EnableButton();
    m_TrophyOpenBtn->EnableButton();
    m_TrophyActiveBtn->EnableButton();
    m_TrophyIncreaseBtn->EnableButton();
    m_IsTutorialOpen = false;
    m_TrophyItemCode.clear();
}

void SlotTrophyInfoPopUpUI::SetTutorialUI() {
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        lobby->PointHand(m_TrophyOpenBtn->GetObject(), m_TrophyOpenBtn->GetObject());
    }
}

void SlotTrophyInfoPopUpUI::CloseAllBottomUI() {
    m_RemainTimeLabel->GetObject()->SetActive(false);
    m_CoolTimeLabel->GetObject()->SetActive(false);
    m_TrophyActiveBtn->GetObject()->SetActive(false);
    m_TrophyIncreaseBtn->GetObject()->SetActive(false);
    m_TrophyOpenBtn->GetObject()->SetActive(false);
}

// Without a store or a slot record it returns at once and the pop-up keeps what it last showed.
// Otherwise the bottom controls are hidden first, because the branches only switch controls on;
// without that, those of an earlier status would stay visible beside the new ones.
void SlotTrophyInfoPopUpUI::UpdateUI() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const auto data = store ? store->GetSlotTrophyData() : nullptr;
    if (!data) return;
    m_TrophyNameLabel->SetText(Format("{0} {1}", data->Name(), UIText("00083")));
    if (m_TrophyImage) {
        const Ref<Sprite> sprite = ResourceManager::Instance().lobbySprites.ValueOr(data->ItemCode());
        if (sprite) m_TrophyImage->SetSprite(sprite);
        // A code without a sprite hides the picture, so that the previous trophy's picture does
        // not stay under the new name.
        m_TrophyImage->SetEnabled(sprite != nullptr);
    }
    CloseAllBottomUI();
    switch (data->SlotTrophyType()) {
        case ESlotTrophyType::OPEN_ONLY:
            m_TrophyOpenBtn->GetObject()->SetActive(true);
            m_TrophyOpenBtn->SetActiveLabel(false);
            UpdateRewardTable(data->ItemCode());
            break;
        case ESlotTrophyType::OPEN_OR_COOLTIME: {
            UpdateNormalTrophyType(*data);
            // Only a trophy whose cool time has not begun may still be opened at once for the first trophy's
            // reward; once it waits, it holds its own, whatever the toggle shows.
            const bool atOnce = data->status == SLOT_NOT_CHOOSED && !m_TrophyIncreaseBtn->IsActiveButton();
            UpdateRewardTable(atOnce ? std::string(kFreeTrophy) : data->ItemCode());
            break;
        }
        case ESlotTrophyType::COOLTIME_ONLY:
            UpdateCoolTimeOnlyType(*data);
            UpdateRewardTable(data->ItemCode());
            break;
    }
}

// While the choice is open, the toggle decides between the start button, captioned with the cool
// time, and the open button. The hours are cut, not rounded: 3.5 gives 3, followed by text 00296,
// a fixed 00 and text 00297.
void SlotTrophyInfoPopUpUI::UpdateNormalTrophyType(const SlotTrophyData& data) {
    switch (data.status) {
        case SLOT_NOT_CHOOSED:
            m_TrophyIncreaseBtn->GetObject()->SetActive(true);
            if (m_TrophyIncreaseBtn->IsActiveButton()) {
                const auto hours = LobbyDataManager::Instance()->TryGetTrophyCoolTime(data.ItemCode());
                const int shown = hours ? Truncate(*hours) : kUnknownCoolTimeHours;
                m_TrophyActiveBtn->SetContentText(Format("{0}{1} 00{2}", shown, UIText("00296"), UIText("00297")));
                m_TrophyActiveBtn->GetObject()->SetActive(true);
                m_TrophyActiveBtn->SetActiveLabel(true);
            } else {
                m_TrophyOpenBtn->GetObject()->SetActive(true);
                m_TrophyOpenBtn->SetActiveLabel(false);
            }
            break;
        case SLOT_IN_COOLTIME: ShowCoolTimeRunning(); break;
        default: Log::Info("[Warning] UpdateNormalTrophyType : Not set status ={0}", data.status); break;
    }
}

// Both types that can wait end up here. The time label and the price on the open button get their
// text from the routine, not from this method.
void SlotTrophyInfoPopUpUI::ShowCoolTimeRunning() {
    m_RemainTimeLabel->GetObject()->SetActive(true);
    m_TrophyOpenBtn->GetObject()->SetActive(true);
    m_TrophyOpenBtn->SetActiveLabel(true);
    StartRoutine(DecreaseTime());
}

void SlotTrophyInfoPopUpUI::UpdateCoolTimeOnlyType(const SlotTrophyData& data) {
    switch (data.status) {
        case SLOT_NOT_CHOOSED:
            m_CoolTimeLabel->GetObject()->SetActive(true);
            if (const auto hours = LobbyDataManager::Instance()->TryGetTrophyCoolTime(data.ItemCode())) {
                m_CoolTimeLabel->SetText(
                    Format("{0}{1} <size=40>00{2}</size>", Truncate(*hours), UIText("00296"), UIText("00297")));
            }
            m_TrophyActiveBtn->GetObject()->SetActive(true);
            m_TrophyActiveBtn->SetActiveLabel(false);
            break;
        case SLOT_IN_COOLTIME: ShowCoolTimeRunning(); break;
        default: Log::Info("[Warning] UpdateCoolTimeOnlyType : Not set status ={0}", data.status); break;
    }
}

void SlotTrophyInfoPopUpUI::UpdateRewardTable(const std::string& trophyID) {
    const BoxProductInfo& products = LobbyDataManager::Instance()->boxProductInfo;
    const BoxProductShopData record = products.GetTrophyProductInfo(trophyID);
    // An empty ItemNo means that no product was found. The error message is shown and the labels
    // keep their former values.
    if (record.ItemNo.empty()) {
        ForwardCanvasHelper::ShowMessageByString(
            "Error occurred : [TrophyInfo Reward Table Updated fail] \n Please capture the screen and send bug report. "
            "\n thank you.",
            kTableErrorSeconds);
        return;
    }
    // Fixed cards come on top of the record's card range, so their sum is added to both ends. With
    // one rare and one hero card fixed and a range of 4 to 6, fix is 2 and the label reads 6 ~ 8.
    const int fix = record.fixNormalCard + record.fixRareCard + record.fixHeroCard + record.fixLegendCard;
    m_GoldAmountLabel->SetText(Format("{0} x <color=#FFDC81FF>{1} <color=#FFFFFFFF>~</color> {2}</color>",
                                      UIText("00096"), record.minGold, record.maxGold));
    m_PieceAmountLabel->SetText(Format("{0} x <color=#A8FDFE>{1} <color=#FFFFFFFF>~</color> {2}</color>",
                                       UIText("00397"), record.minPiece, record.maxPiece));
    m_CardAmountLabel->SetText(Format("{0} x <color=#FFB13C>{1} <color=#FFFFFFFF>~</color> {2}</color>",
                                      UIText("00207"), record.minCard + fix, record.maxCard + fix));
    if (const auto cardClass = products.IsHaveFixedCard(trophyID)) {
        m_FixedItemObj->SetActive(true);
        m_FixedItemLabel->SetText(GlobalGameData::GetFixedItemText(record, *cardClass));
    } else {
        m_FixedItemObj->SetActive(false);
        m_FixedItemLabel->SetText("");
    }
}

// Draws before it waits, so the time does not appear 30 seconds late. The record and the clock are
// fetched anew each round; if either is missing, that round draws nothing and the loop goes on. It
// has no end of its own: StopAllRoutines in OnClosePopUP ends it.
Routine SlotTrophyInfoPopUpUI::DecreaseTime() {
    for (;;) {
        const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
        const auto data = store ? store->GetSlotTrophyData() : nullptr;
        if (const auto now = TrophyClockNow(); now && data) ShowRemainTime(*data, *now);
        co_await Seconds(kSlotCountDownSeconds);
    }
}

// With an end at 14:30 and a clock of 12:15, 2 and 15 go into text 00412. At zero or below, text
// 00139 replaces the time and the method returns before the price is computed, so the button keeps
// its caption.
void SlotTrophyInfoPopUpUI::ShowRemainTime(const SlotTrophyData& data, DateTime now) {
    const TimeSpan remaining = data.EndTime() - now;
    if (remaining.TotalSeconds() <= 0) {
        m_RemainTimeLabel->SetText(UIText("00139"));
        LobbyDataManager::Instance()->GetSlotTrophyData()->status = SLOT_COOLTIME_DONE;
        return;
    }
    m_RemainTimeLabel->SetText(
        TrophyText("00412", std::to_string(remaining.Hours()), std::to_string(remaining.Minutes())));
    const int cost = TrophyDataHelper::GetSlotTrophyRemainCost(data, now);
    // During the guide's free opening the price must not come back, so each redraw writes text
    // 00241 again.
    m_TrophyOpenBtn->SetContentText(m_IsTutorialOpen ? UIText("00241") : std::to_string(cost));
}

// A record with an empty guid counts as no trophy. Only a COOLTIME_ONLY trophy asks first; the
// others send their request straight away. If the lobby or its question pop-up is absent,
// AskInTrophyLobby returns without keeping the callback, and no request goes out.
void SlotTrophyInfoPopUpUI::OpenImmediateBtn() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const auto data = store ? store->GetSlotTrophyData() : nullptr;
    if (!data || data->Guid().empty()) return;
    if (data->SlotTrophyType() != ESlotTrophyType::COOLTIME_ONLY) return RequestImmediateOpenTrophy();
    AskInTrophyLobby("00020", "00411", WhileAlive(this, [this] { RequestImmediateOpenTrophy(); }));
}

void SlotTrophyInfoPopUpUI::RequestImmediateOpenTrophy() {
    if (NetworkManager::IsRequesting()) return;
    const auto data = LobbyDataManager::Instance()->GetSlotTrophyData();
    if (!data) return;
    // The request is of the immediate kind for an OPEN_ONLY trophy at any status, and for an
    // OPEN_OR_COOLTIME trophy whose wait has not begun. A COOLTIME_ONLY trophy goes out as the
    // cool time kind even while it is still SLOT_NOT_CHOSEN.
    const bool atOnce =
        data->SlotTrophyType() == ESlotTrophyType::OPEN_ONLY ||
        (data->SlotTrophyType() == ESlotTrophyType::OPEN_OR_COOLTIME && data->status == SLOT_NOT_CHOOSED);
    requestType = atOnce ? EOpenTrophyRequestType::OPEN_SLOT_TROPHY_IMMEDIATE
                         : EOpenTrophyRequestType::OPEN_SLOT_TROPHY_IN_COOLTIME;
    // Kept in a member because the reply step needs the code for the reward screen and the
    // tracking, without relying on the slot record still being there.
    m_TrophyItemCode = data->ItemCode();
    const auto hub = NetworkManager::Instance();
    // The guid is copied into the step, while requestType and m_IsTutorialOpen are read from the
    // pop-up when the step runs, so both must hold their values until then.
    hub->EnqueueNA(WhileAlive(this, [this, hub, guid = data->Guid()] {
        OpenRequestWait();
        hub->CommonRequester()->RequestOpenTrophy(UserInfo::Instance().Id, guid, requestType, m_IsTutorialOpen, true,
                                                  0);
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
        // Without an opened trophy the step ends here: the waiting screen is closed, but the
        // pop-up stays open and the slot tile is left alone.
        if (!store || !store->isTrophyOpened) return;
        ShowTrophyReward(m_TrophyItemCode);
        if (const Ref<UIManager_MainLobby> lobby = TrophyLobby(); lobby && lobby->LobbySlotTrophyUI()) {
            lobby->LobbySlotTrophyUI()->EmptySlotUI();
            lobby->LobbySlotTrophyUI()->UpdateUI();
        }
        if (requestType == EOpenTrophyRequestType::OPEN_SLOT_TROPHY_IN_COOLTIME) {
            EventTrackingHelper::GetUseNormalTrophyTracking(m_TrophyItemCode);
            EventTrackingHelper::UseCashTrophyOpenTracking(m_TrophyItemCode);
        }
        const int flag = UserInfo::Instance().tutorialFlag;
        // The code is stored before the flag moves on, so that it is in place for whatever the
        // next flag starts. At other flags, 101 among them, neither happens.
        if (flag == kTutorialFlagFirstTrophy || flag == kTutorialFlagCompleted || flag == kTutorialFlagChanceTrophy) {
            store->openTrophyItemCode = m_TrophyItemCode;
            if (const Ref<LobbyManager> manager = LobbyManager::Instance()) manager->SetNextTutorialFlag(true);
        }
        m_IsTutorialOpen = false;
        Close();
    }));
    hub->InvokeNA();
}

void SlotTrophyInfoPopUpUI::RequestSetSlotTrophy() {
    if (NetworkManager::IsRequesting()) return Log::Warning("NetworkManager is Requesting..");
    const auto data = LobbyDataManager::Instance()->GetSlotTrophyData();
    if (!data) return;
    const auto hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [hub, guid = data->Guid()] {
        OpenRequestWait();
        hub->CommonRequester()->RequestStartTrophyCoolTime(UserInfo::Instance().Id, guid, true);
    }));
    // This step looks at no result of the request. It redraws from the slot record, so the
    // controls follow whatever status the store holds by then.
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        if (const Ref<UIManager_MainLobby> lobby = TrophyLobby(); lobby && lobby->LobbySlotTrophyUI()) {
            lobby->LobbySlotTrophyUI()->UpdateUI();
        }
        CloseAllBottomUI();
        UpdateUI();
        // The guide's routine ends at TOUCH_UNLOCK_BTN without waiting for the press, so the move
        // to the next step is made here.
        if (m_CurrTutoStep == TOUCH_UNLOCK_BTN) {
            m_TrophyActiveBtn->DisableButton();
            m_PrevTutoStep = m_CurrTutoStep;
            m_CurrTutoStep = ACTIVE_UNLOCK_BTN;
            PlaceLobbyTutorial();
        }
    }));
    hub->InvokeNA();
}

void SlotTrophyInfoPopUpUI::SetNormalTrophyTutorial() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const auto data = store ? store->GetSlotTrophyData() : nullptr;
    if (data && data->status == SLOT_COOLTIME_DONE) return;
    // m_PrevTutoStep is still TOUCH_TIMES_BTN while the guide stands at either of its first two
    // steps. If the wait already runs then, their lesson is moot and the guide jumps to FREE_OPEN.
    // When the guide itself has started the wait, m_PrevTutoStep is TOUCH_UNLOCK_BTN, and the
    // ACTIVE_UNLOCK_BTN tip is still given.
    if (data && data->status == SLOT_IN_COOLTIME && m_PrevTutoStep == TOUCH_TIMES_BTN) m_CurrTutoStep = FREE_OPEN;
    m_NormalTrophyTutorial.Stop();
    m_NormalTrophyTutorial = StartRoutine(StartNormalTrophyTutorial());
}

// Plays the one step in m_CurrTutoStep and ends; the next one needs another call of
// SetNormalTrophyTutorial. A step advances before it calls PlaceLobbyTutorial, so that a guide
// started from that call finds the new step and not the one just played.
Routine SlotTrophyInfoPopUpUI::StartNormalTrophyTutorial() {
    if (!LobbyManager::Instance()) co_return;
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (lobby) lobby->CloseTutorialPointers();
    const auto tipShown = [lobby] { return lobby && lobby->IsTipShown(); };
    // The three action buttons are locked so that a step can release just the one it teaches. The
    // close button starts out enabled, and the last two steps lock it.
    m_TrophyActiveBtn->DisableButton();
    m_TrophyIncreaseBtn->DisableButton();
    m_TrophyOpenBtn->DisableButton();
    m_CloseBtn->EnableButton();
    const auto advance = [this](ENormalTrophyTutoStep next) {
        m_PrevTutoStep = m_CurrTutoStep;
        m_CurrTutoStep = next;
    };
    switch (m_CurrTutoStep) {
        case TOUCH_TIMES_BTN:
            if (lobby) lobby->OpenTip("Tip6", true);
            co_await While(tipShown);
            advance(ACTIVE_TIMES_BTN);
            co_await EndOfFrame();
            PlaceLobbyTutorial();
            break;
        case ACTIVE_TIMES_BTN:
            m_TrophyIncreaseBtn->EnableButton();
            if (lobby) {
                lobby->OpenTip("Tip7");
                lobby->PointHand(m_TrophyIncreaseBtn->GetObject(), m_TrophyIncreaseBtn->GetObject());
            }
            co_await Until([this] { return m_TrophyIncreaseBtn->IsActiveButton(); });
            // Locked again as soon as it is on, so the player cannot switch back to the open
            // button before the start button is taught.
            m_TrophyIncreaseBtn->DisableButton();
            advance(TOUCH_UNLOCK_BTN);
            co_await EndOfFrame();
            PlaceLobbyTutorial();
            break;
        case TOUCH_UNLOCK_BTN:
            m_TrophyActiveBtn->EnableButton();
            if (lobby) lobby->PointHand(m_TrophyActiveBtn->GetObject(), m_TrophyActiveBtn->GetObject());
            break;
        case ACTIVE_UNLOCK_BTN:
            m_CloseBtn->DisableButton();
            if (lobby) lobby->OpenTip("Tip8", true);
            co_await While(tipShown);
            advance(FREE_OPEN);
            co_await EndOfFrame();
            PlaceLobbyTutorial();
            break;
        case FREE_OPEN:
            m_CloseBtn->DisableButton();
            m_TrophyOpenBtn->EnableButton();
            if (lobby) lobby->OpenTip("Tip20");
            // The flag goes out with the opening request as its tutorial argument, and it keeps
            // ShowRemainTime from putting the price over text 00241.
            m_IsTutorialOpen = true;
            m_TrophyOpenBtn->SetContentText(UIText("00241"));
            co_await While([this] { return m_IsTutorialOpen; });
            advance(NONE);
            co_await EndOfFrame();
            // The opening's reply step has moved the tutorial flag on already; a second step would skip a guide.
            PlaceLobbyTutorial();
            break;
        default: break;
    }
}

}  // namespace duelgate
