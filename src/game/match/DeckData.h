#pragma once

#include <string>

#include "platform/text/Json.h"

namespace duelgate {

/// The copies of one card in a deck.
struct DeckData {
    std::string cardKey;
    int cardCount = 0;
    int level = 0;

    void Map(JsonFields& fields) {
        fields("cardKey", cardKey);
        fields("cardCount", cardCount);
        fields("level", level);
    }
};

}  // namespace duelgate
