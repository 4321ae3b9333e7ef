/*
 * Plain guild records, one for a member's standing and one for a guild's creation; numbers start
 * at zero.
 */
#pragma once

#include <string>

namespace duelgate {

struct UserGuildInfo {
    int posAtGuild = 0;
    int winCount = 0;
    int loseCount = 0;
    bool isPossibleLeagueMatch = false;
};

struct CreatingGuildData {
    std::string userID;
    std::string name;
    bool isPrivate = false;
    std::string markName;
};

}  // namespace duelgate
