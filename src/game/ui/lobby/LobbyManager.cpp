/*
 * Runs the lobby's life cycle, its match requests and the tutorial progress. Enabling starts a
 * routine that prepares pools, data and the matchmaking client, then queues the opening of the
 * interface with the network hub; disabling stops that routine and releases interface and data. A
 * match request is checked locally before it goes to the matchmaker, and outcomes arrive as
 * strings that a table maps to reactions. Tutorial steps are worked out here, stored in the shared
 * user record and sent to the server, whose reply may replace the stored value.
 */
#include "game/ui/lobby/LobbyManager.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "game/app/EventTrackingHelper.h"
#include "game/assets/LoadSceneManager.h"
#include "game/assets/ObjectPool.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/Crypto.h"
#include "game/core/UITextManager.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/ui/community/CommunityUI_ChatUI_New.h"
#include "game/ui/community/WaitFriendMatchUI.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/LoadingUI.h"
#include "game/ui/lobby/LobbyMatchBtn.h"
#include "game/ui/lobby/MainLobbyUI_LayeredUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

/// How the lobby meets each outcome of a match request.
struct MatchReaction {
    // Whether the match controls go back to idle; only placing and success leave them as they are.
    bool reset;
    // Whether the server is told that the user's status is the lobby again.
    bool presenceLobby;
    std::string_view toast;  ///< Empty for none.
};

// An outcome needs a row here even if it calls for no reaction, because MatchCallback logs an
// unknown string as an error and does nothing else. The keys are views, so the text behind them
// must live as long as the program.
const std::map<std::string_view, MatchReaction, std::less<>>& MatchReactions() {
    static const std::map<std::string_view, MatchReaction, std::less<>> reactions{
        {LobbyManager::MATCHMSG_ERR_REQUEST_TIMEOUT, {true, true, "00065"}},
        {LobbyManager::MATCHMSG_ERR_REQUEST_FAILURE, {true, true, "00068"}},
        {LobbyManager::MATCHMSG_FAILED_CANNOT_MATCHING, {true, true, "00075"}},
        {LobbyManager::MATCHMSG_FAILED_UNAVAILABLE_CARD_IN_DECK, {true, true, "00073"}},
        {LobbyManager::MATCHMSG_FAILED_LACK_CARD, {true, true, "00046"}},
        {LobbyManager::MATCHMSG_FAILED, {true, true, "00075"}},
        {LobbyManager::MATCHMSG_TIMED_OUT, {true, true, "00075"}},
        {LobbyManager::MATCHMSG_BAD_LATENCY, {true, true, "00151"}},
        {LobbyManager::MATCHMSG_CANCELLED, {true, true, ""}},
        {LobbyManager::MATCHMSG_PLACING, {false, false, ""}},
        {LobbyManager::MATCHMSG_SUCCEED, {false, false, ""}},
    };
    return reactions;
}

/// The banner's gold while the match server is being placed.
constexpr Color kPlacingColor{232 / 255.0f, 184 / 255.0f, 48 / 255.0f, 1};

constexpr int kTutorialCap = static_cast<int>(ETutorialStep::RealCompleted);
constexpr std::string_view kTutorialUpgradeCard = "C0003";
constexpr std::string_view kNormalTrophyKey = "TRO_0002";

/// As `LobbyManager::IsMatchmaking`, and before the lobby has its controller, the matchmaking client of its own.
bool IsMatchmakerBusy() {
    const Ref<LobbyManager> lobby = LobbyManager::Instance();
    const Ref<NewGameLiftClientManager> matchmaker = lobby ? lobby->Matchmaker() : NewGameLiftClientManager::Instance();
    return matchmaker && matchmaker->isRequesting();
}

// Empty while there is no active main lobby interface, so callers check it before use.
Ref<LobbyMatchBtn> BattleButton() {
    const Ref<UIManager_MainLobby> ui = UIManagerBase::GetManager<UIManager_MainLobby>();
    return ui ? ui->MatchingBtn() : nullptr;
}

}  // namespace

REGISTER_COMPONENT(LobbyManager);

void LobbyManager::Describe(Fields& fields) {
    fields.Required("uiManager", uiManager);
}

Ref<LobbyManager> LobbyManager::Instance() {
    if (!instance) instance = Scenes::FindActive<LobbyManager>();
    return instance;
}

