/*
 * Sets up a match with a running server and one raw client, then puts test units into it. The
 * UnitWorld constructor adds the assets and connects the client, so Spawn can copy the stored
 * template and TakeEffects can pick effect keys out of the client's packets. Class-level state
 * outlives a world, so the destructor releases it.
 */
#include "UnitFixture.h"

#include "game/match/net/NetworkSpawner.h"
#include "platform/assets/Assets.h"
#include "platform/replication/Protocol.h"
#include "platform/scene/Template.h"

namespace duelgate::test {

REGISTER_COMPONENT(ServedUnit);
REGISTER_COMPONENT(ServedUnitSkill);

void ServedUnit::OnDie(bool isCompleteDie, bool showFx) {
    // While isDie is set, repeat calls stop here and leave deaths unchanged; Spawn clears the
    // flag.
    if (isDie) return;
    Unit::OnDie(isCompleteDie, showFx);
    ++deaths;
    Refresh(isCompleteDie, DeathType::Normal, EPositionState::Die);
}

float ServedUnitEffect::GetValue(EUnitStatusEffectApplyPartType type, EUnitStatusEffectApplyType wanted) const {
    if (wanted != applyType) return 0;
    const bool damage = type == EUnitStatusEffectApplyPartType::AttackDamage;
    // The first match returns, so powers never add up: Weakness with power 3 gives -3 for
    // AttackDamage.
    if (HasAny(effectType, EUnitStatusEffectState::Weakness) && damage) return -power;
    if (HasAny(effectType, EUnitStatusEffectState::Painful) && type == EUnitStatusEffectApplyPartType::AttackedDamage) {
        return power;
    }
    if (HasAny(effectType, EUnitStatusEffectState::Blood_AttackDamage) &&
        type == EUnitStatusEffectApplyPartType::Blood_AttackDamage) {
        return power;
    }
    if (HasAny(effectType, EUnitStatusEffectState::Haste) && type == EUnitStatusEffectApplyPartType::Speed) {
        return power;
    }
    return 0;
}

UnitWorld::UnitWorld() {
    // The unit template's Animator finds this controller by name.
    stage.AddAsset("AnimationController", "ServedUnitMotion", R"(
triggers: [Attack0, Attack1, Attack2, Refresh, Skill, BattleReady]
flags: [isMove]
numbers: {MoveSpeed: 0, AttackSpeed: 0}
states: {Idle: {}}
)");
    stage.AddAsset("Template", "ServedUnit", R"(
layer: Unit
components:
  NetObject: {}
  ServedUnit: {unitStateCon: ., unAnimator: ., animator: .}
  UnitStateController: {refUnit: .}
  UnitNetworkAnimator: {refUnit: ., animator: ., maxAttackComboCount: 3}
  Animator: {controller: ServedUnitMotion}
  CapsuleCollider: {radius: 0.5, rise: 1}
  ServedUnitSkill: {}
)");
    unitTemplate = Assets::Find<Template>("ServedUnit")->Root();
    stage.Build("Match: {children: {Spawner: {components: {NetObject: {}, NetworkSpawner: {}}}}}");
    manager->StartServer();
    manager->Serve(client.NearEnd());
    client.Send(WireMessage::Ready);
    stage.Frame();
    // battleTurn is static and shared between worlds, so each constructor sets it again.
    battleTurn = true;
    // Discards the packets from joining so that they don't show up in the first TakeEffects.
    client.Take();
}

UnitWorld::~UnitWorld() {
    Unit::Release();
    NetworkSpawner::ReleaseSpawner(true);
    GameTurnBase::ReleaseStatics();
}

std::vector<std::string> UnitWorld::TakeEffects() {
    // Reading also advances the match by one frame.
    stage.Frame();
    std::vector<std::string> keys;
    for (const std::string& packet : client.Take()) {
        OpenedMessage message = OpenMessage(packet);
        if (message.type != WireMessage::ClientCall) continue;
        if (message.payload.Read<uint32_t>() != CallIdOf("NetworkSpawner:Rpc:RpcSpawnPFx")) continue;
        // Payload reads are sequential: this skips the number between the call id and the key.
        message.payload.Read<uint32_t>();
        keys.push_back(message.payload.Read<std::string>());
    }
    return keys;
}

Ref<ServedUnit> UnitWorld::Spawn(FieldType side, int hp, int damage, Vec3 position, const std::string& key) {
    const Ref<Object> object = MakeCopy(unitTemplate, position, kNoRotation);
    Replication::Spawn(object);
    const Ref<ServedUnit> unit = object->FindComponent<ServedUnit>();
    auto row = std::make_shared<UnitData>();
    row->unitKey = key;
    row->hp = hp;
    row->Damage = damage;
    unit->unitKey = key;
    unit->SetData(row);
    unit->ownerFieldType = side;
    unit->SetNetworkActive(true);
    unit->Initialize();
    unit->Regist();
    // Set after Initialize and Regist, so these values stand whatever those calls left behind.
    unit->isDie = false;
    unit->nowHp = hp;
    unit->positionState = EPositionState::Battle;
    unit->sightRange = 20;
    return unit;
}

}  // namespace duelgate::test
