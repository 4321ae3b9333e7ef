// The driven client hosting a skirmish on the battlefield: a few units of each side meet in the middle and fight, so
// that their look can be seen.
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
namespace {

struct Fighter {
    FieldType side;
    const char* key;
    Vec3 position;
};

// Face to face across the middle: swordsmen in front, archers and a tower behind them.
constexpr Fighter kFighters[] = {
    {FieldType::SOUTH, "C0001", {-2, 0, 3}},  {FieldType::SOUTH, "C0003", {2, 0, 3}},
    {FieldType::SOUTH, "C0005", {0, 0, 8}},   {FieldType::SOUTH, "C2002", {6, 0, 9}},
    {FieldType::NORTH, "C0012", {-2, 0, -3}}, {FieldType::NORTH, "C0016", {2, 0, -3}},
    {FieldType::NORTH, "C0002", {0, 0, -8}},  {FieldType::NORTH, "C0007", {-5, 0, -8}},
};

/// The match's network manager as a host whose own client asks for no seat, as no player plays the skirmish, and is
/// ready at once, so that it shows what the units do.
class SkirmishHost final : public GameNetworkManagerBase {
public:
    void ClientConnectRequest() override { BecomeReady(); }

private:
    void OnPeerReady(Ref<NetConnection> connection) override { ReplicationManager::OnPeerReady(connection); }
};

Ref<Object> Build(std::string_view yaml) {
    const auto holder = Lifecycle::MakeHolder();
    ObjectBuilder::Build(DataNode::ParseYaml(yaml, "skirmish.yaml").Entries(), *holder);
    const auto tops = holder->Children();
    for (const Ref<Object> top : tops) top->SetParent(&Scenes::ActiveHolder());
    return tops.at(0);
}

Routine Skirmish(Ref<Component> host) {
    GameOptionManager::Instance()->SetLanguageName(ELanguageType::ENGLISH);
    co_await AssetBundlesManager::CreateAsync(host);
    co_await AssetBundlesManager::Instance()->LoadIngameAssetAsync(host);
    co_await ResourceManager::Instance().LoadIngameResourcesAsync(host);

    static GameSetting setting;
    setting.AllocateTurnTimeLength = 30;
    setting.MaxAllocateUnitCount = 8;
    setting.MakeCurrent();
    const Ref<Object> match = Build(R"(
Skirmish:
  components: {InGameManager: {}}
  children:
    Notifier: {components: {NetObject: {}, NetworkGameTurnNotifier: {}}}
    North: {components: {NetObject: {}, PlayerInfo: {fieldType: NORTH}}}
    South: {components: {NetObject: {}, PlayerInfo: {fieldType: SOUTH}}}
    Spawner: {components: {NetObject: {}, NetworkSpawner: {}}}
)");
    const Ref<IngameMapGroup> map = Scenes::FindObject("Map")->FindComponent<IngameMapGroup>();
    match->FindComponent<GameManagerBase>()->ingameMapGroup = map;
    map->GateWayOpen(0.6f);  // As in a battle.
    const Ref<GameNetworkManagerBase> net = Object::Create("Net")->AddComponent<SkirmishHost>();
    net->StartNetHost("127.0.0.1", ReplicationManager::kNoPort, EMatchType::PERSONAL, false, "");
    co_await Until([] { return Replication::IsHost(); });
    Replication::SpawnSceneObjects();
    co_await NextFrame();

    const Ref<NetworkGameTurnNotifier> notifier = match->FindInChildren<NetworkGameTurnNotifier>();
    notifier->nowTurn = 2;
    notifier->turnType = EStateType::Battleable;
    for (const Fighter& fighter : kFighters) {
        NetworkSpawner::RegistTemplate(fighter.key, TemplateType::Ingame_Character);
        const Quat facing = FromEuler({0, fighter.side == FieldType::NORTH ? 0.0f : 180.0f, 0});
        NetworkSpawner::SpawnCharacter(fighter.side, fighter.key, 1, fighter.position, facing, EPositionState::Battle);
    }
    Build("Ready: {}");
}

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    using namespace duelgate;
    Scenes::onLoaded.Add([](const std::string& scene, SceneMode) {
        if (scene != "Skirmish") return;
        const Ref<Component> host = Scenes::FindObject("Start")->FindComponent<Component>();
        host->StartRoutine(test::Skirmish(host));
    });
    return RunProgram(argc, argv, &tools::Driver::Run);
}
