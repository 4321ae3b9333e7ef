/*
 * Sets up the stepped stage and the served units that skill tests run on. The constructor
 * registers the unit template, builds the turn notifier and the spawner, starts the server and
 * opens a battle phase; Spawn then copies the template into living units. Part of this is held in
 * statics of the match classes, so the destructor has to release it before another field is built.
 */
#include "SkillField.h"

#include "game/battle/units/UnitStateController.h"
#include "game/match/GameTurnBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/assets/Assets.h"
#include "platform/scene/Template.h"

namespace duelgate::test {

REGISTER_COMPONENT(StateTestUnit);

// A unit already marked dead returns at once, so Refresh does not run again for the same death.
// The base handles the death before Refresh parks the unit in Die.
void StateTestUnit::OnDie(bool isCompleteDie, bool showFx) {
    if (isDie) return;
    Unit::OnDie(isCompleteDie, showFx);
    Refresh(isCompleteDie, DeathType::Normal, EPositionState::Die);
}

StateField::StateField(std::string_view skills) {
    stage.AddAsset("AnimationController", "StateTestMotion", R"(
triggers: [Attack0, Refresh, Skill, BattleReady]
flags: [isMove]
numbers: {MoveSpeed: 0, AttackSpeed: 0}
states: {Idle: {}}
)");
    stage.AddAsset("Template", "StateTestUnit", R"(
layer: Unit
components:
  NetObject: {}
  StateTestUnit: {unitStateCon: ., unAnimator: ., animator: .}
  UnitStateController: {refUnit: .}
  UnitNetworkAnimator: {refUnit: ., animator: .}
  Animator: {controller: StateTestMotion}
  CapsuleCollider: {radius: 0.5, rise: 1}
)" + std::string(skills));
    unitTemplate = Assets::Find<Template>("StateTestUnit")->Root();
    turn = stage.Build("Turn: {components: {NetObject: {}, NetworkGameTurnNotifier: {}}}")
               ->FindComponent<NetworkGameTurnNotifier>();
    // Units are found by their network ids through the match's spawner.
    stage.Build("Spawner: {components: {NetObject: {}, NetworkSpawner: {}}}");
    manager->StartServer();
    stage.Frame();
    GameTurnBase::SetNotifier(turn);
    SetBattle(true);
}

StateField::~StateField() {
    Unit::Release();
    NetworkSpawner::ReleaseSpawner(true);
    GameTurnBase::ReleaseStatics();
}

// Changes only the phase that the notifier shows. The units' own positionState stays as it is.
void StateField::SetBattle(bool isBattle) {
    turn->turnType = isBattle ? EStateType::Battleable : EStateType::Allocateable;
}

// The row must be set before Initialize. Life, hit points and position are written last, so they
// hold whatever Initialize and Regist leave behind. Every unit shares one key and a damage of 10.
Ref<StateTestUnit> StateField::Spawn(FieldType side, int hp, Vec3 position) {
    const Ref<Object> object = MakeCopy(unitTemplate, position, kNoRotation);
    Replication::Spawn(object);
    const Ref<StateTestUnit> unit = object->FindComponent<StateTestUnit>();
    auto row = std::make_shared<UnitData>();
    row->unitKey = "C0001";
    row->hp = hp;
    row->Damage = 10;
    unit->unitKey = row->unitKey;
    unit->SetData(row);
    unit->ownerFieldType = side;
    unit->SetNetworkActive(true);
    unit->Initialize();
    unit->Regist();
    unit->isDie = false;
    unit->nowHp = hp;
    unit->positionState = EPositionState::Battle;
    return unit;
}

}  // namespace duelgate::test
