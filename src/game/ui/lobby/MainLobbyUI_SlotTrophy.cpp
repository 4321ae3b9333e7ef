/*
 * Draws the lobby tile for the trophy held in LobbyDataManager's slot and turns a tap on it into a
 * pop-up or an opening request. Open compares the trophy with a mark kept in Preferences to learn
 * whether it is new, redraws, and usually hides a new one until CreateNewSlotTrophy reveals it;
 * Close and OnDisable save the mark. The trophy's status steers both the drawing and the tap, and
 * the count-down routine moves that status from cool time to done in the shared record. For the
 * chance pop-up the tile changes its place among its siblings and later goes back.
 */
#include "game/ui/lobby/MainLobbyUI_SlotTrophy.h"

#include "game/app/EventTrackingHelper.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/TrophyPopUps.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/animation/Animator.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

using enum ETrophyStatus;

constexpr float kCountDownStepSeconds = 0.5f;
constexpr float kCreateShowSeconds = 1;
constexpr float kHandOffRiseSeconds = 0.25f;
constexpr float kHandOffPanelSeconds = 0.6f;
// At or below these 600 seconds the text turns to red minutes and seconds; above them it shows
// plain hours and minutes.
constexpr double kRedCountDownSeconds = 10 * 60;
// With flags 2, 101 and 110 Open leaves a new trophy visible instead of hiding it for the later
// reveal.
constexpr int kTutorialFlagFirstTrophy = 2;
constexpr int kTutorialFlagChancePopUp = 10;
constexpr int kTutorialFlagNormalTrophy = 101;
constexpr int kTutorialFlagChanceTrophy = 110;

Ref<UIManager_MainLobby> Lobby() {
    return UIManagerBase::GetManager<UIManager_MainLobby>();
}

// Null stands both for a missing store and for a slot without a trophy, so callers need one test.
// A non-null result also proves that the store exists.
std::shared_ptr<SlotTrophyData> SlotTrophy() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    return store ? store->GetSlotTrophyData() : nullptr;
}

// Null when the lobby or its pop-up is not there; callers then treat the pop-up as not showing.
Ref<Object> ChancePopUpObject() {
    const Ref<UIManager_MainLobby> lobby = Lobby();
    return lobby && lobby->ChanceTrophyPopUpUI() ? lobby->ChanceTrophyPopUpUI()->GetObject() : nullptr;
}

std::string Red(int number) {
    return Format("<color=#FF0000FF>{0}</color>", number);
}

// The second replacement runs over the result of the first, so the first value must not itself
// contain "[data2]". The numbers and colour tags passed here do not.
std::string WithData(std::string_view textNo, const std::string& first, const std::string& second) {
    return Text::Replace(Text::Replace(UIText(textNo), "[data1]", first), "[data2]", second);
}

}  // namespace

REGISTER_COMPONENT(MainLobbyUI_SlotTrophy);

// The members registered as Optional are tested before each use below. The Required ones are
// mostly used without a test, so making one of them optional means adding tests at its uses.
void MainLobbyUI_SlotTrophy::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("remainTimeText", remainTimeText);
    fields.Required("trophyActiveImg", trophyActiveImg);
    fields.Required("trophyUIBtn", trophyUIBtn);
    fields.Required("slotTrophyUI", slotTrophyUI);
    fields.Optional("trophyAnimator", trophyAnimator);
    fields.Optional("slotChancePopUpUI", slotChancePopUpUI);
    fields.Optional("emptySlotTrophyObj", emptySlotTrophyObj);
    fields.Optional("safeAreaRtf", safeAreaRtf);
}

void MainLobbyUI_SlotTrophy::OnWake() {
    trophyUIBtn->OnClickEvent.Add(this, &MainLobbyUI_SlotTrophy::OpenTrophyUI);
}

// Stopping the reveal here also skips its last step, the one that clears the store's
// isCreateSlotTrophyUI. The mark is saved as well, because the tile can be switched off without a
// call to Close.
void MainLobbyUI_SlotTrophy::OnDisable() {
    cor_CreateOpen.Stop();
    SaveKey();
}

