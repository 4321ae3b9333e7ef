/*
 * Holds the plain records that describe rewards in JSON, both those promised and those given. Each
 * record has a Map method that ties JSON keys to its members, and the same list serves whatever
 * JsonFields is passed in. A new member therefore needs a line in Map as well, or it is left out.
 */
#pragma once

#include <string>

#include "game/core/ECardClass.h"
#include "platform/text/Json.h"

namespace duelgate {

// What a reward promises.

struct RewardCardInfo {
    // Empty braces give the enumeration the value 0 until Map fills it.
    ECardClass CardClass{};
    int CardCount = 0;

    void Map(JsonFields& fields) {
        // JSON keys are case-sensitive: here CardClass is capitalised, while GetCardData uses
        // cardClass.
        fields("CardClass", CardClass);
        fields("CardCount", CardCount);
    }
};

struct RewardPieceInfo {
    ECardClass CardClass{};
    int PieceCount = 0;

    void Map(JsonFields& fields) {
        fields("CardClass", CardClass);
        fields("PieceCount", PieceCount);
    }
};

struct RewardBoxInfo {
    std::string boxID;
    int boxCount = 0;

    void Map(JsonFields& fields) {
        fields("boxID", boxID);
        fields("boxCount", boxCount);
    }
};

// What a reward gave. The backend turned `convertedCount` of it, which the player had no room for, into
// `convertedGold`.

struct GetCardData {
    std::string cardNo;
    ECardClass cardClass{};
    int cardCount = 0;
    int convertedCount = 0;
    int convertedGold = 0;

    void Map(JsonFields& fields) {
        fields("cardNo", cardNo);
        fields("cardClass", cardClass);
        fields("cardCount", cardCount);
        fields("convertedCount", convertedCount);
        fields("convertedGold", convertedGold);
    }
};

struct GetPieceData {
    std::string cardNo;
    ECardClass cardClass{};
    int pieceCount = 0;
    int convertedCount = 0;
    int convertedGold = 0;

    void Map(JsonFields& fields) {
        fields("cardNo", cardNo);
        fields("cardClass", cardClass);
        fields("pieceCount", pieceCount);
        fields("convertedCount", convertedCount);
        fields("convertedGold", convertedGold);
    }
};

struct GetEmoticonData {
    std::string emoticonID;
    int amount = 0;
    // Unlike cards and pieces, emoticons carry no count of converted ones, only the gold.
    int convertedGold = 0;

    void Map(JsonFields& fields) {
        fields("emoticonID", emoticonID);
        fields("amount", amount);
        fields("convertedGold", convertedGold);
    }
};

}  // namespace duelgate
