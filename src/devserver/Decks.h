#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/Accounts.h"
#include "devserver/Database.h"
#include "devserver/Rules.h"

namespace duelgate::devserver {

/// What upgrading a card from a level costs.
struct UpgradeCost {
    int pieces = 0;
    int gold = 0;
};

/// The players' decks, card levels and emoticon slots as the deck page edits them. Its callers hold the transaction.
class Decks {
public:
    static constexpr int kDeckSize = 30;
    static constexpr int kDeckSlots = 3;
    static constexpr int kEmoticonSlots = 6;
    /// A card above this level is at the top.
    static constexpr int kTopUpgradeLevel = 10;

    Decks(Database& database, const Rules& rules, Accounts& accounts);

    /// How many copies of one card a deck may hold: Normal 8, Rare 6, Hero 4, Legend 2.
    static int CopyLimit(int cardClass);

    /// Nothing for a level that has no upgrade, nor for one that the table prices at nothing.
    std::optional<UpgradeCost> CostOf(int cardClass, int level) const;

    /// A deck that the deck page lets a player take into a match: 30 cards, each owned, none past its copy limit.
    bool IsPlayable(std::string_view id, int deckIndex);

    /// A card that reaches 0 copies leaves the deck; a new one goes to its end.
    void SetCopies(std::string_view id, int deckIndex, std::string_view cardNo, int copies);
    void Clear(std::string_view id, int deckIndex);

    /// A card's copies and pieces; a card new to the player starts at its class's first level.
    void SetHoldings(std::string_view id, std::string_view cardNo, int copies, int pieces);

    /// Takes the pieces and the gold, and raises the level by one.
    void Upgrade(Account& account, const OwnedCard& card, UpgradeCost cost);

    /// Slot 0 first; an empty slot is an empty text. A player who never set one has the starters' slots.
    std::vector<std::string> EmoticonSlots(std::string_view id);
    void SetEmoticonSlot(std::string_view id, int slot, std::string_view itemNo);
    /// A starter emoticon, or one that the account won.
    bool OwnsEmoticon(std::string_view id, std::string_view itemNo) const;

private:
    std::vector<std::string> StarterSlots() const;
    /// Lifts the cards that were written at level 1 whatever their class.
    void LiftToFirstLevels();

    Database& database;
    const Rules& rules;
    Accounts& accounts;
};

}  // namespace duelgate::devserver
