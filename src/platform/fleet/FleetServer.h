#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace duelgate {

/// A game session that the hosting fleet placed on this process.
struct FleetGameSession {
    std::string IpAddress;
    int Port = 0;
    std::string GameSessionId;
    int MaximumPlayerSessionCount = 0;
    std::vector<std::pair<std::string, std::string>> GameProperties;
};

/// A player's seat in a game session.
struct FleetPlayerSession {
    std::string PlayerId;  ///< The user id.
    std::string PlayerSessionId;
};

/// What a call to the fleet service answered.
struct FleetOutcome {
    bool success = false;
    std::string error;  ///< Empty on success.
};

/// What the process tells the fleet service when it is ready to host. The callbacks run on the main thread.
struct FleetProcessParameters {
    std::function<void(const FleetGameSession& session)> onStartGameSession;
    std::function<void()> onProcessTerminate;
    std::function<bool()> onHealthCheck;
    int port = 0;
    std::vector<std::string> logPaths;
};

/// The server side of the hosting fleet service: one process hosts one game session at a time.
// PENDING: bodies, and the local backend's side of the service
class FleetServer {
public:
    static FleetOutcome InitSDK();
    static FleetOutcome ProcessReady(const FleetProcessParameters& parameters);
    static FleetOutcome ActivateGameSession();

    /// Success means that the player session belongs to this game session and may join.
    static FleetOutcome AcceptPlayerSession(const std::string& playerSessionId);
    static FleetOutcome GetGameSessionId(std::string& gameSessionId);
    static FleetOutcome DescribePlayerSessions(const std::string& gameSessionId, int limit,
                                               std::vector<FleetPlayerSession>& playerSessions);
    static FleetOutcome TerminateGameSession();
    static FleetOutcome ProcessEnding();
};

}  // namespace duelgate
