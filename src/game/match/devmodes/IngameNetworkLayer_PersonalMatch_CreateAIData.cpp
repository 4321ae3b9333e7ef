#include "game/match/devmodes/IngameNetworkLayer_PersonalMatch_CreateAIData.h"

#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GlobalGameData.h"
#include "game/match/GameManagerBase.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/ai/IngameNetworkLayer_PersonalMatch_AI.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/net/NetworkManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Template.h"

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
    switch (message.connectType) {
        case EInGameStart::NewGame:
        case EInGameStart::Reconnect_NewStartApp:
        case EInGameStart::Reconnect_InGameSceneStay: break;
        default: return false;
    }
    // A reconnect from within the match is checked like any other connection.
    if (!Seats().AcceptPlayerSession(connection, message)) {
        Log::Info("{0} : AcceptPlayerSession({1}) is failure.", ClassName(), message.id);
        return false;
    }
    if (message.connectType == EInGameStart::Reconnect_InGameSceneStay) return true;
    if (GameManagerBase::Instance() && !PlayerInfo::GetPlayerInfo(FieldType::NORTH)) {
        Log::Error("{0} : PlayerInfo({1}) not found.", ClassName(), NameOf(FieldType::NORTH));
        return true;
    }
    if (Seats().Id(kNorth).empty()) {
        Log::Info("{0} : Set User PlayerInfo Id({1})", ClassName(), message.id);
        Seats().Seat(kNorth, message.id, connection);
    } else {
        Log::Warning("{0} : Already Set User PlayerInfo Id({1})", ClassName(), message.id);
    }
    return true;
}

Routine IngameNetworkLayer_PersonalMatch_CreateAIData::OnServerStartAfter() {
    processStatus = EProcessStatus::WaitForSetAllPlayerDatas;
    co_await Until([this] { return Seats().IsDataSet(kNorth); });
    Log::Info("{0} : OnServerStartAfter, All players set data.", ClassName());
    const Ref<PlayerInfo> user = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (serverAIData && user && user->playerData && root) {
        const GlobalGameData::Ingame::Challenger challenger{user->avgCardLv, user->playerData->winningStreak,
                                                            user->playerData->losingStreak,
                                                            user->playerData->currentSeasonRankScore};
        co_await GlobalGameData::Ingame::UpdateAIDataCardLevel(serverAIData, challenger, &root->IngameSetting());
    }
    co_await NextFrame();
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
        const PersonalAIMatchInfo info = serverAIMatchInfo ? *serverAIMatchInfo : PersonalAIMatchInfo();
        IngameUserInfoData profile(std::string(kOpponentId), info.aiNickname, info.mainCardNo, info.aiRankScore, 0, 0);
        south->id = std::string(kOpponentId);
        south->playerNetConn = nullptr;
        south->SetInGamePlayerData(EIngameDeckType::AIPlayer, std::move(profile), *serverAIData);
    }
    const Ref<Object> playerTemplate = GameNetworkManager ? GameNetworkManager->PlayerTemplate() : nullptr;
    if (!playerTemplate) return;
    const Ref<Object> object = MakeCopy(playerTemplate);
    if (const Ref<Player> player = object->FindComponent<Player>()) player->id = std::string(kOpponentId);
    NetworkSpawner::NetworkSpawn(object);
}

void IngameNetworkLayer_PersonalMatch_CreateAIData::OnServerReconnectTimeout() {
    std::vector<FleetPlayerSession> sessions;
    if (!Seats().TryGetAllPlayerSessions(2, sessions)) {
        Log::Info("InGameNeworkManager : DisconnectPlayer, TryGetAllPlayerSessions failure");
        return;
    }
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    const Ref<NodeJSRestfulManager> requester = hub ? hub->CommonRequester() : nullptr;
    for (const FleetPlayerSession& session : sessions) {
        Seats().RemoveMatchingInfo(session.PlayerId);
        if (requester) requester->Ingame_RemoveCurMatchingAIInfo(session.PlayerId, false);
    }
}

}  // namespace duelgate
