/*
 * Holds skills that act around damage: two add something after a hit, one lowers incoming damage,
 * one spreads a blood effect to allies, and one is a plain channelled cast. The two hit skills
 * start a routine per event, which waits a frame and then reads the unit's target. The cut works
 * inside the event itself and returns the damage that is left. The blood aura is started at battle
 * start and keeps renewing a short effect from its own loop.
 */
#include "game/battle/skills/catalogue/DamageSkillTypes.h"

#include "game/battle/skills/SkillHelper.h"
#include "game/battle/skills/UnitSearches.h"
#include "game/battle/units/AttackInfo.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"

namespace duelgate {

REGISTER_COMPONENT(SkillType_AddDmg);
REGISTER_COMPONENT(SkillType_NormalAttackDebuff);
REGISTER_COMPONENT(SkillType_CutOffDmg_Perc);
REGISTER_COMPONENT(SkillType_Blood_Aura);
REGISTER_COMPONENT(SkillType_DotDamage_Aura);

// The extra damage

void SkillType_AddDmg::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtGiveDamage.Add(this, &SkillType_AddDmg::UseSkill);
    RegistActionEvent();
}

void SkillType_AddDmg::DataSetting(const DataTexts& data) {
    addDmg = SkillHelper::StringParseToPercent(*this, data[0], 1);
    // The number is cast without a range check; one that names no enumerator is reported only when
    // Damage runs.
    hpType = static_cast<EHpType>(SkillHelper::StringParseToInt(*this, data[7], 0));
}

// No flag guards this, so hits in quick succession each get their own routine.
void SkillType_AddDmg::UseSkill() {
    StartRoutine(ActiveSkill({}));
}

// Truncates the share: with addDmg 0.25, a target at 330 of 1000 takes 82 extra for CurHp and 250
// for MaxHp. An unknown kind logs an error and gives 0.
int SkillType_AddDmg::Damage(const Unit& target) const {
    switch (hpType) {
        case EHpType::CurHp: return ShareTruncated(target.nowHp, addDmg);
        case EHpType::MaxHp: return ShareTruncated(target.GetMaxHp(), addDmg);
        default:
            Log::Error("{0} : {1}, EHpType({2}) is not implemented.", ClassName(), "ActiveSkill",
                       static_cast<int>(hpType));
            return 0;
    }
}

Routine SkillType_AddDmg::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
    // Read after the frame, so this is the target of that moment, and CurHp is measured then and
    // not when the hit was dealt. With no target left the extra damage is dropped.
    const Ref<Unit> target = refUnit->Target();
    if (!target) co_return;
    // Sent as Skill damage, so a SkillType_CutOffDmg_Perc set to SkillAndSpell counts it among its
    // hits.
    target->Attacked(
        AttackInfo(refUnit->ownerFieldType, refUnit->unitKey, Damage(*target), DamageType::Skill, hitFxKey, false, {}));
}

// The debuff on the hit target

void SkillType_NormalAttackDebuff::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtGiveDamage.Add(this, &SkillType_NormalAttackDebuff::UseSkill);
    RegistActionEvent();
}

void SkillType_NormalAttackDebuff::DataSetting(const DataTexts& data) {
    debuffRate = SkillHelper::StringParseToPercent(*this, data[0], 1);
    debuffTime = SkillHelper::StringParseToFloat(*this, data[1], 1.0f);
    const std::string kind = data[7].value_or("");
    // The comparison is exact, including case: "Frostbite" ends in the unset state just as a
    // missing value does.
    seType = kind == "frostbite"  ? EUnitStatusEffectState::Frostbite
             : kind == "weakness" ? EUnitStatusEffectState::Weakness
                                  : EUnitStatusEffectState{};
}

void SkillType_NormalAttackDebuff::UseSkill() {
    StartRoutine(ActiveSkill({}));
}

Routine SkillType_NormalAttackDebuff::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
    const Ref<Unit> target = refUnit->Target();
    // An unset kind makes no status effect, and the hit stays a plain one.
    if (!target || !target->unitStateCon) co_return;
    // debuffTime is the duration and debuffRate the strength, applied as a percentage under this
    // skill's key.
    target->unitStateCon->ApplyStatusEffect(skillKey, seType, EUnitStatusEffectApplyType::Percent, debuffTime,
                                            debuffRate, false, "", "");
}

// The cut of incoming damage

void SkillType_CutOffDmg_Perc::RegistEvent() {
    if (!BeginRegistEvent()) return;
    // The hook hands in the damage before it is applied and takes back what CurOffDmg returns.
    refUnit->skillEvents.OnSkillUpdateFromAttackedDamageBefore.Add(this, &SkillType_CutOffDmg_Perc::CurOffDmg);
    RegistActionEvent();
}

void SkillType_CutOffDmg_Perc::DataSetting(const DataTexts& data) {
    dmgCutoffPerc = SkillHelper::StringParseToPercent(*this, data[1], 1);
    dmgType = static_cast<DmgType>(SkillHelper::StringParseToInt(*this, data[7], 1));
}

