/*
 * Runs the daily quest pop-up and its rows: finished quests are claimed from their rows, and five
 * claims let the player open the daily box. Opening the pop-up draws it from LobbyDataManager and
 * starts a once-a-second countdown that requests new quests when the time is up. Claim, box and
 * refresh requests share one pattern: a first queued step registers the object and sends, a Result
 * method keeps the answer in a flag, and a second step reads the flag and updates the screen. A
 * confirmed claim or box also opens the reward screen and refreshes the lobby's home tile.
 */
#include "game/ui/quests/QuestPopUpUI_Daily.h"

#include "game/app/EventTrackingHelper.h"
#include "game/assets/ResourceHelper.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/DateHelper.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/deck/EmoticonUI.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/MainLobbyUI_HomeUI.h"
#include "game/ui/lobby/MainLobbyUI_QuestTiles.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr Color kDimmed{1, 1, 1, 0.4f};
// The time PlayCreation leaves the "create" animation before it colours the box pictures.
constexpr float kCreationSeconds = 2;
constexpr float kToastSeconds = 1;

Ref<LobbyDataManager> Store() {
    return LobbyDataManager::Instance();
}

// Reads 0 without a store, so claims are not blocked by the limit and the box stays shut.
int Claimed() {
    const Ref<LobbyDataManager> store = Store();
    return store ? store->questCompleteCount : 0;
}

void TellQuestBadge() {
    const Ref<LobbyDataManager> store = Store();
    // Nothing is broadcast until the user infos are loaded.
    if (store && store->UserClientInfos().isLoaded()) store->UserClientInfos().Broadcast(EUserInfoType::QUEST_INFO);
}

Ref<UIManager_MainLobby> Lobby() {
    return UIManagerBase::GetManager<UIManager_MainLobby>();
}

void RefreshHomeTile() {
    // The lobby, its home screen or the tile may be absent; at the first one missing, nothing is
    // refreshed.
    const Ref<UIManager_MainLobby> lobby = Lobby();
    const Ref<MainLobbyUI_HomeUI> home = lobby ? lobby->HomeUI() : nullptr;
    if (const Ref<MainLobbyUI_DailyQuest> tile = home ? home->DailyQuestUI() : nullptr) tile->UpdateUI();
}

void OpenRewardScreen() {
    const Ref<UIManager_MainLobby> lobby = Lobby();
    if (const Ref<TakeRewardUI> screen = lobby ? lobby->RewardUI() : nullptr) screen->Open();
}

/// 3 for 3.0, 2.5 for 2.5.
std::string Shortest(float value) {
    return Format("{0}", value);
}

}  // namespace

REGISTER_COMPONENT(UserQuestItemUI);
REGISTER_COMPONENT(QuestPopUpUI_Daily);

// --- A row.

void UserQuestItemUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    // The required fields are used without null checks throughout the row; rewardIcon and
    // activeFrame may be missing.
    fields.Required("contents", contents);
    fields.Required("progressTxt", progressTxt);
    fields.Optional("rewardIcon", rewardIcon);
    fields.Optional("activeFrame", activeFrame);
    fields.Required("rewardAmount", rewardAmount);
    fields.Required("confirmBtn", confirmBtn);
    fields.Required("progressBarImg", progressBarImg);
}

void UserQuestItemUI::OnWake() {
    confirmBtn->OnClickEvent.Add(this, [this] {
        // A tap on an unfinished quest does nothing. RequestConfirmQuest tests completion again,
        // since it is public and can be called without this check.
        if (questInfo && questInfo->isCompleted()) RequestConfirmQuest();
    });
}

void UserQuestItemUI::SetData(std::shared_ptr<UserQuestInfo> quest) {
    // The row shares ownership of the quest and draws nothing yet; UpdateUI has to follow. A null
    // quest is accepted and makes UpdateUI blank the row.
    questInfo = std::move(quest);
    if (questInfo) Log::Info("UserQuestItemUI : {0}", questInfo->guid);
}

