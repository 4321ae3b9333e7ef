/*
 * Boots the motion-test scene on its own and hosts its match. The network manager loads assets,
 * texts, sounds and data, fills in a user and starts the host; the protocol class then applies its
 * own rules, seats the tester on north when a connection arrives, and fills south with a
 * placeholder. The match begins once the client reports ready. Both waits of the start share
 * waitHeld, so it has to be read before the next wait.
 */
#include "game/match/devmodes/MotionTestGameNetworkManager.h"

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/core/GameOptionManager.h"
#include "game/core/StorageMaster.h"
#include "game/core/UITextManager.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/GameManagerBase.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/AcceptPlayerNetworkConnection.h"
#include "game/match/net/GameLiftServerManager.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/device/DeviceScreen.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/scene/Template.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(MotionTestGameNetworkManager);

namespace {

constexpr std::string_view kPlaceholderId = "AiPlayer";

}  // namespace

// The scene

void MotionTestGameNetworkManager::Describe(Fields& fields) {
    GameNetworkManagerBase::Describe(fields);
    fields.Optional("aiFieldType", aiFieldType);
    fields.Optional("userFieldType", userFieldType);
}

void MotionTestGameNetworkManager::OnWake() {
    // Registration comes first because the routine suspends while loading, and the instance can be
    // looked up in the meantime.
    RegisterAsInstance();
    StartRoutine(WaitForReadyToLocalTest());
}

Routine MotionTestGameNetworkManager::WaitForReadyToLocalTest() {
    DeviceScreen::SetResolution(kResolution, false);
    GameOptionManager::CreateInstance();
    // The steps are awaited one by one because later ones build on earlier ones: the bundle
    // manager, for instance, has to exist before its instance is asked to load.
    co_await AssetBundlesManager::CreateAsync(this);
    co_await AssetBundlesManager::Instance()->LoadIngameAssetAsync(this);
    co_await ResourceManager::Instance().LoadIngameResourcesAsync(this);
    UITextManager::CreateInstance();
    SoundManager::CreateInstance();
    co_await StorageMaster::Instance().LoadIngameDataAsync();

    UserInfo& user = UserInfo::Instance();
    user.inGameStartType = EInGameStart::NewGame;
    // This id has to be set before the host starts, since AcceptConnectProcess gives it to north
    // and to the connection record.
    user.Id = "User";
    SpawnMaster::SpawnUi("InGameInputManager", Vec3(0));
    SpawnMaster::SpawnUi("InGameUi", Vec3(0));
    StartNetHost(address, port, EMatchType::PERSONAL_MOTIONTEST, false, "");
}

// The protocol

std::shared_ptr<GameSettingData> IngameNetworkLayer_PersonalMatch_MotionTest::Rules() {
    // Time, cost and nexus health are set so high that they hardly limit a test, and the zero
    // ratios mean that kills and losses bring no cost.
    auto rules = std::make_shared<GameSettingData>();
    rules->SettingName = "MotionTest";
    rules->AllocateTimeLength = 99999999;
    rules->BattlePhaseSpawnLimiteTime = 0;
    rules->MaxAllocateCount = 100;
    rules->StartCost = 100000000;
    rules->IncreaseCost = 10;
    rules->NexusHp = 1000000;
    rules->Round = 100;
    rules->KillMonsterCostRatio = 0;
    rules->LoseMonsterCostRatio = 0;
    rules->KillCharacterCostRatio = 0;
    return rules;
}

IngameUserInfoData IngameNetworkLayer_PersonalMatch_MotionTest::UserRecord() {
    return IngameUserInfoData(UserInfo::Instance().Id, "MotionTest", "", 0, 0, 0);
}

IngameUserInfoData IngameNetworkLayer_PersonalMatch_MotionTest::PlaceholderRecord() {
    return IngameUserInfoData(std::string(kPlaceholderId), std::string(kPlaceholderId), "", 0, 0, 0);
}

