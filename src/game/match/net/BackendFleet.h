#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fleet/FleetServer.h"
#include "platform/http/HttpCall.h"
#include "platform/text/Json.h"

namespace duelgate {

/// The fleet service of the local backend, for a match server that its fleet started: the commands "Fleet/..." in the
/// backend's envelope, with the secret that the process was started with. The process learns the fleet's game session
/// and its end by asking every second; when the fleet has not answered for a while it is gone, and the process ends.
/// The calls that a connect request leads to are not waited for: `Poll` fills in their answers.
class BackendFleet final : public FleetService {
public:
    /// The variables that a fleet sets for the servers it starts: the backend's command address and the secret.
    static constexpr const char* kAddressVariable = "DUELGATE_FLEET";
    static constexpr const char* kSecretVariable = "DUELGATE_FLEET_PROCESS";

    /// Seconds between two questions, and how many may go unanswered before the fleet counts as gone.
    static constexpr double kPollSeconds = 1;
    static constexpr int kMissedPollsUntilGone = 10;

    /// Real seconds that a call waits for its answer, as long as the game waits for any answer of the backend.
    static constexpr double kCallLimitSeconds = 10;

    /// The service of the fleet that started this process; none if no fleet did.
    static std::shared_ptr<BackendFleet> FromEnvironment();

    /// The secret that the fleet started this process with, which also signs the match server in at the backend;
    /// empty if no fleet started it.
    static std::string ProcessSecret();

    BackendFleet(std::string commandAddress, std::string processSecret);

    FleetOutcome InitSDK() override;
    FleetOutcome ProcessReady(const FleetProcessParameters& parameters) override;
    FleetOutcome ActivateGameSession() override;
    FleetOutcome AcceptPlayerSession(const std::string& playerSessionId) override;
    FleetOutcome GetGameSessionId(std::string& gameSessionId) override;
    FleetOutcome DescribePlayerSessions(const std::string& gameSessionId, int limit,
                                        std::vector<FleetPlayerSession>& playerSessions) override;
    FleetOutcome TerminateGameSession() override;
    FleetOutcome ProcessEnding() override;

    /// Over the HTTP worker; the answers come in with `Poll`.
    std::shared_ptr<const FleetReply> StartAcceptPlayerSession(const std::string& playerSessionId) override;
    std::shared_ptr<const FleetReply> StartDescribePlayerSessions(const std::string& gameSessionId, int limit) override;

    void Poll() override;

private:
    /// A status word, or the deciphered document.
    struct Answer {
        bool answered = false;
        std::string word;
        std::optional<Json> document;
    };

    /// A call that nothing waits for, and what its answer is to fill in.
    struct Started {
        HttpCall call;
        double deadline = 0;
        std::shared_ptr<FleetReply> reply;
        bool isDescription = false;
    };

    /// Waits for the answer.
    Answer Call(const std::string& command, Json request) const;
    std::optional<HttpCall> Send(const std::string& command, Json request) const;
    static Answer Read(const HttpCall& call);
    FleetOutcome Outcome(const Answer& answer) const;
    FleetOutcome ReadSessions(const Answer& answer, std::vector<FleetPlayerSession>& playerSessions) const;
    std::shared_ptr<const FleetReply> Start(const std::string& command, Json request, bool isDescription);
    void Finish(FleetReply& reply, bool isDescription, const Answer& answer) const;
    void AdvanceStarted();
    void TakePoll(const Answer& answer);
    void EndProcess();

    std::string commandAddress;
    std::string processSecret;
    FleetProcessParameters parameters;
    bool isReady = false;
    bool isEnded = false;
    std::optional<FleetGameSession> gameSession;
    std::optional<HttpCall> pending;
    std::vector<Started> started;
    double nextPollTime = 0;
    int missedPolls = 0;
};

}  // namespace duelgate
