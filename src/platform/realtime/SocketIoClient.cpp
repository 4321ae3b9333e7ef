/*
 * Runs one Socket.IO connection over a WebSocket as a small state machine. The client only
 * forwards its calls to a shared session, which also listens to the socket: incoming text is
 * parsed into a packet, and the packet's type and the current state decide whether to answer, call
 * a handler or end. Calls from the client and from the socket meet at one mutex, which guards the
 * state, the handlers, the server's terms and the socket pointer. Handlers should be set before
 * connecting, since an event that finds none is dropped.
 */
#include "platform/realtime/SocketIoClient.h"

#include <map>
#include <mutex>
#include <utility>
#include <variant>

#include "platform/log/Log.h"
#include "platform/realtime/SocketIoPacket.h"
#include "platform/realtime/WebSocket.h"

namespace duelgate {

/// The protocol's state. It outlives its client for as long as the WebSocket takes to close.
class SocketIoClient::Session : public WebSocket::Listener, public std::enable_shared_from_this<Session> {
public:
    struct Handlers {
        std::function<void()> connect;
        ReasonHandler connectFailed;
        ReasonHandler disconnect;
        std::map<std::string, EventHandler> events;
    };

    Session(std::string url, SocketIoOptions options) : url(std::move(url)), options(std::move(options)) {}

    // Waits while a handler runs on another thread, so once this returns, a handler that was
    // replaced is no longer running there.
    void ChangeHandlers(const auto& change) {
        const std::scoped_lock lock(mutex);
        change(handlers);
    }

    void Connect() {
        const std::scoped_lock lock(mutex);
        // An ended session is not New either, so it can't be opened again.
        if (state != State::New) return;
        state = State::Opening;
        // The lock is held until the pointer is stored. A message that arrives on another thread
        // meanwhile has to wait; otherwise the answer to the server's Open would find no socket
        // and be lost.
        webSocket = WebSocket::Open({.url = url,
                                     .target = std::string(socketio::kTarget),
                                     .timeout = options.connectTimeout,
                                     .maxMessageBytes = options.maxMessageBytes,
                                     .extraCaFile = options.extraCaFile},
                                    shared_from_this());
    }

    void Disconnect() {
        const std::scoped_lock lock(mutex);
        if (state == State::Connected) {
            // No Disconnect packet is sent: Node's server drops the events that it reads together with one, such as a
            // log-out. It handles them all if the WebSocket simply closes.
            End("Disconnected by the client");
        } else if (state != State::New) {
            // While Opening or Joining this ends the attempt without calling a handler. Once Ended
            // it changes nothing, as the socket pointer is already empty.
            Close();
        }
    }

    bool IsConnected() const {
        const std::scoped_lock lock(mutex);
        return state == State::Connected;
    }

    bool Emit(const socketio::Event& event) {
        // Written before the lock is taken, so a long event does not hold up the socket thread.
        std::string message = socketio::Write(event);
        const std::scoped_lock lock(mutex);
        if (state != State::Connected) {
            Log::Warning("Event {0} was not sent: not connected", event.name);
            return false;
        }
        // The limit comes from the server's Open packet and is compared with the whole message,
        // including its type digits and the JSON around the argument.
        if (message.size() > terms.maxPayloadBytes) {
            Log::Error("Event {0} was not sent: it has {1} bytes, and the server takes {2}", event.name, message.size(),
                       terms.maxPayloadBytes);
            return false;
        }
        Send(std::move(message));
        return true;
    }

    // Parsing needs no shared state and stays outside the lock. An unreadable message is dropped
    // and the connection goes on.
    void OnMessage(std::string_view text) override {
        const auto packet = socketio::Parse(text);
        if (!packet) return Log::Warning("Dropped an unreadable Socket.IO message of {0} bytes", text.size());
        const std::scoped_lock lock(mutex);
        std::visit([this](const auto& content) { Receive(content); }, *packet);
    }

    // After a close from this side the state is already Ended, so the report that follows calls no
    // handler.
    void OnClosed(const std::string& reason) override {
        const std::scoped_lock lock(mutex);
        End(reason);
    }

private:
    // The states are passed from left to right: the server's Open packet leads from Opening to
    // Joining, its Connect packet from Joining to Connected. Ended is final.
    enum class State { New, Opening, Joining, Connected, Ended };

    void Receive(const socketio::Open& open) {
        if (state != State::Opening) return;
        state = State::Joining;
        // Stored before the join is requested, because the ping deadline and the size check in
        // Emit rely on these terms once connected.
        terms = open;
        Send(socketio::Write(socketio::Connect{}));
    }

