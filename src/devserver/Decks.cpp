/*
 * Keeps players' decks, card holdings and emoticon slots in the database, and answers whether a
 * deck, an upgrade or an emoticon is allowed. Rules supplies card classes, upgrade prices and
 * starter emoticons, while Accounts supplies the inventory and the decks as they are read back.
 * Writes go straight to SQL and nothing is cached here. The setters and Upgrade do not call the
 * checks IsPlayable, CostOf and OwnsEmoticon, so a caller has to ask those first.
 */
#include "devserver/Decks.h"

#include <algorithm>

#include "platform/text/Format.h"

namespace duelgate::devserver {
namespace {

// Indexed by card class; the name is the first half of a row's key in the upgrades table.
constexpr std::string_view kClassNames[] = {"Normal", "Rare", "Hero", "Legend"};

}  // namespace

Decks::Decks(Database& database, const Rules& rules, Accounts& accounts)
    : database(database), rules(rules), accounts(accounts) {
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS emoticon_slots (account_id TEXT NOT NULL REFERENCES accounts (id),
                                                   slot INTEGER NOT NULL, item_no TEXT NOT NULL,
                                                   PRIMARY KEY (account_id, slot));
    )");
    // This updates the cards table, which the script above does not create, so that table has to
    // exist before a Decks is built.
    LiftToFirstLevels();
}

void Decks::LiftToFirstLevels() {
    for (const CardRule& card : rules.Cards()) {
        // Only levels below the class's first one are raised, so running this at each construction
        // leaves upgraded cards alone.
        const int first = FirstCardLevel(card.cardClass);
        if (first <= 1) continue;
        database.Run("UPDATE cards SET level = ? WHERE card_no = ? AND level < ?",
                     {int64_t{first}, card.cardNo, int64_t{first}});
    }
}

int Decks::CopyLimit(int cardClass) {
    constexpr int kLimits[] = {8, 6, 4, 2};
    // An unknown class gets the limit 0, which makes IsPlayable refuse any deck that holds such a
    // card.
    return cardClass >= 0 && cardClass < 4 ? kLimits[cardClass] : 0;
}

bool Decks::IsPlayable(std::string_view id, int deckIndex) {
    const std::vector<OwnedCard> inventory = accounts.Inventory(id);
    int weight = 0;
    for (const auto& [cardNo, copies] : accounts.Deck(id, deckIndex)) {
        const CardRule* rule = rules.FindCard(cardNo);
        const auto owned = std::ranges::find(inventory, cardNo, &OwnedCard::cardNo);
        // The tests for a missing rule and a missing holding come first, since the later ones read
        // through both.
        if (!rule || owned == inventory.end() || copies <= 0 || copies > owned->count ||
            copies > CopyLimit(rule->cardClass)) {
            return false;
        }
        weight += copies;
    }
    // Copies are summed, not distinct cards: 15 cards with 2 copies each make 30. An empty deck
    // sums to 0 and is refused.
    return weight == kDeckSize;
}

std::optional<UpgradeCost> Decks::CostOf(int cardClass, int level) const {
    if (cardClass < 0 || cardClass >= 4 || level < 1 || level > kTopUpgradeLevel) return std::nullopt;
    const SourceTable& table = rules.Table("upgrades");
    // Class 1 at level 3 looks up the row "Rare_3".
    const SourceRow* row = table.rows.Find(Format("{0}_{1}", kClassNames[cardClass], level));
    if (!row) return std::nullopt;
    const auto number = [&](std::string_view column) {
        const std::string* text = row->Find(std::string(column));
        // A missing column counts as 0, which the check below turns into no upgrade. Decimals are
        // cut off, so "50.0" reads as 50.
        return text ? static_cast<int>(std::stod(*text)) : 0;
    };
    const UpgradeCost cost{number("Pieces"), number("Gold")};
    if (cost.pieces <= 0 || cost.gold <= 0) return std::nullopt;
    return cost;
}

void Decks::SetCopies(std::string_view id, int deckIndex, std::string_view cardNo, int copies) {
    if (copies <= 0) {
        database.Run("DELETE FROM decks WHERE account_id = ? AND deck_index = ? AND card_no = ?",
                     {std::string(id), int64_t{deckIndex}, std::string(cardNo)});
        return;
    }
    // The update comes first so that a card already in the deck keeps its position.
    const auto updated =
        database.Run("UPDATE decks SET count = ? WHERE account_id = ? AND deck_index = ? AND card_no = ?",
                     {int64_t{copies}, std::string(id), int64_t{deckIndex}, std::string(cardNo)});
    if (updated > 0) return;
    // An empty deck gives -1, so its first card gets position 0. Removals leave gaps: with 0 and 2
    // left, the next card gets 3.
    const auto last =
        database.QueryOne("SELECT COALESCE(MAX(position), -1) FROM decks WHERE account_id = ? AND deck_index = ?",
                          {std::string(id), int64_t{deckIndex}});
    database.Run(
        "INSERT INTO decks (account_id, deck_index, position, card_no, count) VALUES (?, ?, ?, ?, ?)",
        {std::string(id), int64_t{deckIndex}, (last ? last->Int(0) : -1) + 1, std::string(cardNo), int64_t{copies}});
}

