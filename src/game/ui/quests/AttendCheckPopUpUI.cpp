/*
 * Draws a calendar of attendance days and lets the player claim the reward of a completed one. The
 * pop-up gives each slot a shared day object from the lobby data, and the slot draws itself from
 * that day's flag and reward. A tap queues the claim; if the reply confirms it, the slot marks the
 * shared day as confirmed, waits for the reward screen to close and plays the check animation. A
 * routine in the pop-up refreshes the remaining time until the pop-up closes.
 */
#include "game/ui/quests/AttendCheckPopUpUI.h"

#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/DateHelper.h"
#include "game/core/GameOptionManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/core/XmlDataManager.h"
#include "game/core/XmlKeys.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

/// From this many on, gold and gems show their larger pile.
constexpr int kLargeAmount = 1001;
constexpr float kCheckSeconds = 0.2f;
constexpr float kCountDownSeconds = 0.5f;

}  // namespace

REGISTER_COMPONENT(AttendCheckItemUI);
REGISTER_COMPONENT(AttendCheckPopUpUI);

// --- A day.

void AttendCheckItemUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("m_itemAnimator", m_itemAnimator);
    fields.Optional("m_ItemImage", m_ItemImage);
    fields.Optional("m_ConfirmedImage", m_ConfirmedImage);
    fields.Optional("m_EffectFrameImage", m_EffectFrameImage);
    fields.Optional("m_ItemName", m_ItemName);
    fields.Required("m_ConfirmedBtn", m_ConfirmedBtn);
}

void AttendCheckItemUI::OnWake() {
    // Added once on wake, so the handler reads the flag at the time of the tap and serves any day
    // SetData puts in later. Days in other states ignore the tap.
    m_ConfirmedBtn->OnClickEvent.Add(this, [this] {
        if (m_ItemData && m_ItemData->Flag == EAttendCheckState::COMPLETE) RequestConfirmedReward();
    });
}

// The day is shared with the calendar list, not copied. A flag the slot changes after a claim is
// therefore seen when the calendar fills its slots again.
void AttendCheckItemUI::SetData(Ref<AttendCheckPopUpUI> parent, std::shared_ptr<AttendCheckItemData> day,
                                std::shared_ptr<XmlDataDic> boxTable) {
    m_ParentUI = parent;
    m_ItemData = std::move(day);
    m_boxDataDic = std::move(boxTable);
}

void AttendCheckItemUI::Open() {
    UIBase::Open();
    UpdateUI();
}

void AttendCheckItemUI::ResetAllTriggers() {
    if (!m_itemAnimator) return;
    for (const char* trigger : {"idle", "check", "active"}) m_itemAnimator->ClearTrigger(trigger);
}

void AttendCheckItemUI::SetActiveEffectFrame(bool on) {
    if (m_EffectFrameImage) m_EffectFrameImage->SetActive(on);
}

void AttendCheckItemUI::SetActiveConfirmedIcon(bool on) {
    if (m_ConfirmedImage) m_ConfirmedImage->SetActive(on);
}

void AttendCheckItemUI::UpdateUI() {
    if (!m_ItemData) return;
    const auto look = [this](const char* trigger, bool frame, bool check) {
        ResetAllTriggers();
        if (m_itemAnimator) m_itemAnimator->Trigger(trigger);
        SetActiveEffectFrame(frame);
        SetActiveConfirmedIcon(check);
    };
    switch (m_ItemData->Flag) {
        case EAttendCheckState::PROCEEDING: look("idle", false, false); break;
        case EAttendCheckState::COMPLETE: look("active", true, false); break;
        case EAttendCheckState::CONFIRMED: look("idle", false, true); break;
        default: Log::Error("AttendCheckItemUI : day {0} has the state {1}", m_ItemData->Day, m_ItemData->Flag);
    }
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // Looked up by day number, not by slot position. Without a reward the picture and name stay as
    // they are, while the state above is already drawn.
    const auto reward = store ? store->GetAttendRewardData(m_ItemData->Day) : std::nullopt;
    if (!reward) return;
    if (m_ItemImage) m_ItemImage->SetSprite(GetItemSprite(reward->Reward));
    if (m_ItemName) m_ItemName->SetText(GetItemText(reward->Reward, m_ItemName->FontSize()));
}

Ref<Sprite> AttendCheckItemUI::GetItemSprite(const CS_Reward::RewardData& reward) {
    const ResourceManager& resources = ResourceManager::Instance();
    const Ref<Sprite> fallback = resources.GetLobbyShopItemSprite("");
    switch (reward.type) {
        case ERewardType::BOX: {
            const auto box = reward.TryParseRewardContents<std::string>();
            return box ? resources.GetLobbyShopItemSprite(*box + "_Full") : fallback;
        }
        case ERewardType::CASH: {
            const auto amount = reward.TryParseRewardContents<int>();
            if (!amount) return fallback;
            // With the limit at 1001, an amount of 1000 still shows ShopCashMiddle and 1001 shows
            // ShopCashLarge. Gold below splits at the same amount.
            return resources.GetLobbyShopItemSprite(*amount < kLargeAmount ? "ShopCashMiddle" : "ShopCashLarge");
        }
        case ERewardType::GAMEMONEY: {
            const auto amount = reward.TryParseRewardContents<int>();
            if (!amount) return fallback;
            return resources.GetLobbyShopItemSprite(*amount < kLargeAmount ? "ShopGoldLarge" : "ShopGoldXLarge");
        }
        default: Log::Error("[Error] Not exist type : {0}", reward.type); return fallback;
    }
}