    void Receive(const socketio::Connect&) {
        if (state != State::Joining) return;
        // Set before the handler runs, so that the handler can already emit.
        state = State::Connected;
        AwaitPing();
        Call(handlers.connect);
    }

    // A ping is answered in any state while the socket exists, but moves the deadline only once
    // connected. With an interval of 25 s and a timeout of 20 s, the next ping has 45 s to arrive.
    void Receive(const socketio::Ping&) {
        Send(socketio::Write(socketio::Pong{}));
        if (state == State::Connected) AwaitPing();
    }

    void Receive(const socketio::Event& event) {
        const auto handler = handlers.events.find(event.name);
        if (state == State::Connected && handler != handlers.events.end()) Call(handler->second, event.argument);
    }

    // Does nothing, but the visit in OnMessage needs an overload for every packet type.
    void Receive(const socketio::Pong&) {}
    void Receive(const socketio::ConnectError& error) { End(error.message); }
    void Receive(const socketio::Disconnect&) { End("Disconnected by the server"); }
    void Receive(const socketio::Close&) { End("Closed by the server"); }

    void Send(std::string message) {
        if (const auto socket = webSocket.lock()) socket->Send(std::move(message));
    }

    void AwaitPing() {
        if (const auto socket = webSocket.lock()) socket->SetDeadline(terms.pingInterval + terms.pingTimeout);
    }

    void Close() {
        state = State::Ended;
        // The pointer is emptied before the socket is closed, so a repeated call finds nothing to
        // close and later sends go nowhere.
        if (const auto socket = std::exchange(webSocket, {}).lock()) socket->Close();
    }

    // The single way to end with a report. The first call wins: if the server's Disconnect packet
    // is followed by the closing of the socket, only the packet's reason is reported.
    void End(const std::string& reason) {
        if (state == State::Ended) return;
        // Must be read before Close overwrites the state, as it decides between the two handlers.
        const bool wasConnected = state == State::Connected;
        Close();
        Call(wasConnected ? handlers.disconnect : handlers.connectFailed, reason);
    }

    /// Takes a copy, since a handler may replace itself or destroy the client.
    static void Call(auto handler, const auto&... arguments) {
        try {
            // An unset handler is skipped. An exception is logged here, so it neither unwinds into
            // the socket thread nor out of Disconnect.
            if (handler) handler(arguments...);
        } catch (const std::exception& error) {
            Log::Exception(error, "a Socket.IO handler");
        }
    }

    const std::string url;
    const SocketIoOptions options;

    /// Held while a handler runs, so that none is running once the client is destroyed; recursive, so that a handler
    /// can use the client.
    mutable std::recursive_mutex mutex;
    Handlers handlers;
    State state = State::New;
    socketio::Open terms;
    // Weak, so the session does not keep the socket alive; each use has to lock it and cope with
    // its being gone.
    std::weak_ptr<WebSocket> webSocket;
};

SocketIoClient::SocketIoClient(std::string url, SocketIoOptions options)
    : session(std::make_shared<Session>(std::move(url), std::move(options))) {}

SocketIoClient::~SocketIoClient() {
    // Must come before Disconnect, which would otherwise call the disconnect handler of a client
    // that is being destroyed.
    session->ChangeHandlers([](Session::Handlers& handlers) { handlers = {}; });
    session->Disconnect();
}

void SocketIoClient::OnConnect(std::function<void()> handler) {
    session->ChangeHandlers([&](Session::Handlers& handlers) { handlers.connect = std::move(handler); });
}

void SocketIoClient::OnConnectFailed(ReasonHandler handler) {
    session->ChangeHandlers([&](Session::Handlers& handlers) { handlers.connectFailed = std::move(handler); });
}

void SocketIoClient::OnDisconnect(ReasonHandler handler) {
    session->ChangeHandlers([&](Session::Handlers& handlers) { handlers.disconnect = std::move(handler); });
}

void SocketIoClient::On(std::string event, EventHandler handler) {
    session->ChangeHandlers(
        [&](Session::Handlers& handlers) { handlers.events[std::move(event)] = std::move(handler); });
}

void SocketIoClient::Connect() {
    session->Connect();
}

void SocketIoClient::Disconnect() {
    // The handler may destroy this client.
    const auto kept = session;
    kept->Disconnect();
}

bool SocketIoClient::IsConnected() const {
    return session->IsConnected();
}

bool SocketIoClient::Emit(std::string event, std::optional<std::string> argument) {
    return session->Emit({std::move(event), std::move(argument)});
}

}  // namespace duelgate
