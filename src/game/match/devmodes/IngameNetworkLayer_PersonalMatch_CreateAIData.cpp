/*
 * Starts a match between a connected user on north and a computer opponent on south that plays
 * serverAIData. AcceptConnectProcess filters by connect type, then by session, and seats the user;
 * OnServerStartAfter waits for north's data, prepares the opponent, waits for the client and
 * starts the match, moving processStatus along as it goes. When a reconnect times out, the
 * matching entries of the sessions are removed.
 */
#include "game/match/devmodes/IngameNetworkLayer_PersonalMatch_CreateAIData.h"

#include "game/backend/NodeJSRestfulManager.h"
#include "game/match/PlayerInfo.h"
#include "game/match/ai/IngameNetworkLayer_PersonalMatch_AI.h"
#include "game/net/NetworkManager.h"
#include "platform/log/Log.h"

namespace duelgate {
namespace {

constexpr int kNorth = 0;
constexpr std::string_view kOpponentId = "AiPlayer";

}  // namespace

bool IngameNetworkLayer_PersonalMatch_CreateAIData::AcceptConnectProcess(Ref<NetConnection> connection,
                                                                         const ConnectMessage& message) {
    // The text data is the player session, which admits the player: the log keeps a glimpse of it.
    Log::Info("{0} : AcceptConnectProcess({1}, {2}, {3})", ClassName(), message.id, message.connectType,
              IngameNetworkLayer_PersonalMatch_AI::Masked(message.strData));
    // A connect type that does not join is turned away before the session check, so it is not
    // logged as a refused session.
    if (!IsJoining(message.connectType)) return false;
    // A reconnect from within the match is checked like any other connection.
    if (!Seats().AcceptPlayerSession(connection, message)) {
        LogRefusedSession(connection, message);
        return false;
    }
    // This reconnect passes the session check but skips the seating, so what north already holds
    // is left as it is.
    if (message.connectType == EInGameStart::Reconnect_InGameSceneStay) return true;
    SeatUserOnNorth(connection, message);
    return true;
}

Routine IngameNetworkLayer_PersonalMatch_CreateAIData::OnServerStartAfter() {
    processStatus = EProcessStatus::WaitForSetAllPlayerDatas;
    co_await Until([this] { return Seats().IsDataSet(kNorth); });
    Log::Info("{0} : OnServerStartAfter, All players set data.", ClassName());
    co_await IngameNetworkLayer_PersonalMatch_AI::FitCardLevelsToUser(serverAIData);
    co_await NextFrame();
    // SetUpOpponent dereferences serverAIData, so the start stays here for as long as it is null.
    co_await Until([this] { return static_cast<bool>(serverAIData); });
    Log::Info("{0} : OnServerStartAfter, Received ai data.", ClassName());
    SetUpOpponent();
    if (const Ref<NetConnection> connection = Seats().Connection(kNorth)) {
        Log::Info("Send S2C_PlayerSetEnd to UserPlayerInfo");
        connection->Send(GameNetMsgType::S2C_PlayerSetEnd, DummyMessage());
    }
    processStatus = EProcessStatus::WaitForAllClientReady;
    co_await Until([this] { return Seats().IsClientReady(kNorth); });
    Log::Info("{0} : OnServerStartAfter, All player client ready.", ClassName());
    Seats().StartMatch();
    processStatus = EProcessStatus::GameManagerReady;
}

void IngameNetworkLayer_PersonalMatch_CreateAIData::SetUpOpponent() {
    const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    if (south) {
        // Without a descriptor a default one supplies the nickname, main card and score, so south
        // is set up either way.
        const PersonalAIMatchInfo info = serverAIMatchInfo ? *serverAIMatchInfo : PersonalAIMatchInfo();
        IngameUserInfoData profile(std::string(kOpponentId), info.aiNickname, info.mainCardNo, info.aiRankScore, 0, 0);
        south->id = std::string(kOpponentId);
        south->playerNetConn = nullptr;
        south->SetInGamePlayerData(EIngameDeckType::AIPlayer, std::move(profile), *serverAIData);
    }
    // The spawned player gets the same id as south's record.
    SpawnComputerPlayer(kOpponentId);
}

void IngameNetworkLayer_PersonalMatch_CreateAIData::OnServerReconnectTimeout() {
    std::vector<FleetPlayerSession> sessions;
    if (!Seats().TryGetAllPlayerSessions(2, sessions)) {
        Log::Info("InGameNeworkManager : DisconnectPlayer, TryGetAllPlayerSessions failure");
        return;
    }
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // Without a hub there is no requester: the matching entries are still removed through the
    // seats, and only the backend call is left out.
    const Ref<NodeJSRestfulManager> requester = hub ? hub->CommonRequester() : nullptr;
    for (const FleetPlayerSession& session : sessions) {
        Seats().RemoveMatchingInfo(session.PlayerId);
        if (requester) requester->Ingame_RemoveCurMatchingAIInfo(session.PlayerId, false);
    }
}

}  // namespace duelgate
