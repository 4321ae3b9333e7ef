#pragma once

#include <string>

#include "platform/text/Json.h"

namespace duelgate {

/// A card's cost as the backend sends it with a player's records ("cardCollectionData"). It goes by the name
/// `NodeJSRestfulManager::CardCostDicItem`.
struct CardCostDicItem {
    /// A card key, as "C0003".
    std::string CardNo;
    int Cost = 0;

    void Map(JsonFields& fields) {
        fields("CardNo", CardNo);
        fields("Cost", Cost);
    }
};

/// A price for each of the three higher card classes, which nothing reads. It goes by the name
/// `NodeJSRestfulManager::CardActivationPrice`.
struct CardActivationPrice {
    int Rare = 0;
    int Hero = 0;
    int Legend = 0;

    void Map(JsonFields& fields) {
        fields("Rare", Rare);
        fields("Hero", Hero);
        fields("Legend", Legend);
    }
};

}  // namespace duelgate