Routine IngameNetworkLayer_PersonalMatch_MotionTest::OnServerStartBefore() {
    // The rules are put in place before the base class runs its part of the start.
    if (const Ref<GameSetting> setting = GameSetting::GetGameSetting()) setting->Initialize(Rules());
    co_await IngameNetworkLayer_PersonalMatch::OnServerStartBefore();
}

bool IngameNetworkLayer_PersonalMatch_MotionTest::AcceptConnectProcess(Ref<NetConnection> connection,
                                                                       const ConnectMessage& message) {
    // The fleet role does not run in this scene; its answer would not be used.
    const Ref<GameLiftServerManager> fleet = GameLiftServerManager::Instance();
    if (fleet) fleet->AcceptPlayerSession(connection, message);

    const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    // No path refuses the connection: without a north side, or with one that already has data, it
    // is accepted and nothing is changed.
    if (!north) return true;
    if (north->IsDataSet()) {
        Log::Error("{0} : WaitForConnectAllPlayer, PlayerData({1}) is null reference.", ClassName(),
                   NameOf(FieldType::NORTH));
        return true;
    }
    const std::string& userId = UserInfo::Instance().Id;
    north->id = userId;
    north->playerNetConn = connection;
    north->SetInGamePlayerData(EIngameDeckType::MotionTest, UserRecord(), {}, {});
    // Without an accepted record the tester's player object would bind to no side.
    if (fleet) fleet->UpsertConnectedPlayerNetworkConnectionData({userId, "", connection, {}, EPlayerType::Player});
    return true;
}

// The test runs before any waiting, so a condition that already holds costs no frame. Time is
// added after each frame and compared before the next test: with a limit of 1 and frames of 0.25,
// the test runs at 0, 0.25, 0.5 and 0.75, and the wait gives up at 1 without testing again.
Routine IngameNetworkLayer_PersonalMatch_MotionTest::WaitFor(std::function<bool()> test, float limit) {
    float waited = 0;
    while (!test()) {
        co_await NextFrame();
        waited += Clock::Delta();
        if (waited >= limit) {
            waitHeld = false;
            co_return;
        }
    }
    waitHeld = true;
}

Routine IngameNetworkLayer_PersonalMatch_MotionTest::OnServerStartAfter() {
    const Ref<PlayerInfo> user = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    const Ref<PlayerInfo> other = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    // A missing north side makes this test fail until the limit, and the routine then leaves. The
    // code below can therefore use user without checking it again.
    co_await WaitFor([user] { return user && user->IsDataSet(); }, kWaitForUserData);
    if (!waitHeld) {
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, All player set data.", ClassName());
    // A south side that already has data is logged and kept, and the start goes on with it.
    if (other && other->IsDataSet()) {
        Log::Error("{0} : WaitForConnectAllPlayer, PlayerData({1}) is null reference.", ClassName(),
                   NameOf(FieldType::SOUTH));
    } else if (other) {
        other->id = std::string(kPlaceholderId);
        other->playerNetConn = nullptr;
        other->SetInGamePlayerData(EIngameDeckType::Player, PlaceholderRecord(), {}, {});
    }
    if (const Ref<Object> playerTemplate = GameNetworkManager ? GameNetworkManager->PlayerTemplate() : nullptr) {
        const Ref<Object> object = MakeCopy(playerTemplate);
        // The copy gets its id before it is spawned on the network, and it is the id that south's
        // record was given above.
        if (const Ref<Player> player = object->FindComponent<Player>()) player->id = std::string(kPlaceholderId);
        NetworkSpawner::NetworkSpawn(object);
    }
    // The client is told only after south is filled and its player object spawned; the wait for
    // its ready signal follows.
    if (user->playerNetConn) user->playerNetConn->Send(GameNetMsgType::S2C_PlayerSetEnd, DummyMessage());

    co_await WaitFor([user] { return user->isClientReady(); }, kWaitForUserClient);
    if (!waitHeld) {
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, All player client ready.", ClassName());
    // The root is made ready only here, after both waits have held; a wait that runs out breaks
    // the room instead.
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->Ready();
}

}  // namespace duelgate
