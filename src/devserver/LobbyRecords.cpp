/*
 * Turns accounts, the backend's stores and the rules into the JSON records that the lobby and
 * match commands answer with. The functions keep no state between calls: what they need comes from
 * the account passed in or is looked up through the backend. The larger records are put together
 * from the smaller ones, so a change to a card or emoticon record shows in the reward replies too.
 */
#include "devserver/LobbyRecords.h"

#include <algorithm>

#include "devserver/Backend.h"

namespace duelgate::devserver {

// Balances that are not the reader's own go out as 0 and the review flag as false, so the record
// has the same keys for everybody.
Json UserInfoRecord(Backend& backend, const Account& account, bool isOwn) {
    return {
        {"ID", account.id},
        {"Nickname", account.nickname},
        {"MagicInk", isOwn ? account.magicInk : 0},
        {"Cash", isOwn ? account.cash : 0},
        // Another player's profile asks for the deck at this index.
        {"CurrentDeckIndex", account.deckIndex},
        {"currentSeasonPrevRankScore", account.seasonPrevRankScore},
        {"currentSeasonRankScore", account.rankScore},
        {"preRankScore", account.preRankScore},
        {"currentSeasonRanking", backend.Store().RankOf(account)},
        {"totalGameCount", account.totalGameCount},
        {"totalWinCount", account.totalWinCount},
        {"winningStreak", account.winningStreak},
        {"losingStreak", account.losingStreak},
        {"mainCardNo", account.mainCardNo},
        {"writeReviewFlag", isOwn && account.writeReviewFlag != 0},
    };
}

Json InventoryRecords(Backend& backend, const Account& account) {
    Json list = Json::Array();
    for (const OwnedCard& card : backend.Store().Inventory(account.id)) {
        // A card that the rules do not know is still listed, with class and cost 0.
        const CardRule* rule = backend.GameRules().FindCard(card.cardNo);
        // Copies alone make a card active: with 0 copies and 5 pieces it is listed as not active.
        list.Add({
            {"cardNo", card.cardNo},
            {"haveCardCount", card.count},
            {"havePieceCount", card.pieces},
            {"cardClass", rule ? rule->cardClass : 0},
            {"cost", rule ? rule->cost : 0},
            {"level", card.level},
            {"isActivate", card.count > 0},
        });
    }
    return list;
}

Json DeckRecords(Backend& backend, const Account& account, int deckIndex) {
    // Read once before the loop, since the deck holds only numbers and counts and the levels come
    // from here. A deck card that the inventory lacks counts as level 1.
    const std::vector<OwnedCard> inventory = backend.Store().Inventory(account.id);
    Json list = Json::Array();
    for (const auto& [cardNo, count] : backend.Store().Deck(account.id, deckIndex)) {
        const auto owned = std::ranges::find(inventory, cardNo, &OwnedCard::cardNo);
        list.Add({{"cardKey", cardNo}, {"cardCount", count}, {"level", owned != inventory.end() ? owned->level : 1}});
    }
    return list;
}

Json EmoticonInventoryRecords(const Rules& rules, const std::set<std::string>& owned) {
    Json list = Json::Array();
    for (const EmoticonRule& emoticon : rules.Emoticons()) {
        // A starter emoticon counts as owned without being in the set.
        list.Add({{"ItemNo", emoticon.itemNo}, {"HasItem", emoticon.isStarter || owned.contains(emoticon.itemNo)}});
    }
    return list;
}

namespace {

Json EmoticonRecords(const std::vector<std::string>& emoticons) {
    Json records = Json::Array();
    for (const std::string& emoticon : emoticons) {
        records.Add({{"emoticonID", emoticon}, {"amount", 1}, {"convertedGold", 0}});
    }
    return records;
}

}  // namespace

// Cards and pieces differ only in the name of their count: LootRecord passes "cardCount" for one
// and "pieceCount" for the other.
Json CardRecords(const std::vector<Loot::Cards>& list, std::string_view countKey) {
    Json records = Json::Array();
    for (const Loot::Cards& cards : list) {
        records.Add({{"cardNo", cards.cardNo},
                     {"cardClass", cards.cardClass},
                     {std::string(countKey), cards.count},
                     {"convertedCount", 0},
                     {"convertedGold", 0}});
    }
    return records;
}

Json LootRecord(const Loot& loot) {
    return {{"cardList", CardRecords(loot.cards, "cardCount")},
            {"pieceList", CardRecords(loot.pieces, "pieceCount")},
            {"emoticonList", EmoticonRecords(loot.emoticons)},
            {"gold", loot.gold},
            {"slotTrophyItemNo", ""},
            {"slotTrophyGUID", ""},
            {"slotTrophyType", 0},
            {"slotTrophyStatus", 0}};
}

// Cards and emoticons are read from the store now, but the balances come from the account passed
// in. Load that account after the reward is booked, or the reply shows the old balances. "Gold"
// here is the same amount that UserInfoRecord calls "MagicInk".
Json UpdatedObjectRecord(Backend& backend, const Account& account) {
    return {{"emoticonInventory",
             EmoticonInventoryRecords(backend.GameRules(), backend.Store().OwnedEmoticons(account.id))},
            {"cardInventory", InventoryRecords(backend, account)},
            {"Cash", account.cash},
            {"Gold", account.magicInk}};
}

Json EmoticonSlotRecords(Backend& backend, const Account& account) {
    return backend.DeckStore().EmoticonSlots(account.id);
}

}  // namespace duelgate::devserver
