#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/Server.h"
#include "platform/text/Json.h"

// The events of the real-time channel that the backend answers. A subject keeps its own in one source file:
//
//     void OnWave(ChannelCall& call) { call.Answer("SUCCEED"); }
//     const ChannelEvents kEvents = {{"RequestWave", "WaveResult", OnWave}};

namespace duelgate::devserver {

class Backend;

/// Where the backend's channel messages go: the server, or a recording in tests.
class ChannelOutput {
public:
    virtual ~ChannelOutput() = default;
    virtual void Emit(ChannelId channel, std::string_view name, std::optional<std::string> argument) = 0;
    virtual void Close(ChannelId channel) = 0;
    virtual void Later(std::chrono::milliseconds delay, std::function<void()> action) = 0;
    /// The work elsewhere, so that it holds no other answer, and then the rest as `Later` runs it. Here both at once.
    virtual void Background(std::function<void()> work, std::function<void()> then) {
        work();
        then();
    }
};

/// One event being answered, inside its transaction.
struct ChannelCall {
    /// The enciphered JSON object of the argument; nothing if there is none or it is rubbish.
    const std::optional<Json>& payload;
    ChannelId channel;
    Backend& backend;
    /// The event that answers this one.
    std::string_view result;

    /// The text of a key of the payload; empty if it is missing.
    std::string Text(std::string_view key) const;

    /// To this connection: a status word as it is.
    void Answer(std::string_view word) const;
    /// To this connection: a text under the payload cipher.
    void AnswerSealed(std::string_view text) const;
    /// To this connection, another event than the answer.
    void Push(std::string_view event, std::optional<std::string> argument) const;
};

struct ChannelEvent {
    using Handler = void (*)(ChannelCall& call);

    const char* name;
    const char* result;
    Handler handler;
    /// Names its sender, who must be the account signed in on the connection. A client that comes back sends what it
    /// had waiting just ahead of its new log-in, so on a connection without one such an event waits for the next.
    bool namesSender = false;
};

/// Adds rows to the table of channel events. Define one at namespace scope.
class ChannelEvents {
public:
    ChannelEvents(std::initializer_list<ChannelEvent> rows);

    static const ChannelEvent* Find(std::string_view name);
};

}  // namespace duelgate::devserver
