#include "game/match/net/GameLiftServerManager.h"

#include <utility>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/LogTracer.h"
#include "game/match/net/MatchLimits.h"
#include "game/match/net/SocketIOManager_Domain.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "platform/device/AppInfo.h"
#include "platform/http/HostLookup.h"
#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/PerRun.h"
#include "platform/replication/Replication.h"
#include "platform/scene/Scenes.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"

namespace duelgate {
namespace {

constexpr std::string_view kType = "GameLiftServerManager";
constexpr int kDomainTries = 10;
constexpr float kDomainPauseSeconds = 4;
constexpr float kDomainFailureSeconds = 5;

Ref<GameLiftServerManager> instance;

/// The even kinds take a new seat, and so count against the session's maximum.
bool TakesASeat(EInGameStart kind) {
    return kind == EInGameStart::NewGame || kind == EInGameStart::NewStartApp ||
           kind == EInGameStart::InGameSceneStay || kind == EInGameStart::Observe;
}

EGameManagerType CurrentManagerType() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    return root ? root->ManagerType() : EGameManagerType::None;
}

std::string RunningTime() {
    return Format("{0}", Clock::RealNow());
}

}  // namespace

struct GameLiftServerManager::Table {
    std::map<std::string, FleetPlayerSession> playerSessions;
    std::map<std::string, AcceptPlayerNetworkConnection> connectedPlayers;
};

REGISTER_COMPONENT(GameLiftServerManager);

GameLiftServerManager::Table& GameLiftServerManager::table() {
    static PerRun<Table> shared;
    return *shared;
}

Ref<GameLiftServerManager> GameLiftServerManager::Instance() {
    if (!instance) {
        // The woken one removed its object: a kept one answers for the table in its place.
        const Ref<Object> keeper = Object::Create(std::string(kType));
        Scenes::Keep(keeper);
        keeper->AddComponent<GameLiftServerManager>()->isKeeper = true;
    }
    return instance;
}

bool GameLiftServerManager::IsFleetServer() {
    return instance && instance->isFleetServer;
}

void GameLiftServerManager::OnWake() {
    Log::Info("{0} Awake {1}", kType, RunningTime());
    if (!instance) instance = this;
}

void GameLiftServerManager::OnStart() {
    if (isFleetServer || isKeeper) return;
    if (instance == this) instance = nullptr;
    GetObject()->Destroy();
}

void GameLiftServerManager::BecomeFleetServer(std::vector<std::string> commandLineWords) {
    isFleetServer = true;
    commandLine = std::move(commandLineWords);
    instance = this;
    Scenes::Keep(GetObject());
}

int GameLiftServerManager::CurPlayerSessionAcceptCount() const {
    return static_cast<int>(table().connectedPlayers.size());
}

std::string GameLiftServerManager::MaskSecret(std::string_view secret) {
    constexpr size_t kShown = 4;
    if (secret.size() <= 2 * kShown) return std::string(secret.size(), '*');
    return "****" + std::string(secret.substr(secret.size() - kShown));
}

std::string GameLiftServerManager::LogFolder() {
    return LogTracer::Folder().string();
}

// The start.

void GameLiftServerManager::Initialize() {
    Log::Info("Initialize {0}", RunningTime());
    const std::optional<std::string> logWord = commandLine.size() > 4 ? std::optional(commandLine[4]) : std::nullopt;
    if (!logWord) {
        logNo = 0;
        Log::Info("{0} : logNo not found, default LogNo = 0", kType);
    } else if (const std::optional<int> number = TryParse<int>(*logWord)) {
        logNo = *number;
        Log::Info("{0} : Set Server LogNo({1})", kType, logNo);
    } else {
        logNo = 0;
        Log::Info("{0} : can't parse to int(logNo), default logNo = 0", kType);
    }
    LogTracer::id(Format("{0}", logNo));
    LogTracer::SetLogTracer(static_cast<size_t>(MatchLimits::Current().logBytes));

    Log::Info("New Game Server Session Start Time :: {0}", Clock::LocalNow());
    Log::Info("{0} : {1}", kType, "Initialize");
    ReadCommandLine();
    Log::Info("Application Version : {0}", AppInfo::Version());

    const FleetOutcome outcome = FleetServer::InitSDK();
    Log::Info("Init Server SDK");
    if (!outcome.success) {
        Log::Info("InitSDK failure : {0}", outcome.error);
        EndFailedStart("InitSDK");
        return;
    }
    StartRoutine(ProcessReady());
}

