// The local backend's only use of Boost.Beast, which is slow to compile.
#include "devserver/Server.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <fcntl.h>
#include <malloc.h>
#include <sys/ioctl.h>

#include "devserver/RequestRate.h"
#include "platform/crypto/Encoding.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/log/Log.h"
#include "platform/log/LogFilter.h"
#include "platform/realtime/SocketIoPacket.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using asio::use_awaitable;
using asio::ip::tcp;
using boost::system::error_code;
using std::chrono::milliseconds;

/// Hands errors back as values, for those that are a peer's business rather than ours.
constexpr auto kTry = asio::as_tuple(use_awaitable);

constexpr size_t kMaxHeaderBytes = size_t{16} << 10;
/// How long a refused request's unread rest is taken in, so that the peer reads the answer before the connection goes.
constexpr std::chrono::seconds kDrainTimeout{2};
/// Accepting again at once after running out of descriptors would only spin.
constexpr milliseconds kAcceptPause{100};
/// Connections refused for want of room are told in one line at most this often.
constexpr std::chrono::seconds kRefusalReportInterval{10};
/// The threads of `Background`: each password hash holds one, and 64 MB, for a tenth of a second.
constexpr int kBackgroundThreads = 2;
/// How often what the peer of a large answer has taken is looked at.
constexpr milliseconds kSlowReaderCheck{500};
/// The most that one read of a request's body or a channel's message takes in. Each read waits for a turn of the
/// server's thread behind every other connection that has bytes to read, so a megabyte in the 512 bytes that a read
/// takes by itself would take two thousand turns, and the reads of a crowd of large requests would hold up all others.
constexpr size_t kReadPiece = size_t{16} << 10;
/// The most that one write of a file's answer sends. Each write waits for a turn as a read does, so a bundle of
/// megabytes in the 4 kB pieces of a plain file body would take a thousand turns behind a crowd of large requests.
constexpr size_t kFilePiece = size_t{32} << 10;
/// What a connection keeps of its reading buffer between requests or messages; a larger one is let go.
constexpr size_t kKeptBufferBytes = size_t{4} << 10;
/// How often the memory that large requests let go is given back to the system.
constexpr milliseconds kGiveBackInterval{1000};
/// The steps in which the time since a large request's last byte counts, when one must be closed to make room.
constexpr std::chrono::seconds kSilenceStep{1};

constexpr std::string_view kChannelPath = "/socket.io/";
/// Tells ./play that the program on the port is ours.
constexpr std::string_view kServerName = "duelgate-devserver";

int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

/// Nothing for a broken escape, or for a NUL, which would cut the path short wherever it reaches the system.
std::optional<std::string> DecodePath(std::string_view text) {
    std::string path;
    for (size_t i = 0; i < text.size(); ++i) {
        char letter = text[i];
        if (letter == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            letter = static_cast<char>(high * 16 + low);
            i += 2;
        }
        if (letter == '\0') return std::nullopt;
        path += letter;
    }
    return path;
}

/// The value of a key in a query such as "EIO=4&transport=websocket", as it stands.
std::optional<std::string_view> QueryValue(std::string_view query, std::string_view key) {
    while (!query.empty()) {
        const size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        if (pair.starts_with(key) && pair.size() > key.size() && pair[key.size()] == '=') {
            return pair.substr(key.size() + 1);
        }
        query.remove_prefix(std::min(end + 1, query.size()));
    }
    return std::nullopt;
}

std::string PeerAddress(const tcp::socket& socket) {
    error_code error;
    auto address = socket.remote_endpoint(error).address();
    if (error) return "unknown";
    // A dual-stack socket shows IPv4 peers as "::ffff:127.0.0.1".
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    }
    return address.to_string();
}

/// Errors of the peer's connection, which end it without a word.
bool IsLostConnection(const error_code& error) {
    return error == http::error::end_of_stream || error == http::error::partial_message ||
           error == beast::error::timeout || error.category() != make_error_code(http::error::end_of_stream).category();
}

/// A request's body that grows with what arrives, rather than holding at once all that its length announces, and
/// never past that length.
struct ArrivingBody : http::string_body {
    class reader {
    public:
        template <bool isRequest, class Fields>
        reader(http::header<isRequest, Fields>& /*header*/, value_type& body) : body(body) {}

        void init(const boost::optional<std::uint64_t>& length, error_code& error) {
            error = {};
            if (length) announced = static_cast<size_t>(*length);
        }

        template <class ConstBufferSequence>
        size_t put(const ConstBufferSequence& buffers, error_code& error) {
            error = {};
            const size_t bytes = asio::buffer_size(buffers);
            if (const size_t needed = body.size() + bytes; needed > body.capacity()) {
                const size_t grown = std::max(body.capacity() * 2, needed);
                body.reserve(announced > 0 ? std::min(grown, std::max(announced, needed)) : grown);
            }
            for (auto piece = asio::buffer_sequence_begin(buffers); piece != asio::buffer_sequence_end(buffers);
                 ++piece) {
                const asio::const_buffer part(*piece);
                body.append(static_cast<const char*>(part.data()), part.size());
            }
            return bytes;
        }

        void finish(error_code& error) { error = {}; }

    private:
        value_type& body;
        size_t announced = 0;
    };
};
using Request = http::request<ArrivingBody>;

/// A file's answer, sent in pieces of `kFilePiece`.
struct PiecedFile : http::file_body {
    class writer {
    public:
        using const_buffers_type = asio::const_buffer;

        template <bool isRequest, class Fields>
        writer(http::header<isRequest, Fields>& /*header*/, value_type& body) : body(body), left(body.size()) {}

        void init(error_code& error) { error = {}; }

        boost::optional<std::pair<const_buffers_type, bool>> get(error_code& error) {
            error = {};
            const auto wanted = static_cast<size_t>(std::min<uint64_t>(left, piece.size()));
            if (wanted == 0) return boost::none;
            const size_t read = body.file().read(piece.data(), wanted, error);
            if (error) return boost::none;
            if (read == 0) {
                error = http::error::short_read;
                return boost::none;
            }
            left -= read;
            return std::pair(asio::const_buffer(piece.data(), read), left > 0);
        }

