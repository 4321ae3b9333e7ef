#include "platform/device/PlayGames.h"

#include <atomic>
#include <thread>

#include "platform/crypto/Digest.h"
#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/storage/Profile.h"
#include "platform/storage/Settings.h"

namespace duelgate {
namespace {

std::atomic<bool> isAuthenticated = false;
std::atomic<bool> isEmailRequested = false;

const FrameHook reset(FramePhase::Shutdown, [] {
    isAuthenticated = false;
    isEmailRequested = false;
});

}  // namespace

void PlayGames::Initialize(bool requestEmail) {
    isEmailRequested = requestEmail;
    Log::Info("PlayGames : initialized, e-mail {0}", requestEmail ? "requested" : "not requested");
}

bool PlayGames::IsAuthenticated() {
    return isAuthenticated;
}

void PlayGames::Authenticate(Completion completion) {
    const std::string outcome = Settings::GetText("device.playGames.signIn", "SignedIn");
    const bool isSignedIn = outcome == "SignedIn" && Profile::IsOpen();
    if (outcome != "SignedIn" && outcome != "Cancelled" && outcome != "Failed") {
        Log::Warning("PlayGames : unknown sign-in outcome \"{0}\", taken as failed", outcome);
    }
    // The service answers from a thread of its own, as a phone's does.
    std::thread([isSignedIn, completion = std::move(completion)] {
        isAuthenticated = isSignedIn;
        if (completion) completion(isSignedIn);
    }).detach();
}

std::string PlayGames::UserId() {
    if (!isAuthenticated || !Profile::IsOpen()) return {};
    return "g" + Sha256Hex("playGames:" + Profile::DeviceId()).substr(0, 20);
}

std::string PlayGames::UserEmail() {
    if (!isAuthenticated || !isEmailRequested) return {};
    return Settings::GetText("device.playGames.email", "");
}

void PlayGames::SignOut() {
    isAuthenticated = false;
}

}  // namespace duelgate
