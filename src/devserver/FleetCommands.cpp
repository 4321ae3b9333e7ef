// The hosting fleet's side of a match server: the name under which the server is reached.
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

const Commands kCommands = {
    {"RegistDomain", Access::Anyone, RegistDomain},
};

}  // namespace
}  // namespace duelgate::devserver