bool LobbyManager::IsMatchmaking() {
    const Ref<LobbyManager> lobby = Instance();
    const Ref<NewGameLiftClientManager> matchmaker = lobby ? lobby->Matchmaker() : nullptr;
    return matchmaker && matchmaker->isRequesting();
}

Ref<UIManager_ForwardCanvas> LobbyManager::ForwardCanvasManager() {
    if (!forwardCanvasManager) forwardCanvasManager = UIManagerBase::GetManager<UIManager_ForwardCanvas>();
    return forwardCanvasManager;
}

void LobbyManager::OnWake() {
    // A second lobby leaves before it touches shared state. It may still be enabled until its
    // destruction takes effect, so OnEnable, OnDisable and OnDestroy compare the instance too;
    // otherwise it would release what the first one uses.
    if (instance && instance.Get() != this) {
        GetObject()->Destroy();
        return;
    }
    instance = this;
    matchmaker = NewGameLiftClientManager::Instance();
    Preferences::SetText("ID", UserInfo::Instance().Id);
    Preferences::Save();
    // Covers the preparation: the step that Initialize queues at its end closes it.
    if (const Ref<LoadingUI> loading = ForwardCanvasHelper::GetLoadingUI()) loading->Open();
}

void LobbyManager::OnEnable() {
    // Runs at each enabling, so a lobby that was switched off prepares again what OnDisable
    // released.
    if (instance.Get() == this) StartRoutine(Initialize());
}

void LobbyManager::OnDisable() {
    if (instance.Get() != this) return;
    // Comes first, so that Initialize cannot resume and fill data that is being released.
    StopAllRoutines();
    if (uiManager) uiManager->Release();
    if (const Ref<LobbyDataManager> data = LobbyDataManager::Instance()) data->Release();
    ObjectPool::Initialize();
}

void LobbyManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

Routine LobbyManager::Initialize() {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (hub) hub->InitializeNAQ();
    co_await NextFrame();
    if (const Ref<SoundManager> sound = SoundManager::Instance()) {
        sound->InitSfxPool(SoundManager::EMixerGroupType::UNIT_SFX);
        sound->InitSfxPool(SoundManager::EMixerGroupType::SPELL_SFX);
    }
    ObjectPool::Initialize();
    if (const Ref<LobbyDataManager> data = LobbyDataManager::Instance()) data->Initialize();
    if (const Ref<NewGameLiftClientManager> client = NewGameLiftClientManager::Instance()) client->Initialize();
    UserInfo::Instance().dataDic.Clear();
    // The interface is opened only through the hub's queue, so without a hub the routine ends
    // here.
    if (!hub) co_return;
    // The hub may run this later, when the lobby could be gone, so the call is tied to the life of
    // this object.
    hub->EnqueueNA(WhileAlive(this, [this] {
        if (const Ref<LoadingUI> loading = ForwardCanvasHelper::GetLoadingUI()) loading->DirectClose();
        uiManager->GetObject()->SetActive(true);
        uiManager->Initialize();
    }));
    hub->InvokeNA();
}

void LobbyManager::RequestPersonalMatch() {
    Log::Info("{0} : {1}, isRequesting({2})", "LobbyManager", "RequestPersonalMatch", IsMatchmakerBusy());
    const Ref<UIManager_MainLobby> ui = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (ui && ui->isOpenedPage()) ui->CloseCurPage(true);

    UserInfo& user = UserInfo::Instance();
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    // The checks run in order and the first that applies picks the message: a deck that isBugDeck
    // reports, then a deck that is not filled, then the tutorial. The tutorial stands in the way
    // unless it is completed or is exactly at Ingame2.
    const char* refusal = nullptr;
    if (data && data->isBugDeck(user.GetCurrentDeck())) {
        refusal = "00073";
    } else if (!user.GetCurrentDeck().isFilled()) {
        refusal = "00046";
    } else if (!user.isCompletedAllTutorial() && user.tutorialFlag != static_cast<int>(ETutorialStep::Ingame2)) {
        refusal = "00177";
    }
    if (!refusal) {
        // A request made while another is running is dropped without a message, so a double touch
        // does not start two.
        if (!IsMatchmakerBusy() && matchmaker) matchmaker->RequestPersonalMatchAsync();
        return;
    }
    ForwardCanvasHelper::ShowMessageByTextNo(refusal, 1);
    // A refusal sends nothing to the matchmaker, so no outcome would follow to reset the button;
    // it is closed here instead.
    if (const Ref<LobbyMatchBtn> button = BattleButton()) button->Close();
}

