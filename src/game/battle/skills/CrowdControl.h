#pragma once

#include <memory>
#include <string>

#include "game/battle/units/EUnitState.h"
#include "platform/math/Vector.h"
#include "platform/object/Ref.h"

namespace duelgate {

class Unit;

/// What takes a unit's behaviour away for a time. A unit's `UnitStateController` holds at most one; a new one replaces
/// it without its `EndProcess`.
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

/// The end of every kind: the carrier's skills may start again.
class CrowdControl_Base : public CrowdControl {
public:
    using CrowdControl::CrowdControl;
    void EndProcess() override;

protected:
    /// The unit of the network id in `args`, or none.
    static Ref<Unit> FindSource(const std::string& args);

    /// Refreshes the carrier's animator on the clients.
    void RefreshAnimator() const;

    void Begin(Ref<Unit> unit, float newDuration);
};

class CrowdControl_Stun final : public CrowdControl_Base {
public:
    CrowdControl_Stun() : CrowdControl_Base(EUnitState::Stun) {}
    void Set(Ref<Unit> unit, float newDuration, const std::string& args) override;
};

/// The carrier walks to its charmer, and is free once it is within a tile of it or the charmer is gone.
class CrowdControl_Fascinated final : public CrowdControl_Base {
public:
    CrowdControl_Fascinated() : CrowdControl_Base(EUnitState::Fascinated) {}
    bool Tick() override;
    void Set(Ref<Unit> unit, float newDuration, const std::string& args) override;

private:
    Ref<Unit> target;
};

/// The carrier runs to a point 5 units from the field's origin, in the direction from the source to the carrier.
class CrowdControl_Fear final : public CrowdControl_Base {
public:
    static constexpr float kRunDistance = 5;

    CrowdControl_Fear() : CrowdControl_Base(EUnitState::Fear) {}
    bool Tick() override;
    void Set(Ref<Unit> unit, float newDuration, const std::string& args) override;

    Vec3 RunPos() const { return runPos; }

private:
    Ref<Unit> target;
    Vec3 runPos{0};
};

class CrowdControl_Transformation final : public CrowdControl_Base {
public:
    CrowdControl_Transformation() : CrowdControl_Base(EUnitState::Transformation) {}
    void Set(Ref<Unit> unit, float newDuration, const std::string& args) override;
};

/// Stops the carrier's animator on the server; its end starts it again.
class CrowdControl_Frozen final : public CrowdControl_Base {
public:
    CrowdControl_Frozen() : CrowdControl_Base(EUnitState::Frozen) {}
    void EndProcess() override;
    void Set(Ref<Unit> unit, float newDuration, const std::string& args) override;
};

/// The carrier must attack its provoker, and is free once the provoker is gone.
class CrowdControl_Provoke final : public CrowdControl_Base {
public:
    CrowdControl_Provoke() : CrowdControl_Base(EUnitState::Provoke) {}
    bool Tick() override;
    void Set(Ref<Unit> unit, float newDuration, const std::string& args) override;

private:
    Ref<Unit> target;
};

}  // namespace duelgate
