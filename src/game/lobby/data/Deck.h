#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ECardClass.h"
#include "game/match/DeckData.h"
#include "platform/collections/OrderedMap.h"

namespace duelgate {

/// The cards that a player takes into a match, in the order in which they entered. It takes whatever it is given: the
/// screens that add copies keep to the size and the copy limit.
class Deck {
public:
    static constexpr int kFullCardCount = 30;

    struct CardData {
        int count = 0;
        int level = 0;
    };

    explicit Deck(std::string userId = {}) : userID(std::move(userId)) {}

    /// How many copies of one card a deck may hold.
    static int HaveOneCardMaxCount(ECardClass cardClass);

    /// A card that is in the deck already keeps its level.
    void AddCard(std::string_view cardKey, int copies, int level);

    /// Takes out no more than there are.
    void SubCard(std::string_view cardKey, int copies);
    void Clear();

    bool HasCard(std::string_view cardKey) const { return cards.Contains(cardKey); }
    std::optional<CardData> TryGetCardData(std::string_view cardKey) const;
    int GetIncludedCardCount(std::string_view cardKey) const { return cards.ValueOr(cardKey).count; }

    /// How many different cards there are.
    int GetIncludedCardNoCount() const { return cards.Count(); }

    /// Empty for a bad index.
    std::string GetKeyByIndex(int index) const;

    /// Without the levels.
    std::vector<DeckData> GetDeckDataList() const;

    /// How many copies there are in all.
    int NowCardWeight() const { return nowCardWeight; }
    bool isFilled() const { return nowCardWeight == kFullCardCount; }

    /// To one decimal.
    float avgDeckCost() const;

    auto begin() const { return cards.begin(); }
    auto end() const { return cards.end(); }

    std::string userID;

private:
    void ChangeCount(CardData& card, double copies, int cost);

    int nowCardWeight = 0;
    int totalDeckCost = 0;
    OrderedMap<std::string, CardData> cards;
};

}  // namespace duelgate
