#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ECardClass.h"
#include "platform/collections/OrderedMap.h"
#include "platform/text/Json.h"

namespace duelgate {

/// What a player owns of one card.
struct InventoryCardData {
    static constexpr int weight = 1;

    std::string cardNo;
    int haveCardCount = 0;
    int havePieceCount = 0;
    ECardClass cardClass{};
    int cost = 0;
    int level = 0;
    bool isActivate = false;

    void Map(JsonFields& fields) {
        fields("cardNo", cardNo);
        fields("haveCardCount", haveCardCount);
        fields("havePieceCount", havePieceCount);
        fields("cardClass", cardClass);
        fields("cost", cost);
        fields("level", level);
        fields("isActivate", isActivate);
    }
};

/// A player's cards and pieces. An update replaces a card's record, so whoever holds the old one keeps the old values.
class Inventory {
public:
    using Record = std::shared_ptr<InventoryCardData>;

    void Clear() { cards.Clear(); }

    /// Of two records of one card, the later counts.
    void SetInventory(const std::vector<InventoryCardData>& records);

    /// With event logging, a card that the player has just got is celebrated and reported.
    void IncludeCard(InventoryCardData record, bool withEventLogging);
    bool ExcludeCard(std::string_view cardNo) { return cards.Remove(cardNo); }

    bool HaveCard(std::string_view cardNo) const { return cards.Contains(cardNo); }

    /// Null for a card that is not owned.
    Record TryGetData(std::string_view cardNo) const { return cards.ValueOr(cardNo); }

    /// Throws `std::out_of_range` for a card that is not owned.
    Record GetData(std::string_view cardNo) const { return cards.At(cardNo); }
    int GetCardCount(std::string_view cardNo) const;

    /// The inventory as it is now, with the same records.
    std::shared_ptr<Inventory> Clone() const { return std::make_shared<Inventory>(*this); }

    OrderedMap<std::string, Record> cards;
};

}  // namespace duelgate