    private:
        value_type& body;
        uint64_t left;
        std::vector<char> piece = std::vector<char>(kFilePiece);
    };
};

/// The JSON answer of an Engine.IO server to a request that it cannot serve.
HttpAnswer EngineError(int code, std::string_view message) {
    return {.status = 400,
            .contentType = "application/json",
            .body = R"({"code":)" + ToText(code) + R"(,"message":")" + std::string(message) + R"("})"};
}

}  // namespace

class Server::Impl {
public:
    Impl(Options options, ServerHandler& handler)
        : arrivingShare(options.maxArrivingBytes / std::max<size_t>(options.maxConnections, 1)),
          options(std::move(options)),
          handler(handler) {}
    ~Impl() {
        // Its threads end before what their last work hands back goes away with the context; work that has not begun
        // is let go.
        if (pool) {
            pool->stop();
            pool->join();
        }
    }

    void Listen() {
        tcp::resolver resolver(context);
        error_code error;
        const auto found = resolver.resolve(options.host, ToText(options.port),
                                            tcp::resolver::passive | tcp::resolver::numeric_service, error);
        if (error || found.empty()) {
            throw std::runtime_error(Format("Cannot listen on \"{0}\": {1}", options.host, error.message()));
        }
        const tcp::endpoint endpoint = *found.begin();
        acceptor.open(endpoint.protocol());
        acceptor.set_option(tcp::acceptor::reuse_address(true));
        std::ignore = acceptor.bind(endpoint, error);
        if (error == asio::error::address_in_use) {
            throw std::runtime_error(
                Format("Port {0} is in use, so the local backend cannot listen on {1}. The setting "
                       "backend.port (in config/backend.yaml, or --set backend.port=N) moves it.",
                       options.port, options.host));
        }
        if (error) {
            throw std::runtime_error(
                Format("Cannot listen on {0} port {1}: {2}", options.host, options.port, error.message()));
        }
        acceptor.listen(asio::socket_base::max_listen_connections);
        Spawn(Accept());
        Spawn(GiveBack());
    }

    uint16_t Port() const {
        error_code error;
        return acceptor.local_endpoint(error).port();
    }

    void Run() {
        SetThreadLogFilter([this](LogType type, std::string& message) { return AdmitLine(type, message); });
        context.run();
        SetThreadLogFilter({});
    }

    void Stop() { context.stop(); }

    void Emit(ChannelId id, std::string_view name, std::optional<std::string> argument);
    void Close(ChannelId id);

    void Later(milliseconds delay, std::function<void()> action) {
        auto timer = std::make_shared<asio::steady_timer>(context, delay);
        timer->async_wait([timer, action = std::move(action)](const error_code& cancelled) {
            if (!cancelled) Guarded("a delayed task", action);
        });
    }

    void Background(std::function<void()> work, std::function<void()> then) {
        if (!pool) pool.emplace(kBackgroundThreads);
        asio::post(*pool, [this, work = std::move(work), then = std::move(then)]() mutable {
            Guarded("a background task", work);
            asio::post(context, [then = std::move(then)] { Guarded("a background task's end", then); });
        });
    }

private:
    class Channel;

    /// The lines that one connection caused in its window.
    struct PeerLog {
        std::string address;
        std::chrono::steady_clock::time_point since;
        int count = 0;
        bool isTold = false;
    };

    /// While it lasts, what the server's thread logs is of the connection's causing. It never lasts across a wait, in
    /// which the thread works for others.
    class PeerScope {
    public:
        PeerScope(Impl& server, PeerLog& peer) : server(server), outer(server.currentPeer) {
            server.currentPeer = &peer;
        }
        ~PeerScope() { server.currentPeer = outer; }
        PeerScope(const PeerScope&) = delete;
        PeerScope& operator=(const PeerScope&) = delete;

    private:
        Impl& server;
        PeerLog* outer;
    };

    /// What a connection holds of the request or the channel message that is arriving on it, counted among what all of
    /// them hold while it lasts. Once it holds more than its share, it may be closed to make room, for another's or for
    /// its own: first those whose bytes stopped coming the longest ago, in whole seconds, and of those the ones that
    /// hold the most. A game sends each request whole at once, so its bytes never stop coming until it is whole.
    class Arriving {
    public:
        Arriving(Impl& server, PeerLog& peerLog, std::function<void()> close)
            : server(server), peerLog(peerLog), close(std::move(close)) {}
        ~Arriving() { Count(0); }
        Arriving(const Arriving&) = delete;
        Arriving& operator=(const Arriving&) = delete;

        /// After each read: what the connection holds now, and the bytes of the request or message so far, none once
        /// it is whole. False once the connection has been closed to make room.
        bool Hold(size_t bytes, size_t arrived) {
            if (isLetGo) return false;
            if (arrived != received) lastByte = std::chrono::steady_clock::now();
            received = arrived;
            Count(bytes);
            if (held > server.arrivingShare && server.arrivingBytes > server.options.maxArrivingBytes) {
                server.MakeRoomForArriving(held);
            }
            return !isLetGo;
        }

        bool IsLetGo() const { return isLetGo; }

        /// Whole steps since the last byte of the request or message came.
        int64_t Silence(std::chrono::steady_clock::time_point now) const {
            return std::chrono::floor<std::chrono::seconds>(now - lastByte) / kSilenceStep;
        }

        size_t Held() const { return held; }

        /// No longer counted: closed to make room for `asked` bytes.
        void LetGo(size_t asked, int64_t silence) {
            {
                const PeerScope scope(server, peerLog);
                Log::Warning(
                    "Closed the connection of {0}: it held {1} bytes of a request or message whose last byte came {2} "
                    "s "
                    "ago, to make room for {3} bytes more",
                    peerLog.address, held, silence * kSilenceStep.count(), asked);
            }
            Count(0);
            isLetGo = true;
            close();
        }

