/*
 * Fills card records from the backend's form and indexes them by card key, deriving the sprite
 * name from the key again whenever a record is set.
 */
#include "game/core/CardData.h"

#include "game/core/GlobalGameData.h"
#include "platform/text/Json.h"

namespace duelgate {

void CardData::S2CData::Map(JsonFields& fields) {
    fields("cardNo", cardNo);
    fields("areaNo", areaNo);
    fields("cardClass", cardClass);
    fields("isObtainable", isObtainable);
}

// `cardNo` is declared before `spriteName`, so it already holds its default when the sprite name
// is derived from it.
CardData::CardData() : spriteName(GlobalGameData::GetCardImageName(cardNo)) {}

void CardData::SetData(const S2CData& data) {
    cardNo = data.cardNo;
    areaNo = data.areaNo;
    cardName.clear();
    spriteName = GlobalGameData::GetCardImageName(cardNo);
    cardClass = data.cardClass;
    isObtainable = data.isObtainable;
}

void CardDataCollection::SetDatas(const std::vector<std::shared_ptr<CardData>>& cards) {
    datas.Clear();
    for (const auto& card : cards) datas.Add(card->cardNo, card);
}

}  // namespace duelgate
