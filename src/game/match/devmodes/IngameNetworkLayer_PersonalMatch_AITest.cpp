/*
 * Starts a test match between one connected user on north and a computer side on south.
 * AcceptConnectProcess admits and seats the user; OnServerStartAfter then waits in turn for that
 * user's data, the test asset and the client's ready signal, and starts the match. Each wait
 * leaves its outcome in heldInTime, which has to be read before the next wait, and a wait that
 * runs out breaks the room and ends the start.
 */
#include "game/match/devmodes/IngameNetworkLayer_PersonalMatch_AITest.h"

#include "game/lobby/data/UserInfo.h"
#include "game/match/PlayerInfo.h"
#include "platform/log/Log.h"

namespace duelgate {
namespace {

constexpr int kNorth = 0;
constexpr std::string_view kAiId = "AiPlayer";

}  // namespace

bool IngameNetworkLayer_PersonalMatch_AITest::AcceptConnectProcess(Ref<NetConnection> connection,
                                                                   const ConnectMessage& message) {
    Log::Info("{0} : AcceptConnectProcess({1}, {2})", ClassName(), message.id, message.connectType);
    if (!Seats().AcceptPlayerSession(connection, message)) {
        LogRefusedSession(connection, message);
        return false;
    }
    // Only the data request depends on the seating: the connection is accepted even if north could
    // not be given to it.
    if (SeatUserOnNorth(connection, message)) Seats().RequestPlayerData(message.id);
    return true;
}

Routine IngameNetworkLayer_PersonalMatch_AITest::OnServerStartAfter() {
    isBreakRoom = false;
    co_await WaitFor([this] { return Seats().IsDataSet(kNorth); }, kWaitForUserData);
    if (!heldInTime) {
        Log::Info("{0} : TIMEOUT, All Players not connected.", ClassName());
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, All players set data.", ClassName());
    co_await Seconds(1);
    co_await NextFrame();

    // The wait repeats this lookup, so an asset that enters the dictionary late is still found. A
    // missing key gives an empty reference, which counts as not found yet.
    const auto findAsset = [this] {
        AIGameData = UserInfo::Instance()
                         .dataDic.TryGetValue<Ref<AIGameDataAsset>>(AIGameDataAsset::kUserDataKey)
                         .value_or(Ref<AIGameDataAsset>());
        return static_cast<bool>(AIGameData);
    };
    co_await WaitFor(findAsset, kWaitForAsset);
    if (!heldInTime) {
        isBreakRoom = true;
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, Received ai data.", ClassName());
    // South is filled before the client is told that the players are set.
    SetUpAISide();
    if (const Ref<NetConnection> connection = Seats().Connection(kNorth)) {
        connection->Send(GameNetMsgType::S2C_PlayerSetEnd, DummyMessage());
    }

    co_await WaitFor([this] { return Seats().IsClientReady(kNorth); }, kWaitForUserClient);
    if (!heldInTime) {
        Log::Info("{0} : TIMEOUT, All Client is not ready.", ClassName());
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, All player client ready.", ClassName());
    Seats().StartMatch();
}

void IngameNetworkLayer_PersonalMatch_AITest::SetUpAISide() {
    if (const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH)) {
        IngameUserInfoData profile(std::string(kAiId), "AiTest", "C0001", 0, 0, 0);
        south->id = std::string(kAiId);
        south->playerNetConn = nullptr;
        south->SetInGamePlayerData(EIngameDeckType::AIPlayer, std::move(profile), {DeckData{"C0001", 30, 1}}, {});
    }
    SpawnComputerPlayer(kAiId);
}

}  // namespace duelgate
