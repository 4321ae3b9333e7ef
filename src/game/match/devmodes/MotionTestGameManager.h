#pragma once

#include <string>
#include <vector>

#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"

namespace duelgate {

class Character;
class MotionTestGameNetworkManager;
class UIManager_MotionTest;

/// The match root of the motion-test scene: the sides set up by the free rules, a row of dummy enemies that comes with
/// the tester's first placement, and the warp, return and transformation tests, which a developer starts on the host.
///
/// Fields: those of `GameManagerBase`, `spawnedUnitNo`.
class MotionTestGameManager : public GameManagerBase {
public:
    /// Where the dummies stand, and where the warp puts the living ones.
    static constexpr int kDummyRow = 5;
    static constexpr int kWarpRow = 3;
    static constexpr int kDummyColumns[] = {1, 3, 5, 7, 9, 11};
    static constexpr int kDummyLevel = 11;
    static constexpr float kTransformSeconds = 2;

    void Describe(Fields& fields) override;

    /// The match type that the host hands over is dropped: this match has none.
    EMatchType MatchType() const override { return EMatchType::NONE; }
    void SetMatchType(EMatchType /*type*/) override {}
    EGameManagerType ManagerType() const override { return EGameManagerType::MotionTestGameManager; }
    void Initialize() override;
    void ReturnGameLobby() override;

    /// The placement controller's listener; spawns the dummies once per match.
    void OnAllocatedUnit(const std::string& unitKey, Vec3 allPos);

    Routine Warp();
    Routine Return();
    Routine Transform();

    Ref<MotionTestGameNetworkManager> networkManager;
    std::vector<Ref<Character>> enemyChars;
    std::string spawnedUnitNo = "C0005";
    bool isSpawned = false;
};

/// The turns of the motion test: standby and battle only, switched by the tester's battle button, and no end.
class MotionTestGameTurn : public GameTurnBase {
public:
    EGameTurnType GameTurnType() const override { return EGameTurnType::MotionTestGameTurn; }
    void Initialize() override;

    /// Only the machine's life; the match clock and the start flag stay as they are.
    void StartGameTurn() override;

private:
    Routine StandbyBegin();
    Routine StandbyAfter();
    Routine BattleBegin();
    void BattleIng();
    Routine BattleAfter();

    static bool IsReadyBattle();
    static bool IsBattleOver();
    static void RaiseTurnChanged(EStateType state, EStateTransitionType transition);

    Ref<MotionTestGameNetworkManager> networkManager;
};

}  // namespace duelgate
