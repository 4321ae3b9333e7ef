// PENDING: test-only stand-ins for bodies that other parts of the match bring (the turn, the spawner, the match's
// generator, the skill base, shields, status effects and crowd control). Delete each once its body is merged: the
// linker then reports it twice.

#include "UnitFixture.h"
#include "game/battle/skills/CrowdControl.h"
#include "game/battle/skills/Shield.h"
#include "game/battle/skills/SkillComponent.h"
#include "game/battle/skills/StatusEffect.h"
#include "game/battle/units/FieldArea.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/time/Clock.h"

namespace duelgate {

// Reads a static flag, so a test can end the battle in mid-run and see what stops with it.
bool GameTurnBase::IsBattleTurn() {
    return test::UnitWorld::battleTurn;
}

// Always turn 1, which is why the tests find their recorded deaths in the first round.
int GameTurnBase::NowTurn() {
    return 1;
}

float GameTurnBase::time() {
    return 0;
}

// The generator is created once with a fixed seed and then shared, so what a test draws depends on
// the draws made before it in the same process.
Random& GameManagerBase::MatchRandom() {
    static Random random(7);
    return random;
}

void NetworkSpawner::SyncFxToClient(const std::string& fxKey, Vec3 /*pos*/) {
    test::UnitWorld::effects.push_back(fxKey);
}

// The first object registered under an id stays; a second one with the same id is ignored.
void NetworkSpawner::RegistNetworkObj(uint32_t netId, Ref<Object> object) {
    test::UnitWorld::idMap.try_emplace(netId, object);
}

// An unknown id also empties `object`, so the caller never keeps a stale reference.
bool NetworkSpawner::TryGetNetworkObject(uint32_t netId, Ref<Object>& object) {
    const auto found = test::UnitWorld::idMap.find(netId);
    object = found == test::UnitWorld::idMap.end() ? Ref<Object>() : found->second;
    return static_cast<bool>(object);
}

// Nothing is deleted: a unit only loses its network-active flag and can still be read afterwards.
void NetworkSpawner::Destroy(Ref<Object> object, const std::string& /*key*/) {
    if (const Ref<Unit> unit = object->FindComponent<Unit>()) unit->SetNetworkActive(false);
}

// `power` matters only for a mirror shield, where it is truncated to a whole number. A type other
// than these two gives null.
std::shared_ptr<Shield> Shield::CreateShield(EShieldType type, int amount, float duration, float power) {
    if (type == EShieldType::Normal) return std::make_shared<Shield>(type, amount, duration);
    if (type == EShieldType::Mirror) return std::make_shared<Shield_Mirror>(amount, duration, static_cast<int>(power));
    return nullptr;
}

bool Shield::Tick() {
    deltaTime += Clock::Delta();
    if (deltaTime < shieldTime) return false;
    deltaTime = 0;
    EndProcess(false);
    return true;
}

void Shield::EndProcess(bool /*isBreak*/) {}

// Leaves in `dmg` what the shield could not take. True means that the shield still stands: with 10
// left, a hit of 4 leaves 6 and returns true, a hit of 17 passes on 7, and a hit of exactly 10
// passes on 0 but still returns false, as the shield is used up.
bool Shield::DamegeToShield(int& dmg) {
    if (dmg < shieldAmount) {
        shieldAmount -= dmg;
        dmg = 0;
        return true;
    }
    dmg -= shieldAmount;
    shieldAmount = 0;
    return false;
}

// The end of the battle turn ends a mirror shield before its time, and without a splash, since it
// does not count as a break.
bool Shield_Mirror::Tick() {
    if (!GameTurnBase::IsBattleTurn()) {
        EndProcess(false);
        return true;
    }
    return Shield::Tick();
}

void Shield_Mirror::EndProcess(bool isBreak) {
    if (!isBreak || isActiveSplash || !refUnit) return;
    // Set before the loop: a struck enemy's own mirror may strike back at the carrier, and this
    // shield must not splash again.
    isActiveSplash = true;
    const Ref<Unit> carrier = refUnit;
    auto& units = Unit::GetAllUnits();
    // Goes by index and checks the size anew each time, because `Attacked` runs hooks that may
    // change the shared list.
    for (size_t i = 0; i < units.size(); ++i) {
        const Ref<Unit> other = units[i];
        if (!other || other->ownerFieldType == carrier->ownerFieldType) continue;
        if (Distance(other->Position(), carrier->Position()) > 3 * FieldArea::tileSizeAvg) continue;
        other->Attacked(AttackInfo(carrier->ownerFieldType, carrier->unitKey, reflectDamage, DamageType::Skill, false,
                                   carrier->GiveAttackDamageCallback()));
    }
}

// Arms the splash again, so a shield that has already broken can break once more.
void Shield_Mirror::OverloadMirrorShield(int amount, float duration, float reflectDmg) {
    isActiveSplash = false;
    shieldAmount = amount;
    shieldTime = duration;
    deltaTime = 0;
    reflectDamage = static_cast<int>(reflectDmg);
}

std::shared_ptr<StatusEffect> StatusEffect::CreateStatusEffect(EUnitStatusEffectState effectType,
                                                               EUnitStatusEffectApplyType applyType) {
    return std::make_shared<test::ServedUnitEffect>(effectType, applyType);
}

bool StatusEffect::Tick() {
    timer += Clock::Delta();
    if (timer < duration) return false;
    EndProcess();
    return true;
}

void SkillComponent::Describe(Fields& /*fields*/) {}

void SkillComponent::SetReferenceUnit(Ref<Unit> unit) {
    refUnit = unit;
}

bool SkillComponent::CheckUseableSkill() {
    return true;
}

void SkillComponent::ClientCastingSkill() {}

void SkillComponent::ClientCancelSkill() {}

void SkillComponent::RpcCastingSkill() {}

void SkillComponent::RpcCancelSkill() {}

void SkillComponent::SetClientDataSetting(int32_t /*level*/) {}

std::shared_ptr<CrowdControl> CrowdControl::CreateStatusEffect(EUnitState type) {
    return std::make_shared<test::ServedUnitControl>(type);
}

bool CrowdControl::Tick() {
    timer += Clock::Delta();
    if (timer < duration) return false;
    EndProcess();
    return true;
}

}  // namespace duelgate
