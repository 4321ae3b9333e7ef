/*
 * Carries the login scene from its start to the lobby. `OnStart` begins the hub's `Ready` routine,
 * then either passes through the device set-up in `AppReady` or goes straight to `EndAppReady`.
 * That step opens the two user interface managers and starts the wait that loads the lobby once
 * the login, the update and the asset download have all succeeded.
 */
#include "game/app/GameStart.h"

#include "game/app/StartScenes.h"
#include "game/app/UIManager_Login.h"
#include "game/assets/LoadSceneManager.h"
#include "game/assets/NewGameUpdater.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/shop/IAPManager.h"
#include "platform/device/DeviceScreen.h"
#include "platform/device/Screen.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/object/Fields.h"
#include "platform/storage/Preferences.h"

namespace duelgate {

void GameStart::Describe(Fields& fields) {
    fields.Required("uiManagerLogin", uiManagerLogin);
    fields.Required("uiManagerForward", uiManagerForward);
    fields.Optional("gameUpdater", gameUpdater);
}

void GameStart::OnStart() {
    if (const auto hub = NetworkManager::Instance()) hub->StartRoutine(hub->Ready(0));
    // `EndAppReady` clears this flag, so a later load of the scene skips the frame rate, analytics
    // and purchase set-up below.
    if (!needScreenResolutionChanged->value) return EndAppReady();
    FrameLoop::SetFrameRate(ScreenSetUp::kFrameRate);
    DisableSystemUI::DisableNavUI();
    StartRoutine(AppReady());
}

Routine GameStart::AppReady() {
    Log::Info("{0} : {1} 1, Width({2}) Height({3})", ThisClass(), ThisMethod(), Screen::Width(), Screen::Height());
    IAPManager::Initialize();
    AnalyticsSetUp::StartAttribution();
    // Nothing waits for this answer: the login screen may open before it comes. Collection is
    // switched on only by an answer of available.
    AnalyticsSetUp::CheckDependencies([status = dependencyStatus](int answer) {
        *status = answer;
        if (answer == AnalyticsSetUp::kAvailable) {
            AnalyticsSetUp::SetCollectionEnabled(true);
        } else {
            Log::Error("Could not resolve all analytics dependencies: {0}", answer);
        }
    });
    *CanvasSafeArea::defaultWidth = Screen::Width();
    *CanvasSafeArea::defaultHeight = Screen::Height();
    DeviceScreen::SetSleepTimeout(DeviceScreen::kNeverSleep);
    Log::Info("{0} : {1} 2, Width({2}) Height({3})", ThisClass(), ThisMethod(), Screen::Width(), Screen::Height());
    co_await NextFrame();
    // `LoadKey` is true while the marker is missing, so the marker is written on the first start
    // and later starts skip the write.
    if (LoadKey()) SaveKey();
    EndAppReady();
}

void GameStart::EndAppReady() {
    uiManagerForward->Open();
    uiManagerLogin->Open();
    needScreenResolutionChanged->value = false;
    StartRoutine(WaitForLoginUpdateEnd());
}

Routine GameStart::WaitForLoginUpdateEnd() {
    const auto isLogined = [] {
        // The hub is looked up at each test, and a missing hub counts as not logged in.
        const auto hub = NetworkManager::Instance();
        return hub && hub->LoginRequester()->isLogined.load();
    };
    // The local copy lets the condition below hold the updater without going through the
    // component. The field is optional, yet the condition needs it: without an updater the wait
    // does not end.
    const auto updater = gameUpdater;
    Log::Info("isLoginde : {0}, m_updatesucced : {1}", isLogined(), updater && updater->IsUpdateSucceed());
    co_await NextFrame();
    co_await Until([isLogined, updater] {
        return isLogined() && updater && updater->IsUpdateSucceed() && updater->IsAssetBundleDownloadSucceed();
    });
    Log::Info("wait end############");
    LoadSceneManager::LoadLobbyScene();
}

bool GameStart::LoadKey() {
    return Preferences::GetText("FirstOpen").empty();
}

void GameStart::SaveKey() {
    Preferences::SetText("FirstOpen", "Hi");
    Preferences::Save();
}

REGISTER_COMPONENT(GameStart);

}  // namespace duelgate
