/*
 * Sends the backend's commands as enciphered POSTs and brings their replies back in a fixed step.
 * Send builds the request from a command's keys, and SecurePostRequest adds the token, starts the
 * call and keeps it as an Exchange. OnFixedStep restarts lost exchanges whose pause is over, takes
 * out the finished ones in order of arrival, and lets Resend or Complete decide on each. Complete
 * only queues the handler with its text; the drain at the end of the step comes after it.
 * Completions touch only the atomic arrival numbers, while the exchange list and the queue are
 * used without a lock.
 */
#include "game/backend/NodeJSRestfulManager.h"

#include <algorithm>
#include <atomic>

#include "game/core/Crypto.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "platform/crypto/Encoding.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/device/SystemInfo.h"
#include "platform/log/Log.h"
#include "platform/scene/Scenes.h"

namespace duelgate {
namespace {

const BackendPath kReportException{"ReportException"};

/// Numbers the replies in the order in which they came, on whichever thread.
std::atomic<uint64_t> arrivals = 0;

/// A command in the backend's envelope, the request and the envelope both in indented JSON. Nothing without an
/// address.
std::optional<HttpCall> StartPost(const std::string& address, std::string_view command, const Json& request,
                                  HttpCall::Completion completion = {}) {
    if (address.empty()) return std::nullopt;
    const Json envelope = {{"packet", Crypto::Encrypt(request.WriteIndented())}};
    return HttpCall::Start(
        HttpRequest::PostJson(address + std::string(command), envelope.WriteIndented(), NodeJSRestfulManager::kTimeout),
        std::move(completion));
}

/// Takes the place of a reply that cannot come, once its handler has heard of it.
void OpenRestartPopUp(const std::string& /*ignored*/) {
    ForwardCanvasHelper::OpenAppRestartPopUpUI();
}

// Whether the reply is used up by its general words, so that the command's own handler does not
// see it. With GenericAndMismatch, "ERR_MISMATCH_KEY" ends here too; with Generic alone it still
// reaches the handler unless IsGeneric covers it.
bool Ends(const BackendCommand& command, const BackendReply& reply) {
    switch (command.endsOn) {
        case EEndWords::None: return false;
        case EEndWords::Generic: return reply.IsGeneric();
        case EEndWords::GenericAndMismatch: return reply.IsGeneric() || reply.Is("ERR_MISMATCH_KEY");
    }
    return false;
}

/// Runs a command's own handler on a reply.
void Deliver(Ref<NodeJSRestfulManager> client, const BackendCommand& command, const Json& request,
             const std::string& text) {
    if (!client) return;
    const BackendReply reply{.command = command.path, .text = text, .request = request};
    const bool ends = Ends(command, reply);
    // A reply that ends here is noted even if the command does not ask for it, since no handler
    // will report it.
    if (ends || command.notesEveryReply) reply.Note();
    if (ends) return;
    try {
        // Only a FormatError is caught, so other exceptions leave through the queue. Whatever the
        // handler had changed before the throw stays changed when onUnreadable runs.
        command.onReply(*client, reply);
    } catch (const FormatError& error) {
        Log::Warning("{0} Response is unreadable: {1}", command.path, error.what());
        if (command.onUnreadable) command.onUnreadable(*client, reply);
    }
}

}  // namespace

REGISTER_COMPONENT(NodeJSRestfulManager);

/// A request whose reply has not been queued yet.
struct NodeJSRestfulManager::Exchange {
    HttpCall call;
    TextCallback handler;
    bool isCount;
    /// Set when the reply has come, so that replies that wait for the same step are handled in that order.
    std::shared_ptr<std::atomic<uint64_t>> arrival;
    /// What goes again if the answer is lost, how often still, and when it goes next.
    std::string command;
    // Kept with the token and the "RequestID" already in it, so a repeat carries the same values
    // as the first attempt.
    Json request;
    int resendsLeft = 0;
    std::chrono::milliseconds pause{0};
    // Set only while a lost exchange sits out its pause. Its old call is already done by then, so
    // this value is what keeps it from being taken as arrived.
    std::optional<std::chrono::steady_clock::time_point> resendAt;
};

// The constructor and destructor are defined here because the vector of unique pointers needs the
// complete Exchange, which the header only declares.
NodeJSRestfulManager::NodeJSRestfulManager() = default;
NodeJSRestfulManager::~NodeJSRestfulManager() = default;

void NodeJSRestfulManager::OnStart() {
    Scenes::Keep(GetObject());
}

// Without a hub the address is empty, which makes StartPost refuse and sends the request down the
// failure path.
std::string NodeJSRestfulManager::IPAddr() const {
    const Ref<NetworkManager> hub = networkManager();
    return hub ? hub->LoadBalancerIPAddr() : "";
}

Ref<NetworkManager> NodeJSRestfulManager::networkManager() {
    return NetworkManager::Instance();
}

void NodeJSRestfulManager::Send(const BackendCommand& command, std::vector<Json> values, bool isCount,
                                TextCallback callback) {
    // A mismatch is logged but does not stop the request: with three keys and two values, the
    // first two keys are set and the third is absent.
    if (values.size() != command.keys.size())
        Log::Error("{0} has {1} keys, and was given {2} values.", command.path, command.keys.size(), values.size());
    Json request = Json::Object();
    for (size_t index = 0; index < std::min(values.size(), command.keys.size()); ++index)
        request.Set(command.keys[index], std::move(values[index]));

    // A new press is a new request; only a send again after a lost answer repeats its id.
    if (command.resendsOnLoss) request.Set("RequestID", ToHex(SecureRandomBytes(16)));
    const bool counted =
        command.counting == ECounting::Counted || (command.counting == ECounting::AsCallerSays && isCount);
    // A caller's callback bypasses Deliver, so it also gets the general error words. The command
    // is captured by reference and must outlive the reply; the request is copied before the token
    // is added, so handlers see it without one.
    if (!callback && command.onReply) {
        callback = [client = Ref<NodeJSRestfulManager>(this), &command, sent = request](const std::string& text) {
            Deliver(client, command, sent, text);
        };
    }
    SecurePostRequest(command.path, request, std::move(callback), counted,
                      command.resendsOnLoss ? kLostAnswerResends : 0);
}

void NodeJSRestfulManager::SecurePostRequest(const std::string& command, Json& request, TextCallback handler,
                                             bool isCount, int resends) {
    const Ref<NetworkManager> hub = networkManager();
    if (isCount && hub) hub->RequestData();
    // A request sent without a handler has its reply dropped.
    if (!handler) handler = [](const std::string&) {};

    const std::string token = hub ? hub->LoginRequester()->token : "";
    request.Set("token", token.empty() ? Json() : Json(token));
    auto arrival = std::make_shared<std::atomic<uint64_t>>(0);
    // The completion shares ownership of the number because it can run before the Exchange exists.
    // The counter is raised before it is stored, so the first arrival is 1, and 0 means none yet.
    auto call = StartPost(IPAddr(), command, request, [arrival](const HttpResponse&) { *arrival = ++arrivals; });
    if (!call) {
        Log::Warning("{0} could not be sent.", command);
        // The handler is queued rather than called, so that it does not run inside the call that
        // sent the request.
        queue.Push({std::move(handler), std::string(BackendReply::kNoResponse), false});
        ForwardCanvasHelper::OpenAppRestartPopUpUI();
        return;
    }
    if (hub) hub->SetIdleTimeZero();
    exchanges.push_back(std::make_unique<Exchange>(Exchange{.call = std::move(*call),
                                                            .handler = std::move(handler),
                                                            .isCount = isCount,
                                                            .arrival = std::move(arrival),
                                                            .command = command,
                                                            .request = request,
                                                            .resendsLeft = resends,
                                                            .pause = kFirstResendPause}));
}

// Schedules the repeat without sending it; OnFixedStep does that later. False means that the
// exchange is final and goes to Complete, whether it succeeded, failed in another way or has no
// repeats left.
bool NodeJSRestfulManager::Resend(Exchange& exchange) {
    const HttpOutcome outcome = exchange.call.Response().outcome;
    const bool isLost =
        outcome == HttpOutcome::NoConnection || outcome == HttpOutcome::TimedOut || outcome == HttpOutcome::Interrupted;
    if (!isLost || exchange.resendsLeft == 0) return false;
    --exchange.resendsLeft;
    Log::Warning("{0} lost its answer ({1}), and goes again in {2} ms.", exchange.command,
                 exchange.call.Response().error, exchange.pause.count());
    exchange.resendAt = std::chrono::steady_clock::now() + exchange.pause;
    // With a first pause of 1000 ms and four repeats, the pauses are 1, 2, 4 and 8 seconds, each
    // counted from the step that found the loss.
    exchange.pause *= 2;
    return true;
}

void NodeJSRestfulManager::OnFixedStep() {
    const auto now = std::chrono::steady_clock::now();
    for (const std::unique_ptr<Exchange>& exchange : exchanges) {
        if (!exchange->resendAt || *exchange->resendAt > now) continue;
        exchange->resendAt.reset();
        auto arrival = exchange->arrival;
        // The address is asked for again at each repeat. If no call starts, the old finished one
        // stays, so this same step finds the loss again and uses up another repeat.
        if (auto call = StartPost(IPAddr(), exchange->command, exchange->request,
                                  [arrival](const HttpResponse&) { *arrival = ++arrivals; })) {
            exchange->call = std::move(*call);
        }
    }
    // Open and paused exchanges move to the front in their old order; the range returned is the
    // tail, whose calls are done.
    const auto waiting = std::ranges::stable_partition(exchanges, [](const std::unique_ptr<Exchange>& exchange) {
        return exchange->resendAt || !exchange->call.IsDone();
    });
    std::vector<std::unique_ptr<Exchange>> arrived(std::make_move_iterator(waiting.begin()),
                                                   std::make_move_iterator(waiting.end()));
    // The moved-from tail goes before the loop, because the loop appends exchanges that are to be
    // repeated to this same list.
    exchanges.erase(waiting.begin(), waiting.end());
    // Calls can finish in another order than they were sent. If A was sent before B but B came
    // first, B has the lower number and is handled first.
    std::ranges::sort(arrived, {}, [](const std::unique_ptr<Exchange>& exchange) { return exchange->arrival->load(); });
    for (std::unique_ptr<Exchange>& exchange : arrived) {
        if (Resend(*exchange)) {
            exchanges.push_back(std::move(exchange));
            continue;
        }
        Complete(*exchange);
    }
    queue.Drain();
}

// Queues exactly one text for the handler. Only a usable reply passes on the exchange's own count
// flag.
void NodeJSRestfulManager::Complete(Exchange& exchange) {
    const std::optional<std::string> body = NetworkManager::EndGetResponse(exchange.call);
    if (!body) {
        // A missing body stands for a failed call or an empty reply; only the empty one is logged
        // here, and both end as a failure.
        if (exchange.call.Response().Succeeded()) Log::Warning("The backend's reply is empty.");
        return QueueFailure(exchange.handler);
    }
    if (*body == BackendReply::kInvalidToken) {
        queue.Push({exchange.handler, *body, false});
        // Queued behind the handler's entry, so that the handler comes first.
        queue.Push({OpenRestartPopUp, "", false});
        return;
    }
    queue.Push({exchange.handler, *body, exchange.isCount});
}

void NodeJSRestfulManager::QueueFailure(const TextCallback& handler) {
    queue.Push({handler, std::string(BackendReply::kNoResponse), false});
    queue.Push({OpenRestartPopUp, "", false});
}

// Goes around SecurePostRequest: no token, no count, no repeat, and no pop-up if the report itself
// fails.
void NodeJSRestfulManager::ReportException(const std::string& condition, const std::string& stackTrace) {
    const Json report = {
        {"ID", UserInfo::Instance().Id},
        {"condition", condition},
        {"stackTrace", stackTrace},
        {"DeviceInfo",
         Format("{0}:{1}:{2}", SystemInfo::DeviceModel(), SystemInfo::DeviceName(), SystemInfo::DeviceType())},
        {"GraphicsInfo", Format("{0}:{1}:{2}", SystemInfo::GraphicsDeviceName(), SystemInfo::GraphicsDeviceType(),
                                SystemInfo::GraphicsDeviceVendor())},
        {"OS", SystemInfo::OperatingSystem()},
    };
    // The call runs to its end by itself, and nobody reads what it brings.
    if (StartPost(IPAddr(), kReportException.path, report)) {
        if (const Ref<NetworkManager> hub = networkManager()) hub->SetIdleTimeZero();
    }
}

}  // namespace duelgate
