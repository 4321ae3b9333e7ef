#pragma once

#include <string>
#include <utility>

#include "platform/replication/WireFields.h"

namespace duelgate {

/// A player's profile inside a match. The field order is the wire order.
struct IngameUserInfoData {
    IngameUserInfoData() = default;
    IngameUserInfoData(std::string id, std::string nickname, std::string mainCardNo, int currentSeasonRankScore,
                       int winningStreak, int losingStreak)
        : ID(std::move(id)),
          Nickname(std::move(nickname)),
          winningStreak(winningStreak),
          currentSeasonRankScore(currentSeasonRankScore),
          mainCardNo(std::move(mainCardNo)),
          losingStreak(losingStreak) {}

    std::string ID;  ///< "AiPlayer" for the computer opponent.
    std::string Nickname;
    int winningStreak = 0;
    int currentSeasonRankScore = 0;
    std::string mainCardNo;
    int losingStreak = 0;

    WIRE_FIELDS(ID, Nickname, winningStreak, currentSeasonRankScore, mainCardNo, losingStreak);
};

}  // namespace duelgate
