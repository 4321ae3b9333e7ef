// The client's only use of Boost.Beast, which is slow to compile.
#include "platform/realtime/WebSocket.h"

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <curl/curl.h>

#include "platform/log/Log.h"

namespace duelgate {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using asio::use_awaitable;
using asio::ip::tcp;
using boost::system::error_code;
using std::chrono::milliseconds;

// Bounds all that follows Close(): sending the queue and the closing handshake.
constexpr milliseconds kCloseTimeout{5'000};
constexpr milliseconds kExitGrace{500};
/// A server that lets this much pile up has stopped reading.
constexpr size_t kMaxUnsentBytes = size_t{16} << 20;

// Owns the one thread on which handlers and coroutines run. Connections need no locks because
// their state is touched from there alone.
class SocketThread {
public:
    static asio::io_context& Context() {
        static SocketThread instance;
        return instance.context;
    }

private:
    SocketThread() {
        // OpenSSL cleans up at exit. Starting it first puts that after the end of this thread.
        OPENSSL_init_ssl(0, nullptr);
        // `work` is reset by a handler that runs in this loop, so the flag is read and written on
        // one thread.
        thread = std::jthread([this] {
            while (work.owns_work()) context.run_one();
            // Lets pending sends and closing handshakes finish at exit. It returns sooner if
            // nothing is left to do.
            context.run_for(kExitGrace);
        });
    }

    // After the post, the members go in reverse order: `thread` first, which joins, then the guard
    // and the context. Declaring `thread` earlier would destroy the context while the thread still
    // runs in it.
    ~SocketThread() {
        asio::post(context, [this] { work.reset(); });
    }

    asio::io_context context;
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(context);
    std::jthread thread;
};

// Splits an address into what the resolver, the TLS check and the Host header need.
struct Endpoint {
    /// Throws if the address is unfit.
    explicit Endpoint(const std::string& url) {
        const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parts(curl_url(), &curl_url_cleanup);
        // The flag admits schemes that this build of libcurl cannot speak itself. A failure here
        // leaves the host empty, which the check below turns into an exception.
        curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
        const auto part = [&](CURLUPart which) {
            char* text = nullptr;
            curl_url_get(parts.get(), which, &text, 0);
            const std::unique_ptr<char, decltype(&curl_free)> owner(text, &curl_free);
            return std::string(text ? text : "");
        };

        const std::string scheme = part(CURLUPART_SCHEME);
        isSecure = scheme == "wss" || scheme == "https";
        host = part(CURLUPART_HOST);
        if (host.empty() || !(isSecure || scheme == "ws" || scheme == "http")) {
            throw std::invalid_argument("Not a WebSocket address: " + url);
        }
        port = part(CURLUPART_PORT);
        // Built before the default port is filled in and the brackets are cut, because the Host
        // header names a port only if the address did. A wss address without a port gives the bare
        // host here, and 443 in `port`.
        authority = port.empty() ? host : host + ":" + port;
        if (port.empty()) port = isSecure ? "443" : "80";
        // An IPv6 literal has brackets in an address, but the resolver and the certificate check
        // take it without them.
        if (host.starts_with('[')) host = host.substr(1, host.size() - 2);
    }

    bool isSecure;
    std::string host;
    std::string port;
    std::string authority;
};

/// The bytes under a WebSocket: TCP, with or without TLS. One type for both halves the time that this file compiles.
class Transport {
public:
    using executor_type = tcp::socket::executor_type;

    explicit Transport(asio::io_context& context) : socket(context) {}

    /// Makes the TLS handshake, which succeeds only with a trusted certificate for that host.
    asio::awaitable<void> Secure(std::string host, std::filesystem::path extraCaFile) {
        // May end with this coroutine, since the OpenSSL session holds its own reference to the
        // settings.
        asio::ssl::context settings(asio::ssl::context::tls_client);
        SSL_CTX_set_min_proto_version(settings.native_handle(), TLS1_2_VERSION);
        settings.set_verify_mode(asio::ssl::verify_peer);
        settings.set_default_verify_paths();
        if (!extraCaFile.empty()) settings.load_verify_file(extraCaFile);

        // From here on, reads and writes go through TLS. The TLS stream refers to `socket`, so
        // this object must stay where it is.
        SSL* const session = tls.emplace(socket, settings).native_handle();
        // An IP address is matched against the addresses in the certificate and sent without a
        // server name, which TLS allows for host names only.
        const bool isIpAddress = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(session), host.c_str()) == 1;
        if (!isIpAddress &&
            !(SSL_set1_host(session, host.c_str()) && SSL_set_tlsext_host_name(session, host.c_str()))) {
            throw std::invalid_argument("Not a host name: " + host);
        }
        co_await tls->async_handshake(asio::ssl::stream_base::client, use_awaitable);
    }

    // What Beast asks of a stream.

    executor_type get_executor() { return socket.get_executor(); }

    void async_read_some(const auto& buffers, auto&& handler) {
        if (tls) return tls->async_read_some(buffers, std::forward<decltype(handler)>(handler));
        socket.async_read_some(buffers, std::forward<decltype(handler)>(handler));
    }

    void async_write_some(const auto& buffers, auto&& handler) {
        if (tls) return tls->async_write_some(buffers, std::forward<decltype(handler)>(handler));
        socket.async_write_some(buffers, std::forward<decltype(handler)>(handler));
    }

    // Beast finds this by its name and argument type, and End() uses it too. Closing makes pending
    // socket operations complete with an error, which wakes the coroutines.
    friend void beast_close_socket(Transport& transport) {
        error_code ignored;
        std::ignore = transport.socket.close(ignored);
    }

    /// Follows the WebSocket's closing handshake, so the peer already knows that nothing is cut off.
    friend void async_teardown(beast::role_type, Transport& transport, auto&& handler) {
        // The handler is posted because an asynchronous operation must not call it from within the
        // call that starts it.
        beast_close_socket(transport);
        asio::post(transport.get_executor(),
                   beast::bind_front_handler(std::forward<decltype(handler)>(handler), error_code()));
    }

    tcp::socket socket;

private:
    std::optional<asio::ssl::stream<tcp::socket&>> tls;
};

/// Its fields are touched on the socket thread only.
class Connection : public WebSocket, public std::enable_shared_from_this<Connection> {
public:
    Connection(Options options, std::shared_ptr<Listener> listener)
        : options(std::move(options)), listener(std::move(listener)) {}

