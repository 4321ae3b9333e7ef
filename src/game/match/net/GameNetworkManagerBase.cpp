/*
 * Runs a match's networking in one of three roles (server, host or client) and hands the handshake
 * messages to a network layer chosen by match type. A start stores the address, sets the
 * process-wide role flags and creates the layer; a server or host then signs in to the backend if
 * asked to, and only afterwards opens. A peer from the network passes rate, address and room
 * checks, then stays on the `unadmitted` list until the layer admits it or its time runs out.
 * Until then its readiness and its request for a player are ignored. The match scenes' manager
 * picks the role when it wakes and ends a match that stays without players too long.
 */
#include "game/match/net/GameNetworkManagerBase.h"

#include <algorithm>
#include <set>

#include "game/assets/ResourceManager.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/core/StorageMaster.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/ai/IngameNetworkLayer_PersonalMatch_AI.h"
#include "game/match/devmodes/IngameNetworkLayer_PersonalMatch_AITest.h"
#include "game/match/devmodes/IngameNetworkLayer_PersonalMatch_CreateAIData.h"
#include "game/match/devmodes/MotionTestGameNetworkManager.h"
#include "game/match/net/AcceptPlayerNetworkConnection.h"
#include "game/match/net/BackendFleet.h"
#include "game/match/net/GameLiftServerManager.h"
#include "game/match/net/HandshakeSeats.h"
#include "game/match/net/MatchLimits.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/tutorial/IngameNetworkLayer_PersonalMatch_Tutorial.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/match/BattleIntroUI.h"
#include "game/ui/match/InGameUI_Reconnect.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Log.h"
#include "platform/loop/PerRun.h"
#include "platform/object/Fields.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(GameNetworkManagerBase);
REGISTER_COMPONENT(InGameNetworkManager);
REGISTER_COMPONENT(ClientNetworkObserver);

namespace {

/// The connection of a host's own client.
constexpr int kOwnClientId = 0;

// State shared by the whole process rather than by one manager, which is why the role queries need
// no object.
struct Flags {
    Ref<GameNetworkManagerBase> instance;
    bool isServer = false;
    bool isHost = false;
};

PerRun<Flags> flags;

// The pairs in use are (true, false) for a server, (true, true) for a host and (false, false) for
// a client. Stopping sets the client's pair too, so these flags cannot tell a stopped manager from
// a client.
void SetFlags(bool isServer, bool isHost) {
    flags->isServer = isServer;
    flags->isHost = isHost;
}

}  // namespace

Ref<GameNetworkManagerBase> GameNetworkManagerBase::Instance() {
    return flags->instance;
}

bool GameNetworkManagerBase::isServer() {
    return flags->isServer;
}

bool GameNetworkManagerBase::isHost() {
    return flags->isHost;
}

void GameNetworkManagerBase::Describe(Fields& fields) {
    ReplicationManager::Describe(fields);
    fields.Optional("gameSettingDataName", gameSettingDataName);
    fields.Optional("UseConnectDBServer", UseConnectDBServer);
}

void GameNetworkManagerBase::OnWake() {
    RegisterAsInstance();
    StartRoutine(ReadyClient());
}

// The last manager to call this is the one that `Instance` returns.
void GameNetworkManagerBase::RegisterAsInstance() {
    flags->instance = this;
}

// The role is tested after the load, not before it, so a start made while the data was loading
// still decides whether the input and the UI are spawned.
Routine GameNetworkManagerBase::ReadyClient() {
    Log::Info("GameNetworkManagerBase Ready Client Enter");
    co_await StorageMaster::Instance().LoadIngameDataAsync();
    // The match server takes no touches and shows nothing; a host, as in the tutorial, is also its player's client.
    if (!isServer() || isHost()) {
        SpawnMaster::SpawnUi("InGameInputManager", Vec3(0));
        SpawnMaster::SpawnUi("InGameUi", Vec3(0));
    }
    SetMatchPlayerTemplate();
    Log::Info("GameNetworkManagerBase Ready Client Exit");
}

// If the resources hold no such template, the one set before stays in place.
void GameNetworkManagerBase::SetMatchPlayerTemplate() {
    if (const Ref<Object> player = ResourceManager::Instance().GetTemplate("Player")) SetPlayerTemplate(player);
}