void UserQuestItemUI::Open() {
    UIBase::Open();
    // Rows are reused for other quests, so an answer left from an earlier claim must not count for
    // this one.
    isConfirmed = false;
}

void UserQuestItemUI::Close() {
    UIBase::Close();
    // Blanks the labels only; questInfo keeps its quest until the next SetData.
    Initialize();
}

void UserQuestItemUI::Initialize() {
    contents->SetText("");
    progressTxt->SetText("");
    rewardAmount->SetText("");
    // The row itself is the claim button: hiding it would leave a complete row that cannot be claimed.
    if (confirmBtn->GetObject() != GetObject()) confirmBtn->GetObject()->SetActive(false);
}

void UserQuestItemUI::UpdateUI() {
    if (!questInfo) return Initialize();
    // The first two characters of the quest number give its kind. Any other kind than these two is
    // only logged, and the row is still drawn.
    const std::string_view kind = std::string_view(questInfo->questNo).substr(0, 2);
    if (kind != "DQ" && kind != "WQ") {
        Log::Info("QuestType({0}) is not implemented.(return EQuestType.DailyQuest)", questInfo->questNo);
    }
    const bool complete = questInfo->isCompleted();
    // A quest without text data gets an empty description, but its progress and reward are drawn
    // all the same.
    if (const auto text = StorageMaster::Lobby::TryGetUIQuestData(questInfo->questNo)) {
        contents->SetText(complete ? UIText("00413") : text->CreateContents(*questInfo));
        if (activeFrame) activeFrame->GetObject()->SetActive(complete);
    } else {
        contents->SetText("");
    }
    const float goal = questInfo->compValue;
    const float progress = questInfo->CurValue();
    // The bar takes a share of the goal: 3 of 4 fills 0.75. A goal of 0 gives an empty bar instead
    // of a division by zero.
    progressBarImg->SetFillAmount(goal == 0 || progress == 0 ? 0 : progress / goal);
    if (complete) {
        progressTxt->SetText(UIText("00139"));
        progressBarImg->SetMaterial(ResourceHelper::GetSpriteReverseMaterial());
    } else {
        // A reused row may still carry the reverse material of a completed quest, so it is taken
        // off here.
        progressBarImg->SetMaterial(nullptr);
        // Progress 2.5 towards a goal of 5 reads "2.5 / 5", with only the first number coloured.
        progressTxt->SetText(Format("<color=#ffb13cff>{0}</color> / {1}", Shortest(progress), Shortest(goal)));
    }
    rewardAmount->SetText(questInfo->rewardData.contents);
}

void UserQuestItemUI::RequestConfirmQuest() {
    // The hub handles one exchange at a time here: a tap during another request is logged and
    // dropped, not queued for later.
    if (NetworkManager::IsRequesting()) {
        return Log::Warning("{0} : {1}, NetworkManager is requesing..", "UserQuestItemUI", "RequestConfirmQuest");
    }
    if (!questInfo) return Log::Error("UserQuestItemUI : RequestConfirmQuest without a quest");
    // After five claims the box has to be opened first; the player gets a message and no request
    // is sent.
    if (Claimed() >= QuestPopUpUI_Daily::kBoxClaims) {
        return ForwardCanvasHelper::ShowMessageByTextNo("00015", kToastSeconds);
    }
    if (!questInfo->isCompleted()) return;
    const auto hub = NetworkManager::Instance();
    // The step holds its own reference to the tapped quest, so it claims that one even if the row
    // is given another quest before the step runs.
    const std::shared_ptr<UserQuestInfo> quest = questInfo;
    hub->EnqueueNA(WhileAlive(this, [this, hub, quest] {
        OpenRequestWait();
        hub->AddObjForRequestProcessing(std::string(kRegistryName), Ref<UserQuestItemUI>(this));
        hub->CommonRequester()->ConfirmCompletedMyQuest(UserInfo::Instance().Id, quest->guid);
        // Kept for the second step, which reports this quest's difficulty whatever the row is
        // bound to by then.
        m_PrevQuestInfo = quest;
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        // Without a confirmation only the wait screen closes; the row stays as it was and can be
        // tapped again.
        if (!isConfirmed) return;
        EventTrackingHelper::QuestCompleteCountTracking(m_PrevQuestInfo ? m_PrevQuestInfo->difficulty : 0);
        // The row is closed before the pop-up redraws, because that redraw may open it again for
        // another quest.
        Close();
        isConfirmed = false;
        OpenRewardScreen();
        RefreshHomeTile();
        const Ref<UIManager_MainLobby> lobby = Lobby();
        if (const Ref<QuestPopUpUI_Daily> popUp = lobby ? lobby->DailyQuestPopUpUI() : nullptr) {
            popUp->UpdateUI();
            // Has to follow the new claim count: after the fifth claim the box changes from "idle"
            // to "takeIdle".
            popUp->UpdateAnimation();
        }
        TellQuestBadge();
    }));
    hub->InvokeNA();
}

