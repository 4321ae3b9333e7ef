/*
 * Implements five mostly passive skills that protect a unit or its allies. Two of them hook the
 * step before damage is applied and return a reduced amount for certain damage types, and one of
 * these also grants immunity to crowd control. One reacts to crowd control and makes its character
 * impossible to lock. The last two answer the unit's death event: one keeps the unit alive for a
 * time, the other shields allies nearby. Flags on the two death skills stop them from running
 * twice.
 */
#include "game/battle/skills/catalogue/Skills_ST_0032_0036.h"

#include <limits>

#include "game/battle/skills/SkillHelper.h"
#include "game/battle/skills/UnitSearches.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

/// A share of a damage, truncated toward zero, taken off it.
int CutBy(int damage, float share) {
    // The part taken off is rounded down, so 10 with a share of 0.25 loses 2 and leaves 8.
    return damage - ShareTruncated(damage, share);
}

}  // namespace

REGISTER_COMPONENT(Skill_ST_0032);
REGISTER_COMPONENT(Skill_ST_0033);
REGISTER_COMPONENT(Skill_ST_0034);
REGISTER_COMPONENT(Skill_ST_0035);
REGISTER_COMPONENT(Skill_ST_0036);

// Shorter crowd control

void Skill_ST_0032::RegistEvent() {
    if (!BeginRegistEvent()) return;
    if (refUnit->unitStateCon) {
        refUnit->unitStateCon->onApplyCrowdControl.Add(this, &Skill_ST_0032::OnApplyCrowdControl);
    }
    // isLockable belongs to Character, so other unit types skip this step and keep the rest of the
    // skill.
    if (refUnit->unitType() == EUnitType::Character) {
        if (const Ref<Character> character = refUnit.As<Character>()) character->isLockable = false;
    }
    RegistActionEvent();
}

void Skill_ST_0032::DataSetting(const DataTexts& data) {
    durationDecreasePerc = SkillHelper::StringParseToPercent(*this, data[1], 1);
}

Routine Skill_ST_0032::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

// The ward against skills and spells

void Skill_ST_0033::RegistEvent() {
    if (!BeginRegistEvent()) return;
    SkillEvents& events = refUnit->skillEvents;
    events.OnSkillUpdateFromAttackedDamageBefore.Add(this, &Skill_ST_0033::CutoffSkillDamage);
    // The immunity is applied from two events, battle start and wave spawn, so units that enter by
    // either way receive it.
    events.OnUseSkillAtBattleStart.Add(this, &Skill_ST_0033::ApplyCrowdControlImune);
    events.OnUseSkillAtSpawnWave.Add(this, &Skill_ST_0033::ApplyCrowdControlImune);
    RegistActionEvent();
}

void Skill_ST_0033::DataSetting(const DataTexts& data) {
    dmgCutoff = SkillHelper::StringParseToPercent(*this, data[2], 1);
}

int Skill_ST_0033::CutoffSkillDamage(int damage, DamageType dmgType) const {
    // Skill damage from buildings counts as skill damage here. Melee and ranged damage pass
    // through unchanged.
    if (dmgType == DamageType::Skill || dmgType == DamageType::Spell || dmgType == DamageType::Skill_Building) {
        return CutBy(damage, dmgCutoff);
    }
    return damage;
}

void Skill_ST_0033::ApplyCrowdControlImune() {
    if (!refUnit->unitStateCon) return;
    // The infinite duration means that no timer ends the immunity.
    refUnit->unitStateCon->ApplyStatusEffect(skillKey, EUnitStatusEffectState::CCImmune,
                                             EUnitStatusEffectApplyType::None, std::numeric_limits<float>::infinity(),
                                             0, false, "", "");
}

Routine Skill_ST_0033::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

// The ward against buildings

void Skill_ST_0034::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnSkillUpdateFromAttackedDamageBefore.Add(this, &Skill_ST_0034::DamageCutoff);
    RegistActionEvent();
}

void Skill_ST_0034::DataSetting(const DataTexts& data) {
    damageCut = SkillHelper::StringParseToPercent(*this, data[2], 1);
}

