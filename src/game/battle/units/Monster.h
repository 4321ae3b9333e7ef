#pragma once

#include <memory>

#include "game/battle/units/Unit.h"

namespace duelgate {

/// A neutral monster of a monster phase, on the side NONE. It stays passive until it has lost hit points, never
/// targets buildings and never walks to a nexus.
class Monster : public Unit {
public:
    EUnitType unitType() const override { return EUnitType::Monster_Normal; }
    void ChangePositionStateToClient() override;
    void OnClientActiveUnit(int lv) override;
    void Move() override;

    /// Puts the monster into the fight; the nexus is not used.
    void OffenceSpawn(Vec3 position, Quat rotation, Ref<Nexus> targetNexus) override;

    void OnServerBattleReady() override;
    void SetData(std::shared_ptr<const UnitData> row) override;

    /// Returns at once when the monster is already dead.
    void OnDie(bool isCompleteDie, bool showFx) override;

    void MonsterBattlePhaseEndProcess() override;
    void BattlePhaseEndProcess() override;
    void ChangePositionState(EPositionState state) override;
    int GetCost() const override { return AddCost + 1; }

    /// Skips buildings and the monster's own side.
    void UpdateTargetList() override;

    std::shared_ptr<const MonsterData> MonsData() const;
    void SetAi();

    static bool IsExistPositionState(EPositionState state);
    static void ClearAllMonsters();

protected:
    void OnEnable() override;
    void OnClientSpawn() override;

private:
    std::shared_ptr<AiBase> battleAI;
};

}  // namespace duelgate