    private:
        void Count(size_t bytes) {
            if (isLetGo) return;
            const bool wasLarge = held > server.arrivingShare;
            server.arrivingBytes = server.arrivingBytes - held + bytes;
            held = bytes;
            const bool isLarge = held > server.arrivingShare;
            if (isLarge && !wasLarge) server.largeArrivals.insert(this);
            if (wasLarge && !isLarge) {
                server.largeArrivals.erase(this);
                server.isGivingBack = true;
            }
        }

        Impl& server;
        PeerLog& peerLog;
        std::function<void()> close;
        size_t held = 0;
        size_t received = 0;
        std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();
        bool isLetGo = false;
    };

    /// Closes the connections that hold more than their share of what is arriving, those whose bytes stopped coming
    /// the longest ago and then those that hold the most, as many as it takes to bring the whole within its bound.
    void MakeRoomForArriving(size_t asked) {
        struct Candidate {
            Arriving* arriving = nullptr;
            int64_t silence = 0;
            size_t held = 0;
        };
        std::vector<Candidate> candidates;
        const auto now = std::chrono::steady_clock::now();
        for (Arriving* arriving : largeArrivals) {
            candidates.push_back({arriving, arriving->Silence(now), arriving->Held()});
        }
        std::ranges::sort(candidates, std::ranges::greater(),
                          [](const Candidate& candidate) { return std::pair(candidate.silence, candidate.held); });
        for (const Candidate& candidate : candidates) {
            if (arrivingBytes <= options.maxArrivingBytes) break;
            candidate.arriving->LetGo(asked, candidate.silence);
        }
    }

    /// The allocator keeps what large requests let go for the next ones, which may never come: so that the resident
    /// memory falls after a flood, what it keeps unused is given back to the system.
    asio::awaitable<void> GiveBack() {
        asio::steady_timer timer(context);
        for (;;) {
            timer.expires_after(kGiveBackInterval);
            if (auto [stopped] = co_await timer.async_wait(kTry); stopped) co_return;
            if (std::exchange(isGivingBack, false)) malloc_trim(0);
        }
    }

