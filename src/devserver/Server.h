#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace duelgate::devserver {

/// An HTTP request as it arrived, whole.
struct HttpExchange {
    std::string method;
    /// Percent-decoded, without the query: "/cluster/RequestBuyGold".
    std::string path;
    std::string query;
    std::string body;
    /// The peer's IP address, as "127.0.0.1" or "::1".
    std::string peerAddress;
};

/// What goes back. A file is sent as the body, with its length announced; the handler has checked its path.
struct HttpAnswer {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::optional<std::filesystem::path> file;
};

/// One Socket.IO connection on the channel, unique for the life of the process.
using ChannelId = uint64_t;

/// What the backend does with what arrives. The server calls it on its one thread, so it needs no lock.
class ServerHandler {
public:
    virtual ~ServerHandler() = default;

    virtual HttpAnswer OnRequest(const HttpExchange& request) = 0;

    virtual void OnChannelOpen(ChannelId channel, const std::string& peerAddress) = 0;
    /// An event of the main namespace. The argument is the first one, if it is a text.
    virtual void OnChannelEvent(ChannelId channel, std::string_view name, std::optional<std::string> argument) = 0;
    /// After a disconnect by either side, or a lost socket. Nothing more arrives for it.
    virtual void OnChannelClose(ChannelId channel) = 0;
};

/// HTTP, the bundle files and the Socket.IO channel on one port. Everything runs on the thread that calls `Run`.
class Server {
public:
    struct Options {
        std::string host = "127.0.0.1";
        /// 0 picks a free one.
        uint16_t port = 0;
        /// A larger body gets 413 and a log line.
        size_t maxBodyBytes = 1 << 20;
        /// A larger channel message closes its connection.
        size_t maxMessageBytes = 1 << 20;
        /// What all requests and channel messages that are still arriving may hold together. One that holds more than
        /// a connection's share of it, this divided by `maxConnections`, and that brings the whole past it, first
        /// closes the connections that hold more than their share, those whose bytes stopped coming the longest ago
        /// and then those that hold the most, as many as it takes, itself among them. Smaller ones always go on, so
        /// the whole is at most twice this.
        size_t maxArrivingBytes = size_t{64} << 20;
        std::chrono::milliseconds pingInterval{25'000};
        std::chrono::milliseconds pingTimeout{20'000};
        /// Connections open at once, HTTP and channel together. One past them is closed as soon as it is taken.
        size_t maxConnections = 2000;
        /// A connection that does not send a whole request, header and body, in this time is closed: from its opening,
        /// and again after each answer, but not after the "100 Continue" that tells it to go on with its body. A
        /// channel's client must ask to join within it as well.
        std::chrono::milliseconds requestTimeout{10'000};
        /// A connection whose peer takes no byte of an answer in this time is closed, and the answer let go. A slow
        /// reader that keeps taking bytes gets the whole answer, however long it takes.
        std::chrono::milliseconds answerTimeout{20'000};
        /// A channel that lets this much pile up unsent has stopped reading, and is closed.
        size_t maxUnsentBytes = size_t{1} << 20;
        /// The HTTP requests, or the channel's messages, of one connection: `burst` at once, and then `perSecond` on
        /// the clock's real time. One past them waits for its room before it is answered, while other connections go
        /// on.
        struct RequestRate {
            int burst = 200;
            int perSecond = 100;
        } requestRate;
        /// What all HTTP answers that their peers have not yet taken may hold together. An answer larger than a
        /// connection's share of it, this divided by `maxConnections`, that would bring the whole past it is refused
        /// with `refusedAnswer` in its place; smaller ones always go, so the whole is at most twice this. A bundle
        /// is read from its file as it goes, and counts for nothing.
        size_t maxAnswerBytes = size_t{64} << 20;
        /// A connection whose answer still holds more than its share, and whose peer has taken less than this each
        /// second on average since the answer began, after `slowReaderGrace`, is closed and the answer let go.
        size_t slowestReadBytesPerSecond = 4096;
        std::chrono::milliseconds slowReaderGrace{5000};
        /// The answer in place of one that finds no room: the backend's word for a failed store, which ends a
        /// command's handling without a change.
        std::string refusedAnswer = "ERR_DB";
        /// What the lines of the log may hold that a peer's requests and events cause: each line at most `lineBytes`,
        /// at most `peerLines` for one connection within `peerSeconds`, at most `peersBytes` of all peers' lines
        /// within it, and at most `peersBytesADay` of them within a `day`, so that no number of connections fills the
        /// disk, however long they go on.
        struct LogLimits {
            size_t lineBytes = 2000;
            int peerLines = 200;
            std::chrono::seconds peerSeconds{60};
            size_t peersBytes = size_t{8} << 20;
            size_t peersBytesADay = size_t{1} << 30;
            std::chrono::seconds day{24 * 60 * 60};
        } log;
    };

    Server(Options options, ServerHandler& handler);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    /// Binds the port. A port in use throws an error that names it and the setting that changes it.
    void Listen();
    uint16_t Port() const;

    /// Serves until `Stop`.
    void Run();
    /// From any thread, also from a signal's handler thread.
    void Stop();

    // These three may be called from the handler's calls or from `Later`. One for a closed channel does nothing.

    void Emit(ChannelId channel, std::string_view name, std::optional<std::string> argument);
    void Close(ChannelId channel);
    /// Runs the function on the server's thread after the delay, unless the server stops first.
    void Later(std::chrono::milliseconds delay, std::function<void()> action);
    /// Runs the work on a thread of its own pool, and then the rest on the server's thread, unless the server stops
    /// first. For work that would hold everyone else's answers, such as a password's hash.
    void Background(std::function<void()> work, std::function<void()> then);

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace duelgate::devserver
