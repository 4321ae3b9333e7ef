/*
 * Registers a fleet server with the backend and keeps the domain name it answers. A routine sends
 * the request again and again until a name is stored. Replies are queued by the HTTP callback
 * under a lock and handed out in the fixed step, so the registration state changes on the main
 * thread. An object that was not made a fleet server before its start step destroys itself there.
 */
#include "game/match/net/SocketIOManager_Domain.h"

#include <chrono>

#include "game/backend/BackendCommand.h"
#include "game/core/Crypto.h"
#include "game/net/NetworkManager.h"
#include "platform/http/HttpCall.h"
#include "platform/log/Log.h"
#include "platform/scene/Scenes.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

const BackendPath kRegistDomain{"RegistDomain"};

constexpr std::string_view kType = "SocketIOManager_Domain";
constexpr std::chrono::milliseconds kTimeout{5000};
// Counted from the sending of one request to the next look at the result, not from the reply.
constexpr float kRetrySeconds = 5;

// Set in BecomeFleetServer alone, so Instance() is empty until then.
Ref<SocketIOManager_Domain> instance;

bool IsRefusal(const std::string& reply) {
    return reply == "ERR_NO_RESPONSE" || reply == "ERR_INVALID_ACCESS" || reply == "ERR_FAILED";
}

}  // namespace

REGISTER_COMPONENT(SocketIOManager_Domain);

Ref<SocketIOManager_Domain> SocketIOManager_Domain::Instance() {
    return instance;
}

std::optional<EConnectTargetServer> SocketIOManager_Domain::TargetOf(std::string_view word) {
    if (word == "DEV") return EConnectTargetServer::DevServer;
    if (word == "QA") return EConnectTargetServer::QAServer;
    if (word == "QUIBRENNA_QA") return EConnectTargetServer::QUIBRENNA_QAServer;
    if (word == "QUIBRENNA_REAL_A") return EConnectTargetServer::QUIBRENNA_REALServer_A;
    if (word == "QUIBRENNA_REAL_B") return EConnectTargetServer::QUIBRENNA_REALServer_B;
    return std::nullopt;
}

void SocketIOManager_Domain::OnWake() {
    Log::Info("{0} Awake {1}", kType, Clock::RealNow());
}

void SocketIOManager_Domain::OnStart() {
    Log::Info("{0} Start {1}", kType, Clock::RealNow());
    // BecomeFleetServer must have run by now, or the object is lost before it can register.
    if (!isFleetServer) GetObject()->Destroy();
}

void SocketIOManager_Domain::BecomeFleetServer(std::vector<std::string> commandLineWords) {
    isFleetServer = true;
    commandLine = std::move(commandLineWords);
    instance = this;
    Scenes::Keep(GetObject());
    StartRoutine(CRegistDomain());
}

std::string SocketIOManager_Domain::IPAddr() const {
    EConnectTargetServer target = EConnectTargetServer::DevServer;
    // The target is the sixth word, counting the program as the first: five words or fewer leave
    // index 5 out of range and keep DevServer.
    if (commandLine.size() <= 5) {
        Log::Error("{0} : {1}, TargetServer not found.(Default is DEVServer)", kType, "IPAddr");
    } else if (const std::optional<EConnectTargetServer> named = TargetOf(commandLine[5])) {
        target = *named;
    } else {
        Log::Error("{0} : {1}, TargetServer({2}) not implemented.(Default is DEVServer)", kType, "IPAddr",
                   commandLine[5]);
    }
    // The load balancer's address is read from the network manager, so one is created for the
    // target first.
    NetworkManager::Create(target);
    return NetworkManager::Instance()->LoadBalancerIPAddr();
}

void SocketIOManager_Domain::Inbox::Enqueue(OnEventPacket packet) {
    const std::scoped_lock lock(csLock);
    queue.push_back(std::move(packet));
}

void SocketIOManager_Domain::SecurePostRequest(const std::string& methodName, const Json& data,
                                               OnEventDelegate method) {
    // The two parts are joined as they are, with no separator added.
    const std::string url = IPAddr() + methodName;
    const Json body = {{"packet", Crypto::Encrypt(data.Write())}};
    // The callback holds the shared inbox rather than this component, so a reply that comes after
    // the component is gone still has a valid queue to go to.
    HttpCall::Start(HttpRequest::PostJson(url, body.Write(), kTimeout),
                    [inbox = inbox, method = std::move(method)](const HttpResponse& response) {
                        std::string reply = response.Succeeded() ? response.body : "";
                        // A failed exchange and an empty body become the same word, which
                        // IsRefusal recognises.
                        if (reply.empty()) reply = "ERR_NO_RESPONSE";
                        inbox->Enqueue({method, std::move(reply)});
                    });
}

void SocketIOManager_Domain::OnFixedStep() {
    while (true) {
        OnEventPacket packet;
        {
            // The lock covers only the removal of one packet. The callback runs after its release,
            // so the HTTP side can enqueue meanwhile.
            const std::scoped_lock lock(inbox->csLock);
            if (inbox->queue.empty()) return;
            packet = std::move(inbox->queue.front());
            inbox->queue.pop_front();
        }
        if (!packet.callback) {
            Log::Error("Packet is null reference");
            continue;
        }
        packet.callback(packet.data);
    }
}

void SocketIOManager_Domain::RegistDomain(OnEventDelegate callback) {
    SecurePostRequest(kRegistDomain.path, {{"guid", Settings::GetText("backend.matchServerGuid")}},
                      std::move(callback));
}

void SocketIOManager_Domain::OnRegistDomainResult(const std::string& response) {
    Log::Info("Regist Domain Result({0}) {1}", response, Clock::RealNow());
    // A reply that does not decipher names no domain: it is refused like the error words.
    const std::string name = IsRefusal(response) ? "" : Crypto::Decrypt2(response);
    // An empty name leaves the flag false, which keeps CRegistDomain asking.
    if (name.empty()) {
        isRegistedDomain = false;
        domainName.clear();
    } else {
        isRegistedDomain = true;
        domainName = name;
        Log::Info("Regist Domain Success({0})", domainName);
    }
    Log::Info("Regist Domain END {0}", Clock::RealNow());
}

Routine SocketIOManager_Domain::CRegistDomain() {
    co_await Seconds(1);
    Log::Info("CRegistDomain {0}", Clock::RealNow());
    while (!isRegistedDomain) {
        RegistDomain([self = Ref<SocketIOManager_Domain>(this)](const std::string& reply) {
            if (self) self->OnRegistDomainResult(reply);
        });
        // The flag is tested again only after this wait: with no answer, requests go out about 1,
        // 6 and 11 seconds after the start.
        co_await Seconds(kRetrySeconds);
    }
}

}  // namespace duelgate
