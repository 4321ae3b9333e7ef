/*
 * Takes the game to the lobby or a match by way of a loading scene. The static methods put the
 * target's name in `nextScene` and load that scene; the component there reads the name, loads the
 * bundles, resources and data the target needs, and then the target itself. `nextScene` is the
 * only link between the two halves, so it has to be written before the loading scene opens. On the
 * way to the lobby, `LoadLobbyScene` first queues the requests for the user's data and then the
 * choice between tutorial, reconnect and lobby.
 */
#include "game/assets/LoadSceneManager.h"

#include <algorithm>
#include <array>

#include "game/app/EventTrackingHelper.h"
#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GameOptionManager.h"
#include "game/core/StorageMaster.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/MatchingInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/LoadingUI.h"
#include "game/ui/match/BattleIntroUI.h"
#include "platform/log/Log.h"
#include "platform/loop/PerRun.h"
#include "platform/object/Fields.h"
#include "platform/scene/Scenes.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"

namespace duelgate {
namespace {

constexpr std::string_view kLoadingScene = "LoadingScene";
constexpr std::string_view kLobbyScene = "LobbyMain";
constexpr std::string_view kTutorialScene = "InGameIntro_Tutorial";
// `LoadScene` prepares match assets only for names in this list. A new match scene has to be added
// here, or the loading scene will not go on to it.
constexpr std::array<std::string_view, 5> kMatchScenes = {"AiGameScene", "InGameIntro", "InGameIntro_AI_Host",
                                                          "InGameIntro_AI_SC", kTutorialScene};
/// The intro scenes that come with the intro screen's own bar, and so without the loading overlay.
constexpr std::array<std::string_view, 3> kIntroScenes = {"InGameIntro", "InGameIntro_AI_Host", "InGameIntro_AI_SC"};

constexpr int kFirstTutorialFlag = 1;
constexpr int kSecondTutorialFlag = 9997;
/// Where the shown progress stops following the scene's load and fills the rest in a second.
constexpr float kFinalPhase = 0.89f;
constexpr float kFollowRate = 5;

PerRun<std::optional<std::string>> nextScene;

bool IsOneOf(std::string_view name, const auto& names) {
    return std::ranges::find(names, name) != names.end();
}

void LoadTutorialTexts() {
    const Ref<UITextManager> texts = UITextManager::Instance();
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
    // Both the tutorial and the lobby path come through here, so texts that exist already are not
    // created again.
    if (texts && options && !texts->isCreated(EUITextType::Tutorial)) {
        texts->Create(options->GetLanguageName(), EUITextType::Tutorial);
    }
}

void SendPresence(EUserStatusType status) {
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        hub->LoginRequester()->RequestUpdateStatus(UserInfo::Instance().Id, status);
    }
}

}  // namespace

REGISTER_COMPONENT(LoadSceneManager);

void LoadSceneManager::RequestLobbyData() {
    if (const Ref<LoadingUI> loading = ForwardCanvasHelper::GetLoadingUI()) loading->Open();
    UserInfo& user = UserInfo::Instance();
    user.UseCashUfx = false;
    user.UseGoldUfx = false;
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        hub->CommonRequester()->RequestLobbyPackedData(user.Id);
        hub->CommonRequester()->Ingame_GetMatchingInfo(user.Id, /*isCount=*/true);
    }
}

// Picks the first that applies: the tutorial, a match that can be rejoined, the lobby. It reads
// the user's tutorial flag and `MatchingInfo`, which is why it is queued behind
// `RequestLobbyData`.
void LoadSceneManager::ChooseLobbyOrMatch() {
    UserInfo& user = UserInfo::Instance();
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (user.tutorialFlag == 0) {
        // The flag is changed locally at once, without waiting for the server: `isIngameTutorial`
        // just below and the scene choice in `LoadIngameScene` both depend on it.
        user.tutorialFlag = kFirstTutorialFlag;
        if (hub) hub->CommonRequester()->RequestSetTutorialFlag(user.Id, kFirstTutorialFlag, {}, false, false);
    }
    if (user.isIngameTutorial()) {
        LoadTutorialTexts();
        EventTrackingHelper::RecordIngameTutorialBegin();
        user.inGameStartType = EInGameStart::Tutorial;
        return LoadSceneManager::LoadIngameScene(EMatchType::TUTORIAL);
    }
    if (const auto matching = user.dataDic.TryGetValue<MatchingInfo>("MatchingInfo")) {
        if (NewGameLiftClientManager::ReconnectToMatchServer(*matching)) {
            Log::Info("UIManager_MainLobby Complete Intialize With Reconnect");
            return;
        }
        // The match could not be rejoined, so its record is removed on the server too before the
        // lobby opens.
        if (hub) hub->CommonRequester()->Ingame_RemoveMatchingInfo(user.Id, /*isCount=*/false);
    } else {
        LoadTutorialTexts();
    }
    LoadSceneManager::StartLoadLobbyScene();
}

