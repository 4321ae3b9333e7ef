// The hosting fleet's side of a match server: the name under which the server is reached, and the calls of its fleet
// service. A server proves itself with the secret that the fleet started it with, as "Process".
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "platform/log/Log.h"

namespace duelgate::devserver {
namespace {

/// The fleet's servers run on this machine, so the name leads here.
constexpr std::string_view kMatchServerDomain = "localhost";

/// Carries no token: the server has none before its game session. The guid names the program, and only a peer where
/// match servers may run gets an answer.
Reply RegistDomain(CommandCall& call) {
    const BackendSettings& choices = call.backend.Choices();
    if (choices.matchServerGuid.empty() || call.Text("guid") != choices.matchServerGuid) {
        Log::Warning("Backend : a domain registration with an unknown guid from {0}", call.peerAddress);
        return Reply::Word("ERR_INVALID_ACCESS");
    }
    if (!choices.IsMatchServerAddress(call.peerAddress)) {
        Log::Warning("Backend : a domain registration from {0}, where no match server runs", call.peerAddress);
        return Reply::Word("ERR_INVALID_ACCESS");
    }
    return Reply::Value(kMatchServerDomain);
}

/// The game session of the calling process; throws `NoRecord` for a secret that the fleet did not give.
Fleet::GameSession& SessionOf(CommandCall& call) {
    Fleet::GameSession* session = call.backend.MatchFleet().SessionOf(call.Text("Process"));
    if (!session) throw NoRecord("no process of the fleet has that secret");
    return *session;
}

/// A ready call that comes past the fleet's ready limit comes from a server that gave up waiting for its answer: the
/// server is stopped and its match fails instead.
Reply ProcessReady(CommandCall& call) {
    const std::string gameSessionId = SessionOf(call).gameSessionId;
    if (!call.backend.MatchFleet().MarkReady(call.Text("Process"))) return Reply::Word("ERR_TIMED_OUT");
    Log::Info("Backend : the match server of {0} is ready on port {1}", gameSessionId, call.Int("Port"));
    return Reply::Word("SUCCEED");
}

/// What the fleet asks of a ready process: the game session to host, or that it end.
Reply PollProcess(CommandCall& call) {
    const Fleet::GameSession& session = SessionOf(call);
    Json gameSession;
    if (call.backend.MatchFleet().IsReady(call.Text("Process"))) {
        gameSession = {{"IpAddress", session.ipAddress},
                       {"Port", session.port},
                       {"GameSessionId", session.gameSessionId},
                       {"MaximumPlayerSessionCount", session.maximumPlayerSessionCount},
                       {"GameProperties", Json::Array({Json{{"Key", "MatchType"}, {"Value", session.matchType}}})}};
    }
    return Reply::Document({{"GameSession", gameSession}, {"Terminate", session.status == "TERMINATED"}});
}

Reply ActivateGameSession(CommandCall& call) {
    Fleet::GameSession& session = SessionOf(call);
    call.backend.MatchFleet().SetStatus(session, "ACTIVE");
    Log::Info("Backend : the match {0} is placed", session.gameSessionId);
    return Reply::Word("SUCCEED");
}

/// A player session of this game session may join, again after a drop.
Reply AcceptPlayerSession(CommandCall& call) {
    Fleet::GameSession& session = SessionOf(call);
    if (call.backend.MatchFleet().AcceptPlayerSession(session, call.Text("PlayerSessionId"))) {
        return Reply::Word("SUCCEED");
    }
    return Reply::Word("ERR_INVALID_PLAYER_SESSION");
}

/// Only the caller's own game session is described.
Reply DescribePlayerSessions(CommandCall& call) {
    const Fleet::GameSession& session = SessionOf(call);
    if (call.Text("GameSessionId") != session.gameSessionId) return Reply::Word("ERR_INVALID_ACCESS");
    Json sessions = Json::Array();
    const int limit = call.Int("Limit");
    for (const Fleet::PlayerSession& player : session.playerSessions) {
        if (sessions.Count() >= limit) break;
        sessions.Add({{"PlayerId", player.playerId}, {"PlayerSessionId", player.playerSessionId}});
    }
    return Reply::Document({{"PlayerSessions", std::move(sessions)}});
}

Reply TerminateGameSession(CommandCall& call) {
    call.backend.MatchFleet().SetStatus(SessionOf(call), "TERMINATED");
    return Reply::Word("SUCCEED");
}

Reply ProcessEnding(CommandCall& call) {
    const std::string gameSessionId = SessionOf(call).gameSessionId;
    call.backend.MatchFleet().Forget(call.Text("Process"));
    Log::Info("Backend : the match server of {0} ends, and its match is forgotten", gameSessionId);
    return Reply::Word("SUCCEED");
}

const Commands kCommands = {
    {"RegistDomain", Access::Anyone, RegistDomain},
    {"Fleet/ProcessReady", Access::Anyone, ProcessReady},
    {"Fleet/PollProcess", Access::Anyone, PollProcess},
    {"Fleet/ActivateGameSession", Access::Anyone, ActivateGameSession},
    {"Fleet/AcceptPlayerSession", Access::Anyone, AcceptPlayerSession},
    {"Fleet/DescribePlayerSessions", Access::Anyone, DescribePlayerSessions},
    {"Fleet/TerminateGameSession", Access::Anyone, TerminateGameSession},
    {"Fleet/ProcessEnding", Access::Anyone, ProcessEnding},
};

}  // namespace
}  // namespace duelgate::devserver