// Puts the match controls back to idle, passing over whatever is not there. The chat comes first
// because a missing lobby interface ends the method early.
void LobbyManager::MatchCallbackInit() {
    if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) {
        const Ref<CommunityUI_ChatUI_New> chatUI = store->MyFriendChatDataMg().MyChatUI();
        if (chatUI && chatUI->IsActiveInHierarchy()) chatUI->UnlockAllBtn();
    }
    const Ref<UIManager_MainLobby> ui = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (!ui) return;
    if (const Ref<WaitFriendMatchUI> wait = ui->WaitFriendMatchUI()) wait->Close();
    if (const Ref<LobbyMatchBtn> button = ui->MatchingBtn()) {
        button->Close();
        button->UnlockCancel();
    }
}

// Looks the outcome up and applies its row in a fixed order: controls, status, toast. A cancelled
// match resets the controls and reports the lobby status without a toast, a timed-out one also
// shows text 00075, and success changes nothing here.
void LobbyManager::MatchCallback(std::string result) {
    Log::Info("MatchCallback, {0}", result);
    const auto& reactions = MatchReactions();
    const auto found = reactions.find(result);
    if (found == reactions.end()) {
        return Log::Error("{0} : {1}, MatchCallback Result({2}) is not implemented.", "LobbyManager", "MatchCallback",
                          result);
    }
    const MatchReaction& reaction = found->second;
    if (reaction.reset) MatchCallbackInit();
    if (reaction.presenceLobby) {
        if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
            hub->LoginRequester()->RequestUpdateStatus(UserInfo::Instance().Id, EUserStatusType::LOBBY);
        }
    }
    if (!reaction.toast.empty()) StartRoutine(ShowToastAfterBanner(std::string(reaction.toast)));
    // The one outcome with a step outside the table. Cancelling is locked while the server is
    // being placed, and MatchCallbackInit unlocks it if a later outcome resets the controls.
    if (result == MATCHMSG_PLACING) {
        if (const Ref<LobbyMatchBtn> button = BattleButton()) button->LockCancel(kPlacingColor, UIText("00312"));
    }
}

Routine LobbyManager::ShowToastAfterBanner(std::string textNo) {
    // The banner's slide takes a quarter of a second; a banner that does not go in time gives way all the same.
    constexpr float kMostSeconds = 1;
    // Adds up frame times until the banner is gone or a second has passed. The condition is tested
    // before the first wait, so without a banner the toast does not lose a frame.
    for (float waited = 0; MainLobbyLayeredUIHelper::IsMatchingMessageOpen() && waited < kMostSeconds;
         waited += Clock::Delta()) {
        co_await NextFrame();
    }
    ForwardCanvasHelper::ShowMessageByTextNo(textNo, 1);
}

void LobbyManager::StartFriendMatch(std::string placementId) {
    const Ref<UIManager_MainLobby> ui = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (ui) {
        ui->OpenWaitFriendMatchUI();
        if (ui->isOpenedPage()) ui->CloseCurPage(true);
    }
    if (!IsMatchmakerBusy() && matchmaker) matchmaker->StartFriendMatching(std::move(placementId));
}

void LobbyManager::RequestCancelPersonalMatch() {
    // Leaves the controls alone; they go back to idle when MatchCallback receives the cancelled
    // outcome.
    if (IsMatchmakerBusy() && matchmaker) StartRoutine(matchmaker->CancelMatchAsync());
}

