/*
 * Runs the handshake of a match, with a server half and a client half that answer each other's
 * messages. On the server, one routine waits for the game data, and another waits for both sides'
 * data and both clients, then starts the match or breaks up the room. A connect request passes a
 * check of the connection itself, then the fleet's admission, then takes a side; one that the
 * fleet has not settled is kept and answered later. The timed waits leave their result in
 * `bothInTime` and `heldInTime`, to be read right after the `co_await`.
 */
#include "game/match/net/IngameNetworkLayer_PersonalMatch.h"

#include "game/backend/MultiplayGameData.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/battle/skills/SpellCaster.h"
#include "game/battle/skills/SpellData.h"
#include "game/core/Crypto.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/AllocateHelper.h"
#include "game/match/GameManagerBase.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/MatchLimits.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/match/BattleIntroUI.h"
#include "platform/log/Log.h"
#include "platform/scene/Template.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

// The backend sends these words in plain text in place of enciphered data, so they are tested
// before deciphering. `withNoDeck` adds the word that only the player data request treats as an
// end.
bool IsEndWord(const std::string& reply, bool withNoDeck) {
    return reply == "ERR_DB" || reply == "ERR_NO_RESPONSE" || reply == "ERR_INVALID_TOKEN" ||
           reply == "ERR_MISMATCH_KEY" || (withNoDeck && reply == "ERR_NO_DECK");
}

}  // namespace

std::string IngameNetworkLayer_PersonalMatch::ClassName() const {
    // `typeid` of the object gives its dynamic type, so a derived layer logs under its own name.
    return TypeName(typeid(*this));
}

// Server

Routine IngameNetworkLayer_PersonalMatch::OnServerStartBefore() {
    if (GameNetworkManager->UseConnectDBServer) {
        // Only sends the request; `SetAllGameData` sets the bits when the reply is in. The wait
        // below has no time limit and ends when all seven bits are set, 127 in sum.
        LoadGameDataToDB();
    } else {
        GameNetworkManager->GameDataReceiveState = EGameDataReceive::AllData;
    }
    co_await Until([this] { return GameNetworkManager->GameDataReceiveState == EGameDataReceive::AllData; });
    GameNetworkManager->SetMatchPlayerTemplate();
}

// Waits until `test` holds for both sides in the same frame, and leaves the result in
// `bothInTime`. The clock starts only once one side passes, so an empty room waits without limit.
// It does not stop again if that side later fails the test.
Routine IngameNetworkLayer_PersonalMatch::WaitForBothSides(bool (HandshakeSeats::*test)(int) const,
                                                           float limitSeconds) {
    bool isCounting = false;
    float elapsed = 0;
    while (true) {
        // The time is counted and tested before the sides, so a pair completed in the last frame still breaks.
        if (isCounting) {
            elapsed += Clock::Delta();
            if (elapsed >= limitSeconds) {
                bothInTime = false;
                co_return;
            }
        }
        // `test` points to a virtual method, so the call reaches the override of the seats in use.
        const bool north = (*seats.*test)(0);
        const bool south = (*seats.*test)(1);
        if (north && south) {
            bothInTime = true;
            co_return;
        }
        if (north || south) isCounting = true;
        co_await NextFrame();
    }
}

Routine IngameNetworkLayer_PersonalMatch::WaitFor(std::function<bool()> test, float limitSeconds) {
    float waited = 0;
    while (!test()) {
        if (waited >= limitSeconds) {
            heldInTime = false;
            co_return;
        }
        waited += Clock::Delta();
        co_await NextFrame();
    }
    heldInTime = true;
}

// A connect type outside these three is refused before the fleet is asked.
bool IngameNetworkLayer_PersonalMatch::IsJoining(EInGameStart connectType) {
    switch (connectType) {
        case EInGameStart::NewGame:
        case EInGameStart::Reconnect_NewStartApp:
        case EInGameStart::Reconnect_InGameSceneStay: return true;
        default: return false;
    }
}

