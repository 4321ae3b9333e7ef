#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "game/core/PersistentComponent.h"

namespace duelgate {

/// The one way to the game-service sign-in, the push token and invitation links, for the whole run. A caller starts
/// `RequestSocialID`, waits while `IsRequesting` and takes an empty `ID` afterwards for a failure.
///
/// The services may answer on another thread. What they bring is handed to the main thread as records in a queue under
/// `csLock`, which the component drains once a frame.
class GPGSManager : public PersistentComponent<GPGSManager> {
public:
    using OnEventCallback = std::function<void()>;

    struct OnEventData {
        OnEventCallback callback;
    };

    /// The instance, made on an object of its own if the scene brought none.
    static Ref<GPGSManager> CreateInstance() { return FindOrCreate(); }

    /// Sets the service up, each time the automatic login runs, and the push and link handlers once.
    void Initialize();
    void InitializePushAndLinks();

    /// Starts a sign-in; `IsRequesting` stays true until it has ended.
    void RequestSocialID();
    void LogOut();

    // The service's events. Any thread may call them.
    void OnTokenReceived(std::string token);
    void OnMessageReceived(std::string message);
    void OnDynamicLink(std::string address);

    /// What an invitation link carries; empty if it is not one.
    static std::string InviteCodeOf(std::string address);

    bool IsRequesting() const { return mailbox->isRequesting; }
    bool IsAuthenticated() const;

    /// The game-service id of the last sign-in, empty while one runs. The channel's log-in answer also writes it.
    const std::string& ID() const { return id; }
    void ID(std::string value) { id = std::move(value); }
    /// The e-mail address of the last sign-in.
    const std::string& Email() const { return email; }
    /// The push token; empty until the first arrives.
    const std::string& deviceToken() const { return token; }

    bool isInitializedPushAndLinks = false;

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    static constexpr int kMaxEmptyChecks = 5;

    /// What the service threads share with the main thread, which may outlive the component.
    struct Mailbox {
        std::mutex csLock;
        std::deque<OnEventData> onLoginCallbacks;
        /// A failed sign-in clears it on the service's thread.
        std::atomic<bool> isRequesting = false;
    };

    static void Post(const std::shared_ptr<Mailbox>& mailbox, OnEventCallback callback);

    Routine CRequestSocialIDResponse(bool result);

    std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
    std::string id;
    std::string email;
    std::string token;
};

}  // namespace duelgate
