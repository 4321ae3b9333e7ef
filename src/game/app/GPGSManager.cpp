/*
 * Signs the player in to the game service and collects the push token and invitation links that
 * arrive on their own. Service callbacks hold the shared mailbox and queue their work with `Post`;
 * `OnFrame` runs it on the main thread, where the token, id and email are written. A sign-in ends
 * in `CRequestSocialIDResponse`, which gives the email and the push token some time to arrive
 * before it publishes the result and clears the request flag. An invitation link is cut down to
 * its code, which is stored in the preferences.
 */
#include "game/app/GPGSManager.h"

#include "platform/device/DeepLinks.h"
#include "platform/device/PlayGames.h"
#include "platform/device/PushMessaging.h"
#include "platform/log/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Settings.h"
#include "platform/text/Text.h"

namespace duelgate {

REGISTER_COMPONENT(GPGSManager);

void GPGSManager::OnWake() {
    if (!BecomeInstance()) GetObject()->DestroyNow();
}

void GPGSManager::Initialize() {
    PlayGames::Initialize(/*requestEmail=*/true);
    InitializePushAndLinks();
}

void GPGSManager::InitializePushAndLinks() {
    // `Initialize` may run again for a later login. Without this guard the handlers would be
    // subscribed twice and a token already received would be cleared.
    if (isInitializedPushAndLinks) return;
    isInitializedPushAndLinks = true;
    token.clear();

    // The handlers hold the mailbox, not the component: a service may call them at any time, from any thread.
    const std::shared_ptr<Mailbox> box = mailbox;
    PushMessaging::Subscribe(
        [box](std::string token) {
            Post(box, [token = std::move(token)] {
                if (const Ref<GPGSManager> self = Instance()) self->OnTokenReceived(token);
            });
        },
        [box](std::string message) {
            Post(box, [message = std::move(message)] {
                if (const Ref<GPGSManager> self = Instance()) self->OnMessageReceived(message);
            });
        });
    DeepLinks::Subscribe([box](std::string address) {
        Post(box, [address = std::move(address)] {
            if (const Ref<GPGSManager> self = Instance()) self->OnDynamicLink(address);
        });
    });
}

void GPGSManager::RequestSocialID() {
    id.clear();
    email.clear();
    // Set before `Authenticate`, whose callback may clear it from another thread. Set afterwards,
    // it could overwrite that clearing and leave the caller waiting.
    mailbox->isRequesting = true;

    if (PlayGames::IsAuthenticated()) {
        StartRoutine(CRequestSocialIDResponse(true));
        return;
    }
    const std::shared_ptr<Mailbox> box = mailbox;
    PlayGames::Authenticate([box](bool isSignedIn) {
        // A refusal only clears the atomic flag, so it is done on the service's thread. Success
        // starts a routine on the component and has to go through the queue.
        if (!isSignedIn) {
            box->isRequesting = false;
            return;
        }
        Post(box, [] {
            if (const Ref<GPGSManager> self = Instance()) self->StartRoutine(self->CRequestSocialIDResponse(true));
        });
    });
}

bool GPGSManager::IsAuthenticated() const {
    return PlayGames::IsAuthenticated();
}

void GPGSManager::LogOut() {
    PlayGames::SignOut();
}

void GPGSManager::OnTokenReceived(std::string token) {
    this->token = std::move(token);
}

void GPGSManager::OnMessageReceived(std::string /*message*/) {
    // Pushes that arrive while the game runs are not shown.
}

void GPGSManager::OnDynamicLink(std::string address) {
    Log::Info("Received dynamic link {0}", address);
    Log::Info("{0}", address);
    // The address is moved away here, so the log lines that print it have to come first.
    const std::string code = InviteCodeOf(std::move(address));
    Log::Info("Invite Code : {0}", code);
    // A link without a code leaves an invite code stored earlier as it is.
    if (code.empty()) return;
    Preferences::SetText("InviteCode", code);
    Preferences::Save();
}

std::string GPGSManager::InviteCodeOf(std::string address) {
    const std::string prefix = Settings::GetText("client.inviteLinkPrefix", "");
    // An unset prefix refuses every address. With the prefix "app/", the address
    // "app/?InviteCode=AB12" becomes "?InviteCode=AB12" and then "AB12". An address without the
    // prefix or without the key gives an empty code.
    if (prefix.empty() || address.find(prefix) == std::string::npos) return {};
    address = Text::Replace(address, prefix, "");
    constexpr std::string_view kCodeKey = "?InviteCode=";
    if (address.find(kCodeKey) == std::string::npos) return {};
    return Text::Replace(address, kCodeKey, "");
}

void GPGSManager::OnFrame() {
    while (true) {
        OnEventData record;
        {
            // Held only while a record is taken out, so a callback can queue more work without
            // blocking on the same mutex.
            const std::scoped_lock lock(mailbox->csLock);
            if (mailbox->onLoginCallbacks.empty()) break;
            record = std::move(mailbox->onLoginCallbacks.front());
            mailbox->onLoginCallbacks.pop_front();
        }
        if (record.callback) {
            Log::Info("Dequeue");
            record.callback();
        }
    }
}

void GPGSManager::Post(const std::shared_ptr<Mailbox>& mailbox, OnEventCallback callback) {
    const std::scoped_lock lock(mailbox->csLock);
    mailbox->onLoginCallbacks.push_back({std::move(callback)});
}

Routine GPGSManager::CRequestSocialIDResponse(bool result) {
    if (!result || !PlayGames::IsAuthenticated()) {
        mailbox->isRequesting = false;
        co_await NextFrame();
        co_return;
    }
    // Makes up to five checks with a second's wait after each miss, so about five seconds at most.
    // The sign-in then goes on even if the email or the token is still missing: neither is a
    // condition for success.
    for (int waitCount = 0; waitCount < kMaxEmptyChecks; ++waitCount) {
        const bool hasEmail = !PlayGames::UserEmail().empty();
        const bool hasToken = !token.empty();
        if (hasEmail && hasToken) break;
        // The address and the token are the player's own: only whether they are there goes into the log.
        Log::Info("Empty Check. Email({0}), Token({1}), WaitCount({2})", hasEmail ? "present" : "empty",
                  hasToken ? "present" : "empty", waitCount);
        co_await Seconds(1);
    }
    // The email is read again here, so one that arrived during the last wait is still taken.
    id = PlayGames::UserId();
    email = PlayGames::UserEmail();
    // Cleared after both values are in place, since callers read them as soon as the flag falls.
    mailbox->isRequesting = false;
    co_await NextFrame();
}

}  // namespace duelgate