void MainLobbyUI_SlotTrophy::Open() {
    UIBase::Open();
    // LoadKey has to run before the branch below, as it sets isNewSlotTrophy from the saved mark.
    LoadKey();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (isNewSlotTrophy) {
        UpdateUI();
        const int flag = UserInfo::Instance().tutorialFlag;
        // The post-login sequence reveals it with the create animation.
        if (flag != kTutorialFlagFirstTrophy && flag != kTutorialFlagNormalTrophy &&
            flag != kTutorialFlagChanceTrophy) {
            HideSlotTrophy();
        }
        return;
    }
    // The flag is copied before the redraw, so a change to it during UpdateUI does not alter the
    // decision to hide. Hiding comes last because UpdateUI may switch parts of the tile on.
    const bool chanceDue = store && store->isOpeningChancePopUp;
    UpdateUI();
    if (chanceDue) HideSlotTrophy();
}

void MainLobbyUI_SlotTrophy::Close() {
    cor_CreateOpen.Stop();
    cor_TimeCountDown.Stop();
    UIBase::Close();
    SaveKey();
}

// The player's id is part of the key, so players who share a device have separate marks: id 42
// gives "SlotTrophyKey_42". SaveKey and LoadKey test for a trophy first and so do not use the
// empty result.
std::string MainLobbyUI_SlotTrophy::CreateSlotTrophySaveKey() {
    if (!SlotTrophy()) return "";
    return Format("SlotTrophyKey_{0}", UserInfo::Instance().Id);
}

// The Guid is included so that two trophies with the same item code, won one after the other,
// still count as different.
std::string MainLobbyUI_SlotTrophy::CreateSlotTrophySaveValue() {
    const auto data = SlotTrophy();
    if (!data) return "";
    return Format("{0}_{1}", data->ItemCode(), data->Guid());
}

void MainLobbyUI_SlotTrophy::LoadKey() {
    const auto data = SlotTrophy();
    if (!data) return;
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // A trophy in its cool time was already picked by the player, so it is not new whatever the
    // mark says, and the mark is not read.
    if (data->status == SLOT_IN_COOLTIME) {
        isNewSlotTrophy = false;
    } else {
        const std::string key = CreateSlotTrophySaveKey();
        // A missing mark and a mark of another trophy both mean new. The tracking event goes out
        // at this point, not when the reveal plays.
        isNewSlotTrophy = !Preferences::Has(key) || Preferences::GetText(key) != CreateSlotTrophySaveValue();
        if (isNewSlotTrophy) EventTrackingHelper::GetTrophyTracking(data->ItemCode());
    }
    // The store needs no null test, because the trophy record above came from it.
    store->isCreateSlotTrophyUI = isNewSlotTrophy;
    Log::Info("IsCreateSlotTrophy = {0} ", isNewSlotTrophy);
}

void MainLobbyUI_SlotTrophy::SaveKey() {
    // With an empty slot the former mark stays as it was.
    if (!SlotTrophy()) return;
    Preferences::SetText(CreateSlotTrophySaveKey(), CreateSlotTrophySaveValue());
    Preferences::Save();
}

void MainLobbyUI_SlotTrophy::UpdateUI() {
    const auto data = SlotTrophy();
    // A record with an empty Guid is drawn without the icon, just like no record at all. The
    // empty-slot object further down looks at the record alone and shows only when there is none.
    if (!data || data->Guid().empty()) {
        trophyActiveImg->GetObject()->SetActive(false);
    } else {
        trophyActiveImg->GetObject()->SetActive(true);
        if (data->status == SLOT_IN_COOLTIME) {
            // Each redraw in the cool time restarts the routine, which makes it pick up the record
            // that is now in the store.
            StartCountDown();
        } else if (data->status != SLOT_NOT_CHOOSED && data->status != SLOT_COOLTIME_DONE) {
            Log::Info("[Warning] {0} : {1} Trophy Status Type not setting type {2}", "MainLobbyUI_SlotTrophy",
                      "UpdateUI", data->status);
        }
    }
    if (emptySlotTrophyObj) emptySlotTrophyObj->SetActive(!data);
    slotTrophyUI->SlotUpdateUI(data, true);
}

