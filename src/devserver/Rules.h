#pragma once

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
};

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

    const std::vector<StarterCard>& StarterCards() const { return starterCards; }
    const AccountStart& Start(AccountKind kind) const;
    const std::vector<EmoticonRule>& Emoticons() const { return emoticons; }

    /// `BoxProductShopData` records of the shop "Trophy" or "Box".
    Json BoxProducts(std::string_view shop) const;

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
    std::vector<StarterCard> starterCards;
    std::vector<EmoticonRule> emoticons;
    AccountStart starter;
    AccountStart veteran;
};

}  // namespace duelgate::devserver
