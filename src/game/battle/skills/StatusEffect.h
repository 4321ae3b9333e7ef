#pragma once

#include <memory>
#include <string>

#include "game/battle/skills/EUnitStatusEffectState.h"
#include "game/battle/units/AttackInfo.h"
#include "platform/object/Ref.h"

namespace duelgate {

class Unit;

/// A timed or aura-bound change on one unit, held by its `UnitStateController` under a key. The holder ticks it on the
/// server and drops it when it ends or when the unit's state is cleared.
class StatusEffect : public Tracked {
public:
    /// Of the kind named by the bits without `Aura`, or its aura form; none for Strengthen without `Aura` and for
    /// anything that is not one state bit.
    static std::shared_ptr<StatusEffect> CreateStatusEffect(EUnitStatusEffectState effectType,
                                                            EUnitStatusEffectApplyType applyType);

    StatusEffect(EUnitStatusEffectState effectType, EUnitStatusEffectApplyType applyType)
        : effectType(effectType), applyType(applyType) {}

    /// True when it has ended. The base runs the timer and calls `EndProcess` at the duration.
    virtual bool Tick();
    virtual void EndProcess() = 0;

    /// A second application of the key calls this again. `args` is "netId|range" for the aura kinds.
    virtual void Set(Ref<Unit> refUnit, float duration, float power, const std::string& args) = 0;

    /// 0 unless `applyType` is the effect's own.
    virtual float GetValue(EUnitStatusEffectApplyPartType type, EUnitStatusEffectApplyType applyType) const = 0;

    EUnitStatusEffectState EffectType() const { return effectType; }
    EUnitStatusEffectApplyType ApplyType() const { return applyType; }

    /// Seconds since it was last set, for the kinds that count their time.
    float Elapsed() const { return timer; }

protected:
    Ref<Unit> refUnit;
    EUnitStatusEffectState effectType;
    EUnitStatusEffectApplyType applyType;
    float duration = 0;
    float timer = 0;
};

/// A value `power` on one stat, for the effect's own apply type.
class StatusEffect_Value : public StatusEffect {
public:
    void EndProcess() override {}

    /// Restarts the time unless the kind keeps the time elapsed.
    void Set(Ref<Unit> unit, float newDuration, float newPower, const std::string& args) override;
    float GetValue(EUnitStatusEffectApplyPartType type, EUnitStatusEffectApplyType asked) const override;

protected:
    StatusEffect_Value(EUnitStatusEffectState effectType, EUnitStatusEffectApplyType applyType,
                       EUnitStatusEffectApplyPartType partType, float sign, bool keepsTimer)
        : StatusEffect(effectType, applyType), partType(partType), sign(sign), keepsTimer(keepsTimer) {}

    EUnitStatusEffectApplyPartType partType;
    float sign;
    bool keepsTimer;
    float power = 0;
};

/// Faster: Haste, and the no-enemy haste of the turn flow.
class StatusEffect_Haste final : public StatusEffect_Value {
public:
    StatusEffect_Haste(EUnitStatusEffectState effectType, EUnitStatusEffectApplyType applyType)
        : StatusEffect_Value(effectType, applyType, EUnitStatusEffectApplyPartType::Speed, 1, false) {}
};

class StatusEffect_Slow final : public StatusEffect_Value {
public:
    StatusEffect_Slow(EUnitStatusEffectState effectType, EUnitStatusEffectApplyType applyType)
        : StatusEffect_Value(effectType, applyType, EUnitStatusEffectApplyPartType::Speed, -1, false) {}
};

class StatusEffect_Frostbite final : public StatusEffect_Value {
public:
    StatusEffect_Frostbite(EUnitStatusEffectState effectType, EUnitStatusEffectApplyType applyType)
        : StatusEffect_Value(effectType, applyType, EUnitStatusEffectApplyPartType::Speed, -1, false) {}
};

/// Less damage dealt.
class StatusEffect_Weakness final : public StatusEffect_Value {
public:
    StatusEffect_Weakness(EUnitStatusEffectState effectType, EUnitStatusEffectApplyType applyType)
        : StatusEffect_Value(effectType, applyType, EUnitStatusEffectApplyPartType::AttackDamage, -1, false) {}
};

/// Damage taken changed while the carrier is Painful. A second application keeps the time elapsed.
class StatusEffect_Painful final : public StatusEffect_Value {
public:
    StatusEffect_Painful(EUnitStatusEffectState effectType, EUnitStatusEffectApplyType applyType)
        : StatusEffect_Value(effectType, applyType, EUnitStatusEffectApplyPartType::AttackedDamage, 1, true) {}
};

/// A share of the carrier's hits comes back to it as hit points.
class StatusEffect_Blood_AttackDamage final : public StatusEffect_Value {
public:
    StatusEffect_Blood_AttackDamage(EUnitStatusEffectState effectType, EUnitStatusEffectApplyType applyType)
        : StatusEffect_Value(effectType, applyType, EUnitStatusEffectApplyPartType::Blood_AttackDamage, 1, false) {}
};

/// Lasts while its source (`buffer`, the unit of the network id in `args`) is active, alive and within `range` of the
/// carrier; the duration plays no part. A source that is missing ends it at its first tick.
class StatusEffect_Aura : public StatusEffect {
public:
    using StatusEffect::StatusEffect;
    bool Tick() override;
    void EndProcess() override {}
    void Set(Ref<Unit> unit, float newDuration, float newPower, const std::string& args) override;
    float GetValue(EUnitStatusEffectApplyPartType type, EUnitStatusEffectApplyType asked) const override;

protected:
    /// The stat that the aura changes, and the sign of its power.
    virtual EUnitStatusEffectApplyPartType PartType() const = 0;
    virtual float Sign() const { return 1; }
    virtual bool AcceptsSource(const Unit& source) const;
    bool IsSourceInReach() const;

