/*
 * Builds the status effects of units and decides when each one ends. The factory turns a state bit
 * into a class; `Set` then stores the unit, duration and power, and `Tick` is called until it
 * returns true, having run `EndProcess` just before. Plain effects end by their timer, auras by
 * the state and distance of their source, and an endless invisibility by the carrier's own
 * actions. Stat changes are read through `GetValue`, which answers 0 for a stat or apply type that
 * is not the effect's own.
 */
#include "game/battle/skills/StatusEffect.h"

#include <cmath>

#include "game/battle/skills/SkillComponent.h"
#include "game/battle/units/Unit.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/text/Parse.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

using State = EUnitStatusEffectState;

// Only positive infinity counts as endless.
bool IsEndless(float duration) {
    return std::isinf(duration) && duration > 0;
}

}  // namespace

std::shared_ptr<StatusEffect> StatusEffect::CreateStatusEffect(EUnitStatusEffectState effectType,
                                                               EUnitStatusEffectApplyType applyType) {
    const bool isAura = HasAll(effectType, State::Aura);
    // The aura bit is removed so that one case serves both forms. The constructors still receive
    // the full `effectType`, aura bit included. Two state bits together match no case and give
    // null.
    switch (isAura ? effectType & ~State::Aura : effectType) {
        case State::Slow: return std::make_shared<StatusEffect_Slow>(effectType, applyType);
        case State::Haste:
        case State::NoEnemyHaste: return std::make_shared<StatusEffect_Haste>(effectType, applyType);
        case State::Weakness:
            if (isAura) return std::make_shared<StatusEffect_Weakness_Aura>(effectType, applyType);
            return std::make_shared<StatusEffect_Weakness>(effectType, applyType);
        case State::Strengthen:
            if (isAura) return std::make_shared<StatusEffect_Strengthen_Aura>(effectType, applyType);
            return nullptr;
        case State::Immortal: return std::make_shared<StatusEffect_Immortal>(effectType, applyType);
        case State::Invisible: return std::make_shared<StatusEffect_Invisible>(effectType, applyType);
        case State::Painful: return std::make_shared<StatusEffect_Painful>(effectType, applyType);
        case State::Frostbite: return std::make_shared<StatusEffect_Frostbite>(effectType, applyType);
        case State::Silence: return std::make_shared<StatusEffect_Silence>(effectType, applyType);
        case State::SignOfDeath: return std::make_shared<StatusEffect_SignOfDeath>(effectType, applyType);
        case State::CCImmune: return std::make_shared<StatusEffect_CCImmune>(effectType, applyType);
        case State::Blood_AttackDamage:
            if (isAura) return std::make_shared<StatusEffect_Blood_AttackDamage_Aura>(effectType, applyType);
            return std::make_shared<StatusEffect_Blood_AttackDamage>(effectType, applyType);
        default: return nullptr;
    }
}

bool StatusEffect::Tick() {
    timer += Clock::Delta();
    // A duration of 3 with frames of 0.5 seconds ends on the sixth tick; a duration of 0 ends on
    // the first.
    if (timer < duration) return false;
    EndProcess();
    return true;
}

// Effects with a value

void StatusEffect_Value::Set(Ref<Unit> unit, float newDuration, float newPower, const std::string& /*args*/) {
    refUnit = unit;
    duration = newDuration;
    // The sign comes from the kind, so callers pass a positive amount: a Slow of 0.3 is stored as
    // -0.3 on speed.
    power = sign * newPower;
    // For a kind that keeps its timer, a new duration counts from the first application: 5 seconds
    // set after 3 have passed leave 2.
    if (!keepsTimer) timer = 0;
}

float StatusEffect_Value::GetValue(EUnitStatusEffectApplyPartType type, EUnitStatusEffectApplyType asked) const {
    return type == partType && asked == applyType ? power : 0;
}

// Auras

void StatusEffect_Aura::Set(Ref<Unit> unit, float newDuration, float newPower, const std::string& args) {
    // "42|5.5" means the unit with network id 42 and a range of 5.5. Without a readable range it
    // is 0, which only a source at the carrier's exact position satisfies.
    const std::vector<std::string> parts = Text::Split(args, '|');
    const auto sourceId = parts.empty() ? std::nullopt : TryParse<uint32_t>(parts[0]);
    const Ref<Unit> source = sourceId ? NetworkSpawner::GetNetworkObjectToNetId<Unit>(*sourceId) : nullptr;
    // Returns before any field changes. A new aura therefore has no `buffer` and ends at its first
    // tick, while one set earlier keeps its former source, power and range.
    if (!source || !AcceptsSource(*source)) return;
    refUnit = unit;
    buffer = source;
    power = Sign() * newPower;
    range = parts.size() > 1 ? TryParse<float>(parts[1]).value_or(0) : 0;
    duration = newDuration;
}