    /// A line that a peer causes, of any kind, is cut to its length, and left out past its connection's share of lines
    /// or past all peers' bytes.
    bool AdmitLine(LogType /*type*/, std::string& message) {
        if (!currentPeer) return true;
        const Options::LogLimits& limits = options.log;
        if (message.size() > limits.lineBytes) {
            const size_t whole = message.size();
            size_t end = limits.lineBytes;
            // Not in the middle of a letter.
            while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80) --end;
            message.resize(end);
            message += Format("... ({0} bytes in all)", whole);
        }
        const auto now = std::chrono::steady_clock::now();
        PeerLog& lines = *currentPeer;
        if (lines.count == 0 || now - lines.since >= limits.peerSeconds) {
            lines.since = now;
            lines.count = 0;
            lines.isTold = false;
        }
        if (++lines.count > limits.peerLines) {
            if (!std::exchange(lines.isTold, true)) {
                Log::Warning(
                    "The local backend leaves out the lines that a connection from {0} causes for {1} s: "
                    "more than {2} of them",
                    lines.address, limits.peerSeconds.count(), limits.peerLines);
            }
            return false;
        }
        // All peers together: past their bytes, nothing of theirs is written until the window ends.
        if (peersBytes == 0 || now - peersSince >= limits.peerSeconds) {
            peersSince = now;
            peersBytes = 0;
            arePeersTold = false;
        }
        peersBytes += message.size();
        if (peersBytes > limits.peersBytes) {
            if (!std::exchange(arePeersTold, true)) {
                Log::Warning(
                    "The local backend leaves out the lines that its peers cause for {0} s: more than {1} bytes "
                    "of them",
                    limits.peerSeconds.count(), limits.peersBytes);
            }
            return false;
        }
        return AdmitInDay(message, now);
    }

    /// All peers' lines of a day: past their budget nothing of theirs is written until the day is over, and then one
    /// line says how much was left out.
    bool AdmitInDay(const std::string& message, std::chrono::steady_clock::time_point now) {
        const Options::LogLimits& limits = options.log;
        if (dayBytes == 0 || now - daySince >= limits.day) {
            if (dayLeftOutLines > 0) {
                Log::Warning(
                    "The local backend left out {0} lines, {1} bytes, that its peers caused in their last day "
                    "of {2} s, past the {3} bytes of a day",
                    dayLeftOutLines, dayLeftOutBytes, limits.day.count(), limits.peersBytesADay);
            }
            daySince = now;
            dayBytes = 0;
            dayLeftOutLines = 0;
            dayLeftOutBytes = 0;
        }
        if (dayBytes + message.size() <= limits.peersBytesADay) {
            dayBytes += message.size();
            return true;
        }
        if (dayLeftOutLines++ == 0) {
            Log::Warning(
                "The local backend leaves out the lines that its peers cause until their day of {0} s is over: more "
                "than {1} bytes of them",
                limits.day.count(), limits.peersBytesADay);
        }
        dayLeftOutBytes += message.size();
        // Nothing is written in what remains of the day, so that the lines that come later do not seem the whole.
        dayBytes = limits.peersBytesADay;
        return false;
    }

    /// Runs the handler's code. What it throws is logged, and the server goes on.
    static void Guarded(std::string_view origin, const auto& action) {
        try {
            action();
        } catch (const std::exception& error) {
            Log::Exception(error, origin);
        }
    }

    void Spawn(asio::awaitable<void> task) {
        asio::co_spawn(context, std::move(task), [](const std::exception_ptr& failure) {
            try {
                if (failure) std::rethrow_exception(failure);
            } catch (const boost::system::system_error& error) {
                // A connection that went away while we wrote to it is no fault of ours.
                if (!IsLostConnection(error.code())) Log::Exception(error, "the local backend's server");
            } catch (const std::exception& error) {
                Log::Exception(error, "the local backend's server");
            }
        });
    }

    /// Takes each connection that waits, and with it all others that wait by then: taken one at a time, each would wait
    /// for a whole turn of the server's thread behind the connections that are being read, and a crowd that comes at
    /// once would keep those behind it waiting for hundreds of turns.
    asio::awaitable<void> Accept() {
        asio::steady_timer pause(context);
        acceptor.non_blocking(true);
        for (;;) {
            auto [error, first] = co_await acceptor.async_accept(kTry);
            if (error == asio::error::operation_aborted) co_return;
            tcp::socket socket = std::move(first);
            while (!error) {
                Take(socket);
                socket = tcp::socket(context);
                std::ignore = acceptor.accept(socket, error);
            }
            if (error == asio::error::would_block || error == asio::error::try_again) continue;
            Log::Warning("Could not take a connection: {0}", error.message());
            pause.expires_after(kAcceptPause);
            co_await pause.async_wait(kTry);
        }
    }

    void Take(tcp::socket& socket) {
        if (openConnections >= options.maxConnections) return RefuseConnection(socket);
        error_code ignored;
        std::ignore = socket.set_option(tcp::no_delay(true), ignored);
        Spawn(Serve(std::move(socket)));
    }

    /// Told before it goes, so that a peer that sees it go can find why.
    void RefuseConnection(tcp::socket& socket) {
        ++refusedConnections;
        if (const auto now = std::chrono::steady_clock::now(); now - lastRefusalReport >= kRefusalReportInterval) {
            lastRefusalReport = now;
            Log::Warning("The local backend holds {0} connections, as many as it may, and refused {1} more",
                         openConnections, std::exchange(refusedConnections, 0));
        }
        error_code ignored;
        std::ignore = socket.close(ignored);
    }

    /// One HTTP connection, request after request, until either side ends it or it becomes a channel.
    asio::awaitable<void> Serve(tcp::socket socket) {
        ++openConnections;
        struct Counted {
            size_t& count;
            ~Counted() { --count; }
        } counted{openConnections};
        PeerLog peerLog{.address = PeerAddress(socket)};
        const std::string& peer = peerLog.address;
        beast::tcp_stream stream(std::move(socket));
        beast::flat_buffer buffer;
        Arriving arriving(*this, peerLog, [&stream] { CloseAtOnce(stream); });
        RequestRate rate(options.requestRate.burst, options.requestRate.perSecond, Clock::RealNow());
        asio::steady_timer pause(context);
        for (;;) {
            http::request_parser<ArrivingBody> parser;
            parser.header_limit(kMaxHeaderBytes);
            parser.body_limit(options.maxBodyBytes);
            // The whole request, header and body, within its time from the opening or the last answer: telling the
            // peer to go on with its body gives it no more.
            stream.expires_after(options.requestTimeout);

            auto [error, ignored] = co_await http::async_read_header(stream, buffer, parser, kTry);
            if (!error && !parser.is_done()) {
                if (beast::iequals(parser.get()[http::field::expect], "100-continue")) {
                    http::response<http::empty_body> goOn(http::status::continue_, parser.get().version());
                    co_await http::async_write(stream, goOn, use_awaitable);
                }
                error = co_await ReadBody(stream, buffer, parser, arriving);
            }
            if (arriving.IsLetGo()) co_return;
            if (error) co_return co_await Refuse(stream, error, peerLog);
            // The body goes to the handler; what the buffer holds beyond a small request's is let go until the next.
            if (buffer.capacity() > kKeptBufferBytes) buffer.shrink_to_fit();
            arriving.Hold(buffer.capacity(), 0);

            Request request = parser.release();
            const bool keepAlive = request.keep_alive();
            auto exchange = ReadExchange(request, peer);
            if (!exchange) {
                {
                    // Never across a wait, in which the thread works for others.
                    const PeerScope scope(*this, peerLog);
                    Log::Warning("Refused a request from {0} for a malformed address", peer);
                }
                co_return co_await Finish(stream, {.status = 400, .body = "Bad request"}, request, false);
            }

            if (exchange->path == kChannelPath) {
                const auto version = QueryValue(exchange->query, "EIO");
                const auto transport = QueryValue(exchange->query, "transport");
                if (version != "4") {
                    co_return co_await Finish(stream, EngineError(5, "Unsupported protocol version"), request, false);
                }
                if (transport != "websocket" || !websocket::is_upgrade(request)) {
                    co_return co_await Finish(stream, EngineError(0, "Transport unknown"), request, false);
                }
                // The channel counts what its messages hold by itself.
                buffer = beast::flat_buffer();
                arriving.Hold(0, 0);
                co_return co_await Join(std::move(stream), std::move(request), peer);
            }

            co_await AwaitRoom(rate, pause, peerLog);
            HttpAnswer answer{.status = 500, .body = "Internal error"};
            {
                const PeerScope scope(*this, peerLog);
                Guarded("an HTTP request", [&] { answer = handler.OnRequest(*exchange); });
                // Its body is not held while the answer goes.
                exchange.reset();
                if (!answer.file && !MakeRoomFor(answer.body.size())) {
                    Log::Warning(
                        "Refused an answer of {0} bytes to {1}: the answers that peers have not taken hold {2} bytes",
                        answer.body.size(), peer, heldAnswerBytes);
                    answer = {.body = options.refusedAnswer};
                }
            }
            co_await Finish(stream, std::move(answer), request, keepAlive, &peerLog);
            if (!keepAlive) co_return;
        }
    }

    /// Waits until the connection has room for one more request or message within its rate; the server answers
    /// others meanwhile. The clock's real time may run faster than the system's, as it does in tests.
    asio::awaitable<void> AwaitRoom(RequestRate& rate, asio::steady_timer& pause, PeerLog& peerLog) {
        for (double wait = rate.Take(Clock::RealNow()); wait > 0; wait = rate.Take(Clock::RealNow())) {
            if (!std::exchange(rate.isTold, true)) {
                const PeerScope scope(*this, peerLog);
                Log::Warning(
                    "A connection from {0} sends more than {1} requests or messages at once and {2} a second after "
                    "them, so they wait",
                    peerLog.address, options.requestRate.burst, options.requestRate.perSecond);
            }
            const double speed = Clock::Speed() > 0 ? Clock::Speed() : 1;
            pause.expires_after(std::chrono::ceil<milliseconds>(std::chrono::duration<double>(wait / speed)));
            co_await pause.async_wait(kTry);
        }
    }

    /// Reads the rest of a request in pieces as large as what is left of it, up to `kReadPiece`, and counts what the
    /// connection holds after each.
    static asio::awaitable<error_code> ReadBody(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                                                http::request_parser<ArrivingBody>& parser, Arriving& arriving) {
        while (!parser.is_done()) {
            const auto left = parser.content_length_remaining();
            const size_t piece = left ? static_cast<size_t>(std::min<uint64_t>(*left, kReadPiece)) : kReadPiece;
            if (buffer.capacity() - buffer.size() < piece) buffer.reserve(buffer.size() + piece);
            auto [error, ignored] = co_await http::async_read_some(stream, buffer, parser, kTry);
            if (error) co_return error;
            const std::string& body = parser.get().body();
            if (!arriving.Hold(buffer.capacity() + body.capacity(), buffer.size() + body.size())) {
                co_return asio::error::operation_aborted;
            }
        }
        co_return error_code{};
    }

    static std::optional<HttpExchange> ReadExchange(Request& request, const std::string& peer) {
        const std::string_view target = request.target();
        if (!target.starts_with('/')) return std::nullopt;
        const size_t queryStart = std::min(target.find('?'), target.size());
        auto path = DecodePath(target.substr(0, queryStart));
        if (!path) return std::nullopt;
        return HttpExchange{.method = std::string(request.method_string()),
                            .path = std::move(*path),
                            .query = std::string(target.substr(std::min(queryStart + 1, target.size()))),
                            .body = std::move(request.body()),
                            .peerAddress = peer};
    }

    /// Answers a request that could not be read, if it is worth an answer, and ends the connection.
    asio::awaitable<void> Refuse(beast::tcp_stream& stream, const error_code& error, PeerLog& peerLog) {
        const std::string& peer = peerLog.address;
        std::optional<PeerScope> scope(std::in_place, *this, peerLog);
        if (error == http::error::body_limit) {
            Log::Warning("Refused a request from {0} with a body of more than {1} bytes", peer, options.maxBodyBytes);
            scope.reset();
            co_await Finish(stream, {.status = 413, .body = "Too large"}, {}, false);
        } else if (error == http::error::header_limit) {
            Log::Warning("Refused a request from {0} with a header of more than {1} bytes", peer, kMaxHeaderBytes);
            scope.reset();
            co_await Finish(stream, {.status = 431, .body = "Header too large"}, {}, false);
        } else if (!IsLostConnection(error)) {
            Log::Warning("Refused a malformed request from {0}: {1}", peer, error.message());
            scope.reset();
            co_await Finish(stream, {.status = 400, .body = "Bad request"}, {}, false);
        }
    }

    /// A connection's share of what all answers may hold.
    size_t AnswerShare() const { return options.maxAnswerBytes / std::max<size_t>(options.maxConnections, 1); }

    /// What the send of a large answer tells the watch over its peer's reading, and what the server needs to close
    /// it when another answer wants its room.
    struct Sending {
        size_t whole = 0;
        size_t written = 0;
        bool isOver = false;
        std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
        beast::tcp_stream* stream = nullptr;
        PeerLog* peerLog = nullptr;
        /// Its bytes no longer count among those held: its connection was closed to make room.
        bool isLetGo = false;
    };

    /// What the peer has taken of the answer: what the kernel holds, written and not yet taken, counts neither as
    /// held nor as taken.
    static size_t Taken(beast::tcp_stream& stream, const Sending& sending) {
        int queued = 0;
        if (ioctl(stream.socket().native_handle(), TIOCOUTQ, &queued) != 0) queued = 0;
        return sending.written - std::min(sending.written, static_cast<size_t>(queued));
    }

    /// Resets the connection, so that the kernel lets go of what it still holds for the peer as well.
    static void CloseAtOnce(beast::tcp_stream& stream) {
        error_code ignored;
        std::ignore = stream.socket().set_option(asio::socket_base::linger(true, 0), ignored);
        stream.close();
    }

    /// Whether an answer of so many bytes may be held until its peer takes it. An answer within a connection's share
    /// always is; a larger one that would bring all answers past their bound first closes the connections that hold
    /// more than their share and whose peers have taken the least each second since their answer began, as many as
    /// it takes. An honest answer is not refused because slow readers hold the room.
    bool MakeRoomFor(size_t bytes) {
        if (bytes <= AnswerShare() || heldAnswerBytes + bytes <= options.maxAnswerBytes) return true;
        if (bytes > options.maxAnswerBytes) return false;
        struct Candidate {
            std::shared_ptr<Sending> sending;
            size_t taken = 0;
            double perSecond = 0;
        };
        std::vector<Candidate> candidates;
        const auto now = std::chrono::steady_clock::now();
        for (const auto& sending : largeSendings) {
            if (sending->isOver || sending->isLetGo || !sending->stream) continue;
            if (sending->whole - std::min(sending->whole, sending->written) <= AnswerShare()) continue;
            const size_t taken = Taken(*sending->stream, *sending);
            const double seconds = std::max(std::chrono::duration<double>(now - sending->began).count(), 1e-3);
            candidates.push_back({sending, taken, static_cast<double>(taken) / seconds});
        }
        std::ranges::sort(candidates, {}, &Candidate::perSecond);
        for (const Candidate& candidate : candidates) {
            if (heldAnswerBytes + bytes <= options.maxAnswerBytes) break;
            Sending& sending = *candidate.sending;
            if (sending.peerLog) {
                const PeerScope scope(*this, *sending.peerLog);
                Log::Warning(
                    "Closed the connection of {0}: it took {1} of the {2} bytes of its answer, at {3} bytes a second, "
                    "the slowest, to make room for an answer of {4} bytes",
                    sending.peerLog->address, candidate.taken, sending.whole, static_cast<int64_t>(candidate.perSecond),
                    bytes);
            }
            sending.isLetGo = true;
            heldAnswerBytes -= sending.whole;
            CloseAtOnce(*sending.stream);
        }
        return heldAnswerBytes + bytes <= options.maxAnswerBytes;
    }

    /// An answer's bytes, counted among those of all answers while it is being sent, unless its connection was
    /// closed to make room for another.
    class HeldAnswer {
    public:
        HeldAnswer(Impl& server, size_t bytes, std::shared_ptr<Sending> sending)
            : server(server), bytes(bytes), sending(std::move(sending)) {
            server.heldAnswerBytes += bytes;
            if (this->sending) server.largeSendings.insert(this->sending);
        }
        ~HeldAnswer() {
            if (sending) {
                server.largeSendings.erase(sending);
                if (sending->isLetGo) return;
            }
            server.heldAnswerBytes -= bytes;
        }
        HeldAnswer(const HeldAnswer&) = delete;
        HeldAnswer& operator=(const HeldAnswer&) = delete;

    private:
        Impl& server;
        size_t bytes;
        std::shared_ptr<Sending> sending;
    };

    /// Closes the connection if its peer reads the answer so slowly that what is left to write holds more than its
    /// share while the peer has taken less than the slowest reading allows since the answer began. What the kernel
    /// holds, written and not yet taken, counts neither as held nor as taken.
    asio::awaitable<void> WatchReading(beast::tcp_stream& stream, std::shared_ptr<Sending> sending, PeerLog* peerLog) {
        asio::steady_timer timer(context);
        for (;;) {
            timer.expires_after(kSlowReaderCheck);
            co_await timer.async_wait(kTry);
            if (sending->isOver || sending->isLetGo) co_return;
            const size_t taken = Taken(stream, *sending);
            // What the kernel has taken is no longer held here.
            if (sending->whole - std::min(sending->whole, sending->written) <= AnswerShare()) continue;
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sending->began -
                                                                 options.slowReaderGrace)
                                       .count();
            if (seconds <= 0 || static_cast<double>(taken) >= seconds * options.slowestReadBytesPerSecond) continue;
            if (peerLog) {
                const PeerScope scope(*this, *peerLog);
                Log::Warning(
                    "Closed the connection of {0}: it took {1} of the {2} bytes of its answer, slower than {3} bytes a "
                    "second",
                    peerLog->address, taken, sending->whole, options.slowestReadBytesPerSecond);
            }
            CloseAtOnce(stream);
            co_return;
        }
    }

    /// Sends the answer. Without keep-alive, it also ends the connection.
    asio::awaitable<void> Finish(beast::tcp_stream& stream, HttpAnswer answer, const http::request_header<>& request,
                                 bool keepAlive, PeerLog* peerLog = nullptr) {
        if (answer.status < 100 || answer.status > 599) {
            Log::Error("The local backend answered with the status {0}", answer.status);
            answer = {.status = 500, .body = "Internal error"};
        }
        const unsigned version = request.version() == 10 ? 10 : 11;
        const bool headOnly = request.method() == http::verb::head;

        if (answer.file) {
            http::file_body::value_type file;
            // Opened without waiting: a named pipe put in the file's place since it was found would hold the backend.
            std::string failure;
            try {
                beast::file opened;
                opened.native_handle(OpenWithoutWaiting(*answer.file, O_RDONLY));
                error_code error;
                file.reset(std::move(opened), error);
                if (error) failure = error.message();
            } catch (const std::system_error& error) {
                failure = error.code().message();
            }
            if (!failure.empty()) {
                Log::Warning("Could not send the file {0}: {1}", answer.file->filename().string(), failure);
                answer = {.status = 404, .body = "Not found"};
            } else {
                http::response<PiecedFile> response(http::status::ok, version, std::move(file));
                co_await Send(stream, response, answer, keepAlive, headOnly, options.answerTimeout);
            }
        }
        if (!answer.file) {
            std::shared_ptr<Sending> sending;
            if (!headOnly && answer.body.size() > AnswerShare()) {
                sending = std::make_shared<Sending>(
                    Sending{.whole = answer.body.size(), .stream = &stream, .peerLog = peerLog});
            }
            const HeldAnswer held(*this, answer.body.size(), sending);
            if (sending) Spawn(WatchReading(stream, sending, peerLog));
            // The watch looks at the stream only while the send lasts.
            struct Over {
                std::shared_ptr<Sending> sending;
                ~Over() {
                    if (sending) sending->isOver = true;
                }
            } over{sending};
            http::response<http::string_body> response(http::status::ok, version, std::move(answer.body));
            co_await Send(stream, response, answer, keepAlive, headOnly, options.answerTimeout, sending.get());
        }
        if (!keepAlive) co_await Drain(stream);
    }

    /// Each step of the write has `patience` of its own: a slow reader that keeps taking bytes gets the whole answer,
    /// however long it takes, and one that takes nothing for that long is closed.
    template <class Body>
    static asio::awaitable<void> Send(beast::tcp_stream& stream, http::response<Body>& response,
                                      const HttpAnswer& answer, bool keepAlive, bool headOnly,
                                      std::chrono::milliseconds patience, Sending* sending = nullptr) {
        response.result(static_cast<unsigned>(answer.status));
        response.set(http::field::server, kServerName);
        response.set(http::field::content_type, answer.contentType);
        response.keep_alive(keepAlive);
        response.prepare_payload();
        http::response_serializer<Body> serializer(response);
        if (headOnly) {
            stream.expires_after(patience);
            co_await http::async_write_header(stream, serializer, use_awaitable);
            co_return;
        }
        while (!serializer.is_done()) {
            stream.expires_after(patience);
            const size_t written = co_await http::async_write_some(stream, serializer, use_awaitable);
            if (sending) sending->written += written;
        }
    }

    /// Closes our side, and takes in what the peer still sends: closing with unread bytes would reset the connection
    /// and could lose the answer on its way.
    static asio::awaitable<void> Drain(beast::tcp_stream& stream) {
        error_code error;
        std::ignore = stream.socket().shutdown(tcp::socket::shutdown_send, error);
        stream.expires_after(kDrainTimeout);
        std::array<char, 4096> scrap{};
        for (;;) {
            auto [lost, ignored] = co_await stream.async_read_some(asio::buffer(scrap), kTry);
            if (lost) break;
        }
        stream.close();
    }

    asio::awaitable<void> Join(beast::tcp_stream stream, Request request, std::string peer);

    // What the coroutines count, and let go as they end: before the context, so that it outlasts those that the context
    // still holds when the server goes.
    /// A connection's share of what all requests and messages that are arriving may hold.
    const size_t arrivingShare;
    /// The bytes of the requests and channel messages being read, all together.
    size_t arrivingBytes = 0;
    /// Those that hold more than a connection's share.
    std::set<Arriving*> largeArrivals;
    /// Whether a large one was let go since the memory was last given back.
    bool isGivingBack = false;
    /// The bytes of the HTTP answers being sent, all together.
    size_t heldAnswerBytes = 0;
    /// The answers larger than a connection's share that are being sent.
    std::set<std::shared_ptr<Sending>> largeSendings;
    /// First of the rest, so that it goes last: the coroutines that it still holds own sockets of it.
    asio::io_context context;
    const Options options;
    ServerHandler& handler;
    tcp::acceptor acceptor{context};

    /// Those that have joined the main namespace.
    std::map<ChannelId, std::shared_ptr<Channel>> channels;
    ChannelId lastChannel = 0;
    size_t openConnections = 0;
    size_t refusedConnections = 0;
    std::chrono::steady_clock::time_point lastRefusalReport;
    /// The connection whose request or event the server's thread works on now; none between them.
    PeerLog* currentPeer = nullptr;
    std::chrono::steady_clock::time_point peersSince;
    size_t peersBytes = 0;
    bool arePeersTold = false;
    /// All peers' lines in the day that began then, and what was left out of them past its budget.
    std::chrono::steady_clock::time_point daySince;
    size_t dayBytes = 0;
    int64_t dayLeftOutLines = 0;
    size_t dayLeftOutBytes = 0;
    /// Last, so that it goes first: its threads' work hands back to the context.
    std::optional<asio::thread_pool> pool;
};