void Decks::Clear(std::string_view id, int deckIndex) {
    database.Run("DELETE FROM decks WHERE account_id = ? AND deck_index = ?", {std::string(id), int64_t{deckIndex}});
}

// The level is written by the insert alone; on a conflict the card keeps the level it has reached.
// A card without a rule starts as class 0.
void Decks::SetHoldings(std::string_view id, std::string_view cardNo, int copies, int pieces) {
    const CardRule* card = rules.FindCard(cardNo);
    database.Run(
        "INSERT INTO cards (account_id, card_no, count, pieces, level) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (account_id, card_no) DO UPDATE SET count = excluded.count, pieces = excluded.pieces",
        {std::string(id), std::string(cardNo), int64_t{copies}, int64_t{pieces},
         int64_t{FirstCardLevel(card ? card->cardClass : 0)}});
}

// Nothing here compares the cost with what the player has, so the caller does that beforehand. The
// caller's account is changed as well as saved, but its card still shows the old pieces and level.
void Decks::Upgrade(Account& account, const OwnedCard& card, UpgradeCost cost) {
    database.Run("UPDATE cards SET pieces = pieces - ?, level = level + 1 WHERE account_id = ? AND card_no = ?",
                 {int64_t{cost.pieces}, account.id, card.cardNo});
    account.magicInk -= cost.gold;
    accounts.Save(account);
}

std::vector<std::string> Decks::StarterSlots() const {
    std::vector<std::string> slots;
    for (const EmoticonRule& emoticon : rules.Emoticons()) {
        if (!emoticon.isStarter || emoticon.slot < 0) continue;
        // The list grows to the highest starter slot, with empty texts in the gaps: a first
        // starter in slot 3 makes 4 entries.
        if (slots.size() <= static_cast<size_t>(emoticon.slot)) slots.resize(emoticon.slot + 1);
        slots[emoticon.slot] = emoticon.itemNo;
    }
    return slots;
}

std::vector<std::string> Decks::EmoticonSlots(std::string_view id) {
    const auto rows = database.Query("SELECT slot, item_no FROM emoticon_slots WHERE account_id = ? ORDER BY slot",
                                     {std::string(id)});
    if (rows.empty()) return StarterSlots();
    std::vector<std::string> slots(kEmoticonSlots);
    for (const SqlRow& row : rows) {
        // A negative slot becomes a huge unsigned number, so the one comparison below drops it
        // too.
        const auto slot = static_cast<size_t>(row.Int(0));
        if (slot < slots.size()) slots[slot] = row.Text(1);
    }
    return slots;
}

void Decks::SetEmoticonSlot(std::string_view id, int slot, std::string_view itemNo) {
    // The first change writes down every slot, so that the starters' stay beside it.
    if (!database.QueryOne("SELECT 1 FROM emoticon_slots WHERE account_id = ?", {std::string(id)})) {
        const std::vector<std::string> starters = StarterSlots();
        for (int index = 0; index < kEmoticonSlots; ++index) {
            const std::string starter = index < static_cast<int>(starters.size()) ? starters[index] : "";
            database.Run("INSERT INTO emoticon_slots (account_id, slot, item_no) VALUES (?, ?, ?)",
                         {std::string(id), int64_t{index}, starter});
        }
    }
    // Rows exist for slots 0 to 5 by now, so a slot outside that range matches none and changes
    // nothing.
    database.Run("UPDATE emoticon_slots SET item_no = ? WHERE account_id = ? AND slot = ?",
                 {std::string(itemNo), std::string(id), int64_t{slot}});
}

bool Decks::OwnsEmoticon(std::string_view id, std::string_view itemNo) const {
    const bool isStarter = std::ranges::any_of(
        rules.Emoticons(), [&](const EmoticonRule& rule) { return rule.isStarter && rule.itemNo == itemNo; });
    return isStarter || accounts.OwnedEmoticons(id).contains(std::string(itemNo));
}

}  // namespace duelgate::devserver