// Replaces the layer for a known match type. For any other it returns false and leaves
// `NetworkLayer` as it was, and the callers then open nothing.
bool GameNetworkManagerBase::CreateNetworkLayer(EMatchType matchType) {
    switch (matchType) {
        case EMatchType::PERSONAL:
        case EMatchType::FRIENDSHIP:
            NetworkLayer = std::make_unique<IngameNetworkLayer_PersonalMatch>(this);
            return true;
        case EMatchType::PERSONAL_AI:
            NetworkLayer = std::make_unique<IngameNetworkLayer_PersonalMatch_AI>(this);
            return true;
        case EMatchType::PERSONAL_MOTIONTEST:
            NetworkLayer = std::make_unique<IngameNetworkLayer_PersonalMatch_MotionTest>(this);
            return true;
        case EMatchType::PERSONAL_AITEST:
            NetworkLayer = std::make_unique<IngameNetworkLayer_PersonalMatch_AITest>(this);
            return true;
        case EMatchType::PERSONAL_CREATA_AIDATA:
            NetworkLayer = std::make_unique<IngameNetworkLayer_PersonalMatch_CreateAIData>(this);
            return true;
        case EMatchType::TUTORIAL:
            NetworkLayer = std::make_unique<IngameNetworkLayer_PersonalMatch_Tutorial>(this);
            return true;
        default: return false;
    }
}

// Server, host and client all take their channels from here, so both ends add the same four in the
// same order. A change to this list therefore has to reach both ends.
void GameNetworkManagerBase::AppendChannels() {
    AddChannel(ChannelKind::ReliableSequenced);
    AddChannel(ChannelKind::UnreliableSequenced);
    AddChannel(ChannelKind::StateUpdate);
    AddChannel(ChannelKind::ReliableStateUpdate);
}

void GameNetworkManagerBase::StartNetServer(const std::string& newAddress, int newPort, EMatchType matchType,
                                            bool connectToBackend, const std::string& gameSessionId) {
    Log::Info("Entered StartNetServer {0}", Clock::RealNow());
    AppendChannels();
    Log::Info("GameNetworkManagerBase : StartNetServer, IP({0}), Port({1})", newAddress, newPort);
    address = newAddress;
    port = newPort;
    gamesessionId = gameSessionId;
    UseConnectDBServer = connectToBackend;
    // The limits are read before the start sequence runs, because `OnPeerConnected` and
    // `DropUnadmitted` apply them from the first peer on.
    ReadAdmissionSetting();
    SetFlags(true, false);
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->SetMatchType(matchType);
    if (!CreateNetworkLayer(matchType)) {
        Log::Error("{0} : {1}, Can't created network layer({2})", ClassName(), "StartNetServer", matchType);
        return;
    }
    Log::Info("Created Network Layer({0})!!", matchType);
    // The layer has to exist by now: the sequence uses `NetworkLayer` without testing it.
    StartRoutine(ServerStartSequence(false));
}

// Goes the way of `StartNetServer`, except that the host flag is set and the sequence opens a
// host, so this process is server and client at once.
void GameNetworkManagerBase::StartNetHost(const std::string& newAddress, int newPort, EMatchType matchType,
                                          bool connectToBackend, const std::string& gameSessionId) {
    AppendChannels();
    Log::Info("GameNetworkManagerBase : StartNetHost, IP({0}), Port({1})", newAddress, newPort);
    address = newAddress;
    port = newPort;
    gamesessionId = gameSessionId;
    UseConnectDBServer = connectToBackend;
    ReadAdmissionSetting();
    SetFlags(true, true);
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->SetMatchType(matchType);
    if (!CreateNetworkLayer(matchType)) {
        Log::Error("{0} : {1}, Can't created network layer({2})", ClassName(), "StartNetHost", matchType);
        return;
    }
    Log::Info("Created Network Layer({0})!!", matchType);
    StartRoutine(ServerStartSequence(true));
}

// A client needs neither the backend sign-in nor the admission limits, so it opens at once instead
// of through `ServerStartSequence`.
void GameNetworkManagerBase::StartNetClient(const std::string& newAddress, int newPort, EMatchType matchType) {
    AppendChannels();
    Log::Info("GameNetworkManagerBase : StartNetClient, IP({0}), Port({1})", newAddress, newPort);
    address = newAddress;
    port = newPort;
    SetFlags(false, false);
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->SetMatchType(matchType);
    if (!CreateNetworkLayer(matchType)) {
        Log::Error("{0} : {1}, Can't created network layer({2})", ClassName(), "StartNetClient", matchType);
        return;
    }
    Log::Info("Created Network Layer({0})!!", matchType);
    // Set here as well, since the load that `ReadyClient` waits for may still be running when the
    // client starts.
    SetMatchPlayerTemplate();
    StartClient();
}