void LoadSceneManager::LoadLobbyScene() {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) {
        Log::Error("LoadSceneManager : LoadLobbyScene, NetworkManager not found");
        return;
    }
    hub->InitializeNAQ();
    // The order of these two matters: the choice needs the user's data, so the request for it goes
    // first.
    hub->EnqueueNA(&RequestLobbyData);
    hub->EnqueueNA(&ChooseLobbyOrMatch);
    hub->InvokeNA();
}

void LoadSceneManager::StartLoadLobbyScene() {
    SendPresence(EUserStatusType::LOBBY);
    *nextScene = std::string(kLobbyScene);
    Scenes::Load(std::string(kLoadingScene));
}

void LoadSceneManager::LoadIngameScene(EMatchType matchType) {
    switch (matchType) {
        case EMatchType::PERSONAL:
        case EMatchType::PERSONAL_AI:
            SendPresence(EUserStatusType::PERSONAL);
            *nextScene = "InGameIntro";
            break;
        case EMatchType::FRIENDSHIP:
            SendPresence(EUserStatusType::FRIENDSHIP);
            *nextScene = "InGameIntro";
            break;
        case EMatchType::TUTORIAL: {
            SendPresence(EUserStatusType::TUTORIAL);
            UserInfo& user = UserInfo::Instance();
            // The intro screen is opened before the loading scene. `OnEnable` finds it active
            // there and leaves the loading overlay closed, although the tutorial scene is not in
            // `kIntroScenes`.
            if (const Ref<BattleIntroUI> intro = ForwardCanvasHelper::GetBattleIntroUI()) {
                intro->SetPlayerInfo({UIText("00028"), user.MainCardNo(), ERankRating::NONE, 0}, true);
                intro->SetPlayerInfo({UIText("00029"), "C0003", ERankRating::NONE, 0}, false);
                intro->Open();
            }
            // For any other flag the name is emptied, so that `LoadScene` does not go to a scene
            // left over from an earlier call.
            if (user.tutorialFlag == kFirstTutorialFlag || user.tutorialFlag == kSecondTutorialFlag) {
                *nextScene = std::string(kTutorialScene);
            } else {
                Log::Error("LoadSceneManager : {0}, EMatchType.TUTORIAL step({1}) is not implemented.",
                           "LoadIngameScene", user.tutorialFlag);
                *nextScene = "";
            }
            break;
        }
        case EMatchType::ADVENTURE:
            SendPresence(EUserStatusType::CHALLENGE);
            *nextScene = "AiGameScene";
            break;
        default: break;
    }
    Scenes::Load(std::string(kLoadingScene));
    Log::Info("########### ReadyNextScene : LoadingScene({0}) End", nextScene->value_or(""));
}

void LoadSceneManager::LoadSceneAdditive(std::string name) {
    Scenes::LoadAsync(std::move(name), SceneMode::Additive);
}

std::optional<std::string> LoadSceneManager::NextScene() {
    return *nextScene;
}

void LoadSceneManager::Describe(Fields& fields) {
    fields.Required("progressBar", progressBar);
}

// Opens the overlay unless an intro screen shows the progress instead. For `LobbyMain`, for
// example, it opens as long as no intro screen is active.
void LoadSceneManager::OnEnable() {
    const std::string next = nextScene->value_or("");
    const Ref<BattleIntroUI> intro = ForwardCanvasHelper::GetBattleIntroUI();
    if (IsOneOf(next, kIntroScenes) || (intro && intro->IsActiveInHierarchy())) return;
    if (const Ref<LoadingUI> loading = ForwardCanvasHelper::GetLoadingUI()) loading->Open();
}

// Closes whichever loading overlay is up, including one that `RequestLobbyData` opened before this
// scene.
void LoadSceneManager::OnDisable() {
    const Ref<LoadingUI> loading = ForwardCanvasHelper::GetLoadingUI();
    if (loading && loading->IsActiveInHierarchy()) loading->Close();
}

void LoadSceneManager::OnStart() {
    StartRoutine(LoadScene());
}

