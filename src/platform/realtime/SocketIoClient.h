#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace duelgate {

struct SocketIoOptions {
    /// Real time from `Connect` until the server has accepted.
    std::chrono::milliseconds connectTimeout{20'000};
    /// A longer message from the server ends the connection.
    size_t maxMessageBytes = size_t{4} << 20;
    /// A PEM file of authorities to trust beside those of the system.
    std::filesystem::path extraCaFile;
};

/// One Socket.IO connection over WebSocket, for events with at most one text. It connects when told, and only once: to
/// reconnect, make another.
///
/// Handlers run on the socket thread, one at a time, and must be brief. Any thread and any handler may call any method
/// or destroy the client. Such a call never waits for the network, only for a handler that is running on another
/// thread, so do not make it while holding a lock that a handler takes.
class SocketIoClient {
public:
    using EventHandler = std::function<void(const std::optional<std::string>& argument)>;
    using ReasonHandler = std::function<void(const std::string& reason)>;

    /// Of the address only the scheme (http, https, ws or wss), host and port count.
    explicit SocketIoClient(std::string url, SocketIoOptions options = {});
    /// Disconnects without reporting it. No handler runs afterwards; what was emitted still goes out.
    ~SocketIoClient();
    SocketIoClient(const SocketIoClient&) = delete;
    SocketIoClient& operator=(const SocketIoClient&) = delete;

    // Each takes the place of the handler before it.
    void OnConnect(std::function<void()> handler);
    /// The attempt failed or the server refused. No disconnect follows.
    void OnConnectFailed(ReasonHandler handler);
    /// Follows each connect once, whichever side ended it.
    void OnDisconnect(ReasonHandler handler);
    void On(std::string event, EventHandler handler);

    void Connect();
    /// If it was connected, the disconnect handler runs inside this call, so the client may be dropped right after it.
    /// An attempt to connect is given up silently.
    void Disconnect();
    bool IsConnected() const;

    /// Sends nothing, logs why and answers false if it is not connected or the server takes no message that long.
    bool Emit(std::string event, std::optional<std::string> argument = std::nullopt);

private:
    class Session;
    std::shared_ptr<Session> session;
};

}  // namespace duelgate
