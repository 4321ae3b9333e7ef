/*
 * Runs the Facebook sign-in as a request that ends by clearing one shared flag, and activates the
 * client at start and on each resume. A request empties the old id and email, logs in if needed,
 * and then asks the graph for both values. The client's completions hold the shared mailbox
 * instead of the component. Steps that touch the component go through `Post` and run in `OnFrame`,
 * which drains the queue on the main thread. The id and email are written before the flag clears,
 * so a caller that waits for the flag reads a finished answer.
 */
#include "game/app/FBManager.h"

#include "platform/device/FacebookClient.h"
#include "platform/log/Log.h"
#include "platform/storage/Settings.h"

namespace duelgate {
namespace {

// `RequestMe` looks these two field names up in the answer, so both places must change together.
constexpr const char* kMeQuery = "/me?fields=id,email";

}  // namespace

REGISTER_COMPONENT(FBManager);

void FBManager::OnWake() {
    // A component that cannot become the instance removes its object and leaves the activation to
    // the one that did.
    if (!BecomeInstance()) return GetObject()->DestroyNow();
    ActivateOrInitialize();
}

void FBManager::OnPause(bool isPaused) {
    if (!isPaused) ActivateOrInitialize();
}

void FBManager::ActivateOrInitialize() {
    // Activation needs an initialized client. Before that point it is put off to the completion of
    // `Init`.
    if (FacebookClient::IsInitialized()) return FacebookClient::ActivateApp();
    FacebookClient::Init([] { FacebookClient::ActivateApp(); });
}

bool FBManager::IsInitialized() const {
    return FacebookClient::IsInitialized();
}

void FBManager::Initialize() {
    if (!FacebookClient::IsInitialized()) FacebookClient::Init();
}

void FBManager::RequestSocialID() {
    // The flag is tested and set here, not inside the routine, so a second call cannot start
    // another routine while the first still waits for the client.
    if (mailbox->isRequesting) return;
    mailbox->isRequesting = true;
    StartRoutine(CRequestSocialID());
}

Routine FBManager::CRequestSocialID() {
    if (!FacebookClient::IsInitialized()) {
        FacebookClient::Init();
        // `Init` gets no completion here, so the routine waits on the client's state.
        // `IsRequesting` stays true meanwhile.
        co_await Until([] { return FacebookClient::IsInitialized(); });
    }
    // Emptied before either branch, because a failed or cancelled request writes neither value:
    // the empty id left here is how the caller learns of the failure.
    id.clear();
    email.clear();
    if (FacebookClient::IsLoggedIn()) {
        RequestMe();
    } else {
        // The copy keeps the mailbox alive if the component is destroyed before the client
        // answers.
        const std::shared_ptr<Mailbox> box = mailbox;
        FacebookClient::LogInWithReadPermissions(
            {"public_profile", "email", "user_friends"}, [box](const FacebookClient::Result& result) {
                Log::Info("Facebook log-in : error \"{0}\", cancelled {1}", result.error, result.cancelled);
                // This ending touches only the atomic flag, so it needs no trip through the queue.
                if (!result.error.empty() || result.cancelled) {
                    box->isRequesting = false;
                    return;
                }
                Post(box, [] {
                    // Looked up when the record runs, not captured when it is queued, so the
                    // record holds no pointer to a component that may be gone.
                    const Ref<FBManager> self = Instance();
                    if (!self) return;
                    if (FacebookClient::IsLoggedIn()) return self->RequestMe();
                    // Signed in by the client's word, yet not logged in: the request ends without an id.
                    self->mailbox->isRequesting = false;
                });
            });
    }
    co_await NextFrame();
}

void FBManager::RequestMe() {
    const std::shared_ptr<Mailbox> box = mailbox;
    FacebookClient::API(kMeQuery, "GET", [box](const FacebookClient::GraphResult& result) {
        Post(box, [result] {
            // The answer names the player: only whether it holds the id goes into the log.
            Log::Info("Facebook graph : error \"{0}\", cancelled {1}, id {2}", result.error, result.cancelled,
                      result.values.contains("id") ? "present" : "missing");
            const Ref<FBManager> self = Instance();
            if (!self) return;
            if (result.error.empty() && !result.cancelled) {
                // A field the answer lacks becomes an empty string: an answer with id "42" and no
                // email gives `ID` "42" and an empty `Email`.
                const auto found = [&result](std::string_view key) {
                    const auto value = result.values.find(key);
                    return value == result.values.end() ? std::string() : value->second;
                };
                self->id = found("id");
                self->email = found("email");
            }
            // Cleared last, and after an error too, so that every answer handled here ends the
            // caller's wait.
            self->mailbox->isRequesting = false;
        });
    });
}

void FBManager::FBLogout() {
    StartRoutine(CFBLogout());
}

Routine FBManager::CFBLogout() {
    if (!FacebookClient::IsInitialized()) {
        FacebookClient::Init();
        co_await Until([] { return FacebookClient::IsInitialized(); });
    }
    FacebookClient::LogOut();
}

void FBManager::FBShareDialog() {
    FacebookClient::SetShareDialogMode(FacebookClient::ShareDialogMode::Automatic);
    FacebookClient::ShareLink(Settings::GetText("client.storePageAddress", ""), "Treskelmo", "공유했어요!", "",
                              [](const FacebookClient::Result&) {});
}

void FBManager::Feed() {
    const std::string placeholder = Settings::GetText("client.feedPlaceholderAddress", "");
    FacebookClient::API("me/feed", "POST", {},
                        {{"message", "Feed Test Message"},
                         {"link", placeholder},
                         {"name", "Feed Test Link Name"},
                         {"description", "Feed Test Link Description"},
                         {"caption", "Feed Test Link Caption"},
                         {"picture", placeholder},
                         {"privacy", R"({"value":"EVERYONE"})"}});
}

void FBManager::OnFrame() {
    while (true) {
        OnEventData record;
        {
            // The lock covers only the removal of one record. The callback runs after it is
            // released, so it may call `Post` itself without blocking on the mutex, and what it
            // adds is run in this same loop.
            const std::scoped_lock lock(mailbox->csLock);
            if (mailbox->callbacks.empty()) break;
            record = std::move(mailbox->callbacks.front());
            mailbox->callbacks.pop_front();
        }
        if (record.callback) record.callback();
    }
}

void FBManager::Post(const std::shared_ptr<Mailbox>& mailbox, std::function<void()> callback) {
    const std::scoped_lock lock(mailbox->csLock);
    mailbox->callbacks.push_back({std::move(callback)});
}

}  // namespace duelgate