void MainLobbyUI_SlotTrophy::StartCountDown() {
    // The old routine is stopped first, so that two of them do not write the same label.
    cor_TimeCountDown.Stop();
    cor_TimeCountDown = StartRoutine(TimeCountDown());
}

Routine MainLobbyUI_SlotTrophy::TimeCountDown() {
    // The record is fetched once and held for the life of the routine. A trophy that replaces it
    // in the store is counted only after StartCountDown runs again.
    const auto data = SlotTrophy();
    // The wait is the loop's step expression, so every continue below still pauses half a second
    // before the next try. The first pass runs without waiting, and the routine goes on until its
    // handle is stopped.
    for (;; co_await Seconds(kCountDownStepSeconds)) {
        if (!slotTrophyUI) {
            Log::Error("[Error] {0} : {1} Slot Trophy UI is null", "MainLobbyUI_SlotTrophy", "TimeCountDown");
            continue;
        }
        if (!data) {
            Log::Error("[Error] {0} : {1} Slot Trophy Data is null", "MainLobbyUI_SlotTrophy", "TimeCountDown");
            continue;
        }
        if (data->status != SLOT_IN_COOLTIME) continue;
        const auto now = TrophyClockNow();
        // Without a readable clock the label keeps its last text until a later step succeeds.
        if (!now) continue;
        const TimeSpan remaining = data->EndTime() - *now;
        const double seconds = remaining.TotalSeconds();
        if (seconds <= 0) {
            // This writes to the record shared with the store, which is how a later tap reaches
            // the opening request in OpenTrophyUI. The following steps then stop at the status
            // test above and leave the final text alone.
            data->status = SLOT_COOLTIME_DONE;
            remainTimeText->SetText(UIText("00382"));
        } else if (seconds <= kRedCountDownSeconds) {
            // With 599 seconds left this gives 9 minutes and 59 seconds.
            const int minutes = static_cast<int>(remaining.TotalMinutes());
            remainTimeText->SetText(WithData("00408", Red(minutes), Red(remaining.Seconds())));
        } else {
            // Seconds are left out here: 3725 seconds left is shown as 1 hour and 2 minutes.
            remainTimeText->SetText(
                WithData("00149", std::to_string(remaining.Hours()), std::to_string(remaining.Minutes())));
        }
    }
}

void MainLobbyUI_SlotTrophy::CreateNewSlotTrophy() {
    cor_CreateOpen.Stop();
    cor_CreateOpen = StartRoutine(CreateOpen());
}

Routine MainLobbyUI_SlotTrophy::CreateOpen() {
    co_await NextFrame();
    // The reveal waits until the tile is really visible, including its parents, so that the
    // animation is not spent on a hidden page.
    co_await Until([this] { return GetObject()->IsActiveInHierarchy(); });
    ShowSlotTrophy();
    co_await Seconds(kCreateShowSeconds);
    // The redraw comes after the second given to the create animation, and the store's flag falls
    // only once the redraw is done.
    UpdateUI();
    if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) store->isCreateSlotTrophyUI = false;
}

void MainLobbyUI_SlotTrophy::ShowSlotTrophy() {
    Log::Info("#####################Show");
    // The object is switched on before its animation starts; HideSlotTrophy goes the other way
    // round and starts CLOSE before switching it off.
    slotTrophyUI->GetObject()->SetActive(true);
    if (const Ref<Object> badge = slotTrophyUI->UpdatedUI()) badge->SetActive(true);
    slotTrophyUI->StartAnimation(ETrophyAnimStatus::CREATE);
}

void MainLobbyUI_SlotTrophy::HideSlotTrophy() {
    slotTrophyUI->StartAnimation(ETrophyAnimStatus::CLOSE);
    slotTrophyUI->GetObject()->SetActive(false);
    if (const Ref<Object> badge = slotTrophyUI->UpdatedUI()) badge->SetActive(false);
}

