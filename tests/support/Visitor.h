#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/realtime/SocketIoClient.h"
#include "support/Notes.h"
#include "support/Wait.h"

namespace duelgate::test {

/// A Socket.IO client whose handlers note what they are told, as "connect", "failed: REASON", "disconnect: REASON" or
/// "EVENT: TEXT", where an event without a text reads "(none)".
class Visitor {
public:
    explicit Visitor(std::string url, SocketIoOptions options = {.connectTimeout = kGenerousLimit},
                     const std::vector<std::string>& events = {"welcome", "echo", "length"});
    ~Visitor() { client.reset(); }

    /// Connects, and answers what comes of it.
    std::string Knock();

    /// Connects, and expects a welcome: "어서 오세요".
    void Enter();

    /// Emits, and answers the next note; "not sent" if the client refused.
    std::string Ask(std::string event, std::optional<std::string> argument = std::nullopt);

    /// "nothing" if none comes in time.
    std::string Next(Limit limit = kGenerousLimit) { return notes.Next(limit); }

    void Note(std::string note) { notes.Add(std::move(note)); }

    std::unique_ptr<SocketIoClient> client;

private:
    Notes notes;
};

}  // namespace duelgate::test
