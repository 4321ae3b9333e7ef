#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ObjectDictionary.h"
#include "game/core/PersistentComponent.h"
#include "game/core/SequentialActionQueue.h"
#include "game/net/EConnectTargetServer.h"
#include "game/net/PacketQueue.h"
#include "platform/http/HttpCall.h"
#include "platform/time/DateTime.h"

namespace duelgate {

class Json;
class NodeJSRestfulManager;
class SocketIOManager_Login;

/// The network hub, which lives for the whole run: the server's addresses, the two clients, and the queue that runs
/// the lobby's requests one after another. A screen uses the queue like this:
///
///     if (NetworkManager::IsRequesting()) return;
///     hub->EnqueueNA([this] { /* open the wait screen, register this screen, send the request */ });
///     hub->EnqueueNA([this] { /* close the wait screen, show the outcome */ });
///     hub->InvokeNA();
class NetworkManager : public PersistentComponent<NetworkManager> {
public:
    using Action = std::function<void()>;

    /// Hosts the routines of the action queue and no others.
    class Invoker : public Component {};

    /// Makes a hub for a program without the login scene. If there is one already, nothing changes.
    static void Create(EConnectTargetServer target);

    /// Leaves the match, logs out, forgets the session and goes back to the login scene.
    static void RestartApp();

    void Describe(Fields& fields) override;

    // The clients are found or made on first use. A restart replaces the second, so do not keep it.
    Ref<NodeJSRestfulManager> CommonRequester();
    Ref<SocketIOManager_Login> LoginRequester();

    // The target.

    bool IsRealServer() const;
    bool IsQuibrennaQAServer() const { return connectTargetServer == EConnectTargetServer::QUIBRENNA_QAServer; }

    // Each ends in "/". An unknown target is an error, and gives the empty text.
    std::string LoadBalancerIPAddr() const;
    std::string LoginServerIPAddress() const;
    std::string ApplicationVersionIPAddr() const;
    std::string FileServerAddr() const;
    std::string InviteWebIPAddr() const;

    /// The folder of this target's bundles, without a closing "/". `LocalHost` has none.
    std::string FileServerURL() const;

    // The action queue.

    /// Adds a step, which is over once no counted request is in flight. During a run it waits for the next run, which
    /// then starts by itself.
    bool EnqueueNA(Action action);

    /// Starts a run. The first step begins inside this call.
    void InvokeNA();

    /// A run is going on, or a counted request is in flight. Without a hub nothing is being requested.
    static bool IsRequesting();
    bool isCanRequestCondtion() const { return requestCount == 0; }

    /// Drops all steps and the count, but not the registry.
    void InitializeNAQ();

    /// Drops the current run only.
    void ClearNA() { curNetworkSAQ->Initialize(); }

    Ref<Invoker> NAQInvoker();

    /// Leaves a screen or value for the reply handlers, until the last counted reply has been handled.
    template <class T>
    void AddObjForRequestProcessing(std::string name, T object) {
        RemoveObjForRequestProcessing(name);
        objectsForReqeustProcessing.Add(std::move(name), std::move(object));
    }

    // A counted request was sent; the handler of its reply has run.
    void RequestData() { ++requestCount; }
    void RecvData();

    // The session expires when nothing has been sent for long.

    void SetIdleTimeZero() { idleTime = 0; }
    bool isExpired() const { return idleTime >= kSessionSeconds; }

    // The checks.

    /// The callback gets "SUCCEED" or "ERR_FAILED" in a later fixed step. Its owner may be gone by then.
    void NetworkReachableCheck(TextCallback callback);

    /// Runs the version check after so many game seconds.
    Routine Ready(float delaySeconds);

    /// Asks for the live version and the maintenance window, then connects the channel whatever came of it.
    Routine RequestApplicationVersion();

    /// A POST carries the document enciphered, as {"packet": ...}. Nothing if the request cannot start.
    static std::optional<HttpCall> StartGetResponse(std::string_view baseAddress, std::string_view path,
                                                    const Json& document, HttpMethod method);

    /// The text of a call that is done; nothing if it failed or the answer is empty.
    static std::optional<std::string> EndGetResponse(const HttpCall& call);

    EConnectTargetServer connectTargetServer = EConnectTargetServer::DevServer;

    /// The counted requests that are in flight.
    int requestCount = 0;
    ObjectDictionary objectsForReqeustProcessing;

    /// Runs once, when a run ends and no step waits.
    Action onEndInvokeNA;

    /// The live version; 0 until the version check has read it.
    double applicationVersion = 0;

    /// The backend is closed for maintenance. It counts as closed until a readable answer says otherwise.
    bool IsBlock = true;

    // The maintenance window in local time, and its notice.
    DateTime StartDate;
    DateTime EndDate;
    std::string Title;
    std::string Body;

protected:
    void OnWake() override;
    void OnEnable() override { requestCount = 0; }
    void OnFixedStep() override;
    void OnFocus(bool hasFocus) override;

private:
    static constexpr double kSessionSeconds = 1800;

    void ReportException(const std::string& message, const std::string& origin);
    void OnRunEnded();
    void RemoveObjForRequestProcessing(std::string_view name);
    Routine CheckReachable(TextCallback callback);
    void ReadVersionAnswer(const Json& answer);

    Ref<NodeJSRestfulManager> commonRequester;
    Ref<SocketIOManager_Login> loginRequester;
    PacketQueue queue;
    double idleTime = 0;

    std::unique_ptr<SequentialActionQueue> curNetworkSAQ = std::make_unique<SequentialActionQueue>();
    std::vector<Action> processQueue;
    Ref<Invoker> m_NAQInvoker;
};

}  // namespace duelgate