void GameLiftServerManager::ReadCommandLine() {
    if (commandLine.size() <= 3) {
        m_listeningPort = -1;
        Log::Info("{0} : port not found, default Port = -1", kType);
    } else if (const std::optional<int> port = TryParse<int>(commandLine[3])) {
        m_listeningPort = *port;
        Log::Info("{0} : Set Server Port({1})", kType, m_listeningPort);
    } else {
        m_listeningPort = kDefaultPort;
        Log::Info("{0} : can't parse to int(port), default Port = 3390", kType);
    }

    targetServer = EConnectTargetServer::DevServer;
    if (commandLine.size() <= 5) {
        Log::Info("{0} : TargetServer not found(Default is DevServer)", kType);
    } else if (const std::optional<EConnectTargetServer> target = SocketIOManager_Domain::TargetOf(commandLine[5])) {
        targetServer = *target;
        Log::Info("{0} : Set TargetServer({1})", kType, targetServer);
    } else {
        Log::Info("{0} : TargetServer({1}) is not implemented!(Default is DEVServer)", kType, commandLine[5]);
    }

    gameSettingDataName = "default";
    if (commandLine.size() <= 6) {
        Log::Info("{0} : GameSettingDataName not found", kType);
    } else {
        gameSettingDataName = commandLine[6];
    }
    if (const Ref<GameNetworkManagerBase> network = GameNetworkManagerBase::Instance()) {
        network->gameSettingDataName = gameSettingDataName;
    }
}

Routine GameLiftServerManager::ProcessReady() {
    co_await Seconds(1);
    Log::Info("Entered ProcessReady {0}", RunningTime());
    const Ref<GameLiftServerManager> self = this;
    FleetProcessParameters parameters;
    parameters.onStartGameSession = [self](const FleetGameSession& session) {
        if (self) self->OnStartGameSession(session);
    };
    parameters.onProcessTerminate = [self] {
        if (self) self->OnProcessTerminate();
    };
    parameters.onHealthCheck = [self] { return self && self->OnHealthCheck(); };
    parameters.port = m_listeningPort;
    parameters.logPaths = {LogFolder()};
    const FleetOutcome outcome = FleetServer::ProcessReady(parameters);
    if (!outcome.success) {
        Log::Info("ProcessReady failure : {0}", outcome.error);
        EndFailedStart("ProcessReady");
        co_return;
    }
    Log::Info("ProcessReady success. {0}", RunningTime());

    co_await AssetBundlesManager::CreateAsync(this);
    co_await ResourceManager::Instance().LoadIngameResourcesAsync(this);
    if (isFleetServer) {
        // The match scene comes from the bundles just opened, and brings the network manager that a session starts.
        Scenes::Load(std::string(kMatchScene));
        co_await Until([] { return static_cast<bool>(GameNetworkManagerBase::Instance()); });
        Log::Info("{0} : the match scene {1} is loaded {2}", kType, kMatchScene, RunningTime());
    }
    isAssetLoadEnded = true;
}