void UserQuestItemUI::RequestConfirmQuestResult(bool result) {
    Log::Info("##### Quest Result : {0}", result);
    // Only keeps the answer; the second step of RequestConfirmQuest acts on it.
    isConfirmed = result;
}

// --- The pop-up.

void QuestPopUpUI_Daily::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("m_BoxAnimator", m_BoxAnimator);
    fields.Optional("m_BoxImage", m_BoxImage);
    fields.Optional("m_ScrollImage", m_ScrollImage);
    fields.Optional("m_TitleText", m_TitleText);
    fields.Optional("m_NextRefreshTimeText", m_NextRefreshTimeText);
    fields.Required("m_BoxButton", m_BoxButton);
    fields.Required("m_ItemRtf", m_ItemRtf);
    fields.Required("m_ItemTemplate", m_ItemTemplate);
    fields.Optional("m_BackPanelObj", m_BackPanelObj);
    fields.Optional("m_GaugeSlots", m_GaugeSlots);
    fields.Optional("m_EmoticonUI", m_EmoticonUI);
    fields.Optional("emoticonID", emoticonID);
}

void QuestPopUpUI_Daily::Verify() const {
    PopUpUI::Verify();
    // Looks for the animator the way OnWake does but does not keep it, as this method is const.
    // The names must match the triggers that ResetBoxTriggers and UpdateAnimation use.
    const Ref<Animator> box = m_BoxAnimator ? m_BoxAnimator : GetObject()->FindComponent<Animator>();
    if (box) box->Require({.triggers = {"create", "idle", "takeIdle"}});
}

void QuestPopUpUI_Daily::OnWake() {
    PopUpUI::OnWake();
    if (!m_BoxAnimator) m_BoxAnimator = GetObject()->FindComponent<Animator>();
    m_BoxButton->OnClickEvent.Add(this, &QuestPopUpUI_Daily::OnBoxTapped);
}

void QuestPopUpUI_Daily::OnOpenPopUp() {
    // Built at the first opening and again after Release has dropped it; other openings reuse the
    // creator.
    if (!m_QuestItemCreator) {
        m_QuestItemCreator = std::make_unique<UIItemCreator<UserQuestItemUI>>();
        m_QuestItemCreator->SetData(m_ItemRtf, m_ItemTemplate);
    }
    UpdateUI();
    UpdateAnimation();
    // Closing stops all routines, so each opening needs a new countdown.
    StartRoutine(CountDown());
}

void QuestPopUpUI_Daily::OnClosePopUP() {
    StopAllRoutines();
}

void QuestPopUpUI_Daily::OnDisable() {
    PopUpUI::OnDisable();
    // Stops the endless countdown also when the object is disabled without being closed.
    StopAllRoutines();
}