/// A Socket.IO connection. Until its client joins it has no id, and the handler does not know it.
class Server::Impl::Channel : public std::enable_shared_from_this<Channel> {
public:
    Channel(Impl& server, beast::tcp_stream stream, std::string peer)
        : server(server), peer(std::move(peer)), socket(std::move(stream)) {}

    asio::awaitable<void> Run(Request request) {
        const auto self = shared_from_this();
        beast::get_lowest_layer(socket).expires_never();
        socket.set_option(websocket::stream_base::timeout{.handshake_timeout = server.options.requestTimeout,
                                                          .idle_timeout = websocket::stream_base::none(),
                                                          .keep_alive_pings = false});
        socket.read_message_max(server.options.maxMessageBytes);
        socket.text(true);
        if (auto [error] = co_await socket.async_accept(request, kTry); error) co_return;

        Send(socketio::Open{.sessionId = ToHex(SecureRandomBytes(10)),
                            .pingInterval = server.options.pingInterval,
                            .pingTimeout = server.options.pingTimeout,
                            .maxPayloadBytes = server.options.maxMessageBytes});
        AwaitPong(false);
        Arm(joinDeadline, server.options.requestTimeout, [this] {
            if (!id) Drop("it did not join in time");
        });

        for (beast::flat_buffer buffer; !hasEnded;) {
            const error_code error = co_await ReadMessage(buffer);
            if (hasEnded) break;
            // A message past the rate waits for its room, as a request of HTTP does.
            if (!error) co_await server.AwaitRoom(rate, pause, peerLog);
            if (hasEnded) break;
            const PeerScope scope(server, peerLog);
            if (error == websocket::error::message_too_big) {
                Log::Warning("Closed the channel of {0}: a message of more than {1} bytes", peer,
                             server.options.maxMessageBytes);
                End();
            } else if (error) {
                Drop({});
            } else if (!socket.got_text()) {
                Drop("it sent a binary message");
            } else {
                Receive({static_cast<const char*>(buffer.data().data()), buffer.size()});
            }
            // What a large message held is let go until the next.
            buffer.clear();
            if (buffer.capacity() > kKeptBufferBytes) buffer.shrink_to_fit();
            arriving.Hold(buffer.capacity(), 0);
        }
    }

