#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace duelgate {

/// A client's WebSocket connection for text messages. All connections run on one thread, the socket thread. Any thread
/// may call the methods; none of them blocks.
class WebSocket {
public:
    struct Options {
        /// Begins with "ws://" or "wss://", or with "http://" or "https://", which mean the same.
        std::string url;
        /// Takes the place of the path and query of `url`.
        std::string target;
        /// The first deadline.
        std::chrono::milliseconds timeout;
        /// A longer message from the server ends the connection.
        size_t maxMessageBytes;
        /// A PEM file of authorities to trust beside those of the system.
        std::filesystem::path extraCaFile;
    };

    /// Called on the socket thread.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnMessage(std::string_view text) = 0;
        /// The last call, made once, whoever ended the connection and also if it never came about.
        virtual void OnClosed(const std::string& reason) = 0;
    };

    /// Starts to connect. The connection keeps itself and its listener alive until it is closed.
    static std::weak_ptr<WebSocket> Open(Options options, std::shared_ptr<Listener> listener);

    virtual ~WebSocket() = default;

    virtual void Send(std::string text) = 0;
    /// The connection is given up after that long, unless this is called again.
    virtual void SetDeadline(std::chrono::milliseconds fromNow) = 0;
    /// Closes after what was sent before has gone out. A process that ends gives it a moment for that.
    virtual void Close() = 0;
};

}  // namespace duelgate