void QuestPopUpUI_Daily::UpdateUI() {
    const Ref<LobbyDataManager> store = Store();
    if (!store) return;
    const int count = store->myQuest.UserQuestInfoCount();
    if (count == 0) {
        // The rows of quests that are gone must not stay bound to them.
        if (m_QuestItemCreator) m_QuestItemCreator->CloseAllItems();
        // The emoticon stands in for the list while there are no quests, and is closed once there
        // are some.
        if (m_EmoticonUI) {
            m_EmoticonUI->SetData(emoticonID, true, false, {});
            m_EmoticonUI->Open();
        }
    } else {
        if (m_QuestItemCreator) {
            m_QuestItemCreator->UpdateItems(count,
                                            [this](int index, Ref<UserQuestItemUI> row) { UpdateQuestUI(index, row); });
        }
        if (m_EmoticonUI) m_EmoticonUI->Close();
    }
    const int claimed = store->questCompleteCount;
    if (!m_GaugeSlots.empty())
        UIHelper::UpdateGaugeSlot(claimed, store->myQuest.UserComplateQuestCount(), m_GaugeSlots);
    // The panel appears together with the full claim count: hidden at 4 claims, shown at 5.
    if (m_BackPanelObj) m_BackPanelObj->SetActive(claimed >= kBoxClaims);
    ColourBoxPictures();
    if (m_TitleText) m_TitleText->SetText(UIText("00009"));
}

void QuestPopUpUI_Daily::ColourBoxPictures() {
    // Both pictures share one colour, so they brighten together at the fifth claim; at 4 they are
    // still drawn at 0.4 opacity.
    const Color colour = Claimed() >= kBoxClaims ? kWhite : kDimmed;
    if (m_BoxImage) m_BoxImage->SetColor(colour);
    if (m_ScrollImage) m_ScrollImage->SetColor(colour);
}

void QuestPopUpUI_Daily::UpdateQuestUI(int index, Ref<UserQuestItemUI> row) {
    const Ref<LobbyDataManager> store = Store();
    const auto quest = store ? store->myQuest.GetUserQuestInfo(index) : nullptr;
    if (!quest || !row) return;
    // The quest goes in first because UpdateUI draws from it; Open then shows the row and clears
    // its old answer.
    row->SetData(quest);
    row->UpdateUI();
    row->Open();
}

void QuestPopUpUI_Daily::ResetBoxTriggers() {
    if (!m_BoxAnimator) return;
    for (const char* trigger : {"create", "idle", "takeIdle"}) m_BoxAnimator->ClearTrigger(trigger);
}

void QuestPopUpUI_Daily::UpdateAnimation() {
    const std::string key = Format("FirstDailyOpen_{0}", UserInfo::Instance().Id);
    const bool full = Claimed() >= kBoxClaims;
    // A user's first opening with 0 claims finds no key and plays the creation; the next one finds
    // 1 and goes to "idle". With five claims it is "takeIdle" in either case.
    if (Preferences::GetInt(key, 0) != 0 || full) {
        ResetBoxTriggers();
        if (m_BoxAnimator) m_BoxAnimator->Trigger(full ? "takeIdle" : "idle");
    } else {
        StartRoutine(PlayCreation());
    }
    // Saved on every call, so the creation plays at most once for each user id on the device.
    Preferences::SetInt(key, 1);
    Preferences::Save();
}

Routine QuestPopUpUI_Daily::PlayCreation() {
    ResetBoxTriggers();
    if (m_BoxAnimator) m_BoxAnimator->Trigger("create");
    co_await Seconds(kCreationSeconds);
    // The claim count is read again after the wait, so the colour fits claims made in the
    // meantime.
    ColourBoxPictures();
}