void GameLiftServerManager::OnStartGameSession(const FleetGameSession& session) {
    Log::Info("OnStartGameSession IP({0}) Port({1}) GSId({2}) MaxConnect({3}) {4}", session.IpAddress, session.Port,
              session.GameSessionId, session.MaximumPlayerSessionCount, RunningTime());
    CurGameSession = session;
    IsActivateGameSession = true;
    MaxPlayerSessionAcceptCount = session.MaximumPlayerSessionCount;
    CurMatchType = EMatchType::NONE;
    for (const auto& [key, value] : session.GameProperties) {
        if (key != "MatchType") continue;
        Log::Info("Game Session MatchType({0})", value);
        if (value == "PsersonalMatch") {
            CurMatchType = EMatchType::PERSONAL;
        } else if (value == "PersonalMatchAI") {
            CurMatchType = EMatchType::PERSONAL_AI;
        } else if (value == "FriendMatch") {
            CurMatchType = EMatchType::FRIENDSHIP;
        } else {
            Log::Error("{0} : {1}, MatchType({2}) is not implemented.", kType, "OnStartGameSession", value);
        }
    }
    if (CurMatchType == EMatchType::NONE) {
        Log::Info("Game Session MatchType not found. (Default : PersonalMatch)");
        CurMatchType = EMatchType::PERSONAL;
    }
    StartRoutine(ActivateGameSessionProc(CurGameSession));
}

Routine GameLiftServerManager::ActivateGameSessionProc(FleetGameSession session) {
    Log::Info("Entered ActivateGameSessionProc {0}", RunningTime());
    co_await NextFrame();
    co_await Until([] {
        const Ref<SocketIOManager_Domain> domain = SocketIOManager_Domain::Instance();
        return domain && domain->IsRegistedDomain();
    });
    Log::Info("Checked Regist Domain Name. {0}", RunningTime());

    for (int triesLeft = kDomainTries;;) {
        const std::string domainName = SocketIOManager_Domain::Instance()->DomainName();
        Log::Info("### CHECK DNS HOST Address >> {0}", domainName);
        const HostLookup lookup(domainName);
        co_await Until([&lookup] { return lookup.IsDone(); });
        const std::vector<std::string> addresses = lookup.Addresses();
        if (!lookup.Error().empty()) {
            Log::Info("{0}", lookup.Error());
        } else if (addresses.empty()) {
            Log::Info("Address length is zero");
        } else {
            Log::Info("{0} = {1}", addresses.front(), session.IpAddress);
            if (addresses.front() == session.IpAddress) break;
        }
        if (--triesLeft == 0) {
            StartRoutine(CheckNetTimeout(kDomainFailureSeconds));
            Log::Info("Activate Gamesession Failure(Update Domain Failure)");
            co_return;
        }
        co_await Seconds(kDomainPauseSeconds);
    }
    Log::Info("Checked Updat Domain Name Address. {0}", RunningTime());

    // No session starts with templates missing: the server waits for the load that the ready step began.
    co_await Until([this] { return isAssetLoadEnded; });
    if (const Ref<GameNetworkManagerBase> network = GameNetworkManagerBase::Instance()) {
        // A manager that came up after the command line was read gets the name too.
        network->gameSettingDataName = gameSettingDataName;
        network->StartNetServer(session.IpAddress, session.Port, CurMatchType, true, session.GameSessionId);
    } else {
        Log::Error("{0} : {1}, no match network manager to start.", kType, "ActivateGameSessionProc");
    }
    StartRoutine(CheckNetTimeout(netTimeout));

    // Players are sent to the port only once it listens; signing in and loading come first.
    co_await Until([] { return Replication::IsServerActive(); });
    FleetServer::ActivateGameSession();
    // The player sessions are on their way before the first player asks, so that admission asks the fleet only for
    // them.
    LoadPlayerSessionsIfMissing();
    Log::Info("Complete Activate Gamesession {0}", RunningTime());
}

Routine GameLiftServerManager::CheckNetTimeout(float timeoutSeconds) {
    for (float timer = timeoutSeconds;; timer -= Clock::Delta()) {
        if (timer <= 0) {
            Log::Info("Net Time out !!");
            Release();
            co_return;
        }
        if (CurPlayerSessionAcceptCount() == MaxPlayerSessionAcceptCount) {
            Log::Info("Net succeed to accept all playersessions ");
            co_await Seconds(gameTimeout);
            Log::Info("Game Time out !!");
            Release();
            co_return;
        }
        co_await NextFrame();
    }
}

