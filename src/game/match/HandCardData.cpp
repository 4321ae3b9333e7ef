/*
 * Fills a hand slot from a deck card; a key without a card record keeps the default normal class.
 */
#include "game/match/HandCardData.h"

#include "game/core/StorageMaster.h"
#include "game/match/DeckBase.h"

namespace duelgate {

HandCardData::HandCardData(const DeckInCardData& card) : cardKey(card.cardKey), level(card.level) {
    cost = DeckBase::GetCardCost(card.cardKey);
    if (const std::shared_ptr<CardData> record = StorageMaster::TryGetCardData(card.cardKey)) {
        cardClass = record->cardClass;
    }
}

}  // namespace duelgate