// Peers can reach the server only after the sign-in and the layer's own preparation are done. A
// server that fails to open ends the sequence here, so the layer's `OnServerStartAfter` does not
// run for it.
Routine GameNetworkManagerBase::ServerStartSequence(bool isHostStart) {
    co_await ConnectDBServer();
    co_await NetworkLayer->OnServerStartBefore();
    if (isHostStart) {
        StartHost();
        Log::Info("{0} : Start Host !!", ClassName());
    } else {
        if (!StartServer()) co_return;
        Log::Info("{0} : Start Server !! {1}", ClassName(), Clock::RealNow());
    }
    co_await NetworkLayer->OnServerStartAfter();
}

// Finishes at once when no backend is wanted; otherwise it holds the whole start until the login
// channel has a valid token. A channel that is signed in already, as a client's may be, is used as
// it is.
Routine GameNetworkManagerBase::ConnectDBServer() {
    if (!UseConnectDBServer) co_return;
    // The backend of the fleet role's command line; a host, which has no fleet role, gets its default.
    if (!NetworkManager::Instance()) NetworkManager::Create(GameLiftServerManager::Instance()->TargetServer());
    const Ref<SocketIOManager_Login> channel = NetworkManager::Instance()->LoginRequester();
    if (channel->isValidToken()) {
        Log::Info("NetworkManager already connected.");
    } else {
        Log::Info("Try connect to DB Server({0})", gamesessionId);
        // A client's channel opened at its start; the match server's opens here, and the sign-in waits for it.
        channel->Connect();
        channel->RequestGameliftServerConnect(gamesessionId, BackendFleet::ProcessSecret());
    }
    // The hub is looked up anew at each test, so a hub that is gone counts as not signed in yet
    // instead of being reached through an old reference. This wait sets no time limit of its own.
    co_await Until([] {
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        return hub && hub->LoginRequester()->isValidToken();
    });
    Log::Info("{0} : Connected DB Server !!", ClassName());
}

void GameNetworkManagerBase::StopNetServer() {
    Log::Info("Stop Net Server");
    SetFlags(false, false);
    Stop();
    // This comes last because `Release` ends the process along with the session. Stopping a host
    // or a client leaves the process running.
    if (const Ref<GameLiftServerManager> fleet = GameLiftServerManager::Instance()) fleet->Release();
}

void GameNetworkManagerBase::StopNetHost() {
    Log::Info("Stop Net Host");
    SetFlags(false, false);
    Stop();
}

void GameNetworkManagerBase::StopNetClient() {
    Log::Info("Stop Net Client");
    SetFlags(false, false);
    Stop();
}

// Does nothing for a plain manager. It is the hook that `OnPeerDisconnected` calls last, and
// `InGameNetworkManager` overrides it.
void GameNetworkManagerBase::DisconnectPlayer(Ref<NetConnection>) {}

void GameNetworkManagerBase::ClientConnectRequest() {
    const UserInfo& user = UserInfo::Instance();
    ConnectMessage message{user.inGameStartType, user.Id, ""};
    const std::string_view key = ConnectMessage::StrDataKey(message.connectType);
    // A new game sends the entry "PlayerSessionId", for example, while a tutorial start has no key
    // and sends an empty text. An entry missing from the user data gives an empty text too.
    if (!key.empty()) message.strData = user.dataDic.TryGetValue<std::string>(key).value_or("");
    if (const Ref<NetConnection> server = ServerConnection()) server->Send(GameNetMsgType::C2S_ConnectRequest, message);
}

