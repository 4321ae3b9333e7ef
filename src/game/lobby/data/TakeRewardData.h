#pragma once

#include <memory>

#include "game/lobby/data/CS_Reward.h"
#include "game/lobby/data/Inventory.h"

namespace duelgate {

/// A reward that waits to be shown, with what the player had before it.
struct TakeRewardData {
    /// Notes what the signed-in player has now. Call it before the reply's new amounts and cards are applied.
    static TakeRewardData Before(CS_Reward::RewardData reward = {});

    int prevGameMoneyAmount = 0;
    int prevCashAmount = 0;
    std::shared_ptr<Inventory> prevInventory;
    CS_Reward::RewardData rewardData;
};

}  // namespace duelgate