// Takes the north side for the user, first come first served: a second request is refused even
// with the same id. No player data is requested here, unlike in `AcceptConnectProcess`.
bool IngameNetworkLayer_PersonalMatch::SeatUserOnNorth(Ref<NetConnection> connection, const ConnectMessage& message) {
    constexpr int kNorth = 0;
    // Tested only when there is a match root; without one, the seats alone decide. The test is
    // needed because `Id` is empty for a missing side too, and `Seat` would then do nothing while
    // the caller was told true.
    if (GameManagerBase::Instance() && !PlayerInfo::GetPlayerInfo(FieldType::NORTH)) {
        Log::Error("{0} : PlayerInfo({1}) not found.", ClassName(), NameOf(FieldType::NORTH));
        return false;
    }
    if (!seats->Id(kNorth).empty()) {
        Log::Warning("{0} : Already Set User PlayerInfo Id({1})", ClassName(), message.id);
        return false;
    }
    Log::Info("{0} : Set User PlayerInfo Id({1})", ClassName(), message.id);
    seats->Seat(kNorth, message.id, connection);
    return true;
}

void IngameNetworkLayer_PersonalMatch::SpawnComputerPlayer(std::string_view id) {
    const Ref<Object> playerTemplate = GameNetworkManager ? GameNetworkManager->PlayerTemplate() : nullptr;
    if (!playerTemplate) return;
    const Ref<Object> object = MakeCopy(playerTemplate);
    // The id is set before the spawn, so the object already has it when it enters the network.
    if (const Ref<Player> player = object->FindComponent<Player>()) player->id = std::string(id);
    NetworkSpawner::NetworkSpawn(object);
}