// Works out the next step without storing it. The flag falls through the checks below, so one call
// can pass several lobby steps whose conditions are already met: at Lobby2 with the upgrade card
// at level 2, a filled deck and mustSet false, it passes Lobby3 and returns Lobby4. With mustSet
// true the same call goes on to Completed. The steps from Lobby4 on are left only when mustSet is
// true.
int LobbyManager::GetNextTutorialFlag(int curFlag, bool mustSet) {
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    UserInfo& user = UserInfo::Instance();
    const std::string opened = data ? data->openTrophyItemCode : "";
    int flag = curFlag;
    Log::Info("GetNextTutorialFlag({0}, {1})", curFlag, mustSet);
    if (flag == static_cast<int>(ETutorialStep::Lobby1)) {
        // The step is left only when forced and while there is no slot trophy data. The force is
        // then used up, so a call that begins at Lobby1 gets no further than Lobby4.
        if ((data && data->GetSlotTrophyData()) || !mustSet) return flag;
        mustSet = false;
        flag = static_cast<int>(ETutorialStep::Lobby2);
    }
    if (flag == static_cast<int>(ETutorialStep::Lobby2)) {
        const Inventory::Record card = user.inventory.TryGetData(kTutorialUpgradeCard);
        // A card that the user does not have counts as not yet upgraded, and the step waits.
        if (!card || card->level < 2) return flag;
        flag = static_cast<int>(ETutorialStep::Lobby3);
    }
    if (flag == static_cast<int>(ETutorialStep::Lobby3)) {
        if (!user.GetCurrentDeck().isFilled()) return flag;
        flag = static_cast<int>(ETutorialStep::Lobby4);
    }
    if (flag == static_cast<int>(ETutorialStep::Lobby4)) {
        return mustSet ? static_cast<int>(ETutorialStep::Completed) : flag;
    }
    if (flag == static_cast<int>(ETutorialStep::Completed)) {
        if (!mustSet) return flag;
        // The trophy opened last decides the branch: TRO_0002 leads to NormalTrophy_Comp, any
        // other code or none to ChanceTrophy_Comp.
        return opened == kNormalTrophyKey ? static_cast<int>(ETutorialStep::NormalTrophy_Comp)
                                          : static_cast<int>(ETutorialStep::ChanceTrophy_Comp);
    }
    if (flag == static_cast<int>(ETutorialStep::ChanceTrophy_Comp)) {
        // On this branch the normal trophy is still to be opened, so being forced is not enough.
        // On the other branch it has been opened already, and any forced call goes to the cap.
        return mustSet && opened == kNormalTrophyKey ? kTutorialCap : flag;
    }
    if (flag == static_cast<int>(ETutorialStep::NormalTrophy_Comp)) return mustSet ? kTutorialCap : flag;
    // Flags without a check above, such as Ingame2, come through unchanged unless they lie beyond
    // the cap.
    return std::min(flag, kTutorialCap);
}

int LobbyManager::SetNextTutorialFlag(bool mustSet) {
    UserInfo& user = UserInfo::Instance();
    // Stored and returned before the server has answered. The reply goes to RecvTutorialFlag,
    // which may replace the stored flag, so the returned value can differ from the final one.
    user.tutorialFlag = GetNextTutorialFlag(user.tutorialFlag, mustSet);
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        hub->CommonRequester()->RequestSetTutorialFlag(
            user.Id, user.tutorialFlag, WhileAlive(this, [this](std::string reply) { RecvTutorialFlag(reply); }), false,
            true);
    }
    return user.tutorialFlag;
}

namespace {

/// The flag that a reply carries, if it carries one.
std::optional<int> ReadFlag(const std::string& response) {
    // These replies are plain words and not encrypted, so they are sorted out before decryption.
    if (response == "ERR_DB" || response == "ERR_NO_RESPONSE" || response == "ERR_INVALID_TOKEN" ||
        response == "ERR_MISMATCH_KEY") {
        Log::Info("RequestGetTutorialFlag Response : {0}", response);
        return std::nullopt;
    }
    const std::string text = Crypto::Decrypt2(response);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be one number: "12" gives 12, while "12a", an empty text or a number
    // too large for an int gives nothing, and the callers then keep the flag they have.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void LobbyManager::RecvTutorialFlag(std::string response) {
    if (const std::optional<int> flag = ReadFlag(response)) UserInfo::Instance().tutorialFlag = *flag;
}

void LobbyManager::RecvSubTutorialFlag(std::string response) {
    if (const std::optional<int> flag = ReadFlag(response)) {
        UserInfo::Instance().subTutorialFlag = *flag;
        Log::Info("subTutorialFlag : {0}", *flag);
    }
}

void LobbyManager::InGameTutorialProc() {
    EventTrackingHelper::RecordIngameTutorialBegin();
    // Set before the load begins, so that the start type is already in the shared user record when
    // the match scene comes up.
    UserInfo::Instance().inGameStartType = EInGameStart::Tutorial;
    LoadSceneManager::LoadIngameScene(EMatchType::TUTORIAL);
}

}  // namespace duelgate