std::string AttendCheckItemUI::GetItemText(const CS_Reward::RewardData& reward, int fontSize) const {
    switch (reward.type) {
        case ERewardType::BOX: {
            const auto box = reward.TryParseRewardContents<std::string>();
            const Ref<GameOptionManager> options = GameOptionManager::Instance();
            if (!box || !m_boxDataDic || !options) return "";
            // The column is the first three letters of the language name plus _Name, so English
            // would read Eng_Name. A shorter language name is used whole.
            return m_boxDataDic->FindData("TrophyID", *box, options->GetLanguageName().substr(0, 3) + "_Name");
        }
        case ERewardType::CASH:
        case ERewardType::GAMEMONEY: {
            const auto amount = reward.TryParseRewardContents<int>();
            if (!amount) return "";
            return Format("{0} <size={1}>{2}</size>", *amount, fontSize - 1,
                          UIText(reward.type == ERewardType::CASH ? "00058" : "00096"));
        }
        default: Log::Error("[Error] Not exist type : {0}", reward.type); return "";
    }
}

void AttendCheckItemUI::RequestConfirmedReward() {
    if (NetworkManager::IsRequesting() || !m_ItemData) return;
    const auto hub = NetworkManager::Instance();
    const int day = m_ItemData->Day;
    hub->EnqueueNA(WhileAlive(this, [this, hub, day] {
        OpenRequestWait();
        hub->AddObjForRequestProcessing(std::string(kRegistryName), Ref<AttendCheckItemUI>(this));
        hub->CommonRequester()->RequestConfirmMyAttendQuest(UserInfo::Instance().Id, day, true);
    }));
    // Runs after the request step. m_IsConfirmed comes from RequestConfirmedRewardResult and is
    // reset at once, so it counts for one claim only. If it is false, the day stays COMPLETE and
    // can be tapped again.
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        if (!m_IsConfirmed) return;
        m_IsConfirmed = false;
        // Set before the routine starts: taps during its wait no longer claim, and if OnDisable
        // stops the routine, the next Open still draws the check mark.
        if (m_ItemData) m_ItemData->Flag = EAttendCheckState::CONFIRMED;
        StartRoutine(PlayConfirmed());
    }));
    hub->InvokeNA();
}

Routine AttendCheckItemUI::PlayConfirmed() {
    // Gives the reward screen time to become active. Tested at once, it could still be inactive
    // and the loop below would end too early.
    co_await EndOfFrame();
    co_await NextFrame();
    while (true) {
        const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
        const Ref<TakeRewardUI> screen = lobby ? lobby->RewardUI() : nullptr;
        // A missing lobby or reward screen counts as closed, so the wait cannot hang on it.
        if (!screen || !screen->GetObject()->IsActiveInHierarchy()) break;
        co_await NextFrame();
    }
    SetActiveEffectFrame(false);
    SetActiveConfirmedIcon(true);
    ResetAllTriggers();
    if (m_itemAnimator) m_itemAnimator->Trigger("check");
    co_await Seconds(kCheckSeconds);
    UpdateUI();
}

// --- The pop-up.

void AttendCheckPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("m_AttendItemUIs", m_AttendItemUIs);
    fields.Optional("m_RemainTimeText", m_RemainTimeText);
}

void AttendCheckPopUpUI::OnWake() {
    PopUpUI::OnWake();
    // The table is loaded only when absent or empty and is then shared by the slots, which need it
    // for the names of boxes.
    if (!m_BoxDataDic || m_BoxDataDic->Count() == 0) {
        m_BoxDataDic = XmlDataManager::LoadXmlData(XmlKeys::TrophyTextData, XmlDataDic::EType::ASSET_BUNDLE_XML);
    }
}

void AttendCheckPopUpUI::OnOpenPopUp() {
    UpdateUI();
    StartRoutine(CountDown());
}

void AttendCheckPopUpUI::OnClosePopUP() {
    // CountDown has no end of its own, so it is stopped here.
    StopAllRoutines();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (store && store->UserClientInfos().isLoaded()) {
        store->UserClientInfos().Broadcast(EUserInfoType::ATTEND_CHECK_INFO);
    }
}

void AttendCheckPopUpUI::UpdateUI() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const auto calendar = store ? store->GetAttendCheckData() : nullptr;
    if (!calendar) return;
    // Slots and days are matched by position up to the shorter list: with 28 slots and 25 days,
    // the last 3 slots are left alone. An empty slot is skipped without shifting the days after
    // it.
    for (size_t i = 0; i < m_AttendItemUIs.size() && i < calendar->AttendList.size(); ++i) {
        if (!m_AttendItemUIs[i]) continue;
        m_AttendItemUIs[i]->SetData(Ref<AttendCheckPopUpUI>(this), calendar->AttendList[i], m_BoxDataDic);
        m_AttendItemUIs[i]->Open();
    }
}

Routine AttendCheckPopUpUI::CountDown() {
    while (true) {
        const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
        // Fetched again on each pass, so a calendar that is replaced meanwhile is picked up. If
        // the time cannot be parsed, the old text stays until the next pass.
        const auto calendar = store ? store->GetAttendCheckData() : nullptr;
        const auto now = DateHelper::TryParseToDateTime(TimeManager::DateFormat, TimeManager::Today());
        if (now && calendar && m_RemainTimeText) {
            const TimeSpan remaining = calendar->expireDate - *now;
            // Once the end has passed, for example by 5 seconds, the difference is negative, and
            // an empty time span is shown in its place.
            m_RemainTimeText->SetText(remaining.TotalSeconds() > 0
                                          ? GlobalGameData::GetRemainTimeText(remaining, "FFFFFFFF", "FFFFFFFF")
                                          : GlobalGameData::GetRemainTimeText({}, "FFFFFFFF", "FFFFFFFF"));
        }
        co_await Seconds(kCountDownSeconds);
    }
}

}  // namespace duelgate
