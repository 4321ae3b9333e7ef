/*
 * Measures how far the backend's clock is from the device's, and adds that offset to each reading
 * of the device's clock. `KickLoginScene` sends the request and `SetServerTime` takes the answer,
 * whose use depends on the shared status: `INIT` stores the offset, `RESUME` only checks it, and
 * `PAUSE` does neither. The status has to be set before the request goes out.
 */
#include "game/lobby/data/TimeManager.h"

#include <cmath>

#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/DateHelper.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "platform/log/Log.h"
#include "platform/loop/PerRun.h"
#include "platform/scene/Scenes.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

using enum TimeManager::ETimeManagerStatus;

constexpr float kMaxDriftSeconds = 30;

struct Synchronisation {
    TimeManager::ETimeManagerStatus currStatus = INIT;
    DateTime originServerUTC;  ///< The backend's time at the last measurement.
    DateTime originClientUTC;  ///< The device's when that answer was taken.
    TimeSpan originUTCDeff;    ///< The backend's time less the device's.
};

// Kept outside the component, so that the static `nowUTC` works without an instance.
PerRun<Synchronisation> shared;

}  // namespace

REGISTER_COMPONENT(TimeManager);

Ref<TimeManager> TimeManager::Instance() {
    if (!instance) instance = Scenes::FindActive<TimeManager>();
    return instance;
}

DateTime TimeManager::nowUTC() {
    return Clock::UtcNow() + shared->originUTCDeff;
}

std::string TimeManager::Today() {
    return nowUTC().ToText(DateFormat);
}

DateTime TimeManager::GetChangedToday(double seconds) {
    const int64_t ticks = nowUTC().Ticks();
    // Cuts off the ticks below a millisecond before adding: .1234567 of a second becomes .123.
    return DateTime::FromTicks(ticks - ticks % TimeSpan::kTicksPerMillisecond).AddSeconds(seconds);
}

void TimeManager::OnWake() {
    shared->currStatus = INIT;
}

void TimeManager::OnPause(bool pauses) {
    // A resume without a pause before it is ignored, so it neither changes the status nor asks the
    // backend.
    const bool wasPaused = std::exchange(isPaused, pauses);
    if (pauses) {
        shared->currStatus = PAUSE;
    } else if (wasPaused) {
        shared->currStatus = RESUME;
        KickLoginScene();
    }
}

void TimeManager::InitailizedServerTime() {
    shared->currStatus = INIT;
    KickLoginScene();
}

void TimeManager::KickLoginScene() {
    if (const auto hub = NetworkManager::Instance())
        hub->CommonRequester()->RequestCurTime_UTC(UserInfo::Instance().Id, false);
}

void TimeManager::SetServerTime(std::string_view answer) {
    // An unreadable answer becomes the dummy date, which makes the next line restart the game.
    serverTime = DateHelper::TryParseToDateTime(DateFormat, answer).value_or(GetDummyDate());
    if (!CompareDummyTimeWithUTC()) return;

    const DateTime deviceNow = Clock::UtcNow();
    if (shared->currStatus == INIT) {
        shared->originServerUTC = serverTime;
        shared->originClientUTC = deviceNow;
        shared->originUTCDeff = shared->originServerUTC - shared->originClientUTC;
    } else if (shared->currStatus == RESUME) {
        const TimeSpan offset = serverTime - deviceNow;
        const auto driftSeconds = static_cast<float>((offset - shared->originUTCDeff).TotalSeconds());
        // With a stored offset of 120 seconds, a new one of 155 drifts by 35 and restarts; 145
        // drifts by 25 and passes, leaving the stored offset as it was.
        if (std::abs(driftSeconds) > kMaxDriftSeconds) return NetworkManager::RestartApp();
        Log::Info("Deff is low");
    }
}

bool TimeManager::CompareDummyTimeWithUTC() const {
    if (serverTime != GetDummyDate()) return true;
    NetworkManager::RestartApp();
    return false;
}

}  // namespace duelgate