    // Separate from the constructor, because Post() needs a shared_ptr that already owns this
    // object. The deadline spans name lookup, connecting and both handshakes, and keeps running
    // after them until SetDeadline() or Close() replaces it.
    void Start() {
        Post([this] {
            ArmDeadline(options.timeout);
            Spawn(ConnectAndRead());
        });
    }

    // Text sent before the connection is open waits in the queue. Text sent after Close() is
    // dropped.
    void Send(std::string text) override {
        Post([this, text = std::move(text)]() mutable {
            if (isClosing) return;
            unsentBytes += text.size();
            // The count includes the message now being written. Exactly 16,777,216 bytes still
            // pass; one more ends the connection.
            if (unsentBytes > kMaxUnsentBytes) return End("The server does not read");
            unsent.push_back(std::move(text));
            StartWriting();
        });
    }

    void SetDeadline(milliseconds fromNow) override {
        Post([this, fromNow] {
            // Once closing, a caller can no longer push back the closing deadline.
            if (!isClosing) ArmDeadline(fromNow);
        });
    }

    void Close() override {
        Post([this] {
            if (std::exchange(isClosing, true)) return;
            if (!isOpen) return End("Closed before it was open");
            ArmDeadline(kCloseTimeout);
            // A writer already at work sees `isClosing` when its queue is empty. Otherwise this
            // starts one that goes straight to the closing handshake.
            StartWriting();
        });
    }

private:
    bool HasEnded() const { return !listener; }

    // `self` keeps the object alive for the action, which holds a bare `this`. Posting also means
    // that a listener calling Send() or Close() from a callback does not re-enter the code that
    // called it.
    void Post(std::function<void()> action) {
        asio::post(context, [self = shared_from_this(), action = std::move(action)] {
            if (!self->HasEnded()) action();
        });
    }

    /// Runs the task, and ends the connection if it throws.
    void Spawn(asio::awaitable<void> task) {
        // The completion handler holds `self`, so the object outlives its coroutine. Errors caused
        // by End() itself come back here and find the connection ended.
        asio::co_spawn(context, std::move(task), [self = shared_from_this()](const std::exception_ptr& failure) {
            try {
                if (failure) std::rethrow_exception(failure);
            } catch (const boost::system::system_error& error) {
                self->End(error.code().message());
            } catch (const std::exception& error) {
                self->End(error.what());
            }
        });
    }

