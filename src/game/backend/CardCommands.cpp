// The card table, the player's cards and unavailable cards, the lobby deck and its slots, and card upgrades.
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/CardData.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/deck/MyCardInfoPopUpUI.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/profile/UserInfoPopUpUI_InfoPage.h"
#include "game/ui/profile/UserProfileDeckUI.h"

namespace duelgate {
namespace {

constexpr std::string_view kClass = "NodeJSRestfulManager";

// Sends CARD_INFO to the listeners only once the lobby manager exists and its client infos are
// loaded. Before that the call does nothing and is not repeated later.
void BroadcastCardBadge() {
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    if (lobby && lobby->UserClientInfos().isLoaded()) lobby->UserClientInfos().Broadcast(EUserInfoType::CARD_INFO);
}

// Converts the whole list before touching the collection, so a reply that cannot be read leaves
// the present cards in place. The collection is reached through the registry by name; with none
// registered, the converted cards are simply dropped.
void OnAllCardCollectionData(NodeJSRestfulManager&, const BackendReply& reply) {
    Log::Info("RequestAllCardCollectionDataArray Response : {0}", reply.text);
    const auto records = reply.Read<std::vector<CardData::S2CData>>();
    if (!records) return;
    std::vector<std::shared_ptr<CardData>> cards;
    for (const CardData::S2CData& record : *records) cards.push_back(std::make_shared<CardData>(record));
    // Two checks, because the lookup can fail and an entry that is found can still hold a null
    // pointer.
    if (const auto collection = FindRegistered<CardDataCollection*>("CardDataCollection"); collection && *collection) {
        (*collection)->SetDatas(cards);
    }
}

// Serves as both onReply and onUnreadable of its command. Empty deciphered text ends it at once;
// after that point the badge broadcast runs whether the list was read, was not read or threw.
void OnCardInventory(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Deciphered().empty()) return;
    try {
        // The clear waits until the records are read, so an unreadable reply keeps the old
        // inventory. The new list then replaces the old one and is not merged into it.
        if (const auto records = reply.Read<std::vector<InventoryCardData>>()) {
            Inventory& inventory = UserInfo::Instance().inventory;
            inventory.Clear();
            for (const InventoryCardData& record : *records) inventory.IncludeCard(record, false);
        }
    } catch (const std::exception& error) {
        // Caught here so that an exception from one record does not keep the broadcast below from
        // running.
        Log::Error("RequestCardInventoryArray : {0}", error.what());
    }
    BroadcastCardBadge();
}

/// A profile screen that waits for a deck is told first; else the signed-in player's own deck is replaced.
void RouteDeck(const BackendReply& reply, const std::vector<DeckData>& deck) {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // Presence of the name is tested apart from the object behind it, because presence alone
    // chooses the route.
    const auto registered = [&](std::string_view name) {
        return hub && hub->objectsForReqeustProcessing.ContainsKey(name);
    };
    if (registered("UserInfoProfileUI")) {
        const auto view = FindRegistered<Ref<UserInfoProfileUI>>("UserInfoProfileUI");
        // The return below stands outside this check: a registered profile screen whose object is
        // null still ends the routing, so the deck it asked for cannot fall through and replace
        // the signed-in player's own.
        if (view && *view) (*view)->SetUserDeck(deck);
        return;
    }
    // Same rule as above for the second profile screen, which gets its turn only when the first is
    // not registered.
    if (registered("UserInfoPopUpUI_InfoPage")) {
        const auto page = FindRegistered<Ref<UserInfoPopUpUI_InfoPage>>("UserInfoPopUpUI_InfoPage");
        if (page && *page) (*page)->SetUserDeck(deck);
        return;
    }
    // RequestUserDeck registers "DeckIndex" when the ID asked for is the signed-in player's, so
    // the entry marks the deck as their own. Without it the deck is logged about and dropped.
    if (!registered("DeckIndex")) {
        return Log::Error(
            reply.Is("ERR_NO_DECK") ? "NetworkManager : DeckIndex를 찾을 수 없습니다." : "{0} : DeckIndex not found.",
            kClass);
    }
    // The entry must hold an int, but its number is not passed on: SetDeck gets the cards alone.
    // An entry of another type resets the decks through InitCardDeck and drops the reply's cards.
    if (!FindRegistered<int>("DeckIndex")) {
        UserInfo::Instance().InitCardDeck();
        return Log::Error("{0} : DeckIndex can't parse to int", kClass);
    }
    UserInfo::Instance().SetDeck(deck);
}

// ERR_NO_DECK counts as an empty deck, not as a failure: it takes the same route, so a waiting
// profile screen or the player's own deck receives a list with no cards. A reply that cannot be
// read changes nothing.
void OnUserDeck(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_NO_DECK")) return RouteDeck(reply, {});
    if (const auto deck = reply.Read<std::vector<DeckData>>()) RouteDeck(reply, *deck);
}

/// The reply's card and count, not the request's.
template <bool isInsert>
void OnDeckCard(NodeJSRestfulManager&, const BackendReply& reply) {
    // The backend decides on weight, ownership and number of cards; a refusal is noted and the
    // local deck keeps its cards, as nothing was added or removed ahead of the reply.
    if (reply.IsAnyOf({"ERR_WEIGHTOVER", "ERR_NO_CARD", "ERR_LACKCARD"})) return reply.Note();
    const std::optional<Json> answer = reply.Document();
    if (!answer) return;
    const Json& count = (*answer)["Count"];
    // A count that is not an integer ends the handler before the deck is changed.
    if (!count.IsInteger()) return;
    // The change goes to the deck that is current when the reply arrives; no deck index is read
    // from the answer.
    Deck& deck = UserInfo::Instance().GetCurrentDeck();
    const std::string cardNo = reply.Need<std::string>(*answer, "CardNo");
    // The flag is fixed where the command is declared: InsertCardToDeck uses OnDeckCard<true>,
    // RemoveCardToDeck uses OnDeckCard<false>.
    if constexpr (isInsert) {
        deck.AddCard(cardNo, count.As<int>(), 1);
    } else {
        deck.SubCard(cardNo, count.As<int>());
    }
}

// The local deck is emptied only on the word SUCCEED; after any other reply it stays as it was.
void OnRemoveAllCards(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("SUCCEED")) UserInfo::Instance().GetCurrentDeck().Clear();
}

