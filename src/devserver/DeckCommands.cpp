// The cards, the decks, the upgrades and the emoticon slots that the deck page edits.
#include <algorithm>
#include <utility>

#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/Decks.h"
#include "devserver/LobbyRecords.h"
#include "platform/text/Format.h"

namespace duelgate::devserver {
namespace {

int DeckIndexOf(CommandCall& call) {
    const int index = call.Int("DeckIndex");
    if (index < 0 || index >= Decks::kDeckSlots) throw NoRecord("a deck slot that does not exist");
    return index;
}

std::optional<OwnedCard> OwnedOf(CommandCall& call, const Account& account, std::string_view cardNo) {
    for (OwnedCard& card : call.backend.Store().Inventory(account.id)) {
        if (card.cardNo == cardNo) return card;
    }
    return std::nullopt;
}

int CopiesIn(const std::vector<std::pair<std::string, int>>& deck, std::string_view cardNo) {
    const auto found = std::ranges::find(deck, cardNo, &std::pair<std::string, int>::first);
    return found == deck.end() ? 0 : found->second;
}

int WeightOf(const std::vector<std::pair<std::string, int>>& deck) {
    int weight = 0;
    for (const auto& entry : deck) weight += entry.second;
    return weight;
}

Reply AllCardCollectionData(CommandCall& call) {
    Json list = Json::Array();
    for (const CardRule& card : call.backend.GameRules().Cards()) {
        list.Add(
            {{"cardNo", card.cardNo}, {"areaNo", card.areaNo}, {"cardClass", card.cardClass}, {"isObtainable", true}});
    }
    return Reply::Document(list);
}

Reply CardInventory(CommandCall& call) {
    return Reply::Document(InventoryRecords(call.backend, call.Subject()));
}

/// Any player's deck, as the profiles show it.
Reply UserDeck(CommandCall& call) {
    const Account account = call.Subject();
    Json deck = DeckRecords(call.backend, account, DeckIndexOf(call));
    if (deck.Count() == 0) return Reply::Word("ERR_NO_DECK");
    return Reply::Document(deck);
}

/// Only copies that the player owns, within the copy limit of the card's class and the size of the deck.
Reply InsertCard(CommandCall& call) {
    const Account account = call.Subject();
    const int deckIndex = DeckIndexOf(call);
    const std::string cardNo = call.Text("CardNo");
    const int copies = call.Int("Count");
    const CardRule* rule = call.backend.GameRules().FindCard(cardNo);
    const std::optional<OwnedCard> owned = OwnedOf(call, account, cardNo);
    if (!rule || !owned || owned->count <= 0) return Reply::Word("ERR_NO_CARD");
    // No more than a deck holds, before anything is added to it.
    if (copies <= 0 || copies > Decks::kDeckSize) return Reply::Word("ERR_LACKCARD");
    const auto deck = call.backend.Store().Deck(account.id, deckIndex);
    const int after = CopiesIn(deck, cardNo) + copies;
    if (after > owned->count || after > Decks::CopyLimit(rule->cardClass)) {
        return Reply::Word("ERR_LACKCARD");
    }
    if (WeightOf(deck) + copies > Decks::kDeckSize) return Reply::Word("ERR_WEIGHTOVER");
    call.backend.DeckStore().SetCopies(account.id, deckIndex, cardNo, after);
    return Reply::Document({{"CardNo", cardNo}, {"Count", copies}});
}

Reply RemoveCard(CommandCall& call) {
    const Account account = call.Subject();
    const int deckIndex = DeckIndexOf(call);
    const std::string cardNo = call.Text("CardNo");
    const int copies = call.Int("Count");
    const int present = CopiesIn(call.backend.Store().Deck(account.id, deckIndex), cardNo);
    if (copies <= 0 || copies > present) return Reply::Word("ERR_LACKCARD");
    call.backend.DeckStore().SetCopies(account.id, deckIndex, cardNo, present - copies);
    return Reply::Document({{"CardNo", cardNo}, {"Count", copies}});
}

Reply RemoveAllCards(CommandCall& call) {
    const Account account = call.Subject();
    call.backend.DeckStore().Clear(account.id, DeckIndexOf(call));
    return Reply::Word("SUCCEED");
}

Reply SelectDeck(CommandCall& call) {
    Account account = call.Subject();
    account.deckIndex = DeckIndexOf(call);
    call.backend.Store().Save(account);
    return Reply::Document(
        {{"deckIndex", account.deckIndex}, {"cardDeck", DeckRecords(call.backend, account, account.deckIndex)}});
}

/// Pays with the card's pieces and the player's gold, by the upgrade table of the card's class.
Reply UpgradeCard(CommandCall& call) {
    Account account = call.Subject();
    const std::string cardNo = call.Text("CardNo");
    const CardRule* rule = call.backend.GameRules().FindCard(cardNo);
    const std::optional<OwnedCard> owned = OwnedOf(call, account, cardNo);
    if (!rule || !owned || owned->count <= 0) return Reply::Word("ERR_NO_CARD");
    if (owned->level > Decks::kTopUpgradeLevel) return Reply::Word("ERR_ALREADY_MAX_LEVEL");
    const std::optional<UpgradeCost> cost = call.backend.DeckStore().CostOf(rule->cardClass, owned->level);
    if (!cost) return Reply::Word("ERR_ALREADY_MAX_LEVEL");
    if (owned->pieces < cost->pieces) return Reply::Word("ERR_LACK_PIECE");
    if (account.magicInk < cost->gold) return Reply::Word("ERR_LACK_COST");
    call.backend.DeckStore().Upgrade(account, *owned, *cost);
    return Reply::Document({{"Gold", account.magicInk}});
}

Reply EmoticonInventory(CommandCall& call) {
    const Account& account = call.Subject();
    return Reply::Document(
        EmoticonInventoryRecords(call.backend.GameRules(), call.backend.Store().OwnedEmoticons(account.id)));
}

Reply EmoticonSlotList(CommandCall& call) {
    return Reply::Document(EmoticonSlotRecords(call.backend, call.Subject()));
}

/// An emoticon that the player owns, into a slot that no other slot's emoticon holds.
Reply SetEmoticonSlot(CommandCall& call) {
    const Account account = call.Subject();
    const int slot = call.Int("Index");
    const std::string itemNo = call.Text("EmoticonID");
    Decks& decks = call.backend.DeckStore();
    if (slot < 0 || slot >= Decks::kEmoticonSlots || !decks.OwnsEmoticon(account.id, itemNo)) {
        return Reply::Word("ERR_MISMATCH_KEY");
    }
    const std::vector<std::string> slots = decks.EmoticonSlots(account.id);
    for (size_t index = 0; index < slots.size(); ++index) {
        if (slots[index] == itemNo && static_cast<int>(index) != slot) return Reply::Word("ERR_OVERLAP_KEY");
    }
    decks.SetEmoticonSlot(account.id, slot, itemNo);
    return Reply::Document({{"SlotNo", slot}, {"EmoticonID", itemNo}});
}

/// "IDList" is a JSON list inside a text. Players that do not exist are left out.
Reply UserMainCardList(CommandCall& call) {
    // The game asks for its friends', and a player has at most a list's worth of them. A text that cannot be so few
    // ids is not read.
    const int most = call.backend.Choices().mainCardIds;
    const std::string text = call.Text("IDList");
    // Each id, quoted and with its comma: a guest's has 10 letters, and a password account's as many as its setting.
    const size_t longestId = std::max<size_t>(64, call.backend.Choices().passwordIdLetters) + 3;
    if (text.size() > static_cast<size_t>(most) * longestId + 2) {
        throw OverLimit(Format("IDList of {0} bytes holds more than {1} ids", text.size(), most));
    }
    const Json ids = Json::Parse(text);
    Json list = Json::Array();
    if (!ids.IsArray()) throw MissingKey("IDList is not a list");
    if (std::cmp_greater(ids.Count(), most))
        throw OverLimit(Format("IDList holds {0} ids, more than {1}", ids.Count(), most));
    for (const Json& id : ids.Items()) {
        if (!id.IsText()) continue;
        if (const auto account = call.backend.Store().Find(id.ToText())) {
            list.Add({{"ID", account->id}, {"MainCard", account->mainCardNo}});
        }
    }
    return Reply::Document(list);
}

Reply UnavailableCardList(CommandCall& call) {
    return Reply::Document(Json(call.backend.Choices().unavailableCards));
}

/// For a developer: a card's copies and pieces, and the player's gold, as a reward would have left them.
Reply SetCard(CommandCall& call) {
    Account account = call.Subject();
    const std::string cardNo = call.Text("CardNo");
    if (!call.backend.GameRules().FindCard(cardNo)) throw NoRecord("a card that the tables do not have");
    call.backend.DeckStore().SetHoldings(account.id, cardNo, call.Int("Count"), call.Int("Pieces"));
    account.magicInk = call.Int("Gold");
    call.backend.Store().Save(account);
    return Reply::Word("SUCCEED");
}

const Commands kCommands = {
    {"RequestAllCardCollectionDataArray", Access::AnyPlayer, AllCardCollectionData},
    {"RequestCardInventoryArray", Access::Self, CardInventory},
    {"RequestUserDeck", Access::AnyPlayer, UserDeck},
    {"InsertCardToDeck", Access::Self, InsertCard},
    {"RemoveCardToDeck", Access::Self, RemoveCard},
    {"RemoveAllCardDeck", Access::Self, RemoveAllCards},
    {"UpdateSelectedDeckIndex", Access::Self, SelectDeck},
    {"RequestCardUpgrade", Access::Self, UpgradeCard},
    {"RequestEmoticonInventoryArray", Access::Self, EmoticonInventory},
    {"RequestEmoticonSlotList", Access::Self, EmoticonSlotList},
    {"RequestSetEmoticonSlot", Access::Self, SetEmoticonSlot},
    {"RequestUserMainCardList", Access::AnyPlayer, UserMainCardList},
    {"RequestUnavailableCardList", Access::AnyPlayer, UnavailableCardList},
    {"Dev/SetCard", Access::Developer, SetCard},
};

}  // namespace
}  // namespace duelgate::devserver