void GameLiftServerManager::OnProcessTerminate() {
    Log::Info("OnProcessTerminate");
    const Ref<GameNetworkManagerBase> network = GameNetworkManagerBase::Instance();
    if (network && network->IsRunning()) {
        network->StopNetServer();
    } else {
        // An idle or starting server ends too.
        Release();
    }
}

bool GameLiftServerManager::OnHealthCheck() {
    Log::Info("OnHealthCheck");
    return true;
}

// Admission.

bool GameLiftServerManager::IsListed(const std::string& userId, const std::string& playerSessionId) {
    const auto found = table().playerSessions.find(userId);
    return found != table().playerSessions.end() && !playerSessionId.empty() &&
           found->second.PlayerSessionId == playerSessionId;
}

bool GameLiftServerManager::TakeUnlistedRequest() {
    const double now = Clock::RealNow();
    if (now - unlistedSecondStart >= 1) {
        unlistedSecondStart = now;
        unlistedInSecond = 0;
    }
    return ++unlistedInSecond <= MatchLimits::Current().unlistedRequestsPerSecond;
}

void GameLiftServerManager::LoadPlayerSessionsIfMissing() {
    // Only a fleet server has a game session to list; a host plays without.
    if (!isFleetServer) return;
    TakePlayerSessions();
    if (!table().playerSessions.empty() || sessionsLoad) return;
    // Asked at most once a second, however many requests come before the fleet answers.
    constexpr double kRetrySeconds = 1;
    const double now = Clock::RealNow();
    if (lastSessionsAsk && now - *lastSessionsAsk < kRetrySeconds) return;
    lastSessionsAsk = now;
    std::string gameSessionId;
    if (const FleetOutcome outcome = FleetServer::GetGameSessionId(gameSessionId); !outcome.success) {
        Log::Info("{0}", outcome.error);
        Log::Error("Get All Player Sessions Failure.");
        return;
    }
    sessionsLoad = FleetServer::StartDescribePlayerSessions(gameSessionId, HandshakeSeats::kSideCount);
    TakePlayerSessions();
}

void GameLiftServerManager::TakePlayerSessions() {
    if (!sessionsLoad || !sessionsLoad->isDone) return;
    const std::shared_ptr<const FleetReply> loaded = std::exchange(sessionsLoad, nullptr);
    if (!loaded->outcome.success) {
        // Those that waited are answered now, without the list, rather than wait for the next load and run out of
        // their time to be admitted without an answer.
        sessionsFailedFor.merge(waitingForSessions);
        waitingForSessions.clear();
        Log::Info("{0}", loaded->outcome.error);
        Log::Error("Get All Player Sessions Failure.");
        return;
    }
    waitingForSessions.clear();
    sessionsFailedFor.clear();
    for (const FleetPlayerSession& session : loaded->playerSessions) {
        table().playerSessions.insert_or_assign(session.PlayerId, session);
        Log::Info("Registed Player Session {0}", session.PlayerId);
    }
}

