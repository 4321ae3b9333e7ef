/*
 * Turns the source tables into the lists and lookups that the header offers. ReadFolder loads the
 * tables and refuses them if reading logged a mistake; the constructor then builds the typed lists
 * and checks what one table says of another. Its order matters, as the starter cards are looked up
 * among the cards, the trophies among the boxes, and the main cards among the starter cards. The
 * Json answers, the word checks and the nickname length read the table rows anew at each call,
 * through Table and Row.
 */
#include "devserver/Rules.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/log/Log.h"
#include "platform/storage/DataNode.h"
#include "platform/text/Format.h"
#include "platform/text/Parse.h"
#include "platform/text/Text.h"

namespace duelgate::devserver {
namespace {

// Table returns a reference, so the empty table it falls back on must outlive the call.
const SourceTable kEmptyTable{};

/// The column "Shop" of boxProducts, as the schema numbers its words.
constexpr std::string_view kTrophyShop = "0";
constexpr std::string_view kBoxShop = "1";

// An absent column counts as 0. A fraction is cut off, so "2.9" gives 2, and text that begins with
// no number makes std::stod throw.
int IntOf(const SourceRow& row, std::string_view column) {
    const std::string* text = row.Find(std::string(column));
    return text ? static_cast<int>(std::stod(*text)) : 0;
}

std::string TextOf(const SourceRow& row, std::string_view column) {
    const std::string* text = row.Find(std::string(column));
    return text ? *text : "";
}

// Only the exact text "1" is true; an absent column, "true" or "1.0" is false.
bool FlagOf(const SourceRow& row, std::string_view column) {
    return TextOf(row, column) == "1";
}

AccountStart ReadStart(const SourceRow& row) {
    return {
        .magicInk = IntOf(row, "MagicInk"),
        .cash = IntOf(row, "Cash"),
        .tutorialFlag = IntOf(row, "TutorialFlag"),
        .tutorialFlag2 = IntOf(row, "TutorialFlag2"),
        .totalGameCount = IntOf(row, "TotalGameCount"),
        .totalWinCount = IntOf(row, "TotalWinCount"),
        .rankScore = IntOf(row, "RankScore"),
        .mainCardNo = TextOf(row, "MainCardNo"),
        .withDeck = FlagOf(row, "WithDeck"),
        .zirBuffRemainCount = IntOf(row, "ZirBuffRemainCount"),
        .nickname = TextOf(row, "Nickname"),
    };
}

/// A character, a building or a spell; "" for a monster or a tower.
std::string LevelOneKey(const std::string& cardNo) {
    return cardNo.starts_with('S') ? cardNo + "_1" : cardNo;
}

}  // namespace

int FirstCardLevel(int cardClass) {
    // Indexed by class, so the range is checked first: class 3 gives 6, while 4 or -1 gives 1.
    constexpr int kFirstLevels[] = {1, 2, 4, 6};
    return cardClass >= 0 && cardClass < 4 ? kFirstLevels[cardClass] : 1;
}

Rules Rules::ReadFolder(const std::filesystem::path& tablesFolder) {
    // The tables log each of their mistakes, with its file and line, and go on without the row: the backend would
    // then refuse what a player sees in the game. It starts only with every row.
    std::vector<std::string> mistakes;
    // The listener hears every thread. Only messages of the thread that reads the tables count,
    // which keeps errors from elsewhere out of the list and leaves the vector to a single thread.
    const std::thread::id reader = std::this_thread::get_id();
    std::optional<SourceTables> tables;
    {
        // Listening ends with this block, before the mistakes are looked at; the tables are
        // declared outside it to outlast it.
        const LogSubscription listening =
            Log::ListenOnAnyThread([&](const std::string& message, const std::string&, LogType type) {
                if (type != LogType::Log && type != LogType::Warning && std::this_thread::get_id() == reader) {
                    mistakes.push_back(message);
                }
            });
        tables = SourceTables::ReadFolder(tablesFolder);
    }
    if (!mistakes.empty()) {
        throw std::runtime_error(
            Format("The tables in {0} have mistakes, which `duelgate-content check` also finds; mend them and start "
                   "again:\n{1}",
                   tablesFolder.string(), Text::Join(mistakes, "\n")));
    }
    return Rules(std::move(*tables));
}

Rules::Rules(SourceTables sourceTables) : tables(std::move(sourceTables)) {
    // Held back until both tables are read, so that matchCards begins with the whole of cards,
    // spells included, and these follow.
    std::vector<CardRule> untakable;
    const auto read = [&](std::string_view texts) {
        for (const auto& [key, row] : Table(texts).rows) {
            const bool isTakable = FlagOf(row, "IsTakable");
            const bool isSpell = texts == "spellTexts";
            const std::string_view statsTable = isSpell ? "spells" : "characters";
            // Monsters and towers are never dealt; they have no row among the characters.
            if (!isTakable && !Table(statsTable).rows.Find(LevelOneKey(key))) continue;
            // A takable card without stats gets this far and fails in Row, whereas an untakable
            // one was skipped above.
            const SourceRow& stats = Row(statsTable, LevelOneKey(key));
            int cost = IntOf(stats, "Cost");
            // A spell's cost comes from the JSON in its "Json" column and replaces the value of
            // "Cost"; without a "cost" in it, the spell costs 0.
            if (isSpell) cost = Json::Parse(TextOf(stats, "Json")).GetOr<int>("cost", 0);
            CardRule card{key, isSpell ? "A0" : TextOf(stats, "AreaNo"), IntOf(stats, "Class"), cost, isTakable};
            (isTakable ? cards : untakable).push_back(std::move(card));
        }
    };
    read("cardTexts");
    read("spellTexts");
    matchCards = cards;
    matchCards.insert(matchCards.end(), untakable.begin(), untakable.end());

    // FindCard searches only cards, so a card that only a match deals is refused here. The level
    // is raised to the first of the card's class: a Hero with level 1 in the table starts at 4,
    // one with level 5 stays at 5.
    for (const auto& [key, row] : Table("starterCards").rows) {
        const CardRule* card = FindCard(key);
        if (!card) DataNode().Fail(Format("starterCards: {0} is no card that a player can own", key));
        starterCards.push_back(
            {key, IntOf(row, "Count"), std::max(IntOf(row, "Level"), FirstCardLevel(card->cardClass))});
    }
    for (const auto& [key, row] : Table("emoticons").rows) {
        emoticons.push_back({key, FlagOf(row, "Starter"), IntOf(row, "Slot")});
    }
    for (const auto& [key, row] : Table("boxProducts").rows) {
        // Rows of both shops go into this list, since a trophy's contents are found through
        // FindBox too.
        boxes.push_back({.itemNo = key,
                         .price = IntOf(row, "Price"),
                         .minGold = IntOf(row, "minGold"),
                         .maxGold = IntOf(row, "maxGold"),
                         .minPiece = IntOf(row, "minPiece"),
                         .maxPiece = IntOf(row, "maxPiece"),
                         .minCard = IntOf(row, "minCard"),
                         .maxCard = IntOf(row, "maxCard"),
                         .fixedCards = {IntOf(row, "fixNormalCard"), IntOf(row, "fixRareCard"),
                                        IntOf(row, "fixHeroCard"), IntOf(row, "fixLegendCard")},
                         .emoticons = IntOf(row, "Emoticons"),
                         .isInBoxShop = TextOf(row, "Shop") == kBoxShop});
    }
    for (const auto& [key, row] : Table("trophyRules").rows) {
        // With this check, whatever FindTrophy finds, FindBox finds as well.
        if (!FindBox(key)) DataNode().Fail(Format("trophyRules: {0} is in no row of boxProducts", key));
        trophies.push_back({.itemNo = key,
                            .slotType = IntOf(row, "SlotType"),
                            .coolTimeHours = IntOf(row, "CoolTimeHours"),
                            .offerMinutes = IntOf(row, "OfferMinutes"),
                            .opensAtOnce = FlagOf(row, "OpensAtOnce"),
                            .freeWhenNew = FlagOf(row, "FreeWhenNew")});
    }
    starter = ReadStart(Row("accountStart", "Starter"));
    veteran = ReadStart(Row("accountStart", "Veteran"));
    // The profile, the lobby and the match intro show the main card's picture, and it must be a card that the
    // account owns, as a main card that a player chooses must be.
    for (const auto& [kind, start] : {std::pair{"Starter", &starter}, std::pair{"Veteran", &veteran}}) {
        if (std::ranges::find(starterCards, start->mainCardNo, &StarterCard::cardNo) == starterCards.end()) {
            DataNode().Fail(
                Format("accountStart: the main card \"{0}\" of {1} is no starter card", start->mainCardNo, kind));
        }
    }
}

// The pointer leads into cards, which does not change after construction, so it holds as long as
// this object stays in place.
const CardRule* Rules::FindCard(std::string_view cardNo) const {
    for (const CardRule& card : cards) {
        if (card.cardNo == cardNo) return &card;
    }
    return nullptr;
}

const BoxRule* Rules::FindBox(std::string_view itemNo) const {
    const auto box = std::ranges::find(boxes, itemNo, &BoxRule::itemNo);
    return box == boxes.end() ? nullptr : &*box;
}

const TrophyRule* Rules::FindTrophy(std::string_view itemNo) const {
    const auto trophy = std::ranges::find(trophies, itemNo, &TrophyRule::itemNo);
    return trophy == trophies.end() ? nullptr : &*trophy;
}

const AccountStart& Rules::Start(AccountKind kind) const {
    return kind == AccountKind::Veteran ? veteran : starter;
}

Json Rules::BoxProducts(std::string_view shop) const {
    // Any name but "Trophy" means the box shop. A row whose "Shop" is neither "0" nor "1" is
    // listed in neither.
    const std::string_view shopIndex = shop == "Trophy" ? kTrophyShop : kBoxShop;
    Json list = Json::Array();
    for (const auto& [key, row] : Table("boxProducts").rows) {
        if (TextOf(row, "Shop") != shopIndex) continue;
        Json product = Json::Object();
        product.Set("ItemNo", key);
        for (const char* column : {"Price", "minGold", "maxGold", "minPiece", "maxPiece", "minCard", "maxCard",
                                   "fixNormalCard", "fixRareCard", "fixHeroCard", "fixLegendCard"}) {
            product.Set(column, IntOf(row, column));
        }
        list.Add(std::move(product));
    }
    return list;
}

Json Rules::TimeQuest(DateTime start) const {
    const auto& rows = Table("timeQuests").rows;
    if (rows.Count() == 0) DataNode().Fail("timeQuests: expected the timed quest");
    // Only the table's first row is used; further rows have no effect.
    const auto& [key, row] = *rows.begin();
    const int intervalMinutes = IntOf(row, "Interval");
    // An interval of 0 or less would put the end at or before the start. With 240, the end is four
    // hours after it.
    if (intervalMinutes <= 0) DataNode().Fail(Format("timeQuests: {0} needs an interval above 0", key));
    return {
        {"QuestNo", key},
        {"Reward", TextOf(row, "Reward")},
        {"StartTime", start},
        {"EndTime", start.AddMinutes(intervalMinutes)},
        {"DecreaseTime", IntOf(row, "DecreaseTime")},
        {"Interval", intervalMinutes},
    };
}

std::string Rules::ProhibitedPattern() const {
    std::vector<std::string> words;
    for (const auto& [word, row] : Table("prohibitedWords").rows) {
        std::string quoted;
        for (const char c : word) {
            // Each word is to match literally, so characters with a meaning in a pattern are
            // escaped before the words are joined: "a.b" and "c+" become "a\.b|c\+".
            if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) quoted += '\\';
            quoted += c;
        }
        words.push_back(quoted);
    }
    return Text::Join(words, "|");
}

bool Rules::IsReservedNickname(std::string_view nickname) const {
    const std::string lower = Text::ToLower(nickname);
    for (const auto& [word, row] : Table("prohibitedWords").rows) {
        // Both sides are lowered and the word may stand anywhere: a flagged "Admin" also reserves
        // "xADMINx". Words without the flag are still in ProhibitedPattern.
        if (FlagOf(row, "InNicknames") && Text::Contains(lower, Text::ToLower(word))) return true;
    }
    return false;
}

size_t Rules::NicknameMaxLength() const {
    return static_cast<size_t>(IntOf(Row("nicknameRules", "Nickname"), "MaxLength"));
}

// A missing table is no failure here: loops over it simply do nothing. Where a row is required,
// Row fails instead, for a missing table as for a missing row.
const SourceTable& Rules::Table(std::string_view name) const {
    const SourceTable* table = tables.All().Find(std::string(name));
    return table ? *table : kEmptyTable;
}

const SourceRow& Rules::Row(std::string_view table, std::string_view key) const {
    const SourceRow* row = Table(table).rows.Find(std::string(key));
    if (!row) DataNode().Fail(Format("{0}: expected the row {1}", table, key));
    return *row;
}

}  // namespace duelgate::devserver
