// The driven clients that host a match on the battlefield of their scene: the programs that show what units, their
// effects and the match display look like, and the one on which the driver places.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/core/GameOptionManager.h"
#include "game/core/GameSetting.h"
#include "game/match/GameManagerBase.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/loop/Program.h"
#include "platform/object/Lifecycle.h"
#include "platform/replication/Replication.h"
#include "platform/scene/ObjectBuilder.h"
#include "platform/scene/Scenes.h"
#include "tools/driver/Driver.h"

namespace duelgate::test {

/// The match's network manager as a host whose own client asks for no seat and is ready at once.
class FieldHost final : public GameNetworkManagerBase {
public:
    void ClientConnectRequest() override { BecomeReady(); }

private:
    void OnPeerReady(Ref<NetConnection> connection) override { ReplicationManager::OnPeerReady(connection); }
};

/// Builds the objects of the text in the active scene, and answers the first.
inline Ref<Object> Build(std::string_view yaml) {
    const auto holder = Lifecycle::MakeHolder();
    ObjectBuilder::Build(DataNode::ParseYaml(yaml, "hosted-field.yaml").Entries(), *holder);
    const auto tops = holder->Children();
    for (const Ref<Object> top : tops) top->SetParent(&Scenes::ActiveHolder());
    return tops.at(0);
}

/// Marks a step, so that the journey knows when to look.
inline void Mark(std::string_view name) {
    Build(std::string(name) + ": {}");
}

/// Loads the match's assets in English and makes a setting of 30-second standbys and `maxAllocateUnitCount` the
/// current one.
inline Routine LoadMatch(Ref<Component> host, int maxAllocateUnitCount) {
    GameOptionManager::Instance()->SetLanguageName(ELanguageType::ENGLISH);
    co_await AssetBundlesManager::CreateAsync(host);
    co_await AssetBundlesManager::Instance()->LoadIngameAssetAsync(host);
    co_await ResourceManager::Instance().LoadIngameResourcesAsync(host);

    static GameSetting setting;
    setting.AllocateTurnTimeLength = 30;
    setting.MaxAllocateUnitCount = maxAllocateUnitCount;
    setting.MakeCurrent();
}

/// Starts a `FieldHost` and, once it hosts, spawns the scene's objects and gives them a frame. The host is
/// `GameNetworkManagerBase::Instance()` then.
inline Routine HostScene() {
    const Ref<GameNetworkManagerBase> net = Object::Create("Net")->AddComponent<FieldHost>();
    net->StartNetHost("127.0.0.1", ReplicationManager::kNoPort, EMatchType::PERSONAL, false, "");
    co_await Until([] { return Replication::IsHost(); });
    Replication::SpawnSceneObjects();
    co_await NextFrame();
}

/// Loads the match's assets, sets up a match with both sides and the spawner on the scene's "Map" and hosts it. The
/// match's manager is `GameManagerBase::Instance()` then.
inline Routine HostMatch(Ref<Component> host) {
    co_await LoadMatch(host, 8);
    const Ref<Object> match = Build(R"(
Match:
  components: {InGameManager: {}}
  children:
    Notifier: {components: {NetObject: {}, NetworkGameTurnNotifier: {}}}
    North: {components: {NetObject: {}, PlayerInfo: {fieldType: NORTH}}}
    South: {components: {NetObject: {}, PlayerInfo: {fieldType: SOUTH}}}
    Spawner: {components: {NetObject: {}, NetworkSpawner: {}}}
)");
    match->FindComponent<GameManagerBase>()->ingameMapGroup =
        Scenes::FindObject("Map")->FindComponent<IngameMapGroup>();
    co_await HostScene();
}

/// The hosted match's turn notifier.
inline Ref<NetworkGameTurnNotifier> MatchNotifier() {
    return GameManagerBase::Instance()->GetObject()->FindInChildren<NetworkGameTurnNotifier>();
}

/// `HostMatch`, put in the battle of turn 2.
inline Routine HostField(Ref<Component> host) {
    co_await HostMatch(host);
    const Ref<NetworkGameTurnNotifier> notifier = MatchNotifier();
    notifier->nowTurn = 2;
    notifier->turnType = EStateType::Battleable;
}

struct Fighter {
    FieldType side;
    const char* key;
    Vec3 position;
};

/// Spawns the fighters in battle, each side facing the other.
inline void SpawnFighters(std::span<const Fighter> fighters) {
    for (const Fighter& fighter : fighters) {
        NetworkSpawner::RegistTemplate(fighter.key, TemplateType::Ingame_Character);
        const Quat facing = FromEuler({0, fighter.side == FieldType::NORTH ? 0.0f : 180.0f, 0});
        NetworkSpawner::SpawnCharacter(fighter.side, fighter.key, 1, fighter.position, facing, EPositionState::Battle);
    }
}

/// The driven client's main: once `scene` has loaded, its "Start" object runs `play`.
inline int RunOnScene(int argc, char** argv, std::string_view scene, Routine (*play)(Ref<Component>)) {
    Scenes::onLoaded.Add([scene = std::string(scene), play](const std::string& loaded, SceneMode) {
        if (loaded != scene) return;
        const Ref<Component> host = Scenes::FindObject("Start")->FindComponent<Component>();
        host->StartRoutine(play(host));
    });
    return RunProgram(argc, argv, &tools::Driver::Run);
}

}  // namespace duelgate::test
