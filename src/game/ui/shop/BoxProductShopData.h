#pragma once

#include <string>

#include "platform/text/Json.h"

namespace duelgate {

/// What a shop box or a trophy holds.
struct BoxProductShopData {
    std::string ItemNo;
    int Price = 0;  ///< In gems.
    int minGold = 0;
    int maxGold = 0;
    int minPiece = 0;
    int maxPiece = 0;
    int minCard = 0;  ///< Besides the guaranteed cards below.
    int maxCard = 0;
    int fixNormalCard = 0;
    int fixRareCard = 0;
    int fixHeroCard = 0;
    int fixLegendCard = 0;

    void Map(JsonFields& fields) {
        fields("ItemNo", ItemNo);
        fields("Price", Price);
        fields("minGold", minGold);
        fields("maxGold", maxGold);
        fields("minPiece", minPiece);
        fields("maxPiece", maxPiece);
        fields("minCard", minCard);
        fields("maxCard", maxCard);
        fields("fixNormalCard", fixNormalCard);
        fields("fixRareCard", fixRareCard);
        fields("fixHeroCard", fixHeroCard);
        fields("fixLegendCard", fixLegendCard);
    }
};

}  // namespace duelgate
