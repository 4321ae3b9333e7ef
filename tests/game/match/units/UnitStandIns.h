#pragma once

#include <map>
#include <vector>

#include "game/battle/units/AttackInfo.h"
#include "game/battle/units/EPositionState.h"
#include "game/battle/units/EUnitState.h"

namespace duelgate {
class Unit;
}

namespace duelgate::test {

/// What the unit core's queries answer for a unit in these tests, until the core's bodies are merged.
struct UnitAnswers {
    bool validTarget = false;
    bool inRange = false;
    bool nexusInReach = false;
    EUnitState state = EUnitState::Normal;
    int nexusAttacks = 0;
    int maxHp = 100;
    float moveSpeed = 3;
    int damage = 7;
    float attackSpeed = 1.5f;
    std::vector<AttackInfo> hits;  ///< Taken by this unit.
    std::vector<EPositionState> refreshes;
    int destroys = 0;
};

struct UnitStandIns {
    static inline std::map<const Unit*, UnitAnswers> answers;
    static inline bool monsterTurn = false;
    static inline uint64_t randomSeed = 1;

    static UnitAnswers& Of(const Unit* unit) { return answers[unit]; }
};

}  // namespace duelgate::test