// The handlers look at `NetworkLayer` when a message comes, not when they are registered, so a
// replaced layer gets the later messages and a missing one means that they are ignored.
void GameNetworkManagerBase::RegisterServerHandlers() {
    using enum GameNetMsgType;
    HandleOnServer<ConnectMessage>(C2S_ConnectRequest, [this](Ref<NetConnection> sender, const ConnectMessage& body) {
        if (NetworkLayer) NetworkLayer->OnConnectRequest(sender, body);
    });
    HandleOnServer<DummyMessage>(C2S_GameDataRequest, [this](Ref<NetConnection> sender, const DummyMessage& body) {
        if (NetworkLayer) NetworkLayer->OnGameDataRequest(sender, body);
    });
    HandleOnServer<ReconnectEndMessage>(C2S_ReconnectEnd,
                                        [this](Ref<NetConnection> sender, const ReconnectEndMessage& body) {
                                            if (NetworkLayer) NetworkLayer->OnReconnectEnd(sender, body);
                                        });
    Log::Info("GameNetworkManagerBase :: OnStartServer End");
}

void GameNetworkManagerBase::RegisterClientHandlers() {
    using enum GameNetMsgType;
    HandleOnClient<BooleanMessage>(S2C_ConnectResult, [this](const BooleanMessage& body) {
        if (NetworkLayer) NetworkLayer->OnConnectResult(body);
    });
    HandleOnClient<GameDataMessage>(S2C_GameDataResponse, [this](const GameDataMessage& body) {
        if (NetworkLayer) NetworkLayer->OnGameDataResponse(body);
    });
    HandleOnClient<DummyMessage>(S2C_PlayerSetEnd, [this](const DummyMessage& body) {
        if (NetworkLayer) NetworkLayer->OnPlayerSetReady(body);
    });
    HandleOnClient<DummyMessage>(S2C_BreakRoom, [this](const DummyMessage& body) {
        if (NetworkLayer) NetworkLayer->OnClientBreakRoom(body);
    });
    const auto& storages = StorageMaster::Instance();
    for (const std::string& key : storages.characterStorage.GetKeyList()) {
        NetworkSpawner::SetSpawnableTemplate(key, TemplateType::Ingame_Character);
    }
    for (const std::string& key : storages.monsterStorage.GetKeyList()) {
        NetworkSpawner::SetSpawnableTemplate(key, TemplateType::Ingame_Monster_Default);
    }
    // The spell store lists a key once for each of its levels.
    std::set<std::string> spells;
    for (const std::string& key : storages.spellStorage.GetKeyList()) {
        // `insert` reports whether the key is new: a spell with three levels is listed three times
        // but registered once.
        if (spells.insert(key).second) NetworkSpawner::SetSpawnableTemplate(key, TemplateType::Ingame_Etc);
    }
}

void GameNetworkManagerBase::OnHostStarted() {
    Log::Info("GameNetworkManagerBase :: OnSartHost End");
}

void GameNetworkManagerBase::OnServerStarted() {
    RegisterServerHandlers();
}

void GameNetworkManagerBase::OnClientStarted() {
    RegisterClientHandlers();
}

