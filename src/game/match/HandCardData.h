#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "game/core/ECardClass.h"
#include "game/match/DeckData.h"
#include "platform/replication/WireFields.h"

namespace duelgate {

/// One card in a side's deck, or in its queue of forced next cards.
struct DeckInCardData {
    DeckInCardData() = default;
    DeckInCardData(std::string cardKey, int level) : cardKey(std::move(cardKey)), level(level) {}
    explicit DeckInCardData(const DeckData& data) : cardKey(data.cardKey), level(data.level) {}

    std::string cardKey;
    int level = 0;
};

/// One slot of a hand. "None" marks an empty slot; "Reset" marks a reroll in the computer opponent's records and never
/// stands in a slot. The cost is in whole points.
struct HandCardData {
    static constexpr std::string_view kNone = "None";
    static constexpr std::string_view kReset = "Reset";

    HandCardData() = default;

    /// The cost is that of the card's level 1 in the spell or character table, 0 for any other key; the class comes
    /// from the card table.
    explicit HandCardData(const DeckInCardData& card);

    HandCardData(std::string cardKey, int cost, int level, ECardClass cardClass)
        : cardKey(std::move(cardKey)), level(level), cost(cost), cardClass(cardClass) {}

    bool IsUsableCard() const { return !cardKey.empty() && cardKey != kNone && cardKey != kReset; }

    std::string cardKey{kNone};
    int level = 0;
    int cost = 0;
    ECardClass cardClass = ECardClass::ECardClass_Normal;

    WIRE_FIELDS(cardKey, level, cost, cardClass);
};

}  // namespace duelgate