Routine QuestPopUpUI_Daily::CountDown() {
    while (true) {
        // Read at every tick: a renewal while the pop-up is open moves it.
        const Ref<LobbyDataManager> store = Store();
        const auto now = DateHelper::TryParseToDateTime(TimeManager::DateFormat, TimeManager::Today());
        if (store && now) {
            // The renewal time is compared with the parsed current time. Above zero the text
            // counts down; at zero or below the refresh is requested. Without a store or a
            // readable time the tick is skipped.
            const TimeSpan remaining = store->QuestNextRefreshTime() - *now;
            if (remaining.TotalSeconds() > 0) {
                if (m_NextRefreshTimeText) {
                    m_NextRefreshTimeText->SetText(
                        GlobalGameData::GetRemainTimeText(remaining, "FFFFFFFF", "FFFFFFFF"));
                }
            } else if (!m_IsUpdatedInfo) {
                if (m_NextRefreshTimeText) {
                    m_NextRefreshTimeText->SetText(
                        Text::Replace(Text::Replace(UIText("00408"), "[data1]", "0"), "[data2]", "0"));
                }
                // This sets m_IsUpdatedInfo only if the hub takes the request, which is what ends
                // the attempts of the following ticks.
                RequestRefreshQuestList();
            }
        }
        co_await Seconds(1);
    }
}

void QuestPopUpUI_Daily::OnBoxTapped() {
    // Four claims or fewer give a message instead of a request.
    if (Claimed() < kBoxClaims) return ForwardCanvasHelper::ShowMessageByTextNo("00016", kToastSeconds);
    RequestBoxOpen();
}

void QuestPopUpUI_Daily::RequestBoxOpen() {
    if (NetworkManager::IsRequesting()) return;
    const auto hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [this, hub] {
        OpenRequestWait();
        // Registered under the class's registry name before the request is made.
        hub->AddObjForRequestProcessing(std::string(kRegistryName), Ref<QuestPopUpUI_Daily>(this));
        hub->CommonRequester()->ConfirmCompletedMyDailyQuest(UserInfo::Instance().Id, true);
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        if (m_IsBoxConfirmed) {
            EventTrackingHelper::GetQuestBoxTracking();
            // The reset comes before UpdateUI and UpdateAnimation, as both read the claims from
            // the store.
            if (const Ref<LobbyDataManager> store = Store()) store->SetDailyQuestFinishCount(0);
            UpdateUI();
            UpdateAnimation();
            OpenRewardScreen();
            RefreshHomeTile();
            // Used up here, so the next box request needs a confirmation of its own.
            m_IsBoxConfirmed = false;
        }
        // The badge is told after a refusal too, not only when the box was opened.
        TellQuestBadge();
    }));
    hub->InvokeNA();
}

void QuestPopUpUI_Daily::RequestRefreshQuestList() {
    if (NetworkManager::IsRequesting()) return;
    const auto hub = NetworkManager::Instance();
    const bool queued = hub->EnqueueNA(WhileAlive(this, [this, hub] {
        OpenRequestWait();
        hub->AddObjForRequestProcessing(std::string(kRegistryName), Ref<QuestPopUpUI_Daily>(this));
        hub->CommonRequester()->RequestAllMyQuestInfos(UserInfo::Instance().Id);
    }));
    if (!queued) return;
    // Only a queued request counts as the renewal's; a refused one is tried again at the next tick.
    m_IsUpdatedInfo = true;
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        // Without a good answer the pop-up closes rather than go on showing quests whose time has
        // run out.
        if (!m_IsUpdateQuestList) return PopUpUI::Close();
        m_IsUpdateQuestList = false;
        UpdateUI();
        TellQuestBadge();
    }));
    hub->InvokeNA();
}

void QuestPopUpUI_Daily::Release() {
    // The creator releases its rows before it is dropped. UpdateUI tests for a missing creator, so
    // it can still be called until the next opening builds a new one.
    if (m_QuestItemCreator) m_QuestItemCreator->Release();
    m_QuestItemCreator.reset();
}

}  // namespace duelgate