// Loads what the target scene needs, then the scene itself, held back until the progress bar is
// full. Progress goes to the intro screen if there is one, and in the last phase to the scene's
// own bar as well.
Routine LoadSceneManager::LoadScene() {
    double start = Clock::RealNow();
    const Ref<BattleIntroUI> intro = ForwardCanvasHelper::GetBattleIntroUI();
    int currentStep = 0;
    // `intro` is captured by value, so copies of `report` handed to other routines keep their own
    // reference.
    const auto report = [intro](float value, int step) {
        if (intro) intro->SetProgress(value, step);
    };

    // Copied once, so a later change of `nextScene` does not divert a load that is under way.
    const std::string next = nextScene->value_or("");
    const Ref<AssetBundlesManager> bundles = AssetBundlesManager::Instance();
    ResourceManager& resources = ResourceManager::Instance();
    StorageMaster& storage = StorageMaster::Instance();
    if (next == kLobbyScene) {
        if (bundles) co_await bundles->LoadLobbyAssetAsync(this);
        co_await resources.LoadLobbyResourcesAsync(this);
        co_await storage.LoadLobbyDataAsync();
    } else if (IsOneOf(next, kMatchScenes)) {
        // Without a bundle manager this is false, and the full path below then skips only the
        // bundles.
        const bool isLoaded = bundles && bundles->IsLoadedInGameAssets() && resources.IsLoadedIngameResources() &&
                              storage.IsLoadedIngameData();
        if (isLoaded) {
            // Everything is in memory, so loading the scene is the only step, number 0.
            if (intro) intro->SetMaxStep(1);
            report(0, 0);
        } else {
            // Step 0 is the bundles, 1 the resources and 2 the scene. The two increments below
            // leave `currentStep` at 2 for the loop that follows the scene; the data tables have
            // no step of their own.
            if (intro) intro->SetMaxStep(3);
            report(0, 0);
            if (bundles) co_await bundles->LoadIngameAssetAsync(this, report);
            report(1, currentStep++);
            co_await resources.LoadIngameResourcesAsync(this, report);
            report(1, currentStep++);
            co_await storage.LoadIngameDataAsync();
        }
    } else {
        // An empty or unlisted name ends here, with nothing loaded.
        co_await NextFrame();
        co_return;
    }
    Log::Info("########### LoadScene : {0} ResourceLoad End {1}", next,
              static_cast<int64_t>((Clock::RealNow() - start) * 1000));
    start = Clock::RealNow();

    const std::shared_ptr<SceneLoad> load = Scenes::LoadAsync(next);
    // Set before the first frame passes, so that the scene cannot appear while the bar is still
    // filling.
    load->SetHeldBack(true);
    float shown = 0;
    float previous = 0;
    float finalTime = 0;
    // Held back, the load stops at 0.9: the bar follows it to 0.89 and then fills in a second. Without the intro
    // screen the loading scene's own bar goes the same way.
    while (!load->IsDone()) {
        co_await NextFrame();
        if (shown < kFinalPhase) {
            // The share of the remaining gap to cover in this frame. At 0.02 s it is 5 * 0.02 =
            // 0.1; from 0.2 s on it is 1 and the bar jumps straight to the load's progress.
            const float factor = std::clamp(kFollowRate * Clock::Delta(), 0.0f, 1.0f);
            // With 0.5 shown and the load at 0.9, a factor of 0.1 gives 0.5 + 0.4 * 0.1 = 0.54.
            // The bar closes in on 0.9 without passing it, so `kFinalPhase` has to stay below that
            // or the last phase might never begin.
            shown = previous + (load->Progress() - previous) * factor;
            report(shown, currentStep);
            if (progressBar) progressBar->SetFillAmount(shown);
            previous = shown;
            continue;
        }
        finalTime += Clock::Delta();
        // Half a second into the last phase this is 0.89 + 0.11 * 0.5 = 0.945.
        const float fill = kFinalPhase + (1 - kFinalPhase) * std::clamp(finalTime, 0.0f, 1.0f);
        if (progressBar) progressBar->SetFillAmount(fill);
        report(fill, currentStep);
        // This is the usual way out: a load that is held back does not finish by itself.
        if (fill >= 1) break;
    }
    // Completes the step also when the loop ended because the load was done before the bar was
    // full.
    report(1, currentStep);
    Log::Info("########### LoadScene : {0} SceneLoad End {1}", next,
              static_cast<int64_t>((Clock::RealNow() - start) * 1000));
    // Has to come last: this lets the new scene open, and without it the load would stay at 0.9.
    load->SetHeldBack(false);
}

}  // namespace duelgate
