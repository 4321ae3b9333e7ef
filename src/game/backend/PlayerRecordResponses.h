#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/backend/CardRecords.h"
#include "game/lobby/data/GameRecordData.h"
#include "game/lobby/data/RankingData.h"
#include "game/match/ai/IngameRecordData.h"
#include "platform/text/Json.h"

namespace duelgate {

/// A card and its figure in a top-three list.
struct Tope3DataItem {
    std::string CardNo;
    int Value = 0;

    void Map(JsonFields& fields) {
        fields("CardNo", CardNo);
        fields("Value", Value);
    }
};

/// A player's three cards of most cost spent, most placements and most locks, largest first.
struct Tope3Data {
    std::vector<Tope3DataItem> costarr;
    std::vector<Tope3DataItem> droparr;
    std::vector<Tope3DataItem> lockarr;

    void Map(JsonFields& fields) {
        fields("costarr", costarr);
        fields("droparr", droparr);
        fields("lockarr", lockarr);
    }
};

/// Card keys with their figures, largest first. A map sorted by key would lose that order.
using RankedCardFigures = std::vector<std::pair<std::string, int>>;

struct CurrentUserRankingDataResponse {
    std::vector<UserRankingData> CurrentUserRankingData;
    std::vector<UserRankingData> LastUserRankingData;

    void Map(JsonFields& fields) {
        fields("CurrentUserRankingData", CurrentUserRankingData);
        fields("LastUserRankingData", LastUserRankingData);
    }
};

/// One recent match of a player: "DRAW" or the winner's id, and the player's side of it.
struct PlayerRecordDatasResponseItem {
    std::string WinnerID;
    PlayerGameRecordData playerData;

    void Map(JsonFields& fields) {
        fields("WinnerID", WinnerID);
        fields("playerData", playerData);
    }
};

struct LastPlayerRecordDatasResponse {
    std::string ID;
    int oldRankScore = 0;
    std::vector<PlayerRecordDatasResponseItem> list;
    std::vector<CardCostDicItem> cardCollectionData;

    void Map(JsonFields& fields) {
        fields("ID", ID);
        fields("oldRankScore", oldRankScore);
        fields("list", list);
        fields("cardCollectionData", cardCollectionData);
    }
};

/// A season's or all time's figures of one player; both replies have this form.
struct PlayerRecordDatasResponse {
    std::string ID;
    std::string Nickname;
    std::string MainCard;
    int Rank = 0;
    int RankScore = 0;
    int UserCount = 0;
    int WinningStreak = 0;
    int WinCount = 0;
    std::optional<Tope3Data> top3Info;

    void Map(JsonFields& fields) {
        fields("ID", ID);
        fields("Nickname", Nickname);
        fields("MainCard", MainCard);
        fields("Rank", Rank);
        fields("RankScore", RankScore);
        fields("UserCount", UserCount);
        fields("WinningStreak", WinningStreak);
        fields("WinCount", WinCount);
        fields("top3Info", top3Info);
    }
};
using SeasonPlayerRecordDatasResponse = PlayerRecordDatasResponse;
using TotalPlayerRecordDatasResponse = PlayerRecordDatasResponse;

/// The three figures worked out from a player's recent matches, each with at most three cards.
struct ProcessedPlayerRecordData {
    RankedCardFigures costDic;
    RankedCardFigures dropDic;
    RankedCardFigures lockDic;
};

struct AllMyMatchRecordDatas {
    std::vector<PersonalMatchRecordData> personalArr;

    void Map(JsonFields& fields) { fields("personalArr", personalArr); }
};

}  // namespace duelgate
