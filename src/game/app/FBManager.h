#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "game/core/PersistentComponent.h"

namespace duelgate {

/// The Facebook log-in, kept for the whole run. A caller starts `RequestSocialID`, waits while `IsRequesting` and then
/// reads `ID` and `Email`; an empty id is a failure or a cancel.
///
/// The client may complete on another thread. Its completions are handed to the main thread as records in a queue under
/// `csLock`, which the component drains once a frame.
class FBManager : public PersistentComponent<FBManager> {
public:
    struct OnEventData {
        std::function<void()> callback;
    };

    static Ref<FBManager> CreateInstance() { return FindOrCreate(); }

    /// Starts a request unless one runs.
    void RequestSocialID();
    void FBLogout();
    /// Offers the app's store page to share.
    void FBShareDialog();
    void Initialize();
    /// Posts a fixed test story.
    void Feed();

    const std::string& ID() const { return id; }
    const std::string& Email() const { return email; }
    bool IsRequesting() const { return mailbox->isRequesting; }
    bool IsInitialized() const;

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnPause(bool isPaused) override;

private:
    /// What the client's threads share with the main thread, which may outlive the component.
    struct Mailbox {
        std::mutex csLock;
        std::deque<OnEventData> callbacks;
        /// A failed or cancelled log-in clears it on the client's thread.
        std::atomic<bool> isRequesting = false;
    };

    static void Post(const std::shared_ptr<Mailbox>& mailbox, std::function<void()> callback);
    static void ActivateOrInitialize();

    Routine CRequestSocialID();
    Routine CFBLogout();
    void RequestMe();

    std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
    std::string id;
    std::string email;
};

}  // namespace duelgate
