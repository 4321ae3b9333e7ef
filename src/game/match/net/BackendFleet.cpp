/*
 * Talks to the fleet's backend over HTTP on behalf of one server process. Commands either block in
 * Call until they are answered, or go through Start, which hands out a reply that later Poll calls
 * fill in. After a successful ProcessReady, Poll also asks the backend at intervals for news, and
 * its answers start the game session or end the process through the callbacks in the stored
 * parameters. Poll must therefore be called regularly, or started calls stay unfinished.
 */
#include "game/match/net/BackendFleet.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "game/core/Crypto.h"
#include "game/net/NetworkManager.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

std::optional<FleetGameSession> ReadGameSession(const Json& document) {
    // An answer without a session object gives nullopt, which TakePoll reads as no session yet.
    if (!document.IsObject()) return std::nullopt;
    FleetGameSession session;
    session.IpAddress = document.Get<std::string>("IpAddress");
    session.Port = document.Get<int>("Port");
    session.GameSessionId = document.Get<std::string>("GameSessionId");
    session.MaximumPlayerSessionCount = document.Get<int>("MaximumPlayerSessionCount");
    for (const Json& property : document["GameProperties"].Items()) {
        session.GameProperties.emplace_back(property.Get<std::string>("Key"), property.Get<std::string>("Value"));
    }
    return session;
}

}  // namespace

// Gives null unless both variables are set; an empty value counts as not set.
std::shared_ptr<BackendFleet> BackendFleet::FromEnvironment() {
    const char* address = std::getenv(kAddressVariable);
    const std::string secret = ProcessSecret();
    if (!address || !*address || secret.empty()) return nullptr;
    return std::make_shared<BackendFleet>(address, secret);
}

std::string BackendFleet::ProcessSecret() {
    const char* secret = std::getenv(kSecretVariable);
    return secret ? secret : "";
}

BackendFleet::BackendFleet(std::string commandAddress, std::string processSecret)
    : commandAddress(std::move(commandAddress)), processSecret(std::move(processSecret)) {}

std::optional<HttpCall> BackendFleet::Send(const std::string& command, Json request) const {
    // The secret is added here for every command, so callers pass only the command's own fields.
    request.Set("Process", processSecret);
    return NetworkManager::StartGetResponse(commandAddress, "Fleet/" + command, request, HttpMethod::Post);
}

// An answer comes in one of two forms: an encrypted JSON document, or a bare word such as SUCCEED
// or an error code. Text that does not decrypt to valid JSON is kept unchanged as the word, and no
// text at all means unanswered.
BackendFleet::Answer BackendFleet::Read(const HttpCall& call) {
    const std::optional<std::string> text = NetworkManager::EndGetResponse(call);
    if (!text) return {};
    if (const std::string plain = Crypto::Decrypt2(*text); !plain.empty()) {
        if (std::optional<Json> document = Json::TryParse(plain)) return {true, "", std::move(document)};
    }
    return {true, *text, std::nullopt};
}

