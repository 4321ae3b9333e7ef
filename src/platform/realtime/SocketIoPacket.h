#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace duelgate {

/// The packets of Socket.IO protocol 5 on Engine.IO 4, one to a WebSocket text message, for either end.
///
/// The server begins with `Open`. The client asks with `Connect`, and the server answers `Connect` or `ConnectError`.
/// From then on both send events, and the client answers each `Ping` of the server with a `Pong`.
namespace socketio {

/// The path and query that a client opens.
inline constexpr std::string_view kTarget = "/socket.io/?EIO=4&transport=websocket";

struct Open {
    std::string sessionId;
    std::chrono::milliseconds pingInterval{25'000};
    std::chrono::milliseconds pingTimeout{20'000};
    /// The longest message that the server takes.
    size_t maxPayloadBytes = 1'000'000;
    bool operator==(const Open&) const = default;
};

struct Close {
    bool operator==(const Close&) const = default;
};

struct Ping {
    bool operator==(const Ping&) const = default;
};

struct Pong {
    bool operator==(const Pong&) const = default;
};

struct Connect {
    /// Empty in the client's request.
    std::string socketId;
    bool operator==(const Connect&) const = default;
};

struct ConnectError {
    std::string message;
    bool operator==(const ConnectError&) const = default;
};

struct Disconnect {
    bool operator==(const Disconnect&) const = default;
};

struct Event {
    std::string name;
    /// A received argument that is no string is read as its JSON text, and null as none. Further ones are left out.
    std::optional<std::string> argument;
    bool operator==(const Event&) const = default;
};

using Packet = std::variant<Open, Close, Ping, Pong, Connect, ConnectError, Disconnect, Event>;

/// Nothing if the message is malformed or needs what we do not speak: binary events, acknowledgements, upgrades, or a
/// namespace other than the main one.
std::optional<Packet> Parse(std::string_view message);

std::string Write(const Packet& packet);

}  // namespace socketio
}  // namespace duelgate