// The answer to UpdateSelectedDeckIndex. Map ties the members to the JSON names, so renaming a
// string there breaks the reading of the reply.
struct SelectedDeck {
    int deckIndex = 0;
    std::vector<DeckData> cardDeck;

    void Map(JsonFields& fields) {
        fields("deckIndex", deckIndex);
        fields("cardDeck", cardDeck);
    }
};

/// The deck page asks for the deck itself in its next step; "cardDeck" is only logged.
void OnSelectDeck(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto selected = reply.Read<SelectedDeck>();
    if (!selected) return;
    Log::Info("deckIndex({0})", selected->deckIndex);
    for (const DeckData& entry : selected->cardDeck) {
        Log::Info("cardDeck : cardKey({0}), cardCount({1}), level({2})", entry.cardKey, entry.cardCount, entry.level);
    }
    // The index comes from the reply, so the current deck switches when the backend has answered,
    // not when the request is made.
    UserInfo::Instance().SetCurrentCardDeck(selected->deckIndex);
}

// Pairs a refusal word with the number of the text shown for it. The number is kept as a string,
// so its leading zeros reach the lookup intact.
struct UpgradeRefusal {
    std::string_view word;
    std::string_view textNo;
};
// The words are all different, so the order of rows has no effect. A further refusal needs only
// another row, since OnCardUpgrade walks the table.
constexpr UpgradeRefusal kUpgradeRefusals[] = {{"ERR_NO_CARD", "00063"},
                                               {"ERR_ALREADY_MAX_LEVEL", "00064"},
                                               {"ERR_LACK_PIECE", "00265"},
                                               {"ERR_LACK_COST", "00074"}};

// Shared end of the readable and unreadable upgrade replies. The pop-up hears the result before
// its effect starts; if it is no longer registered, nothing is shown.
void ConfirmUpgrade() {
    if (const auto popUp = FindRegistered<Ref<MyCardInfoPopUpUI>>(MyCardInfoPopUpUI::kName); popUp && *popUp) {
        (*popUp)->ConfirmedUpgradeResult(true);
        (*popUp)->ShowUpgradeUIFx();
    }
}

// Refusals are tried first and end the handler, so the pop-up is not told of a success.
// ERR_LACK_COST, for example, matches the fourth row and shows text 00074.
void OnCardUpgrade(NodeJSRestfulManager&, const BackendReply& reply) {
    for (const UpgradeRefusal& refusal : kUpgradeRefusals) {
        if (reply.Is(refusal.word)) return ForwardCanvasHelper::ShowMessageByTextNo(refusal.textNo, 1);
    }
    const std::optional<Json> answer = reply.Document();
    if (!answer) return;
    const int gold = reply.Need<int>(*answer, "Gold");
    Log::Info("Gold({0})", gold);
    // The reply's figure is stored as it stands, with no cost subtracted here. It is set before
    // the pop-up is told, so anything the pop-up reads then is already up to date.
    UserInfo::Instance().SetMagicInk(gold);
    ConfirmUpgrade();
}

/// The reply deciphered but did not parse: the upgrade went through all the same.
void OnCardUpgradeUnreadable(NodeJSRestfulManager&, const BackendReply&) {
    // With no "Gold" to read, the stored amount is left alone on this path.
    ConfirmUpgrade();
}

