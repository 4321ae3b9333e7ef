/*
 * Holds one player's backend record and lists its fields for two uses, by name for JSON and in
 * order for the wire. Both lists cover the same fifteen members, so a new member has to be added
 * to each of them.
 */
#pragma once

#include <string>

#include "platform/replication/WireFields.h"
#include "platform/text/Json.h"

namespace duelgate {

/// A player as the backend records them.
struct UserInfoData {
    std::string ID;
    std::string Nickname;
    // The stored total, which already includes any change that the display has yet to show; the
    // pending part is kept outside this record.
    int MagicInk = 0;  ///< Gold.
    int Cash = 0;      ///< Gems.
    int CurrentDeckIndex = 0;
    int currentSeasonPrevRankScore = 0;
    int currentSeasonRankScore = 0;
    int preRankScore = 0;  ///< Before the latest change, until the lobby has shown that change.
    int currentSeasonRanking = 0;
    int totalGameCount = 0;
    int totalWinCount = 0;
    int winningStreak = 0;
    int losingStreak = 0;
    std::string mainCardNo;
    bool writeReviewFlag = false;  ///< The review prompt was answered.

    void Map(JsonFields& fields) {
        // The quoted names are the keys in the JSON, so renaming a member must leave its string
        // alone, or the value no longer matches the backend's key.
        fields("ID", ID);
        fields("Nickname", Nickname);
        fields("MagicInk", MagicInk);
        fields("Cash", Cash);
        fields("CurrentDeckIndex", CurrentDeckIndex);
        fields("currentSeasonPrevRankScore", currentSeasonPrevRankScore);
        fields("currentSeasonRankScore", currentSeasonRankScore);
        fields("preRankScore", preRankScore);
        fields("currentSeasonRanking", currentSeasonRanking);
        fields("totalGameCount", totalGameCount);
        fields("totalWinCount", totalWinCount);
        fields("winningStreak", winningStreak);
        fields("losingStreak", losingStreak);
        fields("mainCardNo", mainCardNo);
        fields("writeReviewFlag", writeReviewFlag);
    }

    WIRE_FIELDS(ID, Nickname, MagicInk, Cash, CurrentDeckIndex, currentSeasonPrevRankScore, currentSeasonRankScore,
                preRankScore, currentSeasonRanking, totalGameCount, totalWinCount, winningStreak, losingStreak,
                mainCardNo, writeReviewFlag);
};

}  // namespace duelgate
