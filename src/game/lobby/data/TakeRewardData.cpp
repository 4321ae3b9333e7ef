/*
 * Copies the player's amounts beside the reward, with a clone of the inventory, since the live one
 * goes on changing.
 */
#include "game/lobby/data/TakeRewardData.h"

#include "game/lobby/data/UserInfo.h"

namespace duelgate {

TakeRewardData TakeRewardData::Before(CS_Reward::RewardData reward) {
    const UserInfo& user = UserInfo::Instance();
    return {user.GetMagicInk(), user.GetCash(), user.inventory.Clone(), std::move(reward)};
}

}  // namespace duelgate