std::optional<FleetOutcome> GameLiftServerManager::TakeSessionCheck(const Ref<NetConnection>& connection,
                                                                    const std::string& playerSessionId,
                                                                    const std::string& loggedId, bool rejoins) {
    auto check = sessionChecks.find(playerSessionId);
    if (connection && checksTakenFrom.erase(connection->Id())) {
        // Refused without an answer of the fleet, so that the player keeps the rejoin record.
        Log::Info("PlayerSession(ID : {0}) is checked for a newer connection that rejoins.", loggedId);
        return std::nullopt;
    }
    if (check != sessionChecks.end() && check->second.connection.Get() != connection.Get()) {
        const Ref<NetConnection>& waiting = check->second.connection;
        if (waiting && !waiting->IsEnding() && !rejoins) {
            // A replay of the session, whose player may be the one that waits: the fleet is not asked twice.
            Log::Info("PlayerSession(ID : {0}) is being checked for another connection.", loggedId);
            return std::nullopt;
        }
        if (waiting && !waiting->IsEnding()) {
            // The player rejoins before the server has seen their earlier connection end, as when the app starts
            // again or the address changes: the new one waits for the same answer, and the earlier one is refused.
            Log::Info("PlayerSession(ID : {0}) rejoins while it is checked for the connection({1}).", loggedId,
                      waiting->Id());
            checksTakenFrom.insert(waiting->Id());
            check->second.connection = connection;
        } else if (check->second.reply->isDone) {
            // Nobody took the answer: it may be out of date. The fleet is asked again, and it accepts a session that
            // it has accepted already, so that a player whose answer nobody took is not refused for it.
            sessionChecks.erase(check);
            check = sessionChecks.end();
        } else {
            // The one that waited has gone: this one waits for the same answer.
            check->second.connection = connection;
        }
    }
    if (check == sessionChecks.end()) {
        check = sessionChecks
                    .emplace(playerSessionId,
                             SessionCheck{FleetServer::StartAcceptPlayerSession(playerSessionId), connection})
                    .first;
    }
    if (!check->second.reply->isDone) return std::nullopt;
    FleetOutcome outcome = check->second.reply->outcome;
    sessionChecks.erase(check);
    return outcome;
}

FleetWait GameLiftServerManager::AwaitsFleet(const NetConnection& connection) {
    TakePlayerSessions();
    if (sessionsLoad && waitingForSessions.contains(connection.Id())) return FleetWait::ForTheList;
    for (const auto& [playerSessionId, check] : sessionChecks) {
        if (!check.reply->isDone && check.connection.Get() == &connection) return FleetWait::ForTheSession;
    }
    return FleetWait::None;
}

bool GameLiftServerManager::AcceptPlayerSession(Ref<NetConnection> connection, const ConnectMessage& message) {
    const bool isAccepted = Weigh(connection, message);
    // An answer that came for this connection and was not taken, as the request was refused before it, is not kept.
    std::erase_if(sessionChecks, [&](const auto& entry) {
        return entry.second.reply->isDone && entry.second.connection.Get() == connection.Get();
    });
    return isAccepted;
}

bool GameLiftServerManager::HearsRequest(const NetConnection& connection, const ConnectMessage& message) {
    if (message.connectType == EInGameStart::Tutorial || message.connectType == EInGameStart::Adventure) return true;
    LoadPlayerSessionsIfMissing();
    // It waits for the list in its place, and is heard again once the list is in.
    if (sessionsLoad && !sessionsFailedFor.contains(connection.Id())) return true;
    if (IsListed(message.id, message.strData)) return true;
    if (!TakeUnlistedRequest()) return false;
    heardUnlisted.insert(connection.Id());
    return true;
}