BackendFleet::Answer BackendFleet::Call(const std::string& command, Json request) const {
    auto call = Send(command, std::move(request));
    if (!call) return {};
    // A backend that does not answer must not hold the match for good: past the limit the call counts as unanswered.
    const double deadline = Clock::RealNow() + kCallLimitSeconds;
    // This blocks the calling thread, looking again every 2 milliseconds.
    while (!call->IsDone()) {
        if (Clock::RealNow() >= deadline) {
            call->Cancel();
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Read(*call);
}

// The reply is shared between the caller and the started list, so it stays valid if either lets go
// of it. If the request cannot be sent, it comes back already done, with a failed outcome.
std::shared_ptr<const FleetReply> BackendFleet::Start(const std::string& command, Json request, bool isDescription) {
    auto reply = std::make_shared<FleetReply>();
    std::optional<HttpCall> call = Send(command, std::move(request));
    if (!call) {
        Finish(*reply, isDescription, {});
        return reply;
    }
    started.push_back({std::move(*call), Clock::RealNow() + kCallLimitSeconds, reply, isDescription});
    return reply;
}

void BackendFleet::Finish(FleetReply& reply, bool isDescription, const Answer& answer) const {
    reply.outcome = isDescription ? ReadSessions(answer, reply.playerSessions) : Outcome(answer);
    // Set last, so that a reply marked done already has its outcome and sessions.
    reply.isDone = true;
}

void BackendFleet::AdvanceStarted() {
    std::erase_if(started, [this](Started& call) {
        // Completion is tested before the deadline, so an answer that is there when the limit
        // passes still counts.
        if (call.call.IsDone()) {
            Finish(*call.reply, call.isDescription, Read(call.call));
        } else if (Clock::RealNow() >= call.deadline) {
            // As long as a call that waits would: then it counts as unanswered.
            call.call.Cancel();
            Finish(*call.reply, call.isDescription, {});
        } else {
            return false;
        }
        return true;
    });
}

std::shared_ptr<const FleetReply> BackendFleet::StartAcceptPlayerSession(const std::string& playerSessionId) {
    return Start("AcceptPlayerSession", {{"PlayerSessionId", playerSessionId}}, false);
}

std::shared_ptr<const FleetReply> BackendFleet::StartDescribePlayerSessions(const std::string& gameSessionId,
                                                                            int limit) {
    return Start("DescribePlayerSessions", {{"GameSessionId", gameSessionId}, {"Limit", limit}}, true);
}

// A document counts as success whatever it contains. Of the words only SUCCEED does; another word
// becomes the error text.
FleetOutcome BackendFleet::Outcome(const Answer& answer) const {
    if (!answer.answered) return {false, "The fleet does not answer."};
    if (answer.document || answer.word == "SUCCEED") return {true, ""};
    return {false, answer.word};
}

FleetOutcome BackendFleet::InitSDK() {
    return {true, ""};
}

FleetOutcome BackendFleet::ProcessReady(const FleetProcessParameters& given) {
    Json logPaths = Json::Array();
    for (const std::string& path : given.logPaths) logPaths.Add(path);
    const FleetOutcome outcome = Outcome(Call("ProcessReady", {{"Port", given.port}, {"LogPaths", logPaths}}));
    // Polling starts only after an accepted registration, and the callbacks are stored before it
    // can begin.
    if (outcome.success) {
        parameters = given;
        isReady = true;
    }
    return outcome;
}

FleetOutcome BackendFleet::ActivateGameSession() {
    return Outcome(Call("ActivateGameSession", Json::Object()));
}

FleetOutcome BackendFleet::AcceptPlayerSession(const std::string& playerSessionId) {
    return Outcome(Call("AcceptPlayerSession", {{"PlayerSessionId", playerSessionId}}));
}

FleetOutcome BackendFleet::GetGameSessionId(std::string& gameSessionId) {
    // Answered from the session that a poll delivered, without a call to the backend.
    if (!gameSession) return {false, "No game session was started."};
    gameSessionId = gameSession->GameSessionId;
    return {true, ""};
}

FleetOutcome BackendFleet::DescribePlayerSessions(const std::string& gameSessionId, int limit,
                                                  std::vector<FleetPlayerSession>& playerSessions) {
    return ReadSessions(Call("DescribePlayerSessions", {{"GameSessionId", gameSessionId}, {"Limit", limit}}),
                        playerSessions);
}

FleetOutcome BackendFleet::ReadSessions(const Answer& answer, std::vector<FleetPlayerSession>& playerSessions) const {
    const FleetOutcome outcome = Outcome(answer);
    // The caller's list is emptied even when the call failed, so old entries do not survive.
    playerSessions.clear();
    // A bare SUCCEED is a failure here, because the caller needs the list itself.
    if (!answer.document) return outcome.success ? FleetOutcome{false, "The fleet answered no list."} : outcome;
    for (const Json& session : (*answer.document)["PlayerSessions"].Items()) {
        playerSessions.push_back({session.Get<std::string>("PlayerId"), session.Get<std::string>("PlayerSessionId")});
    }
    return outcome;
}

FleetOutcome BackendFleet::TerminateGameSession() {
    return Outcome(Call("TerminateGameSession", Json::Object()));
}

FleetOutcome BackendFleet::ProcessEnding() {
    // Set before the call, so that polling stops whatever the answer is, and the process's own
    // ending does not trigger onProcessTerminate.
    isEnded = true;
    return Outcome(Call("ProcessEnding", Json::Object()));
}

void BackendFleet::Poll() {
    // Comes before the readiness check, so that started calls are finished even before
    // registration and after the end.
    AdvanceStarted();
    if (!isReady || isEnded) return;
    // One poll is under way at a time; the next is sent only after this one has been read.
    if (pending) {
        if (!pending->IsDone()) return;
        const Answer answer = Read(*pending);
        pending.reset();
        TakePoll(answer);
        return;
    }
    if (Clock::RealNow() < nextPollTime) return;
    // The interval is counted from the sending, not from the answer.
    nextPollTime = Clock::RealNow() + kPollSeconds;
    pending = Send("PollProcess", Json::Object());
}

void BackendFleet::TakePoll(const Answer& answer) {
    // Any answer without a document counts as missed, an unexpected word as well as silence. Only
    // misses in a row add up, since a document sets the count back to 0.
    if (!answer.document) {
        // A fleet that no longer knows this process, or that stopped answering, has gone away.
        if (answer.word == "ERR_MISMATCH_KEY" || ++missedPolls >= kMissedPollsUntilGone) {
            Log::Warning("The fleet is gone: {0}", answer.answered ? answer.word : "no answer");
            EndProcess();
        }
        return;
    }
    missedPolls = 0;
    const Json& document = *answer.document;
    // The session is taken once; later answers that repeat it do not call onStartGameSession
    // again. It is stored before the callback, so GetGameSessionId already works inside it.
    if (!gameSession) {
        if (std::optional<FleetGameSession> started = ReadGameSession(document["GameSession"])) {
            gameSession = started;
            if (parameters.onStartGameSession) parameters.onStartGameSession(*started);
        }
    }
    // Checked after the session, so an answer that carries both starts the session first and then
    // ends the process.
    if (document.GetOr("Terminate", false)) EndProcess();
}

void BackendFleet::EndProcess() {
    // The flag makes the callback run at most once, and it is set first so that a nested call
    // returns here.
    if (isEnded) return;
    isEnded = true;
    if (parameters.onProcessTerminate) parameters.onProcessTerminate();
}

}  // namespace duelgate