// Three checks in turn: how often the address connects, how many places it holds, and whether the
// server has room. The first two can only cost the newcomer its place; the third may drop older
// connections instead.
void GameNetworkManagerBase::OnPeerConnected(Ref<NetConnection> connection) {
    // The host's own client shares the process; only a peer over the network can hold a place.
    if (!connection || connection->Id() == kOwnClientId) return;
    const std::vector<Ref<NetConnection>> all = Connections();
    // A connection that is already ending holds no place, so it counts neither for its address nor
    // for the total.
    const auto isLive = [](const Ref<NetConnection>& each) { return each && !each->IsEnding(); };
    // The count includes the newcomer. Were the limit 4, a fifth live connection would give 5 and
    // be dropped, and the line logged below would name the 4 places held before it.
    const auto fromAddress = std::ranges::count_if(
        all, [&](const Ref<NetConnection>& each) { return isLive(each) && each->Address() == connection->Address(); });
    // No line is logged here, because `TakeConnection` logs its own refusals. A connection that is
    // dropped further down has still been counted towards its address's rate.
    if (!TakeConnection(*connection)) {
        connection->Drop();
        return;
    }
    if (fromAddress > MatchLimits::Current().placesPerAddress) {
        Log::Warning("{0} : the connection({1}) from {2} is dropped: that address holds {3} places already.",
                     ClassName(), connection->Id(), connection->Address(), fromAddress - 1);
        connection->Drop();
        return;
    }
    // Entries are appended as peers connect, so the list runs from the oldest to the newest. The
    // search for room below relies on that order.
    unadmitted.push_back({connection, Clock::RealNow()});

    // A place stays free for each side, so that a matched player, or one who comes back, can always connect: the
    // connections that were not admitted yet make room from the oldest on, once each has asked or had a second to, so
    // that a flood of new connections never drops a player's before its request, nor while the fleet checks its
    // session. Without such room the newest goes.
    auto live = std::ranges::count_if(all, isLive);
    // With 10 connections and two sides, for example, `kept` would be 8 and `listKept` 6. The
    // floor of 1 keeps a very small `maxConnections` from turning away a peer that is alone.
    const auto kept = std::max<ptrdiff_t>(maxConnections - HandshakeSeats::kSideCount, 1);
    // While the list of the match's sessions loads, nobody can be told from a forger: the oldest that wait for it keep
    // their places, one an address, so that a flood after a player does not drop them. They leave a place for each
    // side's newcomer among those that connections not admitted may hold, so that a flood before a player holds no
    // more than that; and they wait no longer than a load, which answers them either way.
    const auto listKept = std::max<ptrdiff_t>(kept - HandshakeSeats::kSideCount, 1);
    std::set<std::string> listKeepers;
    const double now = Clock::RealNow();
    // `live` includes the newcomer. With `kept` at 8, a ninth connection needs one older one to
    // go, and the loop stops as soon as that is done.
    for (auto each = unadmitted.begin(); live > kept && each != unadmitted.end(); ++each) {
        if (!isLive(each->connection) || each->connection == connection) continue;
        // An admitted connection can still be on the list, because `DropUnadmitted` takes it off
        // only on a later frame.
        if (NetworkLayer && NetworkLayer->IsAdmitted(*each->connection)) continue;
        const FleetWait wait = NetworkLayer ? NetworkLayer->AwaitsFleet(*each->connection) : FleetWait::None;
        // One that the fleet checks for a listed session keeps its place; there are as few as sessions.
        if (wait == FleetWait::ForTheSession) continue;
        // The size is tested before the insert, so a full set takes no more addresses. A second
        // waiter from an address already in the set fails the insert and is judged by the grace
        // rule below like any other.
        if (wait == FleetWait::ForTheList && std::ssize(listKeepers) < listKept &&
            listKeepers.insert(each->connection->Address()).second) {
            continue;
        }
        // The grace covers only a connection that has not asked yet. One that has asked, and is
        // not spared by the waits above, can go at once however new it is.
        if (now - each->since < kRoomGraceSeconds && !(NetworkLayer && NetworkLayer->HasAsked(*each->connection))) {
            continue;
        }
        Log::Warning("{0} : the connection({1}) from {2}, not admitted yet, makes room for a newer one.", ClassName(),
                     each->connection->Id(), each->connection->Address());
        each->connection->Drop();
        // Lowered by hand, since the total was counted once before the loop and is not taken
        // again.
        --live;
    }
    // Still over the limit means that the older ones left were all spared, so the newcomer gives
    // way.
    if (live > kept) {
        Log::Warning("{0} : the connection({1}) from {2} is dropped: no place is free.", ClassName(), connection->Id(),
                     connection->Address());
        connection->Drop();
    }
}

// Keeps the times of an address's connections over the last 60 seconds and refuses a new one once
// the limit is reached. The window slides: each time leaves it when it is a minute old, not at a
// fixed mark.
bool GameNetworkManagerBase::TakeConnection(const NetConnection& connection) {
    constexpr double kRateSeconds = 60;
    const double now = Clock::RealNow();
    // Addresses that have not connected for a minute are forgotten, once a minute.
    if (now - lastConnectionSweep >= kRateSeconds) {
        lastConnectionSweep = now;
        // `back()` needs a time in each deque. With a limit of zero or more that holds, because a
        // call either adds a time or finds more than the limit there.
        std::erase_if(connectionTimesByAddress,
                      [&](const auto& entry) { return now - entry.second.back() >= kRateSeconds; });
    }
    const int limit = MatchLimits::Current().connectionsPerMinute;
    // Taken after the sweep, which could otherwise erase the entry that this reference points to.
    // An address not seen before gets an empty deque.
    std::deque<double>& times = connectionTimesByAddress[connection.Address()];
    while (!times.empty() && now - times.front() >= kRateSeconds) times.pop_front();
    if (std::ssize(times) >= limit) {
        // Logged once a minute of the address.
        if (std::ssize(times) == limit) {
            Log::Warning("{0} : {1} connects more than {2} times a minute; its connections are dropped.", ClassName(),
                         connection.Address(), limit);
            // The refused attempt is recorded too. With a limit of 30, the 31st is logged and
            // makes the count 31, so the next ones are refused without a line. Two times must then
            // expire before the address is let in again, as 30 still counts as full.
            times.push_back(now);
        }
        return false;
    }
    times.push_back(now);
    return true;
}