Routine IngameNetworkLayer_PersonalMatch::OnServerStartAfter() {
    // The status moves from here to `WaitForAllClientReady` and then to `GameManagerReady`.
    // `OnReconnectEnd` reads it to tell whether `S2C_PlayerSetEnd` has gone out, so each step must
    // stay next to what it reports.
    processStatus = EProcessStatus::WaitForSetAllPlayerDatas;
    co_await WaitForBothSides(&HandshakeSeats::IsDataSet, WAIT_FOR_ALL_PLAYER_DATASET);
    if (!bothInTime) {
        // Awaited, so this routine ends only after the room is closed; the `co_return` keeps it
        // from going on to start the match.
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, All player set data.", ClassName());
    // Sent and noted in the status without a `co_await` in between, so no other routine sees the
    // one without the other.
    SendToSides(GameNetMsgType::S2C_PlayerSetEnd, DummyMessage());
    processStatus = EProcessStatus::WaitForAllClientReady;

    co_await WaitForBothSides(&HandshakeSeats::IsClientReady, WAIT_FOR_ALL_CLIENT_READY);
    if (!bothInTime) {
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, All player client ready.", ClassName());
    seats->StartMatch();
    processStatus = EProcessStatus::GameManagerReady;
}

Routine IngameNetworkLayer_PersonalMatch::ServerBreakRoom() {
    Log::Info("{0} : WaitForConnectAllPlayer, isBreakRoom", ClassName());
    SendToSides(GameNetMsgType::S2C_BreakRoom, DummyMessage());
    // Leaves the clients time to take the message and go back to the lobby while the server still
    // runs; stopping at once could cut them off before it arrives.
    co_await Seconds(10);
    GameNetworkManager->StopNetServer();
}

// Clears the matching records by the fleet's list of player sessions, at most two, and not by the
// seats. Without the list nothing is removed.
void IngameNetworkLayer_PersonalMatch::OnServerReconnectTimeout() {
    std::vector<FleetPlayerSession> sessions;
    if (!seats->TryGetAllPlayerSessions(2, sessions)) {
        Log::Info("{0} : OnServerReconnectTimeout, TryGetAllPlayerSessions failure", ClassName());
        return;
    }
    for (const FleetPlayerSession& session : sessions) seats->RemoveMatchingInfo(session.PlayerId);
}

void IngameNetworkLayer_PersonalMatch::LogRefusedSession(const Ref<NetConnection>& connection,
                                                         const ConnectMessage& message) {
    // False from `AcceptPlayerSession` also means that the fleet has not answered yet. Such a
    // request is weighed again later, so it is not logged as refused here.
    if (connection && seats->AwaitsFleet(*connection) != FleetWait::None) return;
    Log::Info("{0} : AcceptPlayerSession({1}) is failure.", ClassName(), MatchLimits::Logged(message.id));
}

// True admits the connection. False is either a refusal or a wait, and `Answer` tells them apart
// through `AwaitsFleet`. Since a waiting request comes through here again, nothing before the
// fleet's admission may change the seats.
bool IngameNetworkLayer_PersonalMatch::AcceptConnectProcess(Ref<NetConnection> connection,
                                                            const ConnectMessage& message) {
    Log::Info("{0} : AcceptConnectProcess({1}, {2})", ClassName(), MatchLimits::Logged(message.id),
              message.connectType);
    if (!IsJoining(message.connectType)) return false;
    // The in-scene reconnect is admitted by the fleet role too, which binds the new connection to its player.
    if (!seats->AcceptPlayerSession(connection, message)) {
        LogRefusedSession(connection, message);
        return false;
    }
    // This player's side already has its id and data, so the request must not reach the seating
    // below.
    if (message.connectType == EInGameStart::Reconnect_InGameSceneStay) return true;

    // A player who comes again, before or after the opponent, keeps the one side that has the id.
    for (int side = 0; side < HandshakeSeats::kSideCount; ++side) {
        if (seats->Id(side) == message.id) return true;
    }
    for (int side = 0; side < HandshakeSeats::kSideCount; ++side) {
        // With "A" on north and south free, user "B" matches no id above, skips side 0, and is
        // seated on side 1.
        if (!seats->Id(side).empty()) continue;
        // Seated before the data is asked for, since the reply finds its side by this id.
        seats->Seat(side, message.id, connection);
        seats->RequestPlayerData(message.id);
        break;
    }
    return true;
}

// Fetches the game data from the backend into this process; the reply goes to `SetAllGameData`.
// Without a hub no request goes out and no bit is set.
void IngameNetworkLayer_PersonalMatch::LoadGameDataToDB() {
    if (!NetworkManager::Instance()) {
        Log::Error("{0} : LoadGameDataToDB, there is no network hub.", ClassName());
        return;
    }
    NetworkManager::Instance()->CommonRequester()->Ingame_GetAllMultiplayGameData(
        GameNetworkManager->gameSettingDataName, [this](const std::string& reply) { SetAllGameData(reply); },
        /*isCount=*/false);
}

// Fills the storages from the reply and sets a bit after each part. A reply that is an end word,
// cannot be deciphered or cannot be parsed returns before the first bit, so the data already
// stored stays and the wait in `OnServerStartBefore` goes on.
void IngameNetworkLayer_PersonalMatch::SetAllGameData(const std::string& reply) {
    if (IsEndWord(reply, false)) {
        Log::Info("Ingame/GetAllMultiplayGameData Response : {0}", reply);
        return;
    }
    const std::string text = Crypto::Decrypt2(reply);
    if (text.empty()) return;
    std::optional<MultiplayGameData> data;
    try {
        data = FromJson<std::optional<MultiplayGameData>>(text);
    } catch (const FormatError& error) {
        Log::Error("{0}", error.what());
        return;
    }
    if (!data) return;

    StorageMaster& storages = StorageMaster::Instance();
    const auto receive = [this](EGameDataReceive bit) {
        GameNetworkManager->GameDataReceiveState = GameNetworkManager->GameDataReceiveState | bit;
    };
    if (const Ref<GameSetting> settings = GameSetting::GetGameSetting()) {
        settings->Initialize(std::make_shared<GameSettingData>(data->gameSettingData));
    } else {
        Log::Warning("{0} : SetAllGameData, there is no match to take the settings.", ClassName());
    }
    // Set even when there was no match to take the settings, as the start would otherwise wait on
    // this bit.
    receive(EGameDataReceive::GamaSetting);

    storages.cardDataStorage.Clear();
    for (const CardData::S2CData& row : data->cardData) {
        auto card = std::make_shared<CardData>(row);
        // Copied out before the call: the order in which arguments are evaluated is not fixed, so
        // reading `card->cardNo` beside `std::move(card)` could meet an emptied pointer.
        std::string cardNo = card->cardNo;
        storages.cardDataStorage.AddData(std::move(cardNo), std::move(card));
    }
    receive(EGameDataReceive::CardData);

    storages.characterStorage.Clear();
    for (const CharacterData& row : data->characterData) storages.characterStorage.AddData(row.unitKey, row);
    receive(EGameDataReceive::CharacterData);

    storages.monsterStorage.Clear();
    for (const MonsterData& row : data->monsterData) storages.monsterStorage.AddData(row.unitKey, row);
    receive(EGameDataReceive::MonsterData);

    storages.skillStorage.Clear();
    for (const SkillData& row : data->skillData) storages.skillStorage.AddData(row.skillKey, row);
    receive(EGameDataReceive::SkillData);

    // A spell whose definition cannot be read is left out; the others load.
    storages.spellJsonStorage.Clear();
    storages.spellStorage.Clear();
    for (const SpellData2Response& row : data->spellData) {
        std::optional<SpellData> definition;
        try {
            definition = FromJson<std::optional<SpellData>>(row.Data);
        } catch (const FormatError& error) {
            Log::Error("{0}", error.what());
        }
        if (!definition) {
            Log::Error("{0} : {1}, {2} cannot be read as a spell definition.", ClassName(),
                       "Ingame_GetAllSpellDataArray2", row.Data);
            continue;
        }
        // Needs the level from the parsed definition, so it must come before the definition is
        // moved into `spellStorage` below.
        storages.spellJsonStorage.AddData(GlobalGameData::CreateUnitSkillKey(row.SpellKey, definition->level),
                                          std::make_shared<SpellData2Response>(row));
        storages.spellStorage.AddData(row.SpellKey, row.Level, std::move(*definition));
    }
    receive(EGameDataReceive::SpellData);
    // The six bits set above come to 63. Without this one the state would never equal `AllData`,
    // 127, and the server start would not go on.
    receive(EGameDataReceive::MonsterWaveData);
}

// The checks that need no fleet and no seats: one request for each connection, a number a minute
// for each address, and a limit on the text lengths. False makes the caller drop the connection.
bool IngameNetworkLayer_PersonalMatch::IsWeighable(NetConnection& connection, const ConnectMessage& message) {
    // A host's own client shares the process, and asks again on each start of its client.
    constexpr int kOwnClientId = 0;
    if (connection.Id() == kOwnClientId) return true;
    const MatchLimits& limits = MatchLimits::Current();
    // `insert` reports false for an id that is already there. The id stays until `Forget`, so a
    // second request is caught however late it comes.
    if (!asked.insert(connection.Id()).second) {
        Log::Warning("{0} : the connection({1}) from {2} asked again, and is dropped.", ClassName(), connection.Id(),
                     connection.Address());
        return false;
    }
    constexpr double kRateSeconds = 60;
    const double now = Clock::RealNow();
    // Addresses that have not asked for a minute are forgotten, once a minute.
    if (now - lastRateSweep >= kRateSeconds) {
        lastRateSweep = now;
        // `back()` needs at least one time, so an address must not be left in the map with an
        // empty deque.
        std::erase_if(requestTimesByAddress,
                      [&](const auto& entry) { return now - entry.second.back() >= kRateSeconds; });
    }
    std::deque<double>& times = requestTimesByAddress[connection.Address()];
    while (!times.empty() && now - times.front() >= kRateSeconds) times.pop_front();
    // The window slides: only the times of the last 60 seconds are left at this point. With a
    // limit of 3 and requests at 0, 10 and 20 s, one at 30 s is refused.
    if (std::ssize(times) >= limits.connectRequestsPerMinute) {
        // Logged once a minute of the address.
        if (times.size() == static_cast<size_t>(limits.connectRequestsPerMinute)) {
            Log::Warning("{0} : {1} asks more than {2} times a minute; its requests are dropped.", ClassName(),
                         connection.Address(), limits.connectRequestsPerMinute);
            // Brings the count one past the limit, which silences the log. With a limit of 3, the
            // fourth request finds 3 times, logs and makes it 4; the fifth finds 4 and is dropped
            // without a line.
            times.push_back(now);
        }
        return false;
    }
    // Counted before the lengths are tested, so an oversized request uses up the address's number
    // too.
    times.push_back(now);
    // Lengths are in bytes, not characters, and a text of exactly `idBytes` passes. The log below
    // gives only the sizes, so an oversized text does not get into it.
    const auto isTooLong = [&](const std::string& text) { return std::ssize(text) > limits.idBytes; };
    if (isTooLong(message.id) || isTooLong(message.strData)) {
        Log::Warning("{0} : a connect request from {1} with an id of {2} bytes and a session of {3} is dropped.",
                     ClassName(), connection.Address(), message.id.size(), message.strData.size());
        return false;
    }
    return true;
}

// Must run when a connection ends. Otherwise a later connection with the same id would count as
// asking twice, and a waiting request would keep hold of the ended one.
void IngameNetworkLayer_PersonalMatch::Forget(const NetConnection& connection) {
    asked.erase(connection.Id());
    std::erase_if(awaited, [&](const Awaited& each) { return each.connection.Get() == &connection; });
}

void IngameNetworkLayer_PersonalMatch::OnConnectRequest(Ref<NetConnection> connection, const ConnectMessage& message) {
    if (!IsWeighable(*connection, message)) {
        // A request that fails here gets no `S2C_ConnectResult`. A refusal in `Answer` does send
        // one and leaves the connection open.
        connection->Drop();
        return;
    }
    Answer(connection, message);
}

// Serves both a new request and one that has waited. It ends in an answer to the client or in a
// new entry in `awaited`, for which the client hears nothing yet.
void IngameNetworkLayer_PersonalMatch::Answer(Ref<NetConnection> connection, const ConnectMessage& message) {
    if (!seats->HearsRequest(*connection, message)) {
        // A stranger's flood must not fill the match's log: refused without a word of it.
        connection->Send(GameNetMsgType::S2C_ConnectResult, BooleanMessage{false});
        return;
    }
    const bool result = AcceptConnectProcess(connection, message);
    // The frame goes on; the connection waits within its time to be admitted.
    if (!result && seats->AwaitsFleet(*connection) != FleetWait::None) {
        Log::Info("{0} : {1}, the connection({2}) waits for the fleet.", ClassName(), "OnConnectRequest",
                  connection->Id());
        // The message is kept with the connection, since the whole request is weighed again later.
        awaited.push_back({connection, message});
        return;
    }
    // Admitted before the answer is sent: the client replies to a true result with
    // `C2S_GameDataRequest`, which is ignored for a connection that is not admitted.
    if (result) Admit(*connection);
    Log::Info("{0} : {1}, Result({2})", ClassName(), "OnConnectRequest", result);
    connection->Send(GameNetMsgType::S2C_ConnectResult, BooleanMessage{result});
}

void IngameNetworkLayer_PersonalMatch::AnswerAwaited() {
    // The settled requests are gathered first and answered after the sweep, because `Answer` may
    // append to `awaited`, which must not happen while `erase_if` walks it.
    std::vector<Awaited> ready;
    std::erase_if(awaited, [&](Awaited& each) {
        // A connection that is gone or ending is removed without an answer.
        if (!each.connection || each.connection->IsEnding()) return true;
        if (seats->AwaitsFleet(*each.connection) != FleetWait::None) return false;
        ready.push_back(std::move(each));
        return true;
    });
    // Weighed again with the answer; one may wait anew, as for the session once the list is in.
    for (const Awaited& each : ready) Answer(each.connection, each.message);
}

void IngameNetworkLayer_PersonalMatch::OnGameDataRequest(Ref<NetConnection> connection, const DummyMessage&) {
    if (!IsAdmitted(*connection)) {
        Log::Warning("{0} : OnGameDataRequest of a connection that was not admitted({1}).", ClassName(),
                     connection->Id());
        return;
    }
    Log::Info("OnGameDataRequest");
    NetworkSpawner::RegistTableTemplates();
    connection->Send(GameNetMsgType::S2C_GameDataResponse, GameDataMessage());
}

void IngameNetworkLayer_PersonalMatch::OnReconnectEnd(Ref<NetConnection> connection,
                                                      const ReconnectEndMessage& message) {
    if (!IsAdmitted(*connection)) {
        Log::Warning("{0} : OnReconnectEnd({1}) of a connection that was not admitted({2}).", ClassName(), message.id,
                     connection->Id());
        return;
    }
    Log::Info("OnReconnectEnd ProcessStatus({0})", processStatus);
    // In these two states `S2C_PlayerSetEnd` has already gone to the sides, so the returning
    // client needs one of its own. Before that, the message is still to come from
    // `OnServerStartAfter`.
    if (processStatus == EProcessStatus::WaitForAllClientReady || processStatus == EProcessStatus::GameManagerReady) {
        connection->Send(GameNetMsgType::S2C_PlayerSetEnd, DummyMessage());
    } else {
        Log::Info("OnReconnectEnd First");
    }
}

// Takes the reply to `RequestPlayerData`. On an end word or a text that cannot be deciphered
// nothing is set, and the wait in `OnServerStartAfter` goes on until its time limit, if that is
// running.
void IngameNetworkLayer_PersonalMatch::GetInGamePlayerDataResult(const std::string& reply) {
    if (IsEndWord(reply, true)) {
        Log::Info("Ingame/GetInGamePlayerData_Single Response : {0}", reply);
        return;
    }
    const std::string text = Crypto::Decrypt2(reply);
    if (text.empty()) return;
    seats->SetPlayerData(text);
}

// Client

void IngameNetworkLayer_PersonalMatch::OnConnectResult(const BooleanMessage& message) {
    Log::Info("OnConnectResult {0}", message.result);
    if (!message.result) {
        // The client is stopped before the way back to the lobby starts.
        GameNetworkManager->StopNetClient();
        if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->ReturnGameLobby();
        return;
    }
    if (const Ref<NetConnection> server = GameNetworkManager->ServerConnection()) {
        // The next step of the handshake is the client's: the server sends the game data response
        // only when asked.
        server->Send(GameNetMsgType::C2S_GameDataRequest, DummyMessage());
    }
}

void IngameNetworkLayer_PersonalMatch::OnGameDataResponse(const GameDataMessage&) {
    const EInGameStart startType = UserInfo::Instance().inGameStartType;
    Log::Info("OnGameDataResponse {0}", startType);
    // Only a reconnecting client reports back. For a new game there is nothing to send, and the
    // client waits for the server.
    if (startType != EInGameStart::Reconnect_NewStartApp && startType != EInGameStart::Reconnect_InGameSceneStay) {
        return;
    }
    if (const Ref<NetConnection> server = GameNetworkManager->ServerConnection()) {
        server->Send(GameNetMsgType::C2S_ReconnectEnd, ReconnectEndMessage{UserInfo::Instance().Id});
    }
}

void IngameNetworkLayer_PersonalMatch::OnPlayerSetReady(const DummyMessage&) {
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
        // Both are set up before the client reports ready and asks for its player, since the
        // server may act on either message at once.
        if (root->allcateHelper) root->allcateHelper->Init();
        if (root->spellCaster) root->spellCaster->Init();
    }
    GameNetworkManager->BecomeReady();
    GameNetworkManager->AskForPlayer();
    Log::Info("Client On player set ready !!");
}

void IngameNetworkLayer_PersonalMatch::OnClientBreakRoom(const DummyMessage&) {
    Log::Info("OnClientBreakRoom");
    // Shared by the path with a hub and the one without. Each object is tested, as the intro or
    // the match root may be gone by the time this runs.
    const auto leave = [] {
        if (const Ref<BattleIntroUI> intro = ForwardCanvasHelper::GetBattleIntroUI()) intro->Close();
        if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->ReturnGameLobby();
        ForwardCanvasHelper::ShowMessageByTextNo("00323", 2);
    };
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // Without a hub there is no request to wait for, so the client leaves at once.
    if (!hub) return leave();
    // The removal is counted, so the way back starts after its reply.
    hub->EnqueueNA([] {
        // Looked up again when the queued step runs, as the hub may be gone by then.
        if (const Ref<NetworkManager> current = NetworkManager::Instance()) {
            current->CommonRequester()->Ingame_RemoveMatchingInfo(UserInfo::Instance().Id, /*isCount=*/true);
        }
    });
    hub->EnqueueNA(leave);
    hub->InvokeNA();
}

}  // namespace duelgate
