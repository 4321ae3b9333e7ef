/*
 * Runs the start-up as one routine, `Initialize`, which passes its gates in a fixed order:
 * channel, account, maintenance, version, bundles, Common. A gate that turns the player away opens
 * a pop-up if the scene has one and ends the routine, so `isUpdateSucceed` stays false and nothing
 * after it runs. The bundle pass can also end the update through `Release`, which sets
 * `isReleased`; `Initialize` tests that flag when `GameUpdate` comes back. `OnUpdateProgress`
 * turns the Common loading into a text and a bar, and its `maxStep` must be set before the first
 * call.
 */
#include "game/assets/NewGameUpdater.h"

#include "game/app/ServerCheckPopUpUI.h"
#include "game/app/UIManager_Login.h"
#include "game/app/UpdatePopUpUI.h"
#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/core/GameOptionManager.h"
#include "game/core/StorageMaster.h"
#include "game/core/UITextManager.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "platform/device/AppInfo.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Parse.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

namespace {

/// The date-time form of the maintenance window, in the device's time.
constexpr std::string_view kBlockDateFormat = "yyyy-MM-dd HH:mm:ss";

}  // namespace

REGISTER_COMPONENT(NewGameUpdater);

void NewGameUpdater::Describe(Fields& fields) {
    fields.Optional("updatePopUpObj", updatePopUpObj);
    fields.Optional("serverCheckPopUpObj", serverCheckPopUpObj);
    fields.Optional("updateProgressTxt", updateProgressTxt);
    fields.Optional("updateProgressBar", updateProgressBar);
    fields.Optional("isUpdate", isUpdate);
}

// Taken from the bundle manager, so that the updater writes to the same folder that the manager
// names as its own.
std::filesystem::path NewGameUpdater::Path() {
    return AssetBundlesManager::Path();
}

// The four static answers outlive the component. An `isAcceptUpdate` left true by an earlier
// updater would let `UpdateBundles` start its downloads before the player has agreed.
void NewGameUpdater::OnStart() {
    m_failedCount = 0;
    isAcceptUpdate = false;
    isRetry = false;
    isRetryCallbackReceived = false;
    retryFailedCount = 0;
    StartRoutine(Initialize());
}

void NewGameUpdater::OnDisable() {
    webClient.Dispose();
}

// Empty as long as no login screen is registered, which is why callers test the result before they
// use it.
Ref<UIManager_Login> NewGameUpdater::LoginScreen() const {
    return UIManagerBase::GetManager<UIManager_Login>();
}

Routine NewGameUpdater::Initialize() {
    // The scene's start opens the login screen once the screen is set up, which may take a frame.
    co_await Until([this] { return static_cast<bool>(LoginScreen()); });
    const Ref<UIManager_Login> login = LoginScreen();
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) {
        Log::Error("NewGameUpdater : Initialize, NetworkManager not found");
        co_return;
    }

    // The channel.
    for (int waitCount = 0; !hub->LoginRequester()->IsConnected(); ++waitCount) {
        // The connection is tested before each wait: with `kChannelWaits` at 10 there are up to
        // eleven tests and ten waits of a second before the player is told.
        if (waitCount >= kChannelWaits) {
            UIManager_Login::SetProcessingStep("2.2");
            if (serverCheckPopUpObj) {
                serverCheckPopUpObj->Open();
                serverCheckPopUpObj->SetFailedMessage();
            }
            co_return;
        }
        co_await RealSeconds(1);
    }

    // The account.
    UIManager_Login::SetProcessingStep("2.1");
    // Started and not awaited: the login runs beside this routine and reports through the two
    // flags that are waited for below. The developer login skips that wait; without an option
    // manager the wait applies.
    StartRoutine(login->ReadyToLogin());
    if (!GameOptionManager::Instance() || !GameOptionManager::Instance()->useDeveloperLogin) {
        co_await Until([login] { return login && login->isValidRequesting && login->validTerms; });
    }

    // Maintenance, which a player on the white list passes once the channel has logged them in. The log-in is tested 60
    // times, a second apart; the 60th wait ends it without a further test.
    if (hub->IsBlock) {
        for (int waitCount = 0;;) {
            if (hub->LoginRequester()->isLogined) {
                Log::Info("Success Check IsBlock");
                if (login && login->IsWhiteUser) break;
                if (!serverCheckPopUpObj) co_return;
                serverCheckPopUpObj->Open();
                // Without a readable version answer the block is the one a new hub starts with, and has no notice.
                if (hub->applicationVersion == 0) {
                    serverCheckPopUpObj->SetFailedMessage();
                    co_return;
                }
                serverCheckPopUpObj->SetData(hub->Body, Format("\n({0} ~ {1})", hub->StartDate.ToText(kBlockDateFormat),
                                                               hub->EndDate.ToText(kBlockDateFormat)));
                co_return;
            }
            Log::Info("Wait For Checking IsBlock..{0}", waitCount);
            co_await Seconds(1);
            if (++waitCount >= kMaintenanceWaits) {
                if (serverCheckPopUpObj) {
                    serverCheckPopUpObj->Open();
                    serverCheckPopUpObj->SetFailedMessage();
                }
                co_return;
            }
        }
    } else {
        Log::Info("Passed Checking IsBlock");
    }

    // The version, which only a live target enforces.
    const double appVersion = TryParse<double>(AppInfo::Version()).value_or(0);
    Log::Info("Server v.{0} / App v.{1}", hub->applicationVersion, appVersion);
    // Any difference holds the player here, whether the app's number is the lower or the higher
    // one.
    if (hub->IsRealServer() && hub->applicationVersion != appVersion) {
        UIManager_Login::SetProcessingStep("3.1");
        if (updatePopUpObj) updatePopUpObj->Open();
        co_return;
    }

    // The bundles.
    UIManager_Login::SetProcessingStep("4.1");
    if (isUpdate) {
        co_await GameUpdate();
        // A released updater must not go on to load Common, as its object is already on its way
        // out.
        if (isReleased) co_return;
    } else {
        // With the pass switched off there is nothing that could fail, and the start-up object
        // still waits for this flag.
        isAssetBundleDownloadSucceed = true;
    }

    // What is Common.
    UIManager_Login::SetProcessingStep("4.2");
    if (login && login->UpdateProgressGobj()) login->UpdateProgressGobj()->SetActive(true);
    if (updateProgressTxt) updateProgressTxt->GetObject()->SetActive(true);
    if (updateProgressBar) updateProgressBar->SetFillAmount(0);
    ShowProgressText("");
    // Must precede the first `OnUpdateProgress`, which divides by it. With the initial 1 the bar
    // would already be full at the end of step 0.
    maxStep = 3;
    OnUpdateProgress(0, 0);
    co_await AssetBundlesManager::CreateAsync(this, [this](float value, int step) { OnUpdateProgress(value, step); });

    UIManager_Login::SetProcessingStep("4.3");
    if (updateProgressBar) updateProgressBar->SetFillAmount(1);
    // Gives the loop a frame in which the full bar can be drawn before the next step begins.
    co_await NextFrame();

    UIManager_Login::SetProcessingStep("4.4");
    NewGameLiftClientManager::CreateInstance();
    // Set even when bundles have failed: it stands for the end of this sequence, while
    // `isAssetBundleDownloadSucceed` carries the result of the pass.
    isUpdateSucceed = true;
    // The bundles that failed hold the player in the login scene, and the progress texts took the place of the word.
    if (!isAssetBundleDownloadSucceed) ShowProgressText(UIText("00205"));
}

