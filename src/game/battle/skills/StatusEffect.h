#pragma once

#include <memory>
#include <string>

#include "game/battle/skills/EUnitStatusEffectState.h"
#include "platform/object/Ref.h"

namespace duelgate {

class Unit;

/// A timed or aura-bound change on one unit, held by its `UnitStateController` under a key. The holder ticks it on the
/// server and drops it when it ends or when the unit's state is cleared.
// PENDING: bodies, and the kinds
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

protected:
    Ref<Unit> refUnit;
    EUnitStatusEffectState effectType;
    EUnitStatusEffectApplyType applyType;
    float duration = 0;
    float timer = 0;
};

}  // namespace duelgate
