#pragma once

#include <string>
#include <vector>

#include "game/match/EMatchType.h"

namespace duelgate {

class JsonFields;

/// One matched session: its kind, ticket, game session, server and matched players. Kept in the signed-in user's data
/// under "MatchingInfo", and at the backend for a rejoin.
// PENDING: bodies
struct MatchingInfo {
    /// No test for duplicates.
    void AddPlayerId(const std::string& playerId) { matchedPlayerIds.push_back(playerId); }
    bool TryGetPlayerId(const std::string& playerId) const;
    std::string GetLog() const;

    /// Read by these names; the ids come back as "matchedPlayerIds", though they are sent as "playerIds".
    void Map(JsonFields& fields);

    EMatchType matchType = EMatchType::NONE;
    std::string matchTicketId;
    std::string gameSessionId;
    std::string serverIp;
    int serverPort = 0;
    std::string creationDate;
    std::vector<std::string> matchedPlayerIds;
};

}  // namespace duelgate
