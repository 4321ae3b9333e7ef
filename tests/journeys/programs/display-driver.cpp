// The driven client hosting a small battle with the match display over it, which it takes through the phases that the
// display shows: the banners, the floating numbers, the notices, the monster round and the surrender flags.
#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/core/GameOptionManager.h"
#include "game/core/GameSetting.h"
#include "game/match/GameManagerBase.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/match/InGameUI_BossHpBar.h"
#include "game/ui/match/InGameUI_NexusHpBar.h"
#include "game/ui/match/InGameUI_SurrenderFlag.h"
#include "game/ui/match/InGameUI_TopUI.h"
#include "game/ui/match/InGameUI_TurnChangeIntro.h"
#include "game/ui/match/UIManager_InGame.h"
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

constexpr Fighter kFighters[] = {
    {FieldType::SOUTH, "C0001", {-2, 0, 3}}, {FieldType::SOUTH, "C0003", {2, 0, 3}},
    {FieldType::SOUTH, "C0005", {0, 0, 8}},  {FieldType::NORTH, "C0012", {-2, 0, -3}},
    {FieldType::NORTH, "C0016", {2, 0, -3}}, {FieldType::NORTH, "C0002", {0, 0, -8}},
};

/// A host whose own client asks for no seat and is ready at once.
class DisplayHost final : public GameNetworkManagerBase {
public:
    void ClientConnectRequest() override { BecomeReady(); }

private:
    void OnPeerReady(Ref<NetConnection> connection) override { ReplicationManager::OnPeerReady(connection); }
};

Ref<Object> Build(std::string_view yaml) {
    const auto holder = Lifecycle::MakeHolder();
    ObjectBuilder::Build(DataNode::ParseYaml(yaml, "display.yaml").Entries(), *holder);
    const auto tops = holder->Children();
    for (const Ref<Object> top : tops) top->SetParent(&Scenes::ActiveHolder());
    return tops.at(0);
}

/// Marks a step, so that the journey knows when to look.
void Mark(std::string_view name) {
    Build(std::string(name) + ": {}");
}

Routine Play(Ref<Component> host) {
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
    const Ref<IngameMapGroup> map = Scenes::FindObject("Map")->FindComponent<IngameMapGroup>();
    match->FindComponent<GameManagerBase>()->ingameMapGroup = map;
    const Ref<GameNetworkManagerBase> net = Object::Create("Net")->AddComponent<DisplayHost>();
    net->StartNetHost("127.0.0.1", ReplicationManager::kNoPort, EMatchType::PERSONAL, false, "");
    co_await Until([] { return Replication::IsHost(); });
    Replication::SpawnSceneObjects();
    co_await NextFrame();

    // The host's own client puts up the match display, as in a match.
    co_await Until([] { return static_cast<bool>(UIManagerBase::GetManager<UIManager_InGame>()); });
    const Ref<UIManager_InGame> ui = UIManagerBase::GetManager<UIManager_InGame>();
    const Ref<NetworkGameTurnNotifier> notifier = match->FindInChildren<NetworkGameTurnNotifier>();
    notifier->nowTurn = 4;
    notifier->turnType = EStateType::Allocateable;
    ui->UpdateTurnCount(4);
    ui->SetPlayerNickName(true, "Mira");
    ui->SetPlayerNickName(false, "Oakheart");
    for (const bool isMine : {true, false}) ui->NexusHpBar()->SetNexusMapHp(isMine ? 20 : 24, isMine);
    ui->NexusHpBar()->SetNexusHp(17, true);
    ui->NexusHpBar()->SetNexusHp(12, false);
    ui->TopUI()->SurrenderBtn()->GetObject()->SetActive(true);
    ui->TurnChangeIntro()->Open(EStateType::Allocateable, false);
    Mark("Standby");
    co_await Until([ui] { return ui->TurnChangeIntro()->IsIntroEnd(); });

    map->GateWayOpen(0.6f);
    notifier->turnType = EStateType::Battleable;
    for (const Fighter& fighter : kFighters) {
        NetworkSpawner::RegistTemplate(fighter.key, TemplateType::Ingame_Character);
        const Quat facing = FromEuler({0, fighter.side == FieldType::NORTH ? 0.0f : 180.0f, 0});
        NetworkSpawner::SpawnCharacter(fighter.side, fighter.key, 1, fighter.position, facing, EPositionState::Battle);
    }
    ui->TurnChangeIntro()->Open(EStateType::Battleable, true);
    Mark("Battle");
    co_await Until([ui] { return ui->TurnChangeIntro()->IsIntroEnd(); });
    ui->ShowDamageUI(35, DamageType::Melee, {-2, 2, 0}, false, true);
    ui->ShowDamageUI(60, DamageType::Melee, {2, 2, -1}, true, false);
    ui->ShowDamageUI(48, DamageType::Spell, {0, 2, -6}, false, false);
    ui->ShowHealUI(20, {0, 2, 7});
    ui->ShowTakeCostUI(-30, {-4, 2, 5});
    ui->ShowTakeIncomeUI_OnField(15, {4, 2, 5});
    Mark("Numbers");
    co_await Seconds(2);

    ui->ShowNocardUI(0, 1, 1, 2);
    Mark("Nocard");
    co_await Seconds(3.5f);
    ui->NexusHpBar()->SetNexusHp(16, true);

    notifier->turnType = EStateType::MonsterPhase;
    ui->TurnChangeIntro()->Open(EStateType::MonsterPhase, false);
    ui->ShowSpawnBossFx();
    Mark("Monster");
    co_await Seconds(4.6f);
    ui->BossHpBar()->SetPerc(0.35f);
    Mark("Share");
    co_await Seconds(1.5f);
    ui->ShowDestroyBossFx(true);
    ui->TopUI()->SurrenderFlag()->OpenSurrenderFlag(false);
    Mark("Surrender");
}

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    using namespace duelgate;
    Scenes::onLoaded.Add([](const std::string& scene, SceneMode) {
        if (scene != "MatchDisplay") return;
        const Ref<Component> host = Scenes::FindObject("Start")->FindComponent<Component>();
        host->StartRoutine(test::Play(host));
    });
    return RunProgram(argc, argv, &tools::Driver::Run);
}
