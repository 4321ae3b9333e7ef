#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/SourceTables.h"
#include "platform/text/Json.h"

namespace duelgate::devserver {

/// A card that a player can own.
struct CardRule {
    std::string cardNo;
    std::string areaNo;
    /// Normal 0, Rare 1, Hero 2, Legend 3.
    int cardClass = 0;
    int cost = 0;
    /// False for a card that only a match hands out, as a monster's reward.
    bool isObtainable = true;
};

/// The level at which a card of the class begins: Normal 1, Rare 2, Hero 4, Legend 6, any other 1. The upgrade table
/// prices the levels below it at nothing, as no card of the class stands there.
int FirstCardLevel(int cardClass);

struct StarterCard {
    std::string cardNo;
    int count = 0;
    int level = 1;
};

/// How an account begins.
struct AccountStart {
    int magicInk = 0;
    int cash = 0;
    int tutorialFlag = 0;
    int tutorialFlag2 = 0;
    int totalGameCount = 0;
    int totalWinCount = 0;
    int rankScore = 0;
    std::string mainCardNo;
    /// The starter cards also make its first deck.
    bool withDeck = false;
    int zirBuffRemainCount = 0;
    /// Empty for none; else the start of one.
    std::string nickname;
};

struct EmoticonRule {
    std::string itemNo;
    bool isStarter = false;
    int slot = -1;
};

/// What a box or a trophy holds, and its price in gems.
struct BoxRule {
    std::string itemNo;
    int price = 0;
    int minGold = 0, maxGold = 0;
    int minPiece = 0, maxPiece = 0;
    int minCard = 0, maxCard = 0;
    /// Cards of each class, Normal first, on top of the others.
    std::array<int, 4> fixedCards{};
    /// Emoticons that the player does not own yet, each another.
    int emoticons = 0;
    /// Listed in the shop's box panel, and so bought with gems; a trophy is only won.
    bool isInBoxShop = false;
};

/// How a trophy is waited for and offered.
struct TrophyRule {
    std::string itemNo;
    /// As the slot keeps it: OPEN_ONLY 0, OPEN_OR_COOLTIME 1, COOLTIME_ONLY 2.
    int slotType = 1;
    int coolTimeHours = 0;
    int offerMinutes = 0;
    /// Won while the slot is taken, it is opened for nothing rather than offered.
    bool opensAtOnce = false;
    /// Offered, it costs nothing to open.
    bool freeWhenNew = false;
};

/// The numbers of the game as content/tables has them: the same source as the client's tables.
class Rules {
public:
    enum class AccountKind { Starter, Veteran };

    /// Throws `DataError` for a table that is missing or wrong.
    static Rules ReadFolder(const std::filesystem::path& tablesFolder);
    explicit Rules(SourceTables tables);

    /// In table order: characters and buildings, then spells.
    const std::vector<CardRule>& Cards() const { return cards; }
    const CardRule* FindCard(std::string_view cardNo) const;
    /// Every card that a match can deal: those of `Cards`, then the ones that no player owns.
    const std::vector<CardRule>& MatchCards() const { return matchCards; }

    const std::vector<StarterCard>& StarterCards() const { return starterCards; }
    const AccountStart& Start(AccountKind kind) const;
    const std::vector<EmoticonRule>& Emoticons() const { return emoticons; }

    /// `BoxProductShopData` records of the shop "Trophy" or "Box".
    Json BoxProducts(std::string_view shop) const;

    const BoxRule* FindBox(std::string_view itemNo) const;
    const TrophyRule* FindTrophy(std::string_view itemNo) const;

    /// The timed box as `TimeQuestData` has it, counting from a moment.
    Json TimeQuest(DateTime start) const;

    /// An alternation of the prohibited words, without groups.
    std::string ProhibitedPattern() const;
    bool IsReservedNickname(std::string_view nickname) const;
    size_t NicknameMaxLength() const;

    /// A table's rows; an empty table if there is none.
    const SourceTable& Table(std::string_view name) const;

private:
    const SourceRow& Row(std::string_view table, std::string_view key) const;

    SourceTables tables;
    std::vector<CardRule> cards;
    std::vector<CardRule> matchCards;
    std::vector<StarterCard> starterCards;
    std::vector<EmoticonRule> emoticons;
    std::vector<BoxRule> boxes;
    std::vector<TrophyRule> trophies;
    AccountStart starter;
    AccountStart veteran;
};

}  // namespace duelgate::devserver