bool GameLiftServerManager::Weigh(Ref<NetConnection> connection, const ConnectMessage& message) {
    const std::string masked = MaskSecret(message.strData);
    const std::string userId = MatchLimits::Logged(message.id);
    // The game session's own list weighs a request before the fleet is asked, so that whoever can reach the port
    // cannot make the backend work for it. Past a number a second, a request that seats nobody is dropped without a
    // line, when `HearsRequest` has not already refused to hear it.
    const bool isLocal =
        message.connectType == EInGameStart::Tutorial || message.connectType == EInGameStart::Adventure;
    // One that waited for a list that failed is weighed without it, as the list stays empty.
    const bool isListFailed = connection && sessionsFailedFor.erase(connection->Id()) > 0;
    if (!isLocal) LoadPlayerSessionsIfMissing();
    if (!isLocal && !isListFailed && sessionsLoad && connection) {
        // Weighed once the list is in; meanwhile it holds its place as the network's room allows.
        waitingForSessions.insert(connection->Id());
        return false;
    }
    const bool isListed = !isLocal && IsListed(message.id, message.strData);
    // Counted once: by `HearsRequest` when it heard the request, else here.
    const bool isCounted = connection && heardUnlisted.erase(connection->Id()) > 0;
    if (!isLocal && !isListed && !isCounted && !TakeUnlistedRequest()) return false;
    Log::Info("AcceptPlayerSession PlayerID({0}) ConnectType({1}) ManagerType({2}) StrData({3})", userId,
              message.connectType, CurrentManagerType(), masked);
    const AcceptPlayerNetworkConnection record{message.id, message.strData, connection, {}, EPlayerType::Player};

    if (message.connectType == EInGameStart::Tutorial || message.connectType == EInGameStart::Adventure) {
        Log::Info("AcceptPlayerSession NormalGame LocalTest Player({0})", CurrentManagerType());
        UpsertConnectedPlayerNetworkConnectionData(record);
        return true;
    }
    if (TakesASeat(message.connectType) && CurPlayerSessionAcceptCount() == MaxPlayerSessionAcceptCount) {
        Log::Info("{0} : {1}, PlayerSessionId({2}), Failure", kType, "AcceptPlayerSession", masked);
        return false;
    }

    if (!isListed) {
        if (!table().playerSessions.contains(message.id)) {
            Log::Info("PlayerSession({0}) Not found.", userId);
        } else {
            Log::Info("PlayerSession({0}) does not belong to PlayerSessionId({1}).", userId, masked);
        }
        return false;
    }
    // These kinds are refused without a word, whoever the session seats.
    if (message.connectType == EInGameStart::Reconnect || message.connectType == EInGameStart::NewStartApp ||
        message.connectType == EInGameStart::InGameSceneStay) {
        return false;
    }

    const bool isReconnect = message.connectType == EInGameStart::Reconnect_NewStartApp ||
                             message.connectType == EInGameStart::Reconnect_InGameSceneStay;
    if (const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfoToId(message.id);
        isReconnect && side && side->isConnected) {
        // Tested before the record changes, so that a refused attempt leaves the live connection its record.
        Log::Info("PlayerSession(ID : {0}) already connected(isConnected).", userId);
        return false;
    }

    // A session already seated is refused from the table: a replay of it, which anyone who was matched with the
    // player holds, makes the fleet neither work nor drop the seated player's rejoin record.
    std::map<std::string, AcceptPlayerNetworkConnection>& connected = table().connectedPlayers;
    const bool isNewSeat = message.connectType == EInGameStart::NewGame || message.connectType == EInGameStart::Observe;
    if (isNewSeat && connected.contains(message.id)) {
        Log::Info("PlayerSession(ID : {0}) already connected.", userId);
        return false;
    }

    const std::optional<FleetOutcome> answer = TakeSessionCheck(connection, message.strData, userId, isReconnect);
    if (!answer) return false;
    const FleetOutcome& accepted = *answer;
    if (!accepted.success) {
        // The player that this session seats loses its rejoin record.
        if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
            Log::Info("{0} : {1}, RemoveMatchingInfo({2})", kType, "AcceptPlayerSession", userId);
            hub->CommonRequester()->Ingame_RemoveMatchingInfo(message.id, /*isCount=*/false);
        }
        Log::Info("{0} : {1}, Error({2})", kType, "AcceptPlayerSession", accepted.error);
        return false;
    }

    switch (message.connectType) {
        case EInGameStart::NewGame:
            if (connected.contains(message.id)) {
                Log::Info("PlayerSession(ID : {0}) already connected.", message.id);
                return false;
            }
            UpsertConnectedPlayerNetworkConnectionData(record);
            return true;
        case EInGameStart::Reconnect_NewStartApp:
        case EInGameStart::Reconnect_InGameSceneStay: {
            const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfoToId(message.id);
            UpsertConnectedPlayerNetworkConnectionData(record);
            if (side) side->playerNetConn = connection;
            return true;
        }
        case EInGameStart::Observe:
            if (connected.contains(message.id)) {
                Log::Info("PlayerSession(ID : {0}) already connected(ContainsKey).", message.id);
                return false;
            }
            UpsertConnectedPlayerNetworkConnectionData(
                {message.id, message.strData, connection, {}, EPlayerType::Observer});
            return true;
        default: return false;
    }
}