void GameNetworkManagerBase::OnFrame() {
    if (!isServer()) return;
    // Answers come before the deadline check, so a connection whose answer is in by this frame can
    // be admitted before it would be dropped as late.
    if (NetworkLayer) NetworkLayer->AnswerAwaited();
    DropUnadmitted();
}

// Takes an entry off the list when its connection is gone or admitted, and drops the connection
// when its time is up. With a limit of 30 s, a peer that connected at 100 stays at 129.9 and goes
// at 130.
void GameNetworkManagerBase::DropUnadmitted() {
    std::erase_if(unadmitted, [&](const Unadmitted& each) {
        if (!each.connection || (NetworkLayer && NetworkLayer->IsAdmitted(*each.connection))) return true;
        if (Clock::RealNow() - each.since < admissionSeconds) return false;
        Log::Warning("{0} : the connection({1}) from {2} was not admitted within {3} s and is dropped.", ClassName(),
                     each.connection->Id(), each.connection->Address(), admissionSeconds);
        each.connection->Drop();
        return true;
    });
}

void GameNetworkManagerBase::ReadAdmissionSetting() {
    admissionSeconds = Settings::GetFloat("backend.matchAdmissionSeconds", kDefaultAdmissionSeconds, 0.001f, 3600);
    MatchLimits::Read();
    // Copied after `Read`, so that the field holds the limit just read.
    connectsPerAddress = MatchLimits::Current().placesPerAddress;
}

// The order matters: the layer forgets the connection first, then the base handles its leaving,
// and `DisconnectPlayer` comes last because the match manager's version asks how many players are
// left.
void GameNetworkManagerBase::OnPeerDisconnected(Ref<NetConnection> connection) {
    if (NetworkLayer && connection) NetworkLayer->Forget(*connection);
    ReplicationManager::OnPeerDisconnected(connection);
    DisconnectPlayer(connection);
}

// Being connected is not enough to enter the match. This holds for the host's own client as well:
// it skips the place checks in `OnPeerConnected` but still has to be admitted by the layer.
void GameNetworkManagerBase::OnPeerReady(Ref<NetConnection> connection) {
    if (!NetworkLayer || !NetworkLayer->IsAdmitted(*connection)) {
        Log::Warning("{0} : the readiness of a connection that was not admitted({1}) is ignored.", ClassName(),
                     connection->Id());
        return;
    }
    ReplicationManager::OnPeerReady(connection);
}

// Tested apart from the readiness, because a peer can send this request without having sent the
// other.
void GameNetworkManagerBase::OnPeerAsksForPlayer(Ref<NetConnection> connection) {
    if (!NetworkLayer || !NetworkLayer->IsAdmitted(*connection)) {
        Log::Warning("{0} : the player request of a connection that was not admitted({1}) is ignored.", ClassName(),
                     connection->Id());
        return;
    }
    ReplicationManager::OnPeerAsksForPlayer(connection);
}

// The request goes out as soon as the connection stands, since the server is already counting the
// time to admission.
void GameNetworkManagerBase::OnConnected() {
    Log::Info("OnClientConnect");
    ClientConnectRequest();
}

// The match scenes' manager

void InGameNetworkManager::OnWake() {
    GameNetworkManagerBase::OnWake();
    // On the match server the fleet role starts the server once a session comes; the scene joins nothing.
    if (GameLiftServerManager::IsFleetServer()) return;
    // The first tutorial match, and a later one that the battle button starts, are hosted on the device itself.
    const UserInfo& user = UserInfo::Instance();
    // Both conditions are needed: a player at that tutorial step who starts another kind of match
    // goes on to matchmaking below.
    const bool isLaterTutorial =
        user.tutorialFlag == static_cast<int>(ETutorialStep::Ingame2) && user.inGameStartType == EInGameStart::Tutorial;
    if (user.isIngameTutorial() || isLaterTutorial) {
        StartNetHost("127.0.0.1", 7777, EMatchType::TUTORIAL, true, "");
        return;
    }
    const Ref<NewGameLiftClientManager> matchmaking = NewGameLiftClientManager::Instance();
    if (!matchmaking) {
        Log::Info("{0} : the object of the matchmaking client NewGameLiftClientManager is not found.", ClassName());
        return;
    }
    // The match type found by matchmaking decides the connection. Without that entry there is
    // nothing to join, so the player gets a message and returns to the lobby.
    if (const auto matching = UserInfo::Instance().dataDic.TryGetValue<MatchingInfo>("MatchingInfo")) {
        matchmaking->ConnectToNetServer(matching->matchType);
        return;
    }
    Log::Error("{0} : {1}, MatchingInfo not found in UserInfoDataDic.", ClassName(), "Awake");
    ForwardCanvasHelper::ShowMessageByTextNo("00045", 1);
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->ReturnGameLobby();
}

