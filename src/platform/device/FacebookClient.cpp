#include "platform/device/FacebookClient.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/crypto/Digest.h"
#include "platform/device/SocialDialog.h"
#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/storage/DataNode.h"
#include "platform/storage/Profile.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

constexpr std::string_view kDialogTitle = "Facebook";

struct Identity {
    std::string id;
    std::string email;
};

std::atomic<bool> isInitialized = false;
std::atomic<int> activations = 0;
std::atomic<FacebookClient::ShareDialogMode> shareDialogMode = FacebookClient::ShareDialogMode::Automatic;
std::mutex identityLock;
std::optional<Identity> signedIn;

const FrameHook reset(FramePhase::Shutdown, [] {
    isInitialized = false;
    activations = 0;
    shareDialogMode = FacebookClient::ShareDialogMode::Automatic;
    const std::scoped_lock lock(identityLock);
    signedIn.reset();
});

void SignIn(Identity identity) {
    const std::scoped_lock lock(identityLock);
    signedIn = std::move(identity);
}

/// The same name is the same account on every profile of the machine.
Identity IdentityNamed(std::string_view name, std::string email) {
    return {"fb" + Sha256Hex(Format("facebook:{0}", name)).substr(0, 16), std::move(email)};
}

struct Offer {
    std::vector<std::string> names;
    std::vector<std::string> emails;
};

Offer Identities() {
    Offer offer;
    if (const DataNode* list = Settings::Find("device.facebook.identities")) {
        for (const DataNode& item : list->Items()) {
            offer.names.push_back(item.At("name").AsText());
            const DataNode* email = item.Find("email");
            offer.emails.push_back(email ? email->AsText() : "");
        }
    }
    return offer;
}

/// As a phone's client does, from a thread of its own.
template <class Done, class Value>
void AnswerLater(Done done, Value value) {
    std::thread([done = std::move(done), value = std::move(value)] {
        if (done) done(value);
    }).detach();
}

}  // namespace

void FacebookClient::Init(std::function<void()> onInitComplete) {
    isInitialized = true;
    Log::Info("Facebook : initialized");
    if (onInitComplete) onInitComplete();
}

bool FacebookClient::IsInitialized() {
    return isInitialized;
}

void FacebookClient::ActivateApp() {
    ++activations;
}

int FacebookClient::ActivationCount() {
    return activations;
}

bool FacebookClient::IsLoggedIn() {
    const std::scoped_lock lock(identityLock);
    return signedIn.has_value();
}

void FacebookClient::LogInWithReadPermissions(std::vector<std::string> permissions,
                                              std::function<void(const Result&)> done) {
    Log::Info("Facebook : log-in asked for {0} permissions", permissions.size());
    const std::string outcome = Settings::GetText("device.facebook.logIn", "SignedIn");
    if (outcome == "Ask") {
        Offer offer = Identities();
        auto emails = offer.emails;
        auto names = offer.names;
        SocialDialog::Ask(std::string(kDialogTitle), std::move(offer.names),
                          [done = std::move(done), names, emails](std::optional<int> choice) {
                              if (!choice) return AnswerLater(done, Result{.cancelled = true});
                              SignIn(IdentityNamed(names[*choice], emails[*choice]));
                              AnswerLater(done, Result{});
                          });
        return;
    }
    if (outcome == "SignedIn" && Profile::IsOpen()) {
        std::string id = Settings::GetText("device.facebook.id", "");
        if (id.empty()) id = "fb-" + Profile::DeviceId();
        SignIn({std::move(id), Settings::GetText("device.facebook.email", "")});
        return AnswerLater(done, Result{});
    }
    if (outcome == "Cancelled") return AnswerLater(done, Result{.cancelled = true});
    if (outcome != "Failed") Log::Warning("Facebook : unknown log-in outcome \"{0}\", taken as failed", outcome);
    AnswerLater(done, Result{.error = "The log-in failed."});
}

void FacebookClient::API(std::string query, std::string method, std::function<void(const GraphResult&)> done,
                         std::map<std::string, std::string> form) {
    GraphResult result;
    {
        const std::scoped_lock lock(identityLock);
        if (!signedIn) {
            result.error = "Not logged in.";
        } else if (query == "/me?fields=id,email" && method == "GET") {
            result.values = {{"id", signedIn->id}};
            if (!signedIn->email.empty()) result.values.emplace("email", signedIn->email);
        } else {
            Log::Info("Facebook : {0} {1} with {2} fields", method, query, form.size());
        }
    }
    AnswerLater(std::move(done), std::move(result));
}

void FacebookClient::LogOut() {
    const std::scoped_lock lock(identityLock);
    signedIn.reset();
}

void FacebookClient::SetShareDialogMode(ShareDialogMode mode) {
    shareDialogMode = mode;
}

void FacebookClient::ShareLink(std::string address, std::string title, std::string description, std::string photo,
                               std::function<void(const Result&)> done) {
    Log::Info("Facebook : share {0} in the {1} dialog", address, NameOf(shareDialogMode.load()));
    SocialDialog::Ask(
        Format("{0}\n{1}", title, description), {"Share"},
        [done = std::move(done)](std::optional<int> choice) { AnswerLater(done, Result{.cancelled = !choice}); });
    if (!photo.empty()) Log::Info("Facebook : with the photo {0}", photo);
}

}  // namespace duelgate
