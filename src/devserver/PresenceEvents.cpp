// Where a player is, as the channel reports it.
#include "devserver/Backend.h"

namespace duelgate::devserver {
namespace {

// The status is kept on the connection, not in the account. Any integer is taken; anything else
// leaves the earlier status as it was.
void OnUpdateStatus(ChannelCall& call) {
    Backend::Connection* connection = call.backend.FindConnection(call.channel);
    // The payload is tested here because the next line dereferences it.
    if (!connection || connection->accountId.empty() || !call.payload) return call.Answer("ERR_INVALID_TOKEN");
    const Json& status = (*call.payload)["Status"];
    if (!status.IsInteger()) return call.Answer("ERR_DB");
    connection->status = status.As<int>();
    call.Answer("SUCCEED");
}

const ChannelEvents kEvents = {
    {"RequestUpdateStatus", "UpdateStatusResult", OnUpdateStatus, true},
};

}  // namespace
}  // namespace duelgate::devserver