void InGameNetworkManager::DisconnectPlayer(Ref<NetConnection> connection) {
    const Ref<GameLiftServerManager> fleet = GameLiftServerManager::Instance();
    // A pointer to the fleet role's own record, or null for a peer that was never accepted. It is
    // last used before `DisconnectPlayersession` is called below; keep it that way, so that it is
    // not held across a change to the accepted connections.
    const AcceptPlayerNetworkConnection* record = fleet ? fleet->GetConnectedPlayerSessionData(*connection) : nullptr;
    if (record) {
        for (const Ref<PlayerInfo>& info : PlayerInfo::GetPlayerInfos()) {
            if (!info || info->id.Get() != record->id) continue;
            info->isConnected = false;
            Log::Info("Registed Player({0}) Disconnect.", record->id);
        }
    } else {
        Log::Info("Not Registed Player({0}, {1}) Disconnect.", connection->Address(), connection->Id());
    }
    if (fleet) fleet->DisconnectPlayersession(connection);
    // The countdown starts when the last player leaves. The `IsRunning` test keeps a further
    // disconnect from starting a second one beside it.
    if (PlayerCount() == 0 && !EtorServerReconnectTimer.IsRunning()) {
        EtorServerReconnectTimer = StartRoutine(ServerReconnectTimer());
    }
}

// Ends in one of three ways: the match is over, a player is back, or the time runs out. Only the
// last one ends the game from here.
Routine InGameNetworkManager::ServerReconnectTimer() {
    Log::Info("Server Reconnect Timer Start");
    float remaining = kReconnectTimeoutSeconds;
    bool isTimeout = false;
    while (true) {
        if (GameTurnBase::EqualsTurnState(EStateType::EndGame)) {
            Log::Info("InGameNetworkManager : ServerReconnectTimer, Skip(EndGame)");
            break;
        }
        // Tested before the player count. If a frame takes the time below zero with nobody there,
        // the next pass times out even if a player has come back in between.
        if (remaining <= 0) {
            isTimeout = true;
            break;
        }
        remaining -= Clock::Delta();
        if (PlayerCount() > 0) break;
        co_await NextFrame();
    }
    if (isTimeout) {
        Log::Info("InGameNetworkManager : ServerReconnectTimer, Timeout.");
        if (NetworkLayer) NetworkLayer->OnServerReconnectTimeout();
        if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->GameEnd();
    }
    // Cleared so that a new countdown can start the next time the match empties.
    EtorServerReconnectTimer = {};
    Log::Info("Server Reconnect Timer End");
}

void InGameNetworkManager::OnDisconnected() {
    Log::Info("InGameNetworkManager :: OnClientDisconnect");
    const Ref<BattleIntroUI> intro = ForwardCanvasHelper::GetBattleIntroUI();
    // A connection lost during the intro leads back to the lobby with a message. Later in the
    // match the reconnect window opens instead, and after the end of the game nothing happens,
    // since a disconnect is expected then.
    if (intro && intro->IsActiveInHierarchy()) {
        intro->Close();
        ForwardCanvasHelper::ShowMessageByTextNo("00323", 2);
        if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->ReturnGameLobby();
        return;
    }
    if (GameTurnBase::LastState() == EStateType::EndGame) return;
    const Ref<UIManager_InGame> ui = UIManagerBase::GetManager<UIManager_InGame>();
    if (ui && ui->ReconnectUI()) ui->ReconnectUI()->Open();
}

void ClientNetworkObserver::OnWake() {
    (void)BecomeInstance();
}

}  // namespace duelgate
