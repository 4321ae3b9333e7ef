// A small match for the unit's rules: a server on a stepped stage, and units of a test kind.
#pragma once

#include <string>
#include <vector>

#include "game/battle/skills/CrowdControl.h"
#include "game/battle/skills/SkillComponent.h"
#include "game/battle/skills/StatusEffect.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/battle/units/UnitStateController.h"
#include "support/RawPeer.h"
#include "support/SampleWorld.h"
#include "support/TestTurn.h"

namespace duelgate::test {

/// A unit kind that dies as a character does: once per life, then parked in `Die`.
class ServedUnit final : public Unit {
public:
    EUnitType unitType() const override { return EUnitType::Character; }
    void OffenceSpawn(Vec3 /*position*/, Quat /*rotation*/, Ref<Nexus> /*targetNexus*/) override {}
    void ChangePositionState(EPositionState state) override { positionState = state; }
    int GetCost() const override { return 3; }
    void OnDie(bool isCompleteDie, bool showFx) override;

    int deaths = 0;
};

/// A status effect that adds its power to one part, by its apply type; Weakness lowers the damage.
class ServedUnitEffect final : public StatusEffect {
public:
    using StatusEffect::StatusEffect;

    void EndProcess() override { ++ended; }
    void Set(Ref<Unit> unit, float seconds, float effectPower, const std::string& /*args*/) override {
        refUnit = unit;
        duration = seconds;
        power = effectPower;
        timer = 0;
    }
    float GetValue(EUnitStatusEffectApplyPartType type, EUnitStatusEffectApplyType wanted) const override;

    float power = 0;
    int ended = 0;
};

class ServedUnitControl final : public CrowdControl {
public:
    using CrowdControl::CrowdControl;

    void EndProcess() override { ++ended; }
    void Set(Ref<Unit> unit, float seconds, const std::string& /*args*/) override {
        refUnit = unit;
        duration = seconds;
        timer = 0;
    }

    int ended = 0;
};

/// A skill that counts the unit's normal attacks through its action events.
class ServedUnitSkill final : public SkillComponent {
public:
    void RegistEvent() override {}
    void Initialize() override {}
    void DataSetting(const DataTexts& /*data*/) override {}
    Routine ActiveSkill(std::string /*targetName*/) override { co_return; }
    void RegistActionEvent() override { refUnit->unitActionEvents.OnAttack.Add(this, &ServedUnitSkill::CountAttack); }
    void CountAttack() { ++attacks; }

    int attacks = 0;
};

class UnitWorld : public SampleWorld {
public:
    UnitWorld();
    ~UnitWorld();

    /// A living unit in battle with `hp` hit points and `damage`, at `position`.
    Ref<ServedUnit> Spawn(FieldType side, int hp, int damage = 10, Vec3 position = {0, 0, 0},
                          const std::string& key = "C0001");

    /// The keys of the effects that the spawner sent the clients since the last call, in order.
    std::vector<std::string> TakeEffects();

    static inline TestTurn battleTurn;

    RawPeer client;

    Ref<Object> unitTemplate;
};

}  // namespace duelgate::test
