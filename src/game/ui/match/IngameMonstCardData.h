#pragma once

#include <string>

#include "game/core/ECardClass.h"

namespace duelgate {

/// The monsters of one kind in the next wave.
struct IngameMonstCardData {
    std::string cardKey;
    ECardClass cardClass = ECardClass::ECardClass_Normal;
    int cardCost = 0;
    int cardCount = 0;
};

}  // namespace duelgate
