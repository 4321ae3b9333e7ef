#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/net/EConnectTargetServer.h"
#include "platform/object/Component.h"
#include "platform/text/Json.h"

namespace duelgate {

/// Gives a fleet server a domain name: registers the server with the backend, over plain HTTP in the enciphered
/// envelope, until the backend answers one. The fleet role waits for it before it activates a game session.
///
/// It removes its own object unless the process runs as a fleet server (`BecomeFleetServer`).
class SocketIOManager_Domain : public Component {
public:
    /// A reply: a status word or the reply's text.
    using OnEventDelegate = std::function<void(const std::string& reply)>;

    /// A reply waiting for the main thread.
    struct OnEventPacket {
        OnEventDelegate callback;
        std::string data;
    };

    static Ref<SocketIOManager_Domain> Instance();

    /// The backend target of a command-line word ("DEV", "QA", ...); none for any other word.
    static std::optional<EConnectTargetServer> TargetOf(std::string_view word);

    /// Keeps the object and starts the registration; called before its first frame. The words are the process's own,
    /// the program first.
    void BecomeFleetServer(std::vector<std::string> commandLineWords);

    /// The registration's base address, by the command line's backend target.
    std::string IPAddr() const;

    /// Posts one enciphered request; the reply reaches `method` on the main thread.
    void SecurePostRequest(const std::string& methodName, const Json& data, OnEventDelegate method);
    void RegistDomain(OnEventDelegate callback);
    void OnRegistDomainResult(const std::string& response);
    Routine CRegistDomain();

    bool IsRegistedDomain() const { return isRegistedDomain; }
    const std::string& DomainName() const { return domainName; }

protected:
    void OnWake() override;
    void OnStart() override;
    void OnFixedStep() override;

private:
    /// Shared with the HTTP worker, which enqueues under the lock.
    struct Inbox {
        std::mutex csLock;
        std::deque<OnEventPacket> queue;

        void Enqueue(OnEventPacket packet);
    };

    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    bool isRegistedDomain = false;
    std::string domainName;
    bool isFleetServer = false;
    std::vector<std::string> commandLine;
};

}  // namespace duelgate