// The texts are looked up once, on the first call, which also shows the first of them because step
// 0 is not above the initial `curStep`. After that the text only moves forward: a repeated or
// lower step moves the bar alone. Steps from 3 on share the last text.
void NewGameUpdater::OnUpdateProgress(float value, int step) {
    static constexpr std::array<const char*, 4> kTextNos = {"00498", "00499", "00500", "00501"};
    if (!hasMsgs) {
        hasMsgs = true;
        for (size_t index = 0; index < msgs.size(); ++index) msgs[index] = UIText(kTextNos[index]);
        ShowProgressText(msgs[0]);
    }
    if (step > curStep) {
        curStep = step;
        ShowProgressText(msgs[step >= 0 && step <= 2 ? static_cast<size_t>(step) : 3]);
    }
    // The steps divide the bar evenly: step 1 at 0.5 with `maxStep` 3 gives (1 + 0.5) / 3, so the
    // bar is half full.
    if (updateProgressBar)
        updateProgressBar->SetFillAmount((static_cast<float>(step) + value) / static_cast<float>(maxStep));
}

void NewGameUpdater::Release(std::optional<std::string> e) {
    // The progress shows only from the registry on, and a failed bundle list comes before it.
    if (const Ref<UIManager_Login> login = LoginScreen(); login && login->UpdateProgressGobj())
        login->UpdateProgressGobj()->SetActive(true);
    if (updateProgressTxt) updateProgressTxt->GetObject()->SetActive(true);
    ShowProgressText(UIText("00204"));
    // Raised before the routines are stopped, so that `GameUpdate` and `Initialize` find it set if
    // they still resume after the failed fetch.
    isReleased = true;
    GetObject()->Destroy();
    StopAllRoutines();
    if (e) Log::Info("{0}", *e);
}

void NewGameUpdater::ReleaseWithCustomException(std::exception_ptr e) {
    isReleased = true;
    GetObject()->Destroy();
    StopAllRoutines();
    ShowProgressText(UIText("00204"));
    // Comes last because it leaves the method: the object and its routines are dealt with by then.
    // The test is needed, since `std::rethrow_exception` must not be given a null pointer.
    if (e) std::rethrow_exception(e);
}

Routine NewGameUpdater::ReadyCommonAsset() {
    co_await AssetBundlesManager::CreateAsync(this);
}

// Bundles, resources and data are loaded one after the other. Without a bundle manager the first
// part is skipped and the other two still run.
Routine NewGameUpdater::ReadyLobbyAsset() {
    if (const Ref<AssetBundlesManager> bundles = AssetBundlesManager::Instance()) {
        co_await bundles->LoadLobbyAssetAsync(this);
    }
    co_await ResourceManager::Instance().LoadLobbyResourcesAsync(this);
    co_await StorageMaster::Instance().LoadLobbyDataAsync();
}

Routine NewGameUpdater::ReadyIngameAsset() {
    if (const Ref<AssetBundlesManager> bundles = AssetBundlesManager::Instance()) {
        co_await bundles->LoadIngameAssetAsync(this);
    }
    co_await ResourceManager::Instance().LoadIngameResourcesAsync(this);
    co_await StorageMaster::Instance().LoadIngameDataAsync();
}

void NewGameUpdater::ShowProgressText(std::string text) const {
    if (updateProgressTxt) updateProgressTxt->SetText(std::move(text));
}

}  // namespace duelgate
