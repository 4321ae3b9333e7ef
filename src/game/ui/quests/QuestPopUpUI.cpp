/*
 * Draws the daily quest page of the tabbed quest window, counts down to the next renewal and sends
 * the requests that refresh the quests or open the daily box. Opening the page draws it from
 * LobbyDataManager and starts a once-a-second countdown, which asks for new quests when the time
 * runs out. A request is a pair of steps queued on NetworkManager: the first sends it, the second
 * closes the wait screen and redraws. For the box, the second step acts only if
 * RequestConfirmBoxOpenResult has set isConfirmed by then. The window itself opens only after the
 * tutorials.
 */
#include "game/ui/quests/QuestPopUpUI.h"

#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/DateHelper.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/deck/EmoticonUI.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/UpdatedIconUI.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/quests/QuestPopUpUI_Daily.h"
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

// Shared with the daily pop-up, so that both open the box at the same number of claims.
constexpr int kBoxClaims = QuestPopUpUI_Daily::kBoxClaims;
/// Claims from which the box picture shows at full strength.
constexpr int kBrightBoxClaims = 3;
constexpr float kToastSeconds = 1;
// Ten minutes. The countdown is red below this, so 599 seconds left shows red and exactly 600
// still shows white.
constexpr double kRedSeconds = 10 * 60;
/// Progress over goal above which a quest counts as nearly done.
constexpr float kNearlyDoneRate = 0.95F;
constexpr const char* kChallengeMessage = "Challenge";

// Without a store the count is 0, which leaves the gauge empty and the box shut.
int Claimed() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    return store ? store->questCompleteCount : 0;
}

void TellQuestBadge() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (store && store->UserClientInfos().isLoaded()) store->UserClientInfos().Broadcast(EUserInfoType::QUEST_INFO);
}

}  // namespace

REGISTER_COMPONENT(QuestPopUpUI_DailyPage);
REGISTER_COMPONENT(QuestPopUpUI_GrowthPage);
REGISTER_COMPONENT(QuestPopUpUI);
REGISTER_COMPONENT(ChallengeInfoUI);

// --- The daily page.

void QuestPopUpUI_DailyPage::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("boxAnimator", boxAnimator);
    fields.Optional("rtf", rtf);
    // Required fields are used without a null check from OnWake on; the optional references are
    // tested before each use.
    fields.Required("itemRtf", itemRtf);
    fields.Optional("boxImage", boxImage);
    fields.Required("itemTemplate", itemTemplate);
    fields.Optional("questTitleText", questTitleText);
    fields.Required("boxBtn", boxBtn);
    fields.Optional("emoticonId", emoticonId);
    fields.Optional("emoticonUI", emoticonUI);
    fields.Optional("nextQuestTimeText", nextQuestTimeText);
    fields.Optional("gaugeSlot", gaugeSlot);
}

void QuestPopUpUI_DailyPage::OnWake() {
    isUpdatedInfo = false;
    questItemCreator = std::make_unique<UIItemCreator<UserQuestItemUI>>();
    // UpdateUI uses the creator without a null check, so it has to be ready before the page is
    // first drawn.
    questItemCreator->SetData(itemRtf, itemTemplate);
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    refreshTime = store ? store->QuestNextRefreshTime() : DateTime{};
    Log::Info("QuestPopUpUI_DailyPage : renewal at {0}", refreshTime.ToText());
    boxBtn->OnClickEvent.Add(this, [this] {
        // Below five claims a tap only shows a message, and no request is sent.
        if (Claimed() < kBoxClaims) return ForwardCanvasHelper::ShowMessageByTextNo("00016", kToastSeconds);
        RequestBoxOpen();
    });
}

void QuestPopUpUI_DailyPage::Open() {
    UIBase::Open();
    UpdateUI();
    StartRoutine(CountDown());
}

void QuestPopUpUI_DailyPage::Close() {
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<UpdatedIconUI> badge = lobby ? lobby->QuestUpdatedIconUI() : nullptr;
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // A badge that is showing is hidden here, after the quest info is updated. In every other
    // case, such as no lobby or no store, the listeners are only told about the quest info.
    if (badge && badge->GetObject()->IsActiveInHierarchy() && store) {
        store->UserClientInfos().UpdateUserInfo(EUserInfoType::QUEST_INFO, true);
        badge->GetObject()->SetActive(false);
    } else {
        TellQuestBadge();
    }
    // CountDown loops without end, so it has to be stopped here; Open starts a new one.
    StopAllRoutines();
    UIBase::Close();
}

