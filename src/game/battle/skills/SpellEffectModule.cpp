/*
 * Carries out what a spell's stage does to the units it found. `CreateModules` turns the stage's
 * active data into module objects, and their constructors copy the common fields through
 * `SetData`. Each `ApplyEffect` first calls the base version, which shows the effect, and then
 * stops unless `IsRuleSide` holds, so that only the server changes units. Durations are stored
 * unscaled and pass through `Scaled` whenever they are read.
 */
#include "game/battle/skills/SpellEffectModule.h"

#include <algorithm>

#include "game/battle/skills/Spell.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "platform/math/Scalar.h"

namespace duelgate {

// The server's steps below change units through the unit's combat and its state holder. A hit can kill other units
// of the list, so each unit is tested again when its turn comes.

void SpellEffectModule::SetData(const SpellEffectModuleData& data) {
    // Takes the fields that all kinds share; the derived constructors copy their own.
    isActive = data.isActive;
    fxKey = data.fxKey;
    targetCount = data.targetCount;
    targetType = data.targetType;
}

// Inactive data gives no module, so it costs no target search later. The list's order is also the
// order of application: damage lands before a heal or a shield of the same stage.
std::vector<std::shared_ptr<SpellEffectModule>> SpellEffectModule::CreateModules(Ref<Spell> spell,
                                                                                 const SpellEffectorData& data) {
    std::vector<std::shared_ptr<SpellEffectModule>> modules;
    if (data.dmageSEModule.isActive) modules.push_back(std::make_shared<DamageSEModule>(spell, data.dmageSEModule));
    if (data.statusEffectSEModule.isActive) {
        modules.push_back(std::make_shared<StatusEffectSEModule>(spell, data.statusEffectSEModule));
    }
    if (data.crowdControllSEModule.isActive) {
        modules.push_back(std::make_shared<CrowdControllSEModule>(spell, data.crowdControllSEModule));
    }
    if (data.shieldSEModule.isActive) modules.push_back(std::make_shared<ShieldSEModule>(spell, data.shieldSEModule));
    if (data.healSEModule.isActive) modules.push_back(std::make_shared<HealSEModule>(spell, data.healSEModule));
    if (data.returnSEModule.isActive) modules.push_back(std::make_shared<ReturnSEModule>(spell, data.returnSEModule));
    return modules;
}

// Shows the effect once at the point, not once per unit, and does so on client and server alike.
// An empty key means that the module has no effect of its own to show.
void SpellEffectModule::ApplyEffect(Vec3 point, const std::vector<Ref<Unit>>& /*targets*/) {
    if (!isActive || fxKey.empty()) return;
    if (const Ref<FxBase> fx = SpawnMaster::SpawnEffect<FxBase>(fxKey, point)) fx->On(nullptr);
}

bool SpellEffectModule::IsRuleSide() const {
    // False also when the spell is gone, so the overrides may use `refSpell` once this test has
    // passed.
    return refSpell && refSpell->IsServer();
}

std::vector<Ref<Unit>> SpellEffectModule::LimitTargets(const std::vector<Ref<Unit>>& targets) const {
    // The upper test also keeps the end of the copied range inside the list. A count of 2 with
    // five units gives the first two; a count of 5 or more gives all five.
    if (targetCount <= 0 || targetCount >= static_cast<int>(targets.size())) return targets;
    return {targets.begin(), targets.begin() + targetCount};
}

float SpellEffectModule::Scaled(float seconds) {
    // Defined here because the header only declares `Spell` and cannot call into it.
    return Spell::ScaledByFastForward(seconds);
}

// Damage

DamageSEModule::DamageSEModule(Ref<Spell> spell, const DamageSEModuleData& data)
    : SpellEffectModule(std::move(spell)), damageGiveType(data.damageGiveType) {
    // The power is set in the body below because it depends on `damageGiveType`, which is declared
    // after it. An initializer for `power` that read that member would run before the member has
    // its value.
    SetData(data);
    // A hundredth by division, so that 10 % of 1000 hit points is 100 and not 99.
    power = damageGiveType == EDamageGiveType::Fixed ? static_cast<float>(data.power)
                                                     : static_cast<float>(data.power) / 100;
}

// A fixed power went from int to float and comes back exact up to 16,777,216. For `MaxHpPercent`,
// a stored 25 has become 0.25, so a unit with 250 maximum hit points takes 62, the fraction of
// 62.5 being dropped.
std::optional<int> DamageSEModule::DamageFor(int maxHp) const {
    switch (damageGiveType) {
        case EDamageGiveType::Fixed: return static_cast<int>(power);
        case EDamageGiveType::MaxHpPercent: return ShareTruncated(maxHp, power);
        default: return std::nullopt;
    }
}

void DamageSEModule::ApplyEffect(Vec3 point, const std::vector<Ref<Unit>>& targets) {
    SpellEffectModule::ApplyEffect(point, targets);
    if (!IsRuleSide()) return;
    for (const Ref<Unit>& target : targets) {
        if (!target || target->isDie || !target->isActive) continue;
        const std::optional<int> damage = DamageFor(target->GetMaxHp());
        // No damage value means no hit at all, which differs from a hit of 0.
        if (!damage) continue;
        target->Attacked(
            AttackInfo(refSpell->ownerFieldType, refSpell->SpellKey(), *damage, DamageType::Spell, "", false, nullptr));
        // Adds the damage as computed for the unit; what `Attacked` makes of it is not read back.
        refSpell->UseDataRecorder().giveDamage += *damage;
    }
}

// Shield

ShieldSEModule::ShieldSEModule(Ref<Spell> spell, const ShieldSEModuleData& data)
    : SpellEffectModule(std::move(spell)),
      type(data.type),
      amount(data.amount),
      duration(data.duration),
      power(data.power),
      applyRange(data.applyRange) {
    SetData(data);
}

void ShieldSEModule::ApplyEffect(Vec3 point, const std::vector<Ref<Unit>>& targets) {
    SpellEffectModule::ApplyEffect(point, targets);
    if (!IsRuleSide()) return;
    for (const Ref<Unit>& target : targets) {
        // Amount and power are both handed on as stored; the choice between them is not made here.
        // `Duration()` is read at this moment, so the fast-forward factor of the application
        // counts, not that of the cast.
        if (target && target->unitStateCon)
            target->unitStateCon->AddShield(type, amount, Duration(), applyRange, power);
    }
}

// Crowd control

CrowdControllSEModule::CrowdControllSEModule(Ref<Spell> spell, const CrowdControllSEModuleData& data)
    : SpellEffectModule(std::move(spell)), type(data.type), duration(data.duration) {
    SetData(data);
}

void CrowdControllSEModule::ApplyEffect(Vec3 point, const std::vector<Ref<Unit>>& targets) {
    SpellEffectModule::ApplyEffect(point, targets);
    if (!IsRuleSide()) return;
    for (const Ref<Unit>& target : targets) {
        // Units without a state holder are passed over, as there is nothing to keep the state in.
        if (target && target->unitStateCon) target->unitStateCon->ApplyCrowdControl(type, Duration(), "");
    }
}

// Status effect

StatusEffectSEModule::StatusEffectSEModule(Ref<Spell> spell, const StatusEffectSEModuleData& data)
    : SpellEffectModule(std::move(spell)),
      effectType(data.effectType),
      applyType(data.applyType),
      power(data.power),
      duration(data.duration) {
    SetData(data);
}

void StatusEffectSEModule::ApplyEffect(Vec3 point, const std::vector<Ref<Unit>>& targets) {
    SpellEffectModule::ApplyEffect(point, targets);
    if (!IsRuleSide()) return;
    // The list is cut before the tests below, so an entry that they skip still counts toward the
    // limit.
    for (const Ref<Unit>& target : LimitTargets(targets)) {
        if (!target || !target->unitStateCon) continue;
        // The spell's key goes along with the effect. The power stays as stored, so a fraction of
        // 0.25 is passed as 0.25 and not as 25.
        target->unitStateCon->ApplyStatusEffect(refSpell->SpellKey(), effectType, applyType, Duration(), power, false,
                                                "", "");
    }
}

// Heal

HealSEModule::HealSEModule(Ref<Spell> spell, const HealSEModuleData& data)
    : SpellEffectModule(std::move(spell)), type(data.type), amount(data.amount) {
    SetData(data);
}

void HealSEModule::ApplyEffect(Vec3 point, const std::vector<Ref<Unit>>& targets) {
    SpellEffectModule::ApplyEffect(point, targets);
    if (!IsRuleSide()) return;
    for (const Ref<Unit>& target : targets) {
        // The amount is meant per application: 50 in a stage that applies three times asks for 150
        // in all.
        if (target) target->HealHp(amount, Vec3(1), "");
    }
}

// Return

ReturnSEModule::ReturnSEModule(Ref<Spell> spell, const ReturnSEModuleData& data) : SpellEffectModule(std::move(spell)) {
    SetData(data);
}

void ReturnSEModule::ApplyEffect(Vec3 point, const std::vector<Ref<Unit>>& targets) {
    SpellEffectModule::ApplyEffect(point, targets);
    if (!IsRuleSide()) return;
    for (const Ref<Unit>& target : LimitTargets(targets)) {
        // The list holds units of any kind, so the character is looked up on the unit's object and
        // may be missing.
        const Ref<Character> character = target ? target->GetObject()->FindComponent<Character>() : nullptr;
        // Only characters in a battle position state are sent back; buildings are left where they
        // are.
        if (character && !character->IsBuilding && character->IsBattlePosState()) character->ReturnOffencer();
    }
}

}  // namespace duelgate