    void Emit(std::string_view name, std::optional<std::string> argument) {
        Send(socketio::Event{std::string(name), std::move(argument)});
    }

    /// Tells the client that it is put out, and ends the connection once that is sent.
    void Close() {
        Send(socketio::Disconnect{});
        Leave();
    }

private:
    /// Reads one message, in pieces of at most `kReadPiece`, and counts what it holds after each.
    asio::awaitable<error_code> ReadMessage(beast::flat_buffer& buffer) {
        do {
            auto [error, ignored] = co_await socket.async_read_some(buffer, kReadPiece, kTry);
            if (error) co_return error;
            if (!arriving.Hold(buffer.capacity(), buffer.size())) co_return asio::error::operation_aborted;
        } while (!socket.is_message_done());
        co_return error_code{};
    }

    void Receive(std::string_view message) {
        const auto packet = socketio::Parse(message);
        if (!packet) return Drop("it sent a message that we do not speak");
        if (std::holds_alternative<socketio::Pong>(*packet)) return AwaitPong(false);
        if (std::holds_alternative<socketio::Ping>(*packet)) return Send(socketio::Pong{});
        if (std::holds_alternative<socketio::Disconnect>(*packet) || std::holds_alternative<socketio::Close>(*packet)) {
            return Leave();
        }
        if (std::holds_alternative<socketio::Connect>(*packet)) {
            if (!id) Enter();
            return;
        }
        const auto* event = std::get_if<socketio::Event>(&*packet);
        if (!event || !id) return Drop("it broke the order of the protocol");
        Guarded("a channel event", [&] { server.handler.OnChannelEvent(*id, event->name, event->argument); });
    }