void QuestPopUpUI_DailyPage::OnDisable() {
    UIBase::OnDisable();
    StopAllRoutines();
    // Marks the first opening as seen for this user, even if the page goes away without Close.
    Save();
}

void QuestPopUpUI_DailyPage::UpdateUI() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!store) return;
    const int count = store->myQuest.UserQuestInfoCount();
    // With no quests the rows are closed and the emoticon is shown instead; as soon as there is a
    // quest, the emoticon is closed again.
    if (count == 0) {
        questItemCreator->CloseAllItems();
        if (emoticonUI) {
            emoticonUI->SetData(emoticonId, true, false, {});
            emoticonUI->Open();
        }
    } else {
        questItemCreator->UpdateItems(count,
                                      [this](int index, Ref<UserQuestItemUI> row) { UpdateQuestUI(index, row); });
        if (emoticonUI) emoticonUI->Close();
    }
    const int claimed = Claimed();
    for (size_t i = 0; i < gaugeSlot.size(); ++i) {
        // Slot i is lit when i is below the claim count: with 2 claims, slots 0 and 1 are white
        // and the rest are fully transparent.
        if (gaugeSlot[i]) gaugeSlot[i]->SetColor(static_cast<int>(i) < claimed ? kWhite : Color{1, 1, 1, 0});
    }
    // IsFirstOpen also saves that it was asked. The UpdateUI that PlayCreation runs two seconds
    // later therefore takes the other branch, and the creation animation does not start over.
    if (IsFirstOpen()) {
        cor_PlayAnimation.Stop();
        cor_PlayAnimation = StartRoutine(PlayCreation());
    } else {
        ResetBoxTriggers();
        if (boxAnimator) boxAnimator->Trigger(claimed >= kBoxClaims ? "takeIdle" : "idle");
    }
    if (boxImage) boxImage->SetColor(claimed >= kBrightBoxClaims ? kWhite : Color{1, 1, 1, 0.4f});
    if (questTitleText) questTitleText->SetText(UIText("00009"));
    TellQuestBadge();
}

// Fills one row for the creator. The quest is set first because the row draws itself from it; a
// slot without a quest leaves the row as it is.
void QuestPopUpUI_DailyPage::UpdateQuestUI(int index, Ref<UserQuestItemUI> row) {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const auto quest = store ? store->myQuest.GetUserQuestInfo(index) : nullptr;
    if (!quest || !row) return;
    row->SetData(quest);
    row->UpdateUI();
    row->Open();
}

void QuestPopUpUI_DailyPage::ResetBoxTriggers() {
    // Clears all three triggers so that only the one set next is pending on the box.
    if (!boxAnimator) return;
    for (const char* trigger : {"create", "idle", "takeIdle"}) boxAnimator->ClearTrigger(trigger);
}

bool QuestPopUpUI_DailyPage::IsFirstOpen() {
    // The key holds the user's id, so each account on a device gets its own first opening. A
    // missing key reads as 0, which counts as first.
    const bool first = Preferences::GetInt(Format("{0}_QuestUI_First_Open", UserInfo::Instance().Id), 0) < 1;
    if (first) Save();
    Log::Info("Is Open ? : {0}", first);
    // With five claims the box is ready to take, so creation is skipped. The key is saved by then,
    // so creation does not play at a later opening either.
    return first && Claimed() < kBoxClaims;
}

void QuestPopUpUI_DailyPage::Save() {
    Preferences::SetInt(Format("{0}_QuestUI_First_Open", UserInfo::Instance().Id), 1);
    Preferences::Save();
}

Routine QuestPopUpUI_DailyPage::PlayCreation() {
    ResetBoxTriggers();
    if (boxAnimator) boxAnimator->Trigger("create");
    co_await Seconds(2);
    // The redraw moves the box on from "create" to "idle" or "takeIdle", depending on the claims
    // at that moment.
    UpdateUI();
}

