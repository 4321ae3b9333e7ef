/*
 * Keeps the cards of a deck along with two running sums, the copies and their total cost, so that
 * size and average need no pass over the cards. Adding and removing both go through `ChangeCount`,
 * which keeps the sums in step. Costs are looked up at each change, so a card must cost the same
 * when it leaves as when it entered.
 */
#include "game/lobby/data/Deck.h"

#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "platform/collections/Lists.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

int CostOf(std::string_view cardKey, std::string_view caller) {
    if (const auto card = StorageMaster::Common::TryGetUICardData(cardKey)) return card->cost;
    Log::Error("Deck : {0}, {1} is not found at LobbyDataManager.Instance.AllCardDatas", caller, cardKey);
    return 1;
}

}  // namespace

int Deck::HaveOneCardMaxCount(ECardClass cardClass) {
    constexpr std::array kLimitByClass = {8, 6, 4, 2};
    return Lists::ValueOr(kLimitByClass, static_cast<int>(cardClass));
}

void Deck::AddCard(std::string_view cardKey, int copies, int level) {
    cards.TryAdd(std::string(cardKey), {.level = level});
    ChangeCount(cards.At(cardKey), copies, CostOf(cardKey, "AddCard"));
}

void Deck::SubCard(std::string_view cardKey, int copies) {
    CardData* card = cards.Find(cardKey);
    if (!card) return;
    // Asking for 5 copies where there are 3 takes 3 from the count and from the sums.
    const double removed = std::min(copies, card->count);
    ChangeCount(*card, -removed, CostOf(cardKey, "SubCard"));
    // An entry without copies would still count as a card of the deck.
    if (card->count == 0) cards.Remove(cardKey);
}

// The counts come from the backend, so the sums are taken where they cannot overflow.
void Deck::ChangeCount(CardData& card, double copies, int cost) {
    card.count = Truncate(card.count + copies);
    nowCardWeight = Truncate(nowCardWeight + copies);
    // Removal passes negative copies: -2 at cost 4 lowers the total by 8.
    totalDeckCost = Truncate(totalDeckCost + copies * cost);
}

void Deck::Clear() {
    cards.Clear();
    nowCardWeight = 0;
    totalDeckCost = 0;
}

std::optional<Deck::CardData> Deck::TryGetCardData(std::string_view cardKey) const {
    const CardData* card = cards.Find(cardKey);
    return card ? std::optional(*card) : std::nullopt;
}

std::string Deck::GetKeyByIndex(int index) const {
    return Lists::ValueOr(cards.Keys(), index);
}

std::vector<DeckData> Deck::GetDeckDataList() const {
    return Lists::Map(cards, [](const auto& entry) { return DeckData{entry.first, entry.second.count}; });
}

float Deck::avgDeckCost() const {
    if (nowCardWeight == 0) return 0;
    // The cast keeps the fraction for the rounding: 100 over 30 is 3.33, not 3.
    return GlobalGameData::RoundCardDeckAvgCost(static_cast<double>(totalDeckCost) / nowCardWeight);
}

}  // namespace duelgate
