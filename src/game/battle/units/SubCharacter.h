#pragma once

#include <memory>

#include "game/battle/units/Unit.h"

namespace duelgate {

class Material;

/// A unit that a character's skill summons. It takes its state from its summoner and dies at the end of the phase in
/// which it fights.
class SubCharacter : public Unit {
public:
    void Describe(Fields& fields) override;

    EUnitType unitType() const override { return EUnitType::SubCharacter; }
    /// On a pure client it always attaches the row of `lv`.
    void OnClientActiveUnit(int lv) override;
    void Move() override;
    void OffenceSpawn(Vec3 /*position*/, Quat /*rotation*/, Ref<Nexus> /*targetNexus*/) override {}
    void SetData(std::shared_ptr<const UnitData> row) override;

    /// Returns at once when the sub-character is already dead.
    void OnDie(bool isCompleteDie, bool showFx) override;

    void MonsterBattlePhaseEndProcess() override;
    void BattlePhaseEndProcess() override;
    void ChangePositionState(EPositionState state) override;
    int GetCost() const override { return AddCost + 1; }

    std::shared_ptr<const CharacterData> SubCharData() const;

    /// Takes the summoner's Battle or BattleEnd state, with an AI of its own in battle.
    void SetSubCharacterState(EPositionState parentState);

    static void ClearAllSubCharacters();

protected:
    void OnEnable() override;
    void OnClientSpawn() override;

private:
    Ref<Renderer> fieldCircle;
    Ref<Material> mineCircle;
    Ref<Material> enemyCircle;
};

}  // namespace duelgate
