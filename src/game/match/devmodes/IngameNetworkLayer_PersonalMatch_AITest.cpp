#include "game/match/devmodes/IngameNetworkLayer_PersonalMatch_AITest.h"

#include "game/lobby/data/UserInfo.h"
#include "game/match/GameManagerBase.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/log/Log.h"
#include "platform/scene/Template.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

constexpr int kNorth = 0;
constexpr std::string_view kAiId = "AiPlayer";

}  // namespace

bool IngameNetworkLayer_PersonalMatch_AITest::AcceptConnectProcess(Ref<NetConnection> connection,
                                                                   const ConnectMessage& message) {
    Log::Info("{0} : AcceptConnectProcess({1}, {2})", ClassName(), message.id, message.connectType);
    if (!Seats().AcceptPlayerSession(connection, message)) {
        Log::Info("{0} : AcceptPlayerSession({1}) is failure.", ClassName(), message.id);
        return false;
    }
    if (GameManagerBase::Instance() && !PlayerInfo::GetPlayerInfo(FieldType::NORTH)) {
        Log::Error("{0} : PlayerInfo({1}) not found.", ClassName(), NameOf(FieldType::NORTH));
        return true;
    }
    if (Seats().Id(kNorth).empty()) {
        Log::Info("{0} : Set User PlayerInfo Id({1})", ClassName(), message.id);
        Seats().Seat(kNorth, message.id, connection);
        Seats().RequestPlayerData(message.id);
    } else {
        Log::Warning("{0} : Already Set User PlayerInfo Id({1})", ClassName(), message.id);
    }
    return true;
}

Routine IngameNetworkLayer_PersonalMatch_AITest::WaitFor(std::function<bool()> test, float limit) {
    float waited = 0;
    while (!test()) {
        if (waited >= limit) {
            waitHeld = false;
            co_return;
        }
        waited += Clock::Delta();
        co_await NextFrame();
    }
    waitHeld = true;
}

Routine IngameNetworkLayer_PersonalMatch_AITest::OnServerStartAfter() {
    isBreakRoom = false;
    co_await WaitFor([this] { return Seats().IsDataSet(kNorth); }, kWaitForUserData);
    if (!waitHeld) {
        Log::Info("{0} : TIMEOUT, All Players not connected.", ClassName());
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, All players set data.", ClassName());
    co_await Seconds(1);
    co_await NextFrame();

    const auto findAsset = [this] {
        AIGameData = UserInfo::Instance()
                         .dataDic.TryGetValue<Ref<AIGameDataAsset>>(AIGameDataAsset::kUserDataKey)
                         .value_or(Ref<AIGameDataAsset>());
        return static_cast<bool>(AIGameData);
    };
    co_await WaitFor(findAsset, kWaitForAsset);
    if (!waitHeld) {
        isBreakRoom = true;
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, Received ai data.", ClassName());
    SetUpAISide();
    if (const Ref<NetConnection> connection = Seats().Connection(kNorth)) {
        connection->Send(GameNetMsgType::S2C_PlayerSetEnd, DummyMessage());
    }

    co_await WaitFor([this] { return Seats().IsClientReady(kNorth); }, kWaitForUserClient);
    if (!waitHeld) {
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
    const Ref<Object> playerTemplate = GameNetworkManager ? GameNetworkManager->PlayerTemplate() : nullptr;
    if (!playerTemplate) return;
    const Ref<Object> object = MakeCopy(playerTemplate);
    if (const Ref<Player> player = object->FindComponent<Player>()) player->id = std::string(kAiId);
    NetworkSpawner::NetworkSpawn(object);
}

}  // namespace duelgate
