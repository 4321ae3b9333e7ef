#pragma once

#include <functional>
#include <memory>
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

/// The answer to a call that does not wait for it: `isDone` turns true, on the main thread between two frames, once the
/// outcome is in, or once the fleet has taken too long and the call counts as unanswered.
struct FleetReply {
    bool isDone = false;
    FleetOutcome outcome;
    std::vector<FleetPlayerSession> playerSessions;  ///< Those that a description found.
};

/// What the process tells the fleet service when it is ready to host. The callbacks run on the main thread.
struct FleetProcessParameters {
    std::function<void(const FleetGameSession& session)> onStartGameSession;
    std::function<void()> onProcessTerminate;
    std::function<bool()> onHealthCheck;
    int port = 0;
    std::vector<std::string> logPaths;
};

/// What answers the fleet calls of this process.
class FleetService {
public:
    virtual ~FleetService() = default;

    virtual FleetOutcome InitSDK() = 0;
    virtual FleetOutcome ProcessReady(const FleetProcessParameters& parameters) = 0;
    virtual FleetOutcome ActivateGameSession() = 0;
    virtual FleetOutcome AcceptPlayerSession(const std::string& playerSessionId) = 0;
    virtual FleetOutcome GetGameSessionId(std::string& gameSessionId) = 0;
    virtual FleetOutcome DescribePlayerSessions(const std::string& gameSessionId, int limit,
                                                std::vector<FleetPlayerSession>& playerSessions) = 0;
    virtual FleetOutcome TerminateGameSession() = 0;
    virtual FleetOutcome ProcessEnding() = 0;

    /// As `AcceptPlayerSession` and `DescribePlayerSessions`, but the caller does not wait. A service whose answers
    /// cost no time may answer at once, as these do.
    virtual std::shared_ptr<const FleetReply> StartAcceptPlayerSession(const std::string& playerSessionId);
    virtual std::shared_ptr<const FleetReply> StartDescribePlayerSessions(const std::string& gameSessionId, int limit);

    /// Runs the callbacks of what the fleet asked since the last call. The frame loop calls it.
    virtual void Poll() {}
};

/// The server side of the hosting fleet service: one process hosts one game session at a time. Until a service is
/// given, every call fails.
class FleetServer {
public:
    /// Replaces the service for the rest of the run.
    static void UseService(std::shared_ptr<FleetService> service);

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

    /// The calls that a connect request leads to, which the frame must not wait for.
    static std::shared_ptr<const FleetReply> StartAcceptPlayerSession(const std::string& playerSessionId);
    static std::shared_ptr<const FleetReply> StartDescribePlayerSessions(const std::string& gameSessionId, int limit);
};

}  // namespace duelgate