    Ref<Unit> buffer;
    float power = 0;
    float range = 0;
};

class StatusEffect_Weakness_Aura final : public StatusEffect_Aura {
public:
    using StatusEffect_Aura::StatusEffect_Aura;

protected:
    EUnitStatusEffectApplyPartType PartType() const override { return EUnitStatusEffectApplyPartType::AttackDamage; }
    float Sign() const override { return -1; }
};

class StatusEffect_Blood_AttackDamage_Aura final : public StatusEffect_Aura {
public:
    using StatusEffect_Aura::StatusEffect_Aura;

protected:
    EUnitStatusEffectApplyPartType PartType() const override {
        return EUnitStatusEffectApplyPartType::Blood_AttackDamage;
    }
};

/// Also needs its source to channel a skill, and its duration counts down.
class StatusEffect_Strengthen_Aura final : public StatusEffect_Aura {
public:
    using StatusEffect_Aura::StatusEffect_Aura;
    bool Tick() override;

protected:
    EUnitStatusEffectApplyPartType PartType() const override { return EUnitStatusEffectApplyPartType::AttackDamage; }
    bool AcceptsSource(const Unit& source) const override;
};

/// Keeps the carrier at 1 hit point. An endless one never ends; a second application keeps the time elapsed.
class StatusEffect_Immortal final : public StatusEffect {
public:
    using StatusEffect::StatusEffect;
    bool Tick() override;
    void EndProcess() override {}
    void Set(Ref<Unit> unit, float newDuration, float newPower, const std::string& args) override;
    float GetValue(EUnitStatusEffectApplyPartType, EUnitStatusEffectApplyType) const override { return 0; }
};

/// A state without a value: CCImmune and SignOfDeath. An endless one never ends.
class StatusEffect_Marker : public StatusEffect {
public:
    using StatusEffect::StatusEffect;
    bool Tick() override;
    void EndProcess() override {}
    void Set(Ref<Unit> unit, float newDuration, float newPower, const std::string& args) override;
    float GetValue(EUnitStatusEffectApplyPartType, EUnitStatusEffectApplyType) const override { return 0; }
};

class StatusEffect_CCImmune final : public StatusEffect_Marker {
public:
    using StatusEffect_Marker::StatusEffect_Marker;
};

class StatusEffect_SignOfDeath final : public StatusEffect_Marker {
public:
    using StatusEffect_Marker::StatusEffect_Marker;
};

/// Empties the charge of every skill of the carrier when it is set.
class StatusEffect_Silence final : public StatusEffect {
public:
    using StatusEffect::StatusEffect;
    void EndProcess() override {}
    void Set(Ref<Unit> unit, float newDuration, float newPower, const std::string& args) override;
    float GetValue(EUnitStatusEffectApplyPartType, EUnitStatusEffectApplyType) const override { return 0; }
};

/// Hides the carrier. Attacking, using a skill or being hit by a spell breaks it: an endless one then ends at its next
/// tick, a timed one only loses its subscriptions and runs its time.
class StatusEffect_Invisible final : public StatusEffect {
public:
    static constexpr const char* FxKey = "CFX_0031";

    using StatusEffect::StatusEffect;
    bool Tick() override;
    void EndProcess() override;
    void Set(Ref<Unit> unit, float newDuration, float newPower, const std::string& args) override;
    float GetValue(EUnitStatusEffectApplyPartType, EUnitStatusEffectApplyType) const override { return 0; }

private:
    void BreakInvisible();
    void BreakInvisibleToSpell(const AttackInfo& info);
    void Unsubscribe();

    bool isBreak = false;
};

}  // namespace duelgate