// First decides whether the hit is of the configured kind, with the building variants counted
// alongside the unit ones, then takes the share off. Hits of another kind come back unchanged and
// show no effect.
int SkillType_CutOffDmg_Perc::CurOffDmg(int damage, DamageType type) {
    bool matches = false;
    switch (dmgType) {
        case DmgType::Range: matches = type == DamageType::Range || type == DamageType::Range_Building; break;
        case DmgType::SkillAndSpell:
            matches = type == DamageType::Skill || type == DamageType::Spell || type == DamageType::Skill_Building;
            break;
        case DmgType::Melee:
        // A kind outside the enum acts as Melee. The error is logged only when a hit matches, so
        // ranged and skill hits stay silent.
        default:
            matches = type == DamageType::Melee || type == DamageType::Melee_Building;
            if (matches && dmgType != DmgType::Melee) {
                Log::Error("{0} : {1}, DmgType({2}) is not implemented. default is Melee", ClassName(), "CurOffDmg",
                           static_cast<int>(dmgType));
            }
            break;
    }
    if (!matches) return damage;
    // The server alone announces the guard effect; the reduced damage is returned wherever this
    // runs.
    if (IsServer()) CallRpcCastingSkill();
    // The cut is truncated, so what is left rounds up: 99 at 0.25 loses 24 and leaves 75, while 3
    // loses 0 and stays 3, with the effect still shown.
    return damage - ShareTruncated(damage, dmgCutoffPerc);
}

Routine SkillType_CutOffDmg_Perc::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

void SkillType_CutOffDmg_Perc::ClientCastingSkill() {
    SkillComponent::ClientCastingSkill();
    // The base part has already run here; only the extra guard effect is left out for a dead unit.
    if (!refUnit || refUnit->isDie) return;
    if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(attackedFxKey, refUnit->Position())) fx->On({});
}

// The blood aura

void SkillType_Blood_Aura::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtBattleStart.Add(this, &SkillType_Blood_Aura::UseSkill);
    RegistActionEvent();
}

// Ignores the row: strength, range and kind are fixed here, so a change to the row's values does
// not alter this aura.
void SkillType_Blood_Aura::DataSetting(const DataTexts& /*data*/) {
    power = 0.2f;
    range = 3 * FieldArea::tileSizeAvg;
    dmgType = EBloodDamageType::Attack;
    Log::Info("############ DataSetting BloodAura Power({0}%) Range({1}) DmgType({2})", power, range,
              static_cast<int>(dmgType));
}

void SkillType_Blood_Aura::UseSkill() {
    StartRoutine(ActiveSkill({}));
}

Routine SkillType_Blood_Aura::ActiveSkill(std::string /*targetName*/) {
    Log::Info("###########33 Active SKill");
    isUseSkill = true;
    co_await NextFrame();
    // Only the Attack kind has a loop below; another value is logged and the skill resets without
    // applying anything.
    if (dmgType != EBloodDamageType::Attack) {
        Log::Error("{0} : {1}, EBloodDamageType({2}) is not implemented.", ClassName(), "ActiveSkill",
                   static_cast<int>(dmgType));
        co_return Initialize();
    }
    constexpr EUnitFindType findType = kAllies | EUnitFindType::IncludeFinder;
    while (true) {
        if (!refUnit->IsBattlePosState() && !refUnit->isActive && refUnit->isDie) co_return Initialize();
        std::vector<Ref<Unit>> found;
        // Searched anew each round, so units that come into range join in. An empty result simply
        // leads to the next wait.
        Unit::TryFindUnitAtRangeFromUnit(*refUnit, range, found, findType);
        for (const Ref<Unit>& unit : found) {
            if (!unit || !unit->unitStateCon) continue;
            // The duration of 1 matches the wait at the end of the round, so the effect is renewed
            // as it runs out, and a unit that walks away loses it within about a second.
            unit->unitStateCon->ApplyStatusEffect(skillKey, EUnitStatusEffectState::Blood_AttackDamage,
                                                  EUnitStatusEffectApplyType::Percent, 1, power, false, "", "");
        }
        co_await Seconds(1);
    }
}

// The bare channelled cast

void SkillType_DotDamage_Aura::RegistEvent() {
    // Adds nothing to the unit's events, so UseSkill runs only when it is called from elsewhere.
    BeginRegistEvent();
}

void SkillType_DotDamage_Aura::UseSkill() {
    StartRoutine(ActiveSkill({}));
}

Routine SkillType_DotDamage_Aura::ActiveSkill(std::string /*targetName*/) {
    isUseSkill = true;
    // Paired with the false at the end of the routine. The second in between has no break test, so
    // the cast runs its full length.
    refUnit->SetChannelingSkill(true);
    if (refUnit->movement) refUnit->movement->StopMove(false);
    CallRpcCastingSkill();
    co_await Seconds(1);
    Initialize();
    refUnit->SetChannelingSkill(false);
}

}  // namespace duelgate
