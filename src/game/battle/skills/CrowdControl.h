#pragma once

#include <memory>
#include <string>

#include "game/battle/units/EUnitState.h"
#include "platform/object/Ref.h"

namespace duelgate {

class Unit;

/// What takes a unit's behaviour away for a time. A unit's `UnitStateController` holds at most one; a new one replaces
/// it without its `EndProcess`.
// PENDING: bodies, and the kinds
class CrowdControl : public Tracked {
public:
    /// Fascinated, Fear, Stun, Transformation, Frozen or Provoke; any other value is logged and gives none.
    static std::shared_ptr<CrowdControl> CreateStatusEffect(EUnitState type);

    explicit CrowdControl(EUnitState state) : state(state) {}

    /// True when it has ended. The base runs the timer and calls `EndProcess` at the duration.
    virtual bool Tick();

    /// Clears every skill of the carrier.
    virtual void EndProcess() = 0;

    /// `args` is the decimal network id of the unit the carrier reacts to, for Fascinated, Fear and Provoke.
    virtual void Set(Ref<Unit> refUnit, float duration, const std::string& args) = 0;

    EUnitState State() const { return state; }

protected:
    Ref<Unit> refUnit;
    float duration = 0;
    float timer = 0;
    EUnitState state;
};

}  // namespace duelgate
