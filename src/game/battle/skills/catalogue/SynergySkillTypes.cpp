/*
 * Gives allies in range a bonus that grows with the number of same-class characters on standby.
 * The end of a placement runs the check, which stores the count in curCnt; registration then hands
 * the field a callback that starts the cast. The cast turns curCnt into a fraction and passes it
 * to Apply, where the classes differ. A unit's death takes its entry off the field again.
 */
#include "game/battle/skills/catalogue/SynergySkillTypes.h"

#include <cmath>
#include <limits>

#include "game/battle/skills/UnitSearches.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitStateController.h"
#include "game/match/GameManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/math/Scalar.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

/// Whether a character carries a skill of the type.
template <class Skill>
bool Carries(const Character& character) {
    // Stops at the first match, so a character that carries the skill twice still counts once.
    // Empty slots are skipped.
    for (const Ref<SkillComponent>& skill : character.skillComponents) {
        if (skill && dynamic_cast<const Skill*>(skill.Get())) return true;
    }
    return false;
}

}  // namespace

REGISTER_COMPONENT(SkillType_Fighter);
REGISTER_COMPONENT(SkillType_Warrior);
REGISTER_COMPONENT(SkillType_Magician);

void SynergySkillType::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnCheckUseableSkillAtAllocateEnd.Add(this, &SynergySkillType::CheckUseableSkillAtAllocateEnd);
    refUnit->skillEvents.OnUseSkillAtAllocateEnd.Add(this, &SynergySkillType::RegistAllocatedCharacter);
    RegistActionEvent();
}

void SynergySkillType::RegistActionEvent() {
    if (!refUnit) return;  // Not set up yet: its set-up subscribes.
    // AddOnce keeps a repeated call from subscribing the removal twice.
    AddOnce(refUnit->unitActionEvents.OnUnitDie, this, &SynergySkillType::RemoveAllocatedCharacter);
}

void SynergySkillType::Initialize() {
    // Null for a unit that is not a Character, and then neither registration nor removal does
    // anything. It must therefore be set before the placement hooks run.
    refCharacter = refUnit ? refUnit.As<Character>() : nullptr;
    isBreakSkill = false;
}

void SynergySkillType::DataSetting(const DataTexts& /*data*/) {
    // The range and tiers are fixed in code; the data texts are ignored.
    range = 4.0f;
    SetClassValues();
}

bool SynergySkillType::CheckUseableSkillAtAllocateEnd() {
    const FieldType side = refUnit->ownerFieldType;
    // The count is stored even when the check fails, and it is a snapshot: later deaths do not
    // lower it until the check runs again. With a firstCount of 3, two fighters leave curCnt at 2
    // and the result is false.
    curCnt = static_cast<int>(Unit::GetAllCharacters([&](const Character& other) {
                                  return other.isActive && other.EqualPosState(EPositionState::Standby) &&
                                         other.ownerFieldType == side && IsSameClass(other);
                              }).size());
    return curCnt >= firstCount;
}

bool SynergySkillType::IsEntered() const {
    const EUnitType kind = refUnit->unitType();
    return kind == EUnitType::Character || kind == EUnitType::Building;
}

void SynergySkillType::RegistAllocatedCharacter() {
    const Ref<PlayerField> field = IngameMapGroup::FieldOfMatchRoot(refUnit->ownerFieldType);
    if (!field || !refCharacter || !IsEntered()) return;
    // The field keeps the callback after this call returns, so WhileAlive ties it to the life of
    // this skill.
    field->AddAllocatedCharacter({refCharacter, WhileAlive(this, [this] { UseSkill(); }), kBattleStartDelaySeconds});
}

void SynergySkillType::RemoveAllocatedCharacter(Ref<Unit> /*unit*/, bool /*isCompleteDie*/) {
    // A character that can still be reallocated keeps its entry on the field.
    if (!refCharacter || refCharacter->IsCanReallcate() || !IsEntered()) return;
    if (const Ref<PlayerField> field = IngameMapGroup::FieldOfMatchRoot(refUnit->ownerFieldType))
        field->RemoveAllocatedCharacter(*refCharacter);
}

void SynergySkillType::UseSkill() {
    StartRoutine(ActiveSkill({}));
}

