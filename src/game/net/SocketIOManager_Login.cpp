/*
 * Keeps the login channel connected and sends its events. Socket callbacks arrive on the socket's
 * thread and push packets into `queue`; the main thread drains it and there changes `isConnected`,
 * drops lost sockets and starts the reconnection. A loss leads through `OnDisconnected` to a
 * reachability check, repeated a second apart until one succeeds, then to `Connect` and a new
 * sign-in. Outgoing events pass through `Send`, wait for the connection, and may start a timeout
 * that the answer's handler has to stop.
 */
#include "game/net/SocketIOManager_Login.h"

#include "game/app/UIManager_Login.h"
#include "game/core/Crypto.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/ChannelPrompts.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "platform/log/Here.h"
#include "platform/realtime/SocketIoClient.h"
#include "platform/storage/Preferences.h"

namespace duelgate {
namespace {

constexpr float kReconnectPauseSeconds = 1;
constexpr float kReLoginDelaySeconds = 0.5f;
constexpr float kRequestTimeoutSeconds = 10;
constexpr float kRetryToastSeconds = 3;
constexpr int kTimeoutsUntilGivingUp = 3;

}  // namespace

REGISTER_COMPONENT(SocketIOManager_Login);

const ReceivedEvents SocketIOManager_Login::kConnectionEvents = {
    {.name = "otherConnectLogout",
     .onMainThread = [](SocketIOManager_Login& channel, const ChannelMessage&) { channel.OnOtherConnectLogout(); },
     .onSocketThread = [](SocketIOManager_Login&, const ChannelMessage&) { Log::Info("otherConnectLogout()"); }},
};

SocketIOManager_Login::SocketIOManager_Login() = default;

// Defined here, where `SocketIoClient` is complete: the header only declares it, and `unique_ptr`
// needs the full type to delete it.
SocketIOManager_Login::~SocketIOManager_Login() = default;

void SocketIOManager_Login::OnWake() {
    Scenes::Keep(GetObject());
}

void SocketIOManager_Login::OnDestroy() {
    // The socket goes first and the queue is cleared last: its packets hold `this`, and closing
    // the socket can still add one.
    Dispose();
    isConnected = false;
    queue.Clear();
}

void SocketIOManager_Login::DestroyHostObject() {
    Log::Info(Here());
    Dispose();
    GetObject()->DestroyNow();
}

// The connection.

std::string SocketIOManager_Login::IPAddr() const {
    return NetworkManager::Instance()->LoginServerIPAddress();
}

void SocketIOManager_Login::Connect() {
    if (socket) return;
    const std::string address = IPAddr();
    socket = std::make_unique<SocketIoClient>(address);
    Log::Info("Login Server Connect Start. ({0}, {1})", NetworkManager::Instance()->connectTargetServer, address);
    RegistSocketEvent();
    socket->Connect();
}

void SocketIOManager_Login::RegistSocketEvent() {
    socket->OnConnect([this] { queue.Push({[this](const std::string&) { OnConnected(); }}); });

    const auto onLost = [this](const std::string&) { queue.Push({[this](const std::string&) { OnDisconnected(); }}); };
    socket->OnDisconnect(onLost);
    socket->OnConnectFailed([onLost](const std::string& reason) {
        Log::Warning("Login Server Connect Failed. ({0})", reason);
        onLost(reason);
    });

    for (const ReceivedEvent& event : ReceivedEvents::All()) {
        socket->On(event.name, [this, event](const std::optional<std::string>& argument) {
            const ChannelMessage message{event.name, argument.value_or(""), argument.has_value()};
            if (event.onSocketThread) event.onSocketThread(*this, message);
            if (event.onMainThread) queue.Push({[=, this](const std::string&) { event.onMainThread(*this, message); }});
        });
    }
}

void SocketIOManager_Login::Dispose() {
    if (!socket) return;
    Log::Info("Login Server Disconnected.");
    socket->Disconnect();
    socket.reset();
}

Routine SocketIOManager_Login::WaitForConnect() {
    co_await Until([this] { return isConnected; });
}

void SocketIOManager_Login::OnConnected() {
    isConnected = true;
    Log::Info("Login Server Connected.");
    if (isLogined || isServerConnected) StartRoutine(Reconnect());
}

void SocketIOManager_Login::OnDisconnected() {
    isConnected = false;
    Log::Info("Login Server Socket Closed.");
    // `Connect` does nothing while a socket exists, so the dead one has to go before a retry.
    Dispose();
    if (std::exchange(DontReconnect, false)) return OpenRestartNotice("00373");
    Log::Info("Trying reconnect..");
    StartRoutine(CTryingReconnect());
}

void SocketIOManager_Login::OnOtherConnectLogout() {
    isConnected = false;
    Log::Info("otherConnectLogout() Logout");
    Dispose();
    Log::Info("otherConnectLogout() Logout del socket");
    // The disconnect caused by `Dispose` comes through the queue, so it is handled after this is
    // set: `OnDisconnected` then clears the flag and shows the restart notice instead of
    // reconnecting.
    DontReconnect = true;
}

Routine SocketIOManager_Login::CTryingReconnect() {
    co_await RealSeconds(kReconnectPauseSeconds);
    // Holds a `Ref` instead of `this`, because the answer comes later through the hub's queue and
    // this component may be gone by then.
    NetworkManager::Instance()->NetworkReachableCheck([self = Ref(this)](const std::string& result) {
        if (self) self->TryingReconnectCallback(result);
    });
}

void SocketIOManager_Login::TryingReconnectCallback(const std::string& result) {
    Log::Info("Trying Reconnect Result : {0}", result);
    if (result == "SUCCEED") {
        Connect();
    } else {
        StartRoutine(CTryingReconnect());
    }
}

// A known user id goes first, then a match sign-in, and the plain server sign-in last; with none
// of them nothing is sent.
Routine SocketIOManager_Login::Reconnect() {
    co_await Seconds(kReLoginDelaySeconds);
    if (const std::string id = UserInfo::Instance().Id; !id.empty()) {
        Log::Info("Reconnect.");
        RequestReconnect(id);
    } else if (matchSignIn) {
        // The backend may have started again meanwhile: its new token is one of the match again.
        Log::Info("Reconnect the match server.");
        const auto [gameSessionId, processSecret] = *matchSignIn;
        RequestGameliftServerConnect(gameSessionId, processSecret);
    } else if (isServerConnected) {
        RequestServerConnect();
    }
}

// Sending.

void SocketIOManager_Login::Send(const SentEvent& event, Json payload) {
    if (!event.checksReachability) {
        StartRoutine(EmitWhenConnected(event, std::move(payload)));
        return;
    }
    NetworkManager::Instance()->NetworkReachableCheck([self = Ref(this), event, payload](const std::string& result) {
        if (!self) return;
        if (result != "SUCCEED") return ForwardCanvasHelper::OpenAppRestartPopUpUI();
        self->StartRoutine(self->EmitWhenConnected(event, payload));
    });
}

// Takes its arguments by value: the routine outlives the caller, and references could dangle while
// it waits.
Routine SocketIOManager_Login::EmitWhenConnected(SentEvent event, Json payload) {
    co_await WaitForConnect();
    if (event.delaySeconds > 0) {
        co_await RealSeconds(event.delaySeconds);
        // The connection can drop during the delay, so it is awaited again.
        co_await WaitForConnect();
    }
    if (event.resetsIdleTimer) NetworkManager::Instance()->SetIdleTimeZero();
    if (event.watch) {
        // One timeout runs at a time: a new watched request replaces the last one's. It starts
        // after the connection wait, so time spent offline before sending does not count against
        // the 10 seconds.
        StopRequestTimeoutCheck();
        curCoroutineRequestTimeoutCheck = StartRoutine(CRequestTimeoutCheck(*event.watch));
    }
    // `isConnected` falls when `OnDisconnected` is drained, so after a `Dispose` it can still be
    // true with the socket gone. A watched event lost here runs into the timeout just started.
    if (!socket) {
        Log::Warning("{0} is lost: the channel has just been closed.", event.name);
        co_return;
    }
    socket->Emit(event.name, payload.IsNull() ? std::nullopt : std::optional(Crypto::Encrypt(payload.Write())));
}

Routine SocketIOManager_Login::CRequestTimeoutCheck(EWatchedRequest requestType) {
    Log::Info("CRequestTimeoutCheck Start. RequestType : {0}", requestType);
    co_await Seconds(kRequestTimeoutSeconds);
    Log::Info("CRequestTimeoutCheck Failed. RequestType : {0}", requestType);
    OnRequestTimedOut(requestType);
}

void SocketIOManager_Login::OnRequestTimedOut(EWatchedRequest requestType) {
    const Ref<UIManager_Login> screen = FindLoginScreen();
    // Counts 1 and 2 go on to the handling below; the third opens the failure pop-up, provided the
    // login screen is there.
    if (++requestFailedCount >= kTimeoutsUntilGivingUp && screen) return OpenConnectionFailedPopUp(*screen);

    switch (requestType) {
        case EWatchedRequest::SignInToSocialID:
            if (screen) screen->isRequesting = false;
            break;
        case EWatchedRequest::SignInToGuest:
            if (screen) EndFailedGuestSignIn(*screen);
            break;
        case EWatchedRequest::LoginToGUID:
            // Sends the login again with the saved id and leaves with its own toast; the other
            // cases end in the one below.
            RequestLogInToGUID(Crypto::Decrypt2(Preferences::GetText("UserID")));
            return ShowToast("00018", kRetryToastSeconds);
        case EWatchedRequest::LinkSocialID: requestFailedCount = 0; break;
    }
    ShowToast("00019");
}

}  // namespace duelgate
