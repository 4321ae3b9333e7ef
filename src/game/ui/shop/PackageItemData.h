#pragma once

#include <string>
#include <vector>

#include "game/lobby/data/CS_Reward.h"

namespace duelgate {

/// The limited package on offer. The shop's panel fills in the title, the local price and the discount's label.
struct PackageItemData {
    std::string itemNo;
    std::string guid;
    std::string titleText;
    std::string expiredDate;
    std::string priceText;
    int discountValue = 0;  ///< Percent.
    std::string discountText;
    std::vector<CS_Reward::RewardData> Rewards;
};

}  // namespace duelgate