float SynergySkillType::Fraction() const {
    // The tiers are tested from the highest down, as a count of 7 also passes the first one. With
    // tiers of 3, 6 and 9 it gets the second fraction, and a count of 2 gets 0.
    if (curCnt >= thirdCount) return thirdAddMaxHpPerc;
    if (curCnt >= secondCount) return secondAddMaxHpPerc;
    if (curCnt >= firstCount) return firstAddMaxHpPerc;
    return 0;
}

Routine SynergySkillType::ActiveSkill(std::string /*targetName*/) {
    CallRpcCastingSkill();
    // Counts down by frame time; a delay of 0 or less skips the wait.
    for (float casting = SkillMotionBeforeDelay; casting > 0; casting -= Clock::Delta()) co_await NextFrame();
    NetworkSpawner::SyncFxToClient(FxKey, Position());
    const float fraction = Fraction();
    std::vector<Ref<Unit>> found;
    // Searched after the delay, so what matters is who stands in range at that moment.
    // IncludeFinder lets the caster receive its own bonus.
    Unit::TryFindUnitAtRangeFromUnit(*refUnit, range, found, kVisibleAllies | EUnitFindType::IncludeFinder);
    for (const Ref<Unit>& unit : found) {
        if (unit) Apply(*unit, fraction);
    }
}

// The fighters

void SkillType_Fighter::SetClassValues() {
    firstCount = 3, secondCount = 6, thirdCount = 9;
    firstAddMaxHpPerc = 0.05f, secondAddMaxHpPerc = 0.10f, thirdAddMaxHpPerc = 0.15f;
}

bool SkillType_Fighter::IsSameClass(const Character& other) const {
    return Carries<SkillType_Fighter>(other);
}

void SkillType_Fighter::Apply(Unit& unit, float fraction) {
    // The status effects have a Strengthen only in the form of an aura, so this plain one changes nothing.
    if (!unit.unitStateCon) return;
    unit.unitStateCon->ApplyStatusEffect("Fighter", EUnitStatusEffectState::Strengthen,
                                         EUnitStatusEffectApplyType::Percent, std::numeric_limits<float>::infinity(),
                                         fraction, false, "", "");
}

// The warriors

void SkillType_Warrior::SetClassValues() {
    firstCount = 3, secondCount = 6, thirdCount = 9;
    firstAddMaxHpPerc = 0.05f, secondAddMaxHpPerc = 0.10f, thirdAddMaxHpPerc = 0.15f;
}

bool SkillType_Warrior::IsSameClass(const Character& other) const {
    return Carries<SkillType_Warrior>(other);
}

int SkillType_Warrior::ExtraHp(int maxHp, float fraction) {
    // A maximum of 1012 at 0.05 gives 50.6 and so 51 extra hit points.
    return ShareHalfEven(maxHp, fraction);
}

void SkillType_Warrior::Apply(Unit& unit, float fraction) {
    if (!unit.unitStateCon) return;
    // Adds to the increase already there, so the casts of several warriors in range build up on
    // one unit.
    unit.unitStateCon->SetIncreaseHp(unit.unitStateCon->IncreaseHp() + ExtraHp(unit.GetMaxHp(), fraction));
}

// The magicians

void SkillType_Magician::SetClassValues() {
    // Higher tiers than the other two classes: three magicians do not start a cast, and four give
    // 0.10.
    firstCount = 4, secondCount = 8, thirdCount = 12;
    firstAddMaxHpPerc = 0.10f, secondAddMaxHpPerc = 0.20f, thirdAddMaxHpPerc = 0.30f;
}

bool SkillType_Magician::IsSameClass(const Character& other) const {
    return Carries<SkillType_Magician>(other);
}

// Narrower than the base: a magician building is neither entered on the field nor removed from it.
bool SkillType_Magician::IsEntered() const {
    return refUnit->unitType() == EUnitType::Character;
}

void SkillType_Magician::Apply(Unit& unit, float fraction) {
    // The fraction goes to the skill gauge, not to hit points, despite the names of the fields it
    // comes from: eight magicians pass 0.20.
    unit.RecoverySkillGauge(fraction, 0);
}

}  // namespace duelgate