    asio::awaitable<void> ConnectAndRead() {
        const Endpoint endpoint(options.url);
        Transport& transport = stream.next_layer();
        const auto addresses = co_await resolver.async_resolve(endpoint.host, endpoint.port, use_awaitable);
        // Cancelling comes too late for a lookup whose result is already queued. Going on would
        // open the socket again after End() closed it.
        if (HasEnded()) co_return;
        co_await asio::async_connect(transport.socket, addresses, use_awaitable);
        // Small messages go out at once instead of waiting to be joined with later ones.
        transport.socket.set_option(tcp::no_delay(true));
        if (endpoint.isSecure) co_await transport.Secure(endpoint.host, options.extraCaFile);

        // A longer message makes async_read throw, and Spawn() then ends the connection.
        stream.read_message_max(options.maxMessageBytes);
        co_await stream.async_handshake(endpoint.authority, options.target, use_awaitable);
        isOpen = true;
        StartWriting();

        // async_read appends to the buffer, so it is cleared after each message, also on
        // `continue`.
        for (beast::flat_buffer buffer; !HasEnded(); buffer.clear()) {
            co_await stream.async_read(buffer, use_awaitable);
            // The connection may have ended during the wait, and `listener` would be null. While
            // closing, messages are still read, but not delivered.
            if (HasEnded() || isClosing) continue;
            if (stream.got_text()) {
                // The text points into `buffer`, so a listener must copy what it wants to keep
                // beyond the call.
                listener->OnMessage({static_cast<const char*>(buffer.data().data()), buffer.size()});
            } else {
                Log::Warning("Dropped a binary WebSocket message of {0} bytes", buffer.size());
            }
        }
    }

    // Beast allows one write at a time, so `isWriting` admits a single writer, which empties the
    // queue for everyone.
    void StartWriting() {
        if (isOpen && !std::exchange(isWriting, true)) Spawn(Write());
    }

    asio::awaitable<void> Write() {
        // A message leaves the queue after it is written, because async_write reads from it.
        // Appending to a deque does not move the elements already there.
        for (; !unsent.empty(); unsent.pop_front()) {
            co_await stream.async_write(asio::buffer(unsent.front()), use_awaitable);
            unsentBytes -= unsent.front().size();
        }
        if (isClosing) {
            co_await stream.async_close(beast::websocket::close_code::normal, use_awaitable);
            End("Closed");
        }
        // There is no wait between finding the queue empty and this line, so no Send() can add a
        // message that the writer misses.
        isWriting = false;
    }

    // Setting a new time cancels the wait before it. If a wait ran out at 20 s but its handler
    // runs after the deadline moved to 50 s, the handler finds the time still ahead and does
    // nothing.
    void ArmDeadline(milliseconds fromNow) {
        deadline.expires_after(fromNow);
        deadline.async_wait([self = shared_from_this()](const error_code& cancelled) {
            // A wait that has already run out cannot be cancelled, so the time is checked as well.
            if (!cancelled && self->deadline.expiry() <= std::chrono::steady_clock::now()) self->End("Timed out");
        });
    }

    // Every ending passes through here, and the first reason wins. The listener is taken out
    // before it is called, so HasEnded() already holds during OnClosed().
    void End(const std::string& reason) {
        if (HasEnded()) return;
        deadline.cancel();
        resolver.cancel();
        beast_close_socket(stream.next_layer());
        std::exchange(listener, nullptr)->OnClosed(reason);
    }

    const Options options;
    std::shared_ptr<Listener> listener;

    // Declared before the resolver, timer and stream, whose initializers use it.
    asio::io_context& context = SocketThread::Context();
    tcp::resolver resolver{context};
    asio::steady_timer deadline{context};
    beast::websocket::stream<Transport, /*deflateSupported=*/false> stream{context};

    std::deque<std::string> unsent;
    size_t unsentBytes = 0;
    bool isOpen = false;
    bool isWriting = false;
    bool isClosing = false;
};

}  // namespace

// The pending handlers own the connection, so the weak pointer expires once they are gone. The
// listener may be called on the socket thread before this returns.
std::weak_ptr<WebSocket> WebSocket::Open(Options options, std::shared_ptr<Listener> listener) {
    const auto connection = std::make_shared<Connection>(std::move(options), std::move(listener));
    connection->Start();
    return connection;
}

}  // namespace duelgate