int Skill_ST_0034::DamageCutoff(int damage, DamageType dmgType) const {
    // Selects by source and not by kind: melee, ranged and skill damage are cut when a building
    // deals them. With damageCut 0.5, 100 becomes 50, while the same hit from a character stays
    // 100.
    if (dmgType == DamageType::Melee_Building || dmgType == DamageType::Range_Building ||
        dmgType == DamageType::Skill_Building) {
        return CutBy(damage, damageCut);
    }
    return damage;
}

Routine Skill_ST_0034::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

// The last stand

void Skill_ST_0035::RegistEvent() {
    // Cleared before the guard, so the last stand is available again even when the subscriptions
    // below are skipped.
    isAlreadyUse = false;
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtDie.Add(this, &Skill_ST_0035::UseSkill);
    // Makes isAlreadyUse last for one battle: set on the first rescue, it is cleared when the next
    // battle starts.
    refUnit->skillEvents.OnUseSkillAtBattleStart.Add(this, [this] { isAlreadyUse = false; });
    RegistActionEvent();
}

void Skill_ST_0035::DataSetting(const DataTexts& data) {
    time = SkillHelper::StringParseToFloat(*this, data[0], 1);
    percent = SkillHelper::StringParseToPercent(*this, data[1], 1);
}

void Skill_ST_0035::UseSkill() {
    // A unit outside its battle position gets no rescue, and the attempt does not use up the
    // skill, as the flags are set only below.
    if (isUseSkill || isAlreadyUse || !refUnit->IsBattlePosState()) return;
    isAlreadyUse = true;
    isUseSkill = true;
    if (const Ref<UnitStateController> state = refUnit->unitStateCon) {
        // The two suffixes give immortality and haste separate keys, so both can be held under one
        // skill. Both last for time.
        state->ApplyStatusEffect(skillKey + "_1", EUnitStatusEffectState::Immortal, EUnitStatusEffectApplyType::None,
                                 time, 0, false, "", "");
        state->ApplyStatusEffect(skillKey + "_2", EUnitStatusEffectState::Haste, EUnitStatusEffectApplyType::Percent,
                                 time, percent, false, "", "");
    }
    // The unit comes out of its death event with 1 hit point, and the call passes the new value to
    // the clients. This happens even without a state controller, when neither effect is applied.
    refUnit->nowHp = 1;
    refUnit->CallRpcChangeNowHp(1, true);
}

Routine Skill_ST_0035::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

// The shields on death

void Skill_ST_0036::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtDie.Add(this, &Skill_ST_0036::UseSkill);
    RegistActionEvent();
}

void Skill_ST_0036::DataSetting(const DataTexts& data) {
    range = SkillHelper::StringParseToRange(*this, data[0], 1);
    shieldAmount = SkillHelper::StringParseToInt(*this, data[1], 1);
    shieldDuration = SkillHelper::StringParseToFloat(*this, data[2], 1);
}

void Skill_ST_0036::UseSkill() {
    // Keeps a repeated death event from handing out the shields a second time.
    if (isUseSkill) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0036::ActiveSkill(std::string /*targetName*/) {
    // Sent before the search, so the effect plays even when no ally is in range.
    CallRpcSkillShot(SyncPosInt(Position(), false));
    std::vector<Ref<Unit>> found;
    // The search takes a side and a position instead of the unit, which suits a unit that is
    // dying. Its answer is not needed: with nothing found, the loop does no work.
    Unit::TryFindUnitAtRangeFromPos(refUnit->ownerFieldType, refUnit->Position(), range, found, kAllies);
    for (const Ref<Unit>& unit : found) {
        if (unit && unit->unitStateCon) {
            unit->unitStateCon->AddShield(EShieldType::Normal, shieldAmount, shieldDuration,
                                          EApplyRange::NonBuildingUnit, 0);
        }
    }
    co_await NextFrame();
}

void Skill_ST_0036::RpcSkillShot(const SyncPosInt& position) {
    const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(castingFx, position.ToVector());
    // Logging and returning in one statement keeps the missing effect from being used below.
    if (!fx) return Log::Error("{0} : {1}, Fx({2}) not found.", ClassName(), "RpcSkillShot", castingFx);
    fx->On({});
}

}  // namespace duelgate
