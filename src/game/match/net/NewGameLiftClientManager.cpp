#include "game/match/net/NewGameLiftClientManager.h"

#include "game/assets/LoadSceneManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/Crypto.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/LobbyMatchBtn.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"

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

namespace {

Ref<LobbyMatchBtn> LobbyBattleButton() {
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    return lobby ? lobby->MatchingBtn() : nullptr;
}

}  // namespace

void NewGameLiftClientManager::Initialize() {
    curState = State::None;
    m_matchMakingTicketId = Format("{0}", Random::Shared().Int(0, 2147483647));
}

void NewGameLiftClientManager::RequestPersonalMatchAsync() {
    if (NetworkManager::IsRequesting()) {
        return Log::Info("{0} : {1}, NetworkManager is requesting..", "NewGameLiftClientManager",
                         "RequestPersonalMatchAsync");
    }
    if (curState == State::Matching) {
        return Log::Info("{0} : {1}, Matchmaker is requesting..", "NewGameLiftClientManager",
                         "RequestPersonalMatchAsync");
    }
    curState = State::Matching;
    if (const Ref<LobbyMatchBtn> button = LobbyBattleButton()) button->OpenMatchingUI();
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        hub->LoginRequester()->RequestUpdateStatus(UserInfo::Instance().Id, EUserStatusType::MATCHING);
    }
    // PENDING: the ranked request to the backend's matchmaking, and the computer match for new or losing players.
    if (Settings::GetBool("client.developerMatch", false)) RequestPlacedSeat();
}

void NewGameLiftClientManager::RequestPlacedSeat() {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return;
    Json request = Json::Object();
    hub->CommonRequester()->SecurePostRequest(
        "Dev/PlacedSeat", request, WhileAlive(this, &NewGameLiftClientManager::JoinPlacedSeat), /*isCount=*/false);
}

void NewGameLiftClientManager::JoinPlacedSeat(const std::string& answer) {
    const std::string plain = Crypto::Decrypt2(answer);
    const std::optional<Json> seat = plain.empty() ? std::nullopt : Json::TryParse(plain);
    if (!seat || !seat->IsObject()) {
        Log::Info("{0} : {1}, no placed match ({2})", "NewGameLiftClientManager", "JoinPlacedSeat", answer);
        Initialize();
        if (const Ref<LobbyManager> lobby = LobbyManager::Instance()) lobby->MatchCallbackInit();
        return;
    }
    MatchingInfo matching;
    matching.matchType = EMatchType::PERSONAL;
    matching.serverIp = (*seat)["IpAddress"].ToText();
    matching.serverPort = (*seat)["Port"].As<int>();
    m_connectedServerIp = matching.serverIp;
    m_connectedServerPort = matching.serverPort;
    m_connectedGamesessionId = (*seat)["GameSessionId"].ToText();
    m_playerSessionId = (*seat)["PlayerSessionId"].ToText();
    UserInfo& user = UserInfo::Instance();
    user.inGameStartType = EInGameStart::NewGame;
    user.dataDic.Add("PlayerSessionId", m_playerSessionId);
    user.dataDic.Add("MatchingInfo", matching);
    Initialize();
    LoadSceneManager::LoadIngameScene(EMatchType::PERSONAL);
}

void NewGameLiftClientManager::StartFriendMatching(std::string /*placementId*/) {
    if (curState == State::Matching) {
        return Log::Info("{0} : {1}, Matchmaker is requesting..", "NewGameLiftClientManager", "StartFriendMatching");
    }
    curState = State::Matching;
    // PENDING: the poll of the friend match's placement.
}

Routine NewGameLiftClientManager::CancelMatchAsync() {
    if (const Ref<LobbyMatchBtn> button = LobbyBattleButton()) button->CloseMatchingUI();
    if (curState != State::Matching) co_return;
    if (const Ref<LobbyMatchBtn> button = LobbyBattleButton()) button->LockCancel();
    curState = State::Cancel;
    // PENDING: the stop request of the ticket; no search runs at the backend yet, so the cancel ends at once.
    Initialize();
    if (const Ref<LobbyManager> lobby = LobbyManager::Instance())
        lobby->MatchCallback(std::string(LobbyManager::MATCHMSG_CANCELLED));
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
