// The driven client hosting a match of no players on the battlefield of its scene, for the programs that show what
// units and their effects look like.
#pragma once

#include <string_view>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/core/GameOptionManager.h"
#include "game/core/GameSetting.h"
#include "game/match/GameManagerBase.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "platform/object/Lifecycle.h"
#include "platform/replication/Replication.h"
#include "platform/scene/ObjectBuilder.h"
#include "platform/scene/Scenes.h"

namespace duelgate::test {

/// The match's network manager as a host whose own client asks for no seat, as no player plays, and is ready at once,
/// so that it shows what the units do.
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

/// Loads the match's assets, sets up a match with both sides and the spawner on the scene's "Map", hosts it, and puts
/// it in the battle of turn 2. The match's manager is `GameManagerBase::Instance()` then.
inline Routine HostField(Ref<Component> host) {
    GameOptionManager::Instance()->SetLanguageName(ELanguageType::ENGLISH);
    co_await AssetBundlesManager::CreateAsync(host);
    co_await AssetBundlesManager::Instance()->LoadIngameAssetAsync(host);
    co_await ResourceManager::Instance().LoadIngameResourcesAsync(host);

    static GameSetting setting;
    setting.AllocateTurnTimeLength = 30;
    setting.MaxAllocateUnitCount = 8;
    setting.MakeCurrent();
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
    const Ref<GameNetworkManagerBase> net = Object::Create("Net")->AddComponent<FieldHost>();
    net->StartNetHost("127.0.0.1", ReplicationManager::kNoPort, EMatchType::PERSONAL, false, "");
    co_await Until([] { return Replication::IsHost(); });
    Replication::SpawnSceneObjects();
    co_await NextFrame();

    const Ref<NetworkGameTurnNotifier> notifier = match->FindInChildren<NetworkGameTurnNotifier>();
    notifier->nowTurn = 2;
    notifier->turnType = EStateType::Battleable;
}

}  // namespace duelgate::test
