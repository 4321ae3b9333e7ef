// Served units for the skills' tests: a unit kind of the tests, and a battle phase on a stepped stage.
#pragma once

#include "game/battle/units/Unit.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "support/SampleWorld.h"

namespace duelgate::test {

/// A unit that dies as a character does: once per life, then parked in `Die`.
class StateTestUnit final : public Unit {
public:
    EUnitType unitType() const override { return EUnitType::Character; }
    void OffenceSpawn(Vec3, Quat, Ref<Nexus>) override {}
    void ChangePositionState(EPositionState state) override { positionState = state; }
    int GetCost() const override { return 1; }
    void OnDie(bool isCompleteDie, bool showFx) override;
};

/// Served units in a battle phase.
class StateField : public SampleWorld {
public:
    /// `skills`: lines of further components for the units' template.
    explicit StateField(std::string_view skills = {});
    ~StateField();

    void SetBattle(bool isBattle);

    /// A living unit in battle with `hp` hit points, at `position`.
    Ref<StateTestUnit> Spawn(FieldType side, int hp, Vec3 position = {0, 0, 0});

    Ref<Object> unitTemplate;
    Ref<NetworkGameTurnNotifier> turn;
};

}  // namespace duelgate::test
