#pragma once

#include <string>
#include <vector>

#include "platform/text/Json.h"

namespace duelgate {

/// A game session as the backend describes it.
struct GameSessionData {
    std::string GameSessionId;
    std::string IpAddress;
    int Port = 0;
    std::string Status;  ///< "ACTIVE" while its server runs the match.

    void Map(JsonFields& fields) {
        fields("GameSessionId", GameSessionId);
        fields("IpAddress", IpAddress);
        fields("Port", Port);
        fields("Status", Status);
    }
};

struct DescribeGameSessionDetailsResponseData {
    GameSessionData GameSession;

    void Map(JsonFields& fields) { fields("GameSession", GameSession); }
};

/// The backend's answer about a player's game sessions.
struct DescribeGameSessionDetailsResponse {
    std::vector<DescribeGameSessionDetailsResponseData> GameSessionDetails;

    void Map(JsonFields& fields) { fields("GameSessionDetails", GameSessionDetails); }
};

}  // namespace duelgate
