// PENDING: test-only stand-ins for the unit core and the turn's reads, whose bodies other parts of the match bring.
// Each answers what the test set in `UnitStandIns`. Delete this file once they are merged: the linker then reports
// them twice.

#include "PendingUnitStandInLinks.h"
#include "UnitStandIns.h"
#include "game/battle/units/Character.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "platform/math/Random.h"

namespace duelgate {

Unit::Unit() = default;

void Unit::Describe(Fields& /*fields*/) {}

void Unit::OnEnable() {
    Replicated::OnEnable();
}

// The core's tick is not stood in: these tests step what they test themselves.
void Unit::OnFixedStep() {}

std::vector<Ref<Character>>& Unit::GetAllCharacters() {
    static std::vector<Ref<Character>> characters;
    return characters;
}

std::vector<Ref<Monster>>& Unit::GetAllMonsters() {
    static std::vector<Ref<Monster>> monsters;
    return monsters;
}

std::vector<Ref<SubCharacter>>& Unit::GetAllSubCharacters() {
    static std::vector<Ref<SubCharacter>> subs;
    return subs;
}

bool Unit::IsTargetValid() {
    return test::UnitStandIns::Of(this).validTarget;
}

bool Unit::IsAttackableRange() {
    return test::UnitStandIns::Of(this).inRange;
}

bool Unit::IsNexusAttackable() const {
    return test::UnitStandIns::Of(this).nexusInReach;
}

EUnitState Unit::UnitState() const {
    return test::UnitStandIns::Of(this).state;
}

bool Unit::IsUnmoveable() const {
    return HasAny(UnitState(), EUnitState::Unmoveable);
}

bool Unit::IsUnattackable() const {
    return HasAny(UnitState(), EUnitState::Unattackable);
}

void Unit::AttackNexus() {
    ++test::UnitStandIns::Of(this).nexusAttacks;
}

float Unit::GetMoveSpeed() const {
    return test::UnitStandIns::Of(this).moveSpeed;
}

bool Unit::IsInvisible() const {
    return false;
}

int Unit::GetMaxHp() const {
    return test::UnitStandIns::Of(this).maxHp;
}

int Unit::GetDamage() const {
    return test::UnitStandIns::Of(this).damage;
}

float Unit::GetAttackSpeed() const {
    return test::UnitStandIns::Of(this).attackSpeed;
}

bool Unit::Attacked(AttackInfo info) {
    test::UnitStandIns::Of(this).hits.push_back(std::move(info));
    return false;
}

AttackInfo::GiveAttackDamage Unit::GiveAttackDamageCallback() {
    return {};
}

uint32_t Unit::CombineAttackerAndTargetId(const Unit& attacker, const Unit& target) {
    return attacker.NetId() * kCombinedIdFactor + target.NetId();
}

void Unit::LookAtTarget(Vec3 /*position*/) {}

Vec3 Unit::UnitHitPos() const {
    return Position() + Vec3{0, 1, 0};
}

Vec3 Unit::ProjSpawnPos() const {
    return Position() + Vec3{0, 1, 0};
}

void Unit::OnDie(bool /*isCompleteDie*/, bool /*showFx*/) {
    if (isDie) return;
    isDie = true;
}

void Unit::Refresh(bool /*isCompleteDie*/, DeathType /*deathType*/, EPositionState nextPosState) {
    test::UnitStandIns::Of(this).refreshes.push_back(nextPosState);
    ChangePositionState(nextPosState);
}

void Unit::Initialize() {}

void Unit::DestroySelf() {
    ++test::UnitStandIns::Of(this).destroys;
}

void Unit::TargetInitialize() {}

Random& GameManagerBase::MatchRandom() {
    static Random random;
    random.Seed(test::UnitStandIns::randomSeed);
    return random;
}

bool GameNetworkManagerBase::isServer() {
    return true;
}

bool GameTurnBase::IsMonsterTurn() {
    return test::UnitStandIns::monsterTurn;
}

}  // namespace duelgate