Routine QuestPopUpUI_DailyPage::CountDown() {
    while (true) {
        // Read at every tick: a renewal while the page is open moves it.
        if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance())
            refreshTime = store->QuestNextRefreshTime();
        // If the current time cannot be parsed, this tick changes nothing and the next one tries
        // again a second later.
        const auto now = DateHelper::TryParseToDateTime(TimeManager::DateFormat, TimeManager::Today());
        if (now) {
            const TimeSpan remaining = refreshTime - *now;
            if (remaining.TotalSeconds() > 0) {
                const char* colour = remaining.TotalSeconds() < kRedSeconds ? "FF0000FF" : "FFFFFFFF";
                if (nextQuestTimeText) {
                    nextQuestTimeText->SetText(GlobalGameData::GetRemainTimeText(remaining, colour, colour));
                }
            } else if (!isUpdatedInfo) {
                if (nextQuestTimeText) {
                    // The time is up, so both placeholders of the text are filled with zero while
                    // the request is made.
                    nextQuestTimeText->SetText(
                        Text::Replace(Text::Replace(UIText("00408"), "[data1]", "0"), "[data2]", "0"));
                }
                // Only a request that the hub took counts as the renewal's; a refused one is tried at the next tick.
                isUpdatedInfo = RequestRefreshQuest();
            }
        }
        co_await Seconds(1);
    }
}

bool QuestPopUpUI_DailyPage::RequestRefreshQuest() {
    if (NetworkManager::IsRequesting()) return false;
    const auto hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [hub] {
        OpenRequestWait();
        hub->CommonRequester()->RequestAllMyQuestInfos(UserInfo::Instance().Id);
    }));
    // Runs after the request step, so the redraw reads the store once the request has had its
    // turn.
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        UpdateUI();
        TellQuestBadge();
    }));
    hub->InvokeNA();
    return true;
}

void QuestPopUpUI_DailyPage::RequestBoxOpen() {
    if (NetworkManager::IsRequesting()) return;
    const auto hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [this, hub] {
        OpenRequestWait();
        // The page is registered under its name before the confirmation is requested; the name and
        // the request belong together.
        hub->AddObjForRequestProcessing(std::string(kRegistryName), Ref<QuestPopUpUI_DailyPage>(this));
        hub->CommonRequester()->ConfirmCompletedMyDailyQuest(UserInfo::Instance().Id, true);
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        if (isConfirmed) {
            // The finish count is reset before the redraw, because UpdateUI takes its numbers from
            // the store.
            if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) store->SetDailyQuestFinishCount(0);
            UpdateUI();
            if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) lobby->Open();
            // Cleared once used, so that a later request cannot pass on an old confirmation.
            isConfirmed = false;
        }
        TellQuestBadge();
    }));
    hub->InvokeNA();
}

void QuestPopUpUI_DailyPage::RequestConfirmBoxOpenResult(bool result) {
    Log::Info("##### Quest Result : {0}", result);
    // Only keeps the answer; the second step of RequestBoxOpen acts on it.
    isConfirmed = result;
}

std::shared_ptr<UserQuestInfo> QuestPopUpUI_DailyPage::GetComplateRateAscOrder() const {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!store) return nullptr;
    std::shared_ptr<UserQuestInfo> last;
    for (int slot = 0; slot < store->myQuest.UserQuestInfoCount(); ++slot) {
        const auto quest = store->myQuest.GetUserQuestInfo(slot);
        // A goal of 0 is skipped, which also avoids dividing by it. 18 of 20 gives 0.9 and is
        // passed over; a later match replaces an earlier one.
        if (quest && quest->compValue > 0 && quest->CurValue() / quest->compValue > kNearlyDoneRate) last = quest;
    }
    return last;
}

// --- A challenge's row.

void ChallengeInfoUI::Describe(Fields& fields) {
    CustomScrollItemUIBase::Describe(fields);
    fields.Optional("mainName", mainName);
    fields.Optional("subName", subName);
    fields.Optional("rewardName", rewardName);
    fields.Optional("rewardContent", rewardContent);
    fields.Optional("challengeProgressTxt", challengeProgressTxt);
    fields.Optional("challengeProgressBar", challengeProgressBar);
    fields.Optional("challengeStars", challengeStars);
}

void ChallengeInfoUI::OnEnable() {
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, this);
    Listen(kChallengeMessage);
}

void ChallengeInfoUI::OnDisable() {
    // Undoes the registration made in OnEnable, so a disabled row does not stay on the channel.
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI, this);
}

// --- The pop-up.

void QuestPopUpUI::Describe(Fields& fields) {
    PopUpUI_Tab::Describe(fields);
    // Both pages are optional, so DailyPage and GrowthPage can return null.
    fields.Optional("dailyPage", dailyPage);
    fields.Optional("growthPage", growthPage);
}

void QuestPopUpUI::Open() {
    // Until every tutorial is done the player gets a short message and the window stays closed.
    if (!UserInfo::Instance().isCompletedAllTutorial()) {
        return ForwardCanvasHelper::ShowMessageByTextNo("00177", kToastSeconds);
    }
    PopUpUI::Open();
}

}  // namespace duelgate