    void Enter() {
        joinDeadline.cancel();
        id = ++server.lastChannel;
        server.channels.emplace(*id, shared_from_this());
        Send(socketio::Connect{ToHex(SecureRandomBytes(10))});
        Guarded("a channel's opening", [&] { server.handler.OnChannelOpen(*id, peer); });
    }

    void Send(const socketio::Packet& packet) {
        if (hasEnded) return;
        std::string message = socketio::Write(packet);
        unsentBytes += message.size();
        if (unsentBytes > server.options.maxUnsentBytes) return Drop("it does not read");
        unsent.push_back(std::move(message));
        if (!std::exchange(isWriting, true)) server.Spawn(Write());
    }

    asio::awaitable<void> Write() {
        const auto self = shared_from_this();
        for (; !unsent.empty(); unsent.pop_front()) {
            if (auto [error, ignored] = co_await socket.async_write(asio::buffer(unsent.front()), kTry); error) {
                co_return Drop({});
            }
            unsentBytes -= unsent.front().size();
        }
        isWriting = false;
        if (isLeaving) {
            std::ignore = co_await socket.async_close(websocket::close_code::normal, kTry);
            beast::get_lowest_layer(socket).close();
        }
    }

    /// The server pings, and the client must answer within the time-out. Each answer starts the next interval.
    void AwaitPong(bool isPinged) {
        if (hasEnded) return;
        awaitingPong = isPinged;
        Arm(heartbeat, isPinged ? server.options.pingTimeout : server.options.pingInterval, [this] {
            if (awaitingPong) return Drop("it did not answer a ping in time");
            Send(socketio::Ping{});
            AwaitPong(true);
        });
    }

