/*
 * Plain records for ranking lists and seasons. `UserRankingData` and `CurrentSeasonInfo` bind
 * their members to JSON names in `Map`, while `SeasonRankData` has no `Map` and is filled member
 * by member.
 */
#pragma once

#include <string>

#include "game/core/ERankRating.h"
#include "platform/text/Json.h"

namespace duelgate {

/// A row of a ranking list.
struct UserRankingData {
    std::string id;
    std::string nickname;
    std::string guildName;
    std::string mainCardNo;
    int ranking = 0;
    int rankScore = 0;
    int changedRanking = 0;  ///< Against the previous ranking.
    ERankRating rankRating{};
    std::string mainCard;

    // The quoted names belong to the JSON format, so a member can be renamed freely as long as its
    // text here stays.
    void Map(JsonFields& fields) {
        fields("id", id);
        fields("nickname", nickname);
        fields("guildName", guildName);
        fields("mainCardNo", mainCardNo);
        fields("ranking", ranking);
        fields("rankScore", rankScore);
        fields("changedRanking", changedRanking);
        fields("rankRating", rankRating);
        fields("mainCard", mainCard);
    }
};

struct CurrentSeasonInfo {
    int Season = 0;
    DateTime EndDate;

    // These names start with capitals, unlike those of `UserRankingData`.
    void Map(JsonFields& fields) {
        fields("Season", Season);
        fields("EndDate", EndDate);
    }
};

struct SeasonRankData {
    int SeasonID = 0;
    int RankScore = 0;
    ERankRating RankRating{};
};

}  // namespace duelgate
