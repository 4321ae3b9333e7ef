/*
 * Runs the server side of a match against a computer opponent as one coroutine,
 * OnServerStartAfter, which moves processStatus forward as each wait is met. Two backend requests
 * are chained: the match info reply supplies the GUID with which the recorded play is requested.
 * The reply handlers store their results in serverAIMatchInfo and serverAIData, and the coroutine
 * polls those two pointers. A refused or unreadable reply is therefore noticed only as a wait that
 * runs out, and a wait that runs out breaks the room. Connections come in separately through
 * AcceptConnectProcess, which seats the user that the first wait looks for.
 */
#include "game/match/ai/IngameNetworkLayer_PersonalMatch_AI.h"

#include <exception>

#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/Crypto.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalGameData.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/MatchLimits.h"
#include "game/net/NetworkManager.h"
#include "platform/log/Log.h"

namespace duelgate {
namespace {

constexpr int kNorth = 0;
// Serves as south's id, as the id in its profile and as the argument to SpawnComputerPlayer, so
// the three agree.
constexpr std::string_view kOpponentId = "AiPlayer";

// Compares the whole reply, not a prefix. Error words arrive as plain text, so the handlers test
// for them before they decrypt anything.
bool IsWord(const std::string& reply, std::initializer_list<std::string_view> words) {
    for (const std::string_view word : words) {
        if (reply == word) return true;
    }
    return false;
}

/// The layer of the running match, if it is a computer match's.
IngameNetworkLayer_PersonalMatch_AI* RunningLayer() {
    IngameNetworkLayer_PersonalMatch_AI* layer = nullptr;
    return GameNetworkManagerBase::TryGetNetworkLayer(layer) ? layer : nullptr;
}

}  // namespace

// Keeps the length visible: "abcdefgh" becomes "abcd****". A secret of four characters or fewer is
// starred out entirely, since showing its first four would reveal all of it.
std::string IngameNetworkLayer_PersonalMatch_AI::Masked(const std::string& secret) {
    constexpr size_t kShown = 4;
    if (secret.size() <= kShown) return std::string(secret.size(), '*');
    return secret.substr(0, kShown) + std::string(secret.size() - kShown, '*');
}

void IngameNetworkLayer_PersonalMatch_AI::Post(const std::string& path, Json request,
                                               std::function<void(const std::string&)> handler, bool isCount) {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    const Ref<NodeJSRestfulManager> requester = hub ? hub->CommonRequester() : nullptr;
    // Without a requester the request is dropped and the handler is not called, so a coroutine
    // waiting for the reply ends in its timeout.
    if (!requester) return;
    requester->SecurePostRequest(path, request, std::move(handler), isCount);
}

bool IngameNetworkLayer_PersonalMatch_AI::AcceptConnectProcess(Ref<NetConnection> connection,
                                                               const ConnectMessage& message) {
    // The player session admits the player to the match: the log keeps no more of it than a glimpse.
    Log::Info("{0} : AcceptConnectProcess({1}, {2}, {3})", ClassName(), MatchLimits::Logged(message.id),
              message.connectType, Masked(message.strData));
    if (!IsJoining(message.connectType)) return false;
    // A reconnect from within the match is checked and bound like any other connection.
    if (!Seats().AcceptPlayerSession(connection, message)) {
        LogRefusedSession(connection, message);
        return false;
    }
    // The session has been accepted by now, but a player who stayed in the match scene is not
    // seated again and no player data is requested for them.
    if (message.connectType == EInGameStart::Reconnect_InGameSceneStay) return true;
    if (SeatUserOnNorth(connection, message)) Seats().RequestPlayerData(message.id);
    return true;
}

Routine IngameNetworkLayer_PersonalMatch_AI::OnServerStartAfter() {
    processStatus = EProcessStatus::WaitForSetAllPlayerDatas;
    // The user's id is read from the seat further down, so nothing can be requested from the
    // backend before this wait holds.
    co_await WaitFor([this] { return Seats().IsDataSet(kNorth); }, WAIT_FOR_ALL_PLAYER_DATASET);
    if (!heldInTime) {
        Log::Info("{0} : TIMEOUT, All Players not connected.", ClassName());
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, All players set data.", ClassName());
    const std::string userId = Seats().Id(kNorth);
    Post(
        "Ingame/RequestGetCurMatchingAIInfo", {{"ID", userId}},
        [](const std::string& reply) {
            // The handler captures nothing and looks the layer up when the reply arrives. A reply
            // that comes when no computer match is running is ignored instead of reaching a layer
            // that is gone.
            if (auto* layer = RunningLayer()) layer->ServerGetCurMatchingAIInfo(reply);
        },
        true);
    co_await NextFrame();
    // Info without a GUID doesn't end the wait, because the next request is keyed by that GUID.
    co_await WaitFor([this] { return serverAIMatchInfo && !serverAIMatchInfo->aiDataGUID.empty(); }, kWaitForMatchInfo);
    if (!heldInTime) {
        // The logged flag tells the two causes apart: false means no info was stored, true means
        // info was stored but its GUID is empty.
        Log::Info("{0} : TIMEOUT, PersonalAIMatchInfo({1}) can't recved.", ClassName(),
                  static_cast<bool>(serverAIMatchInfo));
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, Received matching info.", ClassName());
    Post(
        "Ingame/GetAIDataByGUID", {{"AIDataGUID", serverAIMatchInfo->aiDataGUID}},
        [](const std::string& reply) {
            if (auto* layer = RunningLayer()) layer->ServerGetAIDataByGUIDResult(reply);
        },
        true);
    co_await NextFrame();
    co_await WaitFor([this] { return static_cast<bool>(serverAIData); }, kWaitForAIData);
    if (!heldInTime) {
        Log::Info("{0} : TIMEOUT, ServerAIData({1}, {2}) can't recved.", ClassName(), serverAIMatchInfo->aiNickname,
                  true);
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, Received ai data.", ClassName());
    // Must finish before SetUpOpponent, which hands the same data object on to south's player.
    co_await FitCardLevelsToUser(serverAIData);
    SetUpOpponent();
    // Sent once south is set up and before the wait for the client's readiness. Without a
    // connection the message is skipped and that wait still runs.
    if (const Ref<NetConnection> connection = Seats().Connection(kNorth)) {
        Log::Info("Send S2C_PlayerSetEnd to UserPlayerInfo");
        connection->Send(GameNetMsgType::S2C_PlayerSetEnd, DummyMessage());
    }
    processStatus = EProcessStatus::WaitForAllClientReady;
    co_await WaitFor([this] { return Seats().IsClientReady(kNorth); }, WAIT_FOR_ALL_CLIENT_READY);
    if (!heldInTime) {
        Log::Info("{0} : TIMEOUT, All Client is not ready.", ClassName());
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, All player client ready.", ClassName());
    Seats().StartMatch();
    processStatus = EProcessStatus::GameManagerReady;
}

// Takes the shared pointer by value, so the coroutine holds its own reference to the data while it
// is suspended. If the data, north's player or the game manager is absent, the levels stay as
// recorded.
Routine IngameNetworkLayer_PersonalMatch_AI::FitCardLevelsToUser(
    std::shared_ptr<NormalGameAIDataRecorder::PlayerData> data) {
    const Ref<PlayerInfo> user = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (!data || !user || !user->playerData || !root) co_return;
    const GlobalGameData::Ingame::Challenger challenger{user->avgCardLv, user->playerData->winningStreak,
                                                        user->playerData->losingStreak,
                                                        user->playerData->currentSeasonRankScore};
    co_await GlobalGameData::Ingame::UpdateAIDataCardLevel(data, challenger, &root->IngameSetting());
}

// Relies on serverAIMatchInfo being set, which the first backend wait in OnServerStartAfter has
// established by the time this runs.
void IngameNetworkLayer_PersonalMatch_AI::SetUpOpponent() {
    const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    if (!south || !serverAIData) return;
    IngameUserInfoData profile(std::string(kOpponentId), serverAIMatchInfo->aiNickname, serverAIMatchInfo->mainCardNo,
                               serverAIMatchInfo->aiRankScore, 0, 0);
    south->id = std::string(kOpponentId);
    south->SetInGamePlayerData(EIngameDeckType::AIPlayer, std::move(profile), *serverAIData);
    SpawnComputerPlayer(kOpponentId);
}

void IngameNetworkLayer_PersonalMatch_AI::OnServerReconnectTimeout() {
    std::vector<FleetPlayerSession> sessions;
    // When the sessions can't be read, neither the seats' matching info nor the backend's is
    // removed.
    if (!Seats().TryGetAllPlayerSessions(2, sessions)) {
        Log::Info("InGameNeworkManager : DisconnectPlayer, TryGetAllPlayerSessions failure");
        return;
    }
    for (const FleetPlayerSession& session : sessions) {
        Seats().RemoveMatchingInfo(session.PlayerId);
        // The handler is empty because nothing here depends on the reply.
        Post("Ingame/RemoveCurMatchingAIInfo", {{"ID", session.PlayerId}}, {}, false);
    }
}

void IngameNetworkLayer_PersonalMatch_AI::ServerGetCurMatchingAIInfo(const std::string& response) {
    if (IsWord(response, {"ERR_DB", "ERR_NO_RESPONSE", "ERR_INVALID_TOKEN", "ERR_MANY_RESULT", "ERR_NO_DATA"})) {
        Log::Info("Ingame/RequestCurMatchingAINickname Response : {0}", response);
        return;
    }
    // Covers decryption, parsing and the typed reads: a member of the wrong type that throws ends
    // in the log line below, and the stored info stays as it was.
    try {
        const std::optional<Json> read = Json::TryParse(Crypto::Decrypt2(response));
        if (!read || !read->IsObject()) return;
        auto info = std::make_shared<PersonalAIMatchInfo>();
        // A member that is absent or null leaves the field at its default, so a partial reply is
        // still accepted.
        const auto text = [&](std::string_view key, std::string& field) {
            if (const Json* member = read->Find(key); member && !member->IsNull()) field = member->As<std::string>();
        };
        text("AINick", info->aiNickname);
        text("AIMainCard", info->mainCardNo);
        text("AIDataGUID", info->aiDataGUID);
        if (const Json* score = read->Find("AIRankScore"); score && !score->IsNull()) {
            info->aiRankScore = score->As<int>();
        }
        text("PlacementID", info->placementID);
        text("CreationDate", info->creationDate);
        // Published only after every field has been read, so the polling coroutine doesn't see
        // half-filled info.
        serverAIMatchInfo = std::move(info);
    } catch (const std::exception& failure) {
        Log::Info("{0}", failure.what());
    }
}

void IngameNetworkLayer_PersonalMatch_AI::ServerGetAIDataByGUIDResult(const std::string& response) {
    if (IsWord(response, {"ERR_DB", "ERR_NO_RESPONSE", "ERR_INVALID_TOKEN", "ERR_NO_DATA"})) {
        Log::Info("Ingame/GetAIDataByGUID Response : {0}", response);
        return;
    }
    std::optional<NormalGameAIDataRecorder::PlayerData> read =
        NormalGameAIDataRecorder::ReadPlayerData(Crypto::Decrypt2(response));
    // serverAIData stays unset here, so the coroutine's wait for it runs out and the room is
    // broken.
    if (!read) {
        Log::Error("{0} : Ingame/GetAIDataByGUID, PlayerData can't deserialized", ClassName());
        return;
    }
    serverAIData = std::make_shared<NormalGameAIDataRecorder::PlayerData>(std::move(*read));
}

}  // namespace duelgate