// Replaces the lobby's list. The clear comes after both checks, so an unreadable reply keeps the
// earlier entries, while an empty list that was read removes them all.
void OnUnavailableCards(NodeJSRestfulManager&, const BackendReply& reply) {
    const auto cards = reply.Read<std::vector<std::string>>();
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    if (!cards || !lobby) return;
    lobby->bugCards.clear();
    for (const std::string& card : *cards) {
        Log::Info("{0}", card);
        lobby->bugCards.push_back(card);
    }
}

const BackendCommand kAllCardCollection{
    .path = "RequestAllCardCollectionDataArray", .keys = {}, .onReply = OnAllCardCollectionData};
// The same handler stands in both places, so a reply that does not parse still reaches the badge
// broadcast. AsCallerSays goes with the isCount argument that the request method hands to Send.
const BackendCommand kCardInventory{.path = "RequestCardInventoryArray",
                                    .keys = {"ID"},
                                    .counting = ECounting::AsCallerSays,
                                    .onReply = OnCardInventory,
                                    .onUnreadable = OnCardInventory};
const BackendCommand kUserDeck{.path = "RequestUserDeck", .keys = {"ID", "DeckIndex"}, .onReply = OnUserDeck};
// Send is given its values in the order of these keys: ID, DeckIndex, CardNo, Count. Change both
// together.
const BackendCommand kInsertCard{
    .path = "InsertCardToDeck", .keys = {"ID", "DeckIndex", "CardNo", "Count"}, .onReply = OnDeckCard<true>};
const BackendCommand kRemoveCard{
    .path = "RemoveCardToDeck", .keys = {"ID", "DeckIndex", "CardNo", "Count"}, .onReply = OnDeckCard<false>};
const BackendCommand kRemoveAllCards{.path = "RemoveAllCardDeck",
                                     .keys = {"ID", "DeckIndex"},
                                     .counting = ECounting::AsCallerSays,
                                     .notesEveryReply = true,
                                     .onReply = OnRemoveAllCards};
const BackendCommand kSelectDeck{.path = "UpdateSelectedDeckIndex",
                                 .keys = {"ID", "DeckIndex"},
                                 .counting = ECounting::AsCallerSays,
                                 .onReply = OnSelectDeck};
const BackendCommand kCardUpgrade{.path = "RequestCardUpgrade",
                                  .keys = {"ID", "CardNo"},
                                  .onReply = OnCardUpgrade,
                                  .onUnreadable = OnCardUpgradeUnreadable};
const BackendCommand kUnavailableCards{.path = "RequestUnavailableCardList",
                                       .keys = {},
                                       .counting = ECounting::AsCallerSays,
                                       .onReply = OnUnavailableCards};

}  // namespace

void NodeJSRestfulManager::RequestAllCardCollectionDataArray() {
    Send(kAllCardCollection, {});
}
void NodeJSRestfulManager::RequestCardInventoryArray(const std::string& ID, bool isCount) {
    Send(kCardInventory, {ID}, isCount);
}
// Marks the request as the player's own before sending, so that RouteDeck finds the mark when the
// reply comes. For another player's ID nothing is registered here, and the deck is meant for a
// profile screen.
void NodeJSRestfulManager::RequestUserDeck(const std::string& ID, int DeckIndex) {
    Log::Info("{0} : {1}, Id({2}), Idx({3})", kClass, "RequestUserDeck", ID, DeckIndex);
    const UserInfo& user = UserInfo::Instance();
    if (const Ref<NetworkManager> hub = networkManager(); hub && ID == user.Id) {
        // The value is the current index, not the DeckIndex parameter, which travels in the
        // request; RouteDeck checks only that an int is there.
        hub->AddObjForRequestProcessing("DeckIndex", user.CurrentDeckIndex());
    }
    Send(kUserDeck, {ID, DeckIndex});
}
// Nothing changes locally here; the card enters the deck in OnDeckCard, once the backend has
// accepted it.
void NodeJSRestfulManager::InsertCardToDeck(const std::string& ID, int DeckIndex, const std::string& CardNo,
                                            int Count) {
    Send(kInsertCard, {ID, DeckIndex, CardNo, Count});
}
void NodeJSRestfulManager::RemoveCardToDeck(const std::string& ID, int DeckIndex, const std::string& CardNo,
                                            int Count) {
    Send(kRemoveCard, {ID, DeckIndex, CardNo, Count});
}
void NodeJSRestfulManager::RemoveAllCardDeck(const std::string& ID, int DeckIndex, bool isCount) {
    Send(kRemoveAllCards, {ID, DeckIndex}, isCount);
}
void NodeJSRestfulManager::UpdateSelectedDeckIndex(const std::string& ID, int DeckIndex, bool isCount) {
    Send(kSelectDeck, {ID, DeckIndex}, isCount);
}
void NodeJSRestfulManager::RequestCardUpgrade_New(const std::string& ID, const std::string& CardNo) {
    Send(kCardUpgrade, {ID, CardNo});
}
void NodeJSRestfulManager::RequestUnavailableCardList(bool isCount) {
    Send(kUnavailableCards, {}, isCount);
}

}  // namespace duelgate
