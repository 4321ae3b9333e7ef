#include "game/match/net/NewGameLiftClientManager.h"

#include "game/match/net/GameNetworkManagerBase.h"
#include "platform/log/Log.h"

namespace duelgate {

REGISTER_COMPONENT(NewGameLiftClientManager);

Ref<NewGameLiftClientManager> NewGameLiftClientManager::CreateInstance() {
    if (Instance()) {
        Log::Info("Already Created NewGameLiftClientManager");
        return Instance();
    }
    const Ref<NewGameLiftClientManager> client =
        Object::Create("NewGameLiftClientManager")->AddComponent<NewGameLiftClientManager>();
    Log::Info("Create NewGameLiftClientManager");
    return client;
}

void NewGameLiftClientManager::OnWake() {
    if (!BecomeInstance()) return;
    curState = State::None;
}

void NewGameLiftClientManager::ConnectToNetServer(EMatchType matchType) {
    const Ref<GameNetworkManagerBase> network = GameNetworkManagerBase::Instance();
    const bool isActive = network && network->IsRunning();
    Log::Info("{0} : {1}, is Network Active({2})", "NewGameLiftClientManager", "ConnectToNetServer", isActive);
    if (isActive) {
        Log::Info("Already Started NetworkManager..");
    } else if (network) {
        network->StartNetClient(m_connectedServerIp, m_connectedServerPort, matchType);
    }
    StopAllRoutines();
}

}  // namespace duelgate