void GameLiftServerManager::DisconnectPlayersession(Ref<NetConnection> connection) {
    std::map<std::string, AcceptPlayerNetworkConnection>& connected = table().connectedPlayers;
    const int connectionId = connection ? connection->Id() : -1;
    waitingForSessions.erase(connectionId);
    sessionsFailedFor.erase(connectionId);
    heardUnlisted.erase(connectionId);
    checksTakenFrom.erase(connectionId);
    for (auto entry = connected.begin(); entry != connected.end(); ++entry) {
        AcceptPlayerNetworkConnection& record = entry->second;
        if (!record.conn || record.conn->Id() != connectionId) continue;
        if (record.playerType == EPlayerType::Player) {
            record.conn = nullptr;
            Log::Info("{0} : {1}, Connection(Id : {2}, PlayerType : {3})", kType, "DisconnectPlayersession",
                      connectionId, record.playerType);
        } else {
            Log::Info("{0} : {1}, Connection(Id : {2}, PlayerType : {3}) remove from connectedPlayers", kType,
                      "DisconnectPlayersession", connectionId, record.playerType);
            connected.erase(entry);
        }
        return;
    }
    Log::Info("{0} : {1}, ConnectionId(Id : {2}) not found.", kType, "DisconnectPlayersession", connectionId);
}

const AcceptPlayerNetworkConnection* GameLiftServerManager::GetConnectedPlayerSessionData(
    const NetConnection& connection) const {
    for (const auto& [id, record] : table().connectedPlayers) {
        if (record.conn && record.conn->Id() == connection.Id()) return &record;
    }
    return nullptr;
}

void GameLiftServerManager::UpsertConnectedPlayerNetworkConnectionData(const AcceptPlayerNetworkConnection& record) {
    const int connectionId = record.conn ? record.conn->Id() : -1;
    std::map<std::string, AcceptPlayerNetworkConnection>& connected = table().connectedPlayers;
    if (const auto found = connected.find(record.id); found != connected.end()) {
        found->second.conn = record.conn;
        found->second.id = record.id;
        found->second.playerSessionId = record.playerSessionId;
        found->second.playerType = record.playerType;
        Log::Info("Update PlayerNetworkConnection Id({0}) ConnectionId({1})", record.id, connectionId);
    } else {
        connected.emplace(record.id, record);
        Log::Info("Insert PlayerNetworkConnection Id({0}) ConnectionId({1})", record.id, connectionId);
    }
}

bool GameLiftServerManager::TryGetAllPlayerSessions(int limit, std::vector<FleetPlayerSession>& sessions) {
    std::string gameSessionId;
    FleetOutcome outcome = FleetServer::GetGameSessionId(gameSessionId);
    if (outcome.success) outcome = FleetServer::DescribePlayerSessions(gameSessionId, limit, sessions);
    if (!outcome.success) {
        Log::Info("{0}", outcome.error);
        sessions.clear();
        return false;
    }
    return true;
}

// The end.

void GameLiftServerManager::Release() {
    Log::Info("Entered Release");
    if (IsActivateGameSession) {
        IsActivateGameSession = false;
        Log::Info(FleetServer::TerminateGameSession().success ? "Release TerminateGameSession Success"
                                                              : "Release TerminateGameSession Failure");
    }
    Log::Info(FleetServer::ProcessEnding().success ? "Release ProcessEnding Success And Quit"
                                                   : "Release ProcessEnding Failure");
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) hub->LoginRequester()->DestroyHostObject();
    QuitProcess();
}

void GameLiftServerManager::QuitProcess() {
    FrameLoop::Quit();
}

void GameLiftServerManager::EndFailedStart(std::string_view step) {
    // The fleet places no session on a process that it does not know as ready: idle, it would only hold its port and
    // its memory for good.
    Log::Error("{0} : the match server could not start ({1} failed), and ends.", kType, step);
    FrameLoop::Quit(kFailedStartExitCode);
}

}  // namespace duelgate
