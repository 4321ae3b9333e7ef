#include "game/net/NetworkManager.h"

#include "game/app/DisableSystemUI.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/LogRouter.h"
#include "game/fx/SoundManager.h"
#include "game/match/GameManagerBase.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/LoadingUI.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

template <class T>
Ref<T> FindOrMake(Ref<T>& known, const char* objectName) {
    if (!known) {
        const auto loaded = Scenes::FindAllLoaded<T>();
        known = loaded.empty() ? Object::Create(objectName)->AddComponent<T>() : loaded.front();
    }
    return known;
}

}  // namespace

REGISTER_COMPONENT(NetworkManager);

void NetworkManager::Create(EConnectTargetServer target) {
    if (Instance()) return;
    const Ref<Object> host = Object::Create("ServerNetworkManager");
    host->SetActive(false);  // The hub reads its target as it wakes.
    host->AddComponent<NetworkManager>()->connectTargetServer = target;
    host->SetActive(true);
    Log::Info("Create NetworkManager({0})", target);
}

void NetworkManager::RestartApp() {
    Log::Info("NetworkManager RestartApp");
    // The start-up loads the overlays after the login, whose failure may ask for the restart before they are there.
    if (ResourceManager::Instance().GetTemplate("LoadingUI")) {
        if (const auto loading = ForwardCanvasHelper::GetLoadingUI()) loading->Open();
    }
    // Whatever its scene is called: a tutorial or test match leaves as much behind as a real one.
    if (GameManagerBase::Instance()) GameManagerBase::Release();
    SoundManager::StopBgm(false);
    if (const Ref<NetworkManager> hub = Instance()) {
        hub->LoginRequester()->RequestLogOut();
        hub->InitializeNAQ();
        hub->LoginRequester()->DestroyHostObject();
    }
    Scenes::Load("LoginScene");
}

void NetworkManager::Describe(Fields& fields) {
    fields.Optional("connectTargetServer", connectTargetServer);
}

Ref<NodeJSRestfulManager> NetworkManager::CommonRequester() {
    return FindOrMake(commonRequester, "NodeJsManager");
}

Ref<SocketIOManager_Login> NetworkManager::LoginRequester() {
    return FindOrMake(loginRequester, "SocketIOManager");
}

void NetworkManager::OnWake() {
    // A setting may point the game at another backend than its scene does, such as a live one.
    if (const std::string named = Settings::GetText("client.target", ""); !named.empty()) {
        if (const auto target = EnumFromName<EConnectTargetServer>(named)) {
            connectTargetServer = *target;
        } else {
            Log::Warning("client.target : {0} is no target; {1} stays.", named, connectTargetServer);
        }
    }
    if (IsRealServer()) Log::SetEnabled(false);
    if (!BecomeInstance()) return GetObject()->Destroy();
    LogRouter::onReport.Add(this, &NetworkManager::ReportException);
}

void NetworkManager::OnFixedStep() {
    idleTime += Clock::Delta();
    queue.Drain();
}

void NetworkManager::OnFocus(bool hasFocus) {
    if (hasFocus) DisableSystemUI::DisableNavUI();
}

void NetworkManager::ReportException(const std::string& message, const std::string& origin) {
    CommonRequester()->ReportException(message, origin);
}

}  // namespace duelgate