    void Arm(asio::steady_timer& timer, milliseconds delay, std::function<void()> action) {
        timer.expires_after(delay);
        timer.async_wait([self = shared_from_this(), &timer, action = std::move(action)](const error_code& cancelled) {
            // A wait that has already run out cannot be cancelled, so the time is checked as well.
            if (!cancelled && !self->hasEnded && timer.expiry() <= std::chrono::steady_clock::now()) action();
        });
    }

    /// Ends the connection once what was sent has gone out.
    void Leave() {
        if (hasEnded) return;
        End();
        isLeaving = true;
        if (!isWriting) {
            isWriting = true;
            server.Spawn(Write());
        }
    }

    /// Cuts the connection off at once.
    void Drop(std::string_view why) {
        if (hasEnded) return;
        if (!why.empty()) Log::Warning("Closed the channel of {0}: {1}", peer, why);
        End();
        beast::get_lowest_layer(socket).close();
    }

    /// From here on nothing more is received or sent, and the handler hears of it once.
    void End() {
        const auto self = shared_from_this();
        hasEnded = true;
        heartbeat.cancel();
        joinDeadline.cancel();
        if (!id) return;
        server.channels.erase(*id);
        // Later, so that a handler that closes a channel is not called back in the middle of its work.
        asio::post(server.context, [&server = server, id = *id] {
            Guarded("a channel's closing", [&] { server.handler.OnChannelClose(id); });
        });
    }

    Impl& server;
    const std::string peer;
    PeerLog peerLog{.address = peer};
    websocket::stream<beast::tcp_stream, /*deflateSupported=*/false> socket;
    Arriving arriving{server, peerLog, [this] { Drop({}); }};
    asio::steady_timer heartbeat{server.context};
    asio::steady_timer joinDeadline{server.context};
    RequestRate rate{server.options.requestRate.burst, server.options.requestRate.perSecond, Clock::RealNow()};
    asio::steady_timer pause{server.context};
    std::optional<ChannelId> id;

    std::deque<std::string> unsent;
    size_t unsentBytes = 0;
    bool isWriting = false;
    bool isLeaving = false;
    bool awaitingPong = false;
    bool hasEnded = false;
};

asio::awaitable<void> Server::Impl::Join(beast::tcp_stream stream, Request request, std::string peer) {
    const auto channel = std::make_shared<Channel>(*this, std::move(stream), std::move(peer));
    co_await channel->Run(std::move(request));
}

void Server::Impl::Emit(ChannelId id, std::string_view name, std::optional<std::string> argument) {
    if (const auto found = channels.find(id); found != channels.end()) found->second->Emit(name, std::move(argument));
}

void Server::Impl::Close(ChannelId id) {
    if (const auto found = channels.find(id); found != channels.end()) found->second->Close();
}

Server::Server(Options options, ServerHandler& handler) : impl(std::make_unique<Impl>(std::move(options), handler)) {}
Server::~Server() = default;

void Server::Listen() {
    impl->Listen();
}

uint16_t Server::Port() const {
    return impl->Port();
}

void Server::Run() {
    impl->Run();
}

void Server::Stop() {
    impl->Stop();
}

void Server::Emit(ChannelId channel, std::string_view name, std::optional<std::string> argument) {
    impl->Emit(channel, name, std::move(argument));
}

void Server::Close(ChannelId channel) {
    impl->Close(channel);
}

void Server::Later(std::chrono::milliseconds delay, std::function<void()> action) {
    impl->Later(delay, std::move(action));
}

void Server::Background(std::function<void()> work, std::function<void()> then) {
    impl->Background(std::move(work), std::move(then));
}

}  // namespace duelgate::devserver
