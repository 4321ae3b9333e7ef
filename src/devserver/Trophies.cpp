/*
 * Rolls the loot of trophy boxes and keeps, for an account, one trophy in a slot and at most one
 * more beside it. A win goes through Award into the slot or, when that is taken, into
 * new_trophies; MoveNewIntoSlot brings the second one over once EmptySlot has cleared the way.
 * Slot and New read the database afresh at every call, so no trophy is held in memory between
 * calls. StatusOf and PriceOf work from the stored start of the wait and the time passed in.
 * RollLoot only draws; Grant then stores what it drew.
 */
#include "devserver/Trophies.h"

#include <algorithm>
#include <cmath>

#include "devserver/Commands.h"
#include "platform/crypto/SecureRandom.h"

namespace duelgate::devserver {
namespace {

// RollLoot indexes a box's fixedCards from 0 up to this number less one, so it must not exceed the
// length of that array.
constexpr int kCardClasses = 4;

/// The takable cards of a class, in table order.
std::vector<const CardRule*> CardsOfClass(const Rules& rules, int cardClass) {
    // These point into the rules' own table and are not copies, so the list must not outlive the
    // rules.
    std::vector<const CardRule*> found;
    for (const CardRule& card : rules.Cards()) {
        if (card.cardClass == cardClass) found.push_back(&card);
    }
    return found;
}

// Keeps one entry per card number: a card drawn twice and also given as a fixed card ends as one
// entry with a count of 3. Grant relies on this, because it checks each entry against an inventory
// that it reads just once.
void AddCards(std::vector<Loot::Cards>& list, const CardRule& card, int count) {
    const auto same = std::ranges::find(list, card.cardNo, &Loot::Cards::cardNo);
    if (same != list.end()) {
        same->count += count;
    } else {
        list.push_back({card.cardNo, card.cardClass, count});
    }
}

/// Where a box's pieces go: an owned card of the lowest class and level, the starter cards first.
const CardRule* PieceTaker(const Rules& rules, const std::vector<OwnedCard>& inventory) {
    const CardRule* best = nullptr;
    int bestLevel = 0;
    int bestOrder = 0;
    for (const OwnedCard& owned : inventory) {
        // A row can hold pieces without a card, since Grant inserts pieces with a count of 0. Such
        // a card is not owned yet.
        if (owned.count <= 0) continue;
        const CardRule* rule = rules.FindCard(owned.cardNo);
        if (!rule) continue;
        // A card that is no starter gives end(), so its order is the number of starter cards,
        // behind them all. With 8 starters the third has order 2 and a card outside the list has
        // 8.
        const auto starter = std::ranges::find(rules.StarterCards(), owned.cardNo, &StarterCard::cardNo);
        const int order = static_cast<int>(starter - rules.StarterCards().begin());
        // Class decides before level, and level before starter order: a class 0 card of level 3
        // beats a class 1 card of level 1. The comparisons are strict, so on a full tie the card
        // that comes earlier in the inventory stays.
        const bool better = !best || rule->cardClass < best->cardClass ||
                            (rule->cardClass == best->cardClass &&
                             (owned.level < bestLevel || (owned.level == bestLevel && order < bestOrder)));
        if (better) {
            best = rule;
            bestLevel = owned.level;
            bestOrder = order;
        }
    }
    // Null if the player owns no card that the rules list; RollLoot then leaves the pieces out.
    return best;
}

// Both ends can be drawn: 2 and 4 ask for Int(2, 5), whose upper end is exclusive. An empty or
// reversed range gives low without a draw.
int Between(Random& random, int low, int high) {
    return high <= low ? low : random.Int(low, high + 1);
}

// Unset both for a NULL column and for text that does not parse as a date.
std::optional<DateTime> DateOf(const SqlRow& row, size_t column) {
    if (row.IsNull(column)) return std::nullopt;
    return DateTime::TryParse(row.Text(column));
}

}  // namespace

Loot RollLoot(const BoxRule& box, const Rules& rules, const std::vector<OwnedCard>& inventory,
              const std::set<std::string>& ownedEmoticons, Random& random) {
    Loot loot;
    loot.gold = Between(random, box.minGold, box.maxGold);

    if (const int pieces = Between(random, box.minPiece, box.maxPiece); pieces > 0) {
        if (const CardRule* taker = PieceTaker(rules, inventory)) AddCards(loot.pieces, *taker, pieces);
    }

    const auto draw = [&](int cardClass, int count) {
        const auto choices = CardsOfClass(rules, cardClass);
        // Without this, a class that has no cards would have Pick choose from an empty list.
        if (choices.empty()) return;
        for (int i = 0; i < count; ++i) AddCards(loot.cards, *random.Pick(choices), 1);
    };
    // The cards of the range all come from class 0; higher classes come from fixedCards alone.
    // With a range of 3 to 5 and fixed cards of 0, 1, 0, 0, the box gives 3 to 5 cards of class 0
    // and one of class 1.
    draw(0, Between(random, box.minCard, box.maxCard));
    for (int cardClass = 0; cardClass < kCardClasses; ++cardClass) draw(cardClass, box.fixedCards[cardClass]);

    std::vector<std::string> unowned;
    for (const EmoticonRule& emoticon : rules.Emoticons()) {
        if (!emoticon.isStarter && !ownedEmoticons.contains(emoticon.itemNo)) unowned.push_back(emoticon.itemNo);
    }
    // Stops early once the player would own them all, so a box of 3 gives 2 when only 2 are left.
    for (int i = 0; i < box.emoticons && !unowned.empty(); ++i) {
        const auto pick = unowned.begin() + Between(random, 0, static_cast<int>(unowned.size()) - 1);
        // Copied before the erase, which invalidates the iterator. The erase keeps one box from
        // giving the same emoticon twice.
        loot.emoticons.push_back(*pick);
        unowned.erase(pick);
    }
    return loot;
}

Trophies::Trophies(Database& database, const Rules& rules, Accounts& accounts)
    : database(database), rules(rules), accounts(accounts) {
    CreateTables();
}

void Trophies::CreateTables() {
    // The account is the whole key of the first two tables, which limits it to one trophy in each.
    // In the last two the key is a pair, so a second insert of the same pair conflicts; the
    // TakeTutorial methods build on that.
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS slot_trophies (account_id TEXT PRIMARY KEY REFERENCES accounts (id),
                                                  item_no TEXT NOT NULL, guid TEXT NOT NULL, type INTEGER NOT NULL,
                                                  quest_no TEXT NOT NULL, wait_start TEXT);
        CREATE TABLE IF NOT EXISTS new_trophies (account_id TEXT PRIMARY KEY REFERENCES accounts (id),
                                                 item_no TEXT NOT NULL, guid TEXT NOT NULL, kind INTEGER NOT NULL,
                                                 quest_no TEXT NOT NULL, expires TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS trophy_tutorial_openings (account_id TEXT NOT NULL REFERENCES accounts (id),
                                                             kind INTEGER NOT NULL, PRIMARY KEY (account_id, kind));
        CREATE TABLE IF NOT EXISTS tutorial_rewards (account_id TEXT NOT NULL REFERENCES accounts (id),
                                                     reward_type INTEGER NOT NULL, PRIMARY KEY (account_id, reward_type));
    )");
}

std::optional<SlotTrophy> Trophies::Slot(std::string_view id) {
    const auto row = database.QueryOne(
        "SELECT item_no, guid, type, quest_no, wait_start FROM slot_trophies WHERE account_id = ?", {std::string(id)});
    if (!row) return std::nullopt;
    return SlotTrophy{row->Text(0), row->Text(1), static_cast<SlotType>(row->Int(2)), row->Text(3), DateOf(*row, 4)};
}

std::optional<NewTrophy> Trophies::New(std::string_view id, DateTime now) {
    const auto row = database.QueryOne(
        "SELECT item_no, guid, kind, quest_no, expires FROM new_trophies WHERE account_id = ?", {std::string(id)});
    if (!row) return std::nullopt;
    NewTrophy trophy{row->Text(0), row->Text(1), static_cast<NewTrophyKind>(row->Int(2)), row->Text(3),
                     DateOf(*row, 4).value_or(DateTime())};
    // Only an offer runs out. A trophy that opens at once stays until it is opened, dropped or
    // replaced, whatever its expires says.
    if (trophy.kind == NewTrophyKind::Offered && trophy.expires <= now) {
        DropNew(id);
        return std::nullopt;
    }
    return trophy;
}

SlotStatus Trophies::StatusOf(const SlotTrophy& trophy, const TrophyRule& rule, DateTime now) {
    if (!trophy.waitStart) return SlotStatus::NotChosen;
    // The last moment counts as done: with 3 hours, a wait begun at 12:00 is over at exactly
    // 15:00.
    return now >= trophy.waitStart->AddHours(rule.coolTimeHours) ? SlotStatus::CoolTimeDone : SlotStatus::InCoolTime;
}

int Trophies::PriceOf(const SlotTrophy& trophy, const TrophyRule& rule, const BoxRule& box, DateTime now) {
    switch (StatusOf(trophy, rule, now)) {
        case SlotStatus::NotChosen: return trophy.type == SlotType::CoolTimeOnly ? box.price : 0;
        case SlotStatus::CoolTimeDone: return 0;
        case SlotStatus::InCoolTime: break;
    }
    // A wait that is running on this trophy costs nothing to cut short, so the count of minutes
    // below is not reached.
    if (trophy.itemNo == kAtOnceLoot) return 0;
    // A clock behind the start of the wait leaves the whole wait ahead, which costs no more than the box.
    const double minutes = std::max(0.0, (now - *trophy.waitStart).TotalMinutes());
    // Only whole steps of 5 minutes count: after 12 minutes a box of 36 gems costs 36 - 2 = 34.
    // The outer max keeps a long wait from giving a negative price, which an opening would pay
    // out.
    return std::max(0, box.price - static_cast<int>(std::floor(minutes / kMinutesPerGem)));
}

void Trophies::Award(std::string_view id, std::string_view itemNo, std::string_view questNo, DateTime now) {
    const TrophyRule* rule = rules.FindTrophy(itemNo);
    if (!rule) throw NoRecord("no trophy of that item number");
    if (!Slot(id)) {
        SaveSlot(id, {std::string(itemNo), NewGuid(), static_cast<SlotType>(rule->slotType), std::string(questNo), {}});
        return;
    }
    const NewTrophyKind kind = rule->opensAtOnce ? NewTrophyKind::OpensAtOnce : NewTrophyKind::Offered;
    // The expiry is stored for both kinds, though New tests it for offers alone. A GUID is made
    // per win, so one from a replaced trophy no longer matches.
    SaveNew(id, {std::string(itemNo), NewGuid(), kind, std::string(questNo), now.AddMinutes(rule->offerMinutes)});
}

void Trophies::StartCoolTime(std::string_view id, DateTime now) {
    database.Run("UPDATE slot_trophies SET wait_start = ? WHERE account_id = ?", {now.ToText(), std::string(id)});
}

void Trophies::EmptySlot(std::string_view id) {
    database.Run("DELETE FROM slot_trophies WHERE account_id = ?", {std::string(id)});
}

void Trophies::MoveNewIntoSlot(std::string_view id, DateTime now) {
    const auto offer = New(id, now);
    // New has already dropped an offer that ran out, so it cannot slip into the slot here. A slot
    // that is still taken leaves both trophies as they are, which is why EmptySlot has to run
    // first.
    if (!offer || Slot(id)) return;
    const TrophyRule* rule = rules.FindTrophy(offer->itemNo);
    const SlotType type = rule ? static_cast<SlotType>(rule->slotType) : SlotType::OpenOrCoolTime;
    // The GUID moves along, so the trophy keeps its identity, while the wait starts out unset.
    SaveSlot(id, {offer->itemNo, offer->guid, type, offer->questNo, {}});
    DropNew(id);
}

void Trophies::DropNew(std::string_view id) {
    database.Run("DELETE FROM new_trophies WHERE account_id = ?", {std::string(id)});
}

bool Trophies::TakeTutorialOpening(std::string_view id, OpenKind kind) {
    // A repeat is ignored and changes no row, so the count is 0 and the answer false. The call
    // uses the opening up, so a caller must test its other conditions first.
    return database.Run("INSERT OR IGNORE INTO trophy_tutorial_openings (account_id, kind) VALUES (?, ?)",
                        {std::string(id), static_cast<int64_t>(kind)}) > 0;
}

bool Trophies::TakeTutorialReward(std::string_view id, int rewardType) {
    return database.Run("INSERT OR IGNORE INTO tutorial_rewards (account_id, reward_type) VALUES (?, ?)",
                        {std::string(id), int64_t{rewardType}}) > 0;
}

void Trophies::Grant(Account& account, const Loot& loot) {
    const std::vector<OwnedCard> inventory = accounts.Inventory(account.id);
    const auto add = [&](const Loot::Cards& cards, bool isPieces) {
        const CardRule* card = rules.FindCard(cards.cardNo);
        const auto owned = std::ranges::find(inventory, cards.cardNo, &OwnedCard::cardNo);
        if (owned != inventory.end()) {
            int held = isPieces ? owned->pieces : owned->count;
            AddWithin(held, cards.count);
        }
        // A new row takes the first level of the card's class. On a conflict only count and pieces
        // grow, so an upgraded card keeps its level.
        database.Run(
            "INSERT INTO cards (account_id, card_no, count, pieces, level) VALUES (?, ?, ?, ?, ?) "
            "ON CONFLICT (account_id, card_no) DO UPDATE SET count = count + excluded.count, "
            "pieces = pieces + excluded.pieces",
            {account.id, cards.cardNo, int64_t{isPieces ? 0 : cards.count}, int64_t{isPieces ? cards.count : 0},
             int64_t{FirstCardLevel(card ? card->cardClass : 0)}});
    };
    for (const Loot::Cards& cards : loot.cards) add(cards, false);
    for (const Loot::Cards& pieces : loot.pieces) add(pieces, true);
    for (const std::string& emoticon : loot.emoticons) accounts.AddEmoticon(account.id, emoticon);
    AddWithin(account.magicInk, loot.gold);
    // This also stores what the caller changed in the account beforehand, such as the gems that an
    // opening has just taken off.
    accounts.Save(account);
}

void Trophies::SaveSlot(std::string_view id, const SlotTrophy& trophy) {
    // The account is the key, so this replaces the whole row, including the start of an earlier
    // wait.
    database.Run(
        "INSERT OR REPLACE INTO slot_trophies (account_id, item_no, guid, type, quest_no, wait_start) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {std::string(id), trophy.itemNo, trophy.guid, static_cast<int64_t>(trophy.type), trophy.questNo,
         trophy.waitStart ? SqlValue(trophy.waitStart->ToText()) : SqlValue(nullptr)});
}

void Trophies::SaveNew(std::string_view id, const NewTrophy& trophy) {
    database.Run(
        "INSERT OR REPLACE INTO new_trophies (account_id, item_no, guid, kind, quest_no, expires) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {std::string(id), trophy.itemNo, trophy.guid, static_cast<int64_t>(trophy.kind), trophy.questNo,
         trophy.expires.ToText()});
}

}  // namespace duelgate::devserver
