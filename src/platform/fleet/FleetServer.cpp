#include "platform/fleet/FleetServer.h"

#include "platform/loop/PerRun.h"

namespace duelgate {
namespace {

/// A process that no fleet started: there is nobody to answer.
class NoFleet final : public FleetService {
public:
    FleetOutcome InitSDK() override { return Refusal(); }
    // The parameters are dropped, so none of their callbacks runs.
    FleetOutcome ProcessReady(const FleetProcessParameters&) override { return Refusal(); }
    FleetOutcome ActivateGameSession() override { return Refusal(); }
    FleetOutcome AcceptPlayerSession(const std::string&) override { return Refusal(); }
    FleetOutcome GetGameSessionId(std::string&) override { return Refusal(); }
    // Leaves the list as it was, so a caller must look at the outcome: an empty list alone does
    // not tell a refusal from a session without players.
    FleetOutcome DescribePlayerSessions(const std::string&, int, std::vector<FleetPlayerSession>&) override {
        return Refusal();
    }
    FleetOutcome TerminateGameSession() override { return Refusal(); }
    FleetOutcome ProcessEnding() override { return Refusal(); }

private:
    static FleetOutcome Refusal() { return {false, "No fleet started this process."}; }
};

struct Current {
    std::shared_ptr<FleetService> service;
    // After the network's receive, in the same phase: an answer that comes in this poll is taken by the frame's
    // components (the match server weighs again the requests that waited for it) before the next receive, whose new
    // connections may drop one that no longer waits, sees it.
    static constexpr int kAfterTheNetwork = 1;
    // The hook captures `this`, so a `Current` must stay at its address for as long as the hook
    // can fire.
    FrameHook poll{FramePhase::Receive,
                   [this] {
                       if (service) service->Poll();
                   },
                   kAfterTheNetwork};
};
PerRun<Current> current;

// The reference lasts only while something owns the service, so do not keep it across a
// `UseService`.
FleetService& Service() {
    std::shared_ptr<FleetService>& service = current->service;
    if (!service) service = std::make_shared<NoFleet>();
    return *service;
}

}  // namespace

// Blocks for as long as `AcceptPlayerSession` does; the reply is already done when the caller
// first sees it.
std::shared_ptr<const FleetReply> FleetService::StartAcceptPlayerSession(const std::string& playerSessionId) {
    auto reply = std::make_shared<FleetReply>();
    reply->outcome = AcceptPlayerSession(playerSessionId);
    reply->isDone = true;
    return reply;
}

std::shared_ptr<const FleetReply> FleetService::StartDescribePlayerSessions(const std::string& gameSessionId,
                                                                            int limit) {
    auto reply = std::make_shared<FleetReply>();
    reply->outcome = DescribePlayerSessions(gameSessionId, limit, reply->playerSessions);
    reply->isDone = true;
    return reply;
}

void FleetServer::UseService(std::shared_ptr<FleetService> service) {
    current->service = std::move(service);
}

FleetOutcome FleetServer::InitSDK() {
    return Service().InitSDK();
}

FleetOutcome FleetServer::ProcessReady(const FleetProcessParameters& parameters) {
    return Service().ProcessReady(parameters);
}

FleetOutcome FleetServer::ActivateGameSession() {
    return Service().ActivateGameSession();
}

FleetOutcome FleetServer::AcceptPlayerSession(const std::string& playerSessionId) {
    return Service().AcceptPlayerSession(playerSessionId);
}

FleetOutcome FleetServer::GetGameSessionId(std::string& gameSessionId) {
    return Service().GetGameSessionId(gameSessionId);
}

FleetOutcome FleetServer::DescribePlayerSessions(const std::string& gameSessionId, int limit,
                                                 std::vector<FleetPlayerSession>& playerSessions) {
    return Service().DescribePlayerSessions(gameSessionId, limit, playerSessions);
}

FleetOutcome FleetServer::TerminateGameSession() {
    return Service().TerminateGameSession();
}

FleetOutcome FleetServer::ProcessEnding() {
    return Service().ProcessEnding();
}

std::shared_ptr<const FleetReply> FleetServer::StartAcceptPlayerSession(const std::string& playerSessionId) {
    return Service().StartAcceptPlayerSession(playerSessionId);
}

std::shared_ptr<const FleetReply> FleetServer::StartDescribePlayerSessions(const std::string& gameSessionId,
                                                                           int limit) {
    return Service().StartDescribePlayerSessions(gameSessionId, limit);
}

}  // namespace duelgate