void MainLobbyUI_SlotTrophy::ChancePopUpOpen() {
    slotTrophyUI->DeactiveNoticeIcon();
    cor_ChancePopUpUI.Stop();
    cor_ChancePopUpUI = StartRoutine(ChancePopUpUI());
}

Routine MainLobbyUI_SlotTrophy::ChancePopUpUI() {
    HideSlotTrophy();
    // The place is noted before the tile moves, for ChancePopUpClose to fall back on.
    placeBeforeHandOff = GetObject()->SiblingPlace();
    const Ref<Object> chance = ChancePopUpObject();
    co_await NextFrame();
    // A missing pop-up ends the wait at once, so the routine cannot hang on it.
    co_await Until([chance] { return !chance || chance->IsActiveInHierarchy(); });
    co_await Seconds(kHandOffRiseSeconds);
    // The tile is still hidden while it changes place and is shown again in front of the pop-up.
    // The info panel follows 0.6 seconds later.
    MoveAfterSibling("ChanceTrophyPopUpUI", chance);
    ShowSlotTrophy();
    co_await Seconds(kHandOffPanelSeconds);
    if (slotChancePopUpUI) slotChancePopUpUI->Open();
}

void MainLobbyUI_SlotTrophy::ChancePopUpClose() {
    UpdateUI();
    // A hand-off still under way must end here, or its later steps would raise the tile and open
    // the panel after the pop-up has closed.
    cor_ChancePopUpUI.Stop();
    if (const auto data = SlotTrophy(); data && data->status == SLOT_IN_COOLTIME) StartCountDown();
    if (slotChancePopUpUI) slotChancePopUpUI->Close();
    ShowSlotTrophy();
    if (!MoveAfterSibling("ButtonPannel", nullptr) && placeBeforeHandOff >= 0) {
        // Without that sibling the tile goes back to where it was before it rose.
        GetObject()->SetSiblingPlace(placeBeforeHandOff);
    }
    // Minus one means that no place is stored, so a close without a hand-off before it does not
    // move the tile to an old place.
    placeBeforeHandOff = -1;
    slotTrophyUI->Open();
    slotTrophyUI->SlotUpdateUI(SlotTrophy(), true);
}

bool MainLobbyUI_SlotTrophy::MoveAfterSibling(std::string_view siblingName, Ref<Object> fallback) {
    const Ref<Object> parent = safeAreaRtf ? safeAreaRtf : GetObject()->Parent();
    // Sibling places can be compared only among children of one parent, so a tile that sits
    // elsewhere is left where it is.
    if (!parent || GetObject()->Parent() != parent) return false;
    Ref<Object> sibling = parent->FindChild(siblingName);
    if (!sibling && fallback && fallback->Parent() == parent) sibling = fallback;
    if (!sibling) return false;
    const int after = sibling->SiblingPlace();
    const int mine = GetObject()->SiblingPlace();
    // Taking the tile out shifts the later siblings down by one. From 2, with the sibling at 5,
    // the new place is 5, as the sibling slides to 4; from 6, with the sibling at 3, it is 4.
    GetObject()->SetSiblingPlace(mine < after ? after : after + 1);
    return true;
}

void MainLobbyUI_SlotTrophy::EmptySlotUI() {
    // The record has to go before the redraw, since UpdateUI reads the store.
    if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) store->DeleteSlotTrophyData();
    UpdateUI();
}

void MainLobbyUI_SlotTrophy::SetTutorialUI() {
    const Ref<UIManager_MainLobby> lobby = Lobby();
    if (!lobby) return;
    const Ref<Object> icon = trophyActiveImg ? trophyActiveImg->GetObject() : GetObject();
    lobby->PointHand(GetObject(), icon);
}

