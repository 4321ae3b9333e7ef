/*
 * Keeps real time, game time and fixed steps for the whole process in one static state.
 * `BeginFrame` measures the real time since the last frame and adds the scaled part to game time;
 * `NextFixedStep` then catches up with it step by step. Real time and dates come either from the
 * system or from `steppedSeconds`, which alone is atomic.
 */
#include "platform/time/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace duelgate {
namespace {

// Ten frames of 0.1f seconds must count as one second.
constexpr double kToleranceSeconds = 1e-5;
// Kept as a double, since 0.02f is slightly off 0.02 and the error would grow with the number of
// steps.
constexpr double kExactFixedStepSeconds = 0.02;

struct State {
    bool isStepped = false;
    double speed = 1;
    DateTime origin;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    float scale = 1;
    int64_t frameCount = 0;
    double frameRealTime = 0;
    float realDelta = 0;
    double gameTime = 0;
    float delta = 0;
    int64_t fixedSteps = 0;
    bool isInFixedStep = false;
};

State state;
/// Of a stopped clock. Other threads read the date while the main thread steps it, as a backend that a test runs beside
/// its client does.
std::atomic<double> steppedSeconds = 0;

}  // namespace

float Clock::Delta() {
    return state.isInFixedStep ? kFixedStepSeconds : state.delta;
}

double Clock::Now() {
    return state.isInFixedStep ? state.fixedSteps * kExactFixedStepSeconds : state.gameTime;
}

bool Clock::HasReached(double gameTime) {
    // The tolerance lets a time count as reached up to 0.00001 seconds early. Written as a
    // negation, the test also holds for a NaN.
    return !(Now() + kToleranceSeconds < gameTime);
}

float Clock::Scale() {
    return state.scale;
}

void Clock::SetScale(float scale) {
    // With 0 as the first argument, a NaN gives 0 just as a negative scale does. The new scale
    // shows in game time from the next `BeginFrame`.
    state.scale = std::max(0.0f, scale);
}

float Clock::RealDelta() {
    return state.realDelta;
}

double Clock::RealNow() {
    if (state.isStepped) return steppedSeconds;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - state.start).count() * state.speed;
}

bool Clock::HasReachedReal(double realTime) {
    return !(RealNow() + kToleranceSeconds < realTime);
}

DateTime Clock::UtcNow() {
    if (state.isStepped) return state.origin + TimeSpan::FromSeconds(steppedSeconds);
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const DateTime system =
        DateTime::FromUnixMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
    if (state.speed == 1) return system;
    // Stretches the distance from the origin: at speed 10, six minutes after it the date is one
    // hour after it.
    return state.origin + TimeSpan::FromSeconds((system - state.origin).TotalSeconds() * state.speed);
}

DateTime Clock::LocalNow() {
    // Read once, so that the date and its offset belong to the same moment.
    const DateTime utc = UtcNow();
    return utc + LocalOffsetAt(utc);
}

TimeSpan Clock::LocalOffset() {
    return LocalOffsetAt(UtcNow());
}

int64_t Clock::FrameCount() {
    return state.frameCount;
}

void Clock::FollowSystem(double speed, DateTime origin) {
    // The reset comes first: it restarts `start` and leaves the clock unstepped at speed 1, so
    // that `UtcNow` below gives the system's date. A default `origin` stands for that date.
    state = {};
    steppedSeconds = 0;
    state.origin = origin == DateTime() ? UtcNow() : origin;
    state.speed = speed;
}

double Clock::Speed() {
    return state.speed;
}

void Clock::Stop(DateTime utc) {
    state = {.isStepped = true, .origin = utc};
    steppedSeconds = 0;
}

void Clock::Step(double realSeconds) {
    // Moves real time and the date at once; game time follows at the next `BeginFrame`.
    steppedSeconds.fetch_add(realSeconds);
}

void Clock::BeginFrame() {
    const double realTime = RealNow();
    const double elapsed = realTime - std::exchange(state.frameRealTime, realTime);
    // The cap applies before the scale and not to a stepped clock. A stall of 1 second at scale 2
    // adds 2/3 of a game second, while `realDelta` still says 1.
    const double gameSeconds = (state.isStepped ? elapsed : std::min<double>(elapsed, kMaxFrameSeconds)) * state.scale;
    state.realDelta = static_cast<float>(elapsed);
    state.delta = static_cast<float>(gameSeconds);
    state.gameTime += gameSeconds;
    ++state.frameCount;
}

bool Clock::NextFixedStep() {
    // With game time at 0.05, steps 1 and 2 are due at 0.02 and 0.04, and step 3 waits for 0.06.
    // The caller must go on until the answer is false, or `Now` and `Delta` stay at the step's
    // time.
    state.isInFixedStep = (state.fixedSteps + 1) * kExactFixedStepSeconds <= state.gameTime + kToleranceSeconds;
    if (state.isInFixedStep) ++state.fixedSteps;
    return state.isInFixedStep;
}

}  // namespace duelgate