bool StatusEffect_Aura::AcceptsSource(const Unit& /*source*/) const {
    return true;
}

bool StatusEffect_Aura::IsSourceInReach() const {
    return buffer && refUnit && buffer->isActive && !buffer->isDie &&
           glm::distance(refUnit->Position(), buffer->Position()) <= range;
}

// Never advances `timer`, so `Elapsed` stays 0 for auras.
bool StatusEffect_Aura::Tick() {
    if (IsSourceInReach()) return false;
    EndProcess();
    return true;
}

float StatusEffect_Aura::GetValue(EUnitStatusEffectApplyPartType type, EUnitStatusEffectApplyType asked) const {
    return type == PartType() && asked == applyType ? power : 0;
}

bool StatusEffect_Strengthen_Aura::AcceptsSource(const Unit& source) const {
    return source.isActive && !source.isDie;
}

bool StatusEffect_Strengthen_Aura::Tick() {
    // Counts `duration` itself down instead of using `timer`, so a new `Set` restores the full
    // time. Losing the source, its channeling or the remaining time each ends the aura.
    duration -= Clock::Delta();
    if (IsSourceInReach() && buffer->IsChannelingSkill() && duration > 0) return false;
    EndProcess();
    return true;
}

// States without a value

void StatusEffect_Immortal::Set(Ref<Unit> unit, float newDuration, float /*newPower*/, const std::string& /*args*/) {
    // `timer` is left alone here, unlike in the marker's `Set`.
    refUnit = unit;
    duration = newDuration;
}

bool StatusEffect_Immortal::Tick() {
    // The endless test comes first, so the base tick is skipped and the timer stands still.
    return !IsEndless(duration) && StatusEffect::Tick();
}

void StatusEffect_Marker::Set(Ref<Unit> unit, float newDuration, float /*newPower*/, const std::string& /*args*/) {
    refUnit = unit;
    duration = newDuration;
    timer = 0;
}

bool StatusEffect_Marker::Tick() {
    return !IsEndless(duration) && StatusEffect::Tick();
}

void StatusEffect_Silence::Set(Ref<Unit> unit, float newDuration, float /*newPower*/, const std::string& /*args*/) {
    if (unit) {
        // Loops over a copy, so a change to the unit's own list during the calls cannot invalidate
        // the iteration.
        for (const Ref<SkillComponent>& skill : std::vector(unit->skillComponents)) {
            if (skill) skill->SetZeroActiveCoolRate();
        }
    }
    refUnit = unit;
    duration = newDuration;
    timer = 0;
}

// Invisibility

void StatusEffect_Invisible::Set(Ref<Unit> unit, float newDuration, float /*newPower*/, const std::string& /*args*/) {
    if (unit) NetworkSpawner::SyncFxToClient(FxKey, unit->Position());
    isBreak = false;
    // Must run while `refUnit` is still the former unit, because the handlers are removed from
    // that one. It also keeps a second application on the same unit from registering them twice.
    Unsubscribe();
    refUnit = unit;
    duration = newDuration;
    timer = 0;
    if (!refUnit) return;
    UnitActionEvent& events = refUnit->unitActionEvents;
    events.OnAttack.Add(this, &StatusEffect_Invisible::BreakInvisible);
    events.OnUseSkill.Add(this, &StatusEffect_Invisible::BreakInvisible);
    events.OnAttacked.Add(this, &StatusEffect_Invisible::BreakInvisibleToSpell);
}

void StatusEffect_Invisible::BreakInvisible() {
    isBreak = true;
    Unsubscribe();
}

void StatusEffect_Invisible::BreakInvisibleToSpell(const AttackInfo& info) {
    // Other damage types leave the carrier hidden and the subscriptions in place.
    if (info.dmgType != DamageType::Spell) return;
    BreakInvisible();
}

void StatusEffect_Invisible::Unsubscribe() {
    if (!refUnit) return;
    UnitActionEvent& events = refUnit->unitActionEvents;
    events.OnAttack.RemoveAllOf(this);
    events.OnUseSkill.RemoveAllOf(this);
    events.OnAttacked.RemoveAllOf(this);
}

bool StatusEffect_Invisible::Tick() {
    // A timed effect goes by its timer alone; `isBreak` is looked at only for an endless one.
    if (!IsEndless(duration)) return StatusEffect::Tick();
    if (!isBreak) return false;
    EndProcess();
    return true;
}

// Sends the same effect as `Set` does, this time where the carrier stands at the end.
void StatusEffect_Invisible::EndProcess() {
    if (refUnit) NetworkSpawner::SyncFxToClient(FxKey, refUnit->Position());
}

}  // namespace duelgate
