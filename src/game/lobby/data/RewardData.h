#pragma once

#include "game/lobby/data/ERewardType.h"

namespace duelgate {

/// The older form of a reward. For a card or piece, `contents` is 1000000 + the card's number × 100 + the count.
struct RewardData {
    ERewardType type{};
    int contents = 0;
};

}  // namespace duelgate
