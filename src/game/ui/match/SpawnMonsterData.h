#pragma once

#include <string>

namespace duelgate {

/// One entry of a wave.
struct SpawnMonsterData {
    std::string monsterKey;
    int cost = 0;
    int rewardCost = 0;
    int portalDmg = 0;
};

}  // namespace duelgate
