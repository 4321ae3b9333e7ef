// What clients report of themselves. Nobody reads the answer.
#include "devserver/Commands.h"
#include "platform/log/Log.h"

namespace duelgate::devserver {
namespace {

/// Carries no token: a report may come before a log-in. Its "ID" is only what the client says.
Reply ReportException(CommandCall& call) {
    Log::Warning("Backend : a client of \"{0}\" on {1} reports: {2}", call.Text("ID"), call.Text("OS"),
                 call.Text("condition"));
    return Reply::Word("SUCCEED");
}

const Commands kCommands = {
    {"ReportException", Access::Anyone, ReportException},
};

}  // namespace
}  // namespace duelgate::devserver