void MainLobbyUI_SlotTrophy::OpenTrophyUI() {
    const Ref<LobbyManager> manager = LobbyManager::Instance();
    // A tap during a matchmaking request is dropped without a message.
    if (manager && manager->Matchmaker() && manager->Matchmaker()->isRequesting()) return;
    const Ref<Object> chance = ChancePopUpObject();
    const bool chanceShows = chance && chance->IsActiveInHierarchy();
    const int flag = UserInfo::Instance().tutorialFlag;
    // In this tutorial step the tap gets a message; in other steps a visible chance pop-up just
    // swallows it.
    if (flag == kTutorialFlagChancePopUp && chanceShows) {
        ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
        return;
    }
    if (chanceShows) return;
    const auto data = SlotTrophy();
    if (!data || data->Guid().empty()) return;
    const Ref<UIManager_MainLobby> lobby = Lobby();
    switch (data->status) {
        case SLOT_IN_COOLTIME:
            if (lobby && lobby->SlotTrophyInfoPopUp()) lobby->SlotTrophyInfoPopUp()->Open();
            break;
        case SLOT_NOT_CHOOSED:
            if (flag == kTutorialFlagFirstTrophy && lobby && lobby->SlotTrophyInfoPopUp()) {
                // The tutorial pointers are removed and the pop-up is put into its tutorial form
                // before it opens.
                lobby->CloseTutorialPointers();
                lobby->SlotTrophyInfoPopUp()->SetTutorialUI();
            }
            if (lobby && lobby->SlotTrophyInfoPopUp()) lobby->SlotTrophyInfoPopUp()->Open();
            break;
        case SLOT_COOLTIME_DONE: RequestCompCoolTimeOpenTrophy(); break;
        default:
            Log::Info("[Warning] {0} : {1} Not set enum value {2}", "MainLobbyUI_SlotTrophy", "OpenTrophyUI",
                      data->status);
            break;
    }
}

void MainLobbyUI_SlotTrophy::RequestCompCoolTimeOpenTrophy() {
    if (NetworkManager::IsRequesting()) return Log::Warning("NetworkManager is Requesting..");
    const auto data = SlotTrophy();
    if (!data) return;
    Log::Info("{0} : opens {1} after its cool time", Here(), data->ItemCode());
    const auto hub = NetworkManager::Instance();
    // The Guid is copied into the step, so the request names the trophy that was tapped even if
    // the store's record changes before the step runs.
    hub->EnqueueNA(WhileAlive(this, [hub, guid = data->Guid()] {
        OpenRequestWait();
        Log::Info("RequestOpenTrophy : OPEN_SLOT_TROPHY_COMP_COOLTIME");
        hub->CommonRequester()->RequestOpenTrophy(
            UserInfo::Instance().Id, guid, EOpenTrophyRequestType::OPEN_SLOT_TROPHY_COMP_COOLTIME, false, true, 0);
    }));
    // Holding the record itself keeps its item code readable after EmptySlotUI has dropped it from
    // the store.
    hub->EnqueueNA(WhileAlive(this, [this, hub, data] {
        hub->CommonRequester()->RequestUserInfoData(UserInfo::Instance().Id, true);
        CloseRequestWait();
        const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
        // The waiting display is already closed at this point, so a refused opening just leaves
        // the tile and the trophy as they were.
        if (!store || !store->isTrophyOpened) return;
        EventTrackingHelper::GetWaitNormalTrophyTracking(data->ItemCode());
        EventTrackingHelper::WaitTrophyOpenTracking(data->ItemCode());
        const Ref<UIManager_MainLobby> lobby = Lobby();
        if (lobby && lobby->SlotTrophyInfoPopUp()) lobby->SlotTrophyInfoPopUp()->Close();
        EmptySlotUI();
        if (lobby && lobby->RewardUI()) {
            // The reward screen is told which trophy it shows before it opens.
            if (const auto trophyUI = lobby->RewardUI()->TrophyUI()) trophyUI->SetTrophyData(data->ItemCode());
            lobby->RewardUI()->Open();
        }
    }));
    hub->InvokeNA();
}

void MainLobbyUI_SlotTrophy::ResetAllTrigger() {
    if (!trophyAnimator) return;
    for (const char* trigger : {"Create", "NotOpen", "Idle", "Close"}) trophyAnimator->ClearTrigger(trigger);
}

}  // namespace duelgate
