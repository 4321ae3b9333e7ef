#pragma once

#include <cstdint>

#include "platform/time/DateTime.h"

namespace duelgate {

/// The one source of time. It follows the system's clock, perhaps sped up, or moves only when it is stepped.
class Clock {
public:
    static constexpr float kFixedStepSeconds = 0.02f;

    /// A slower frame counts as this much game time, so that a stall is not made up for all at once.
    static constexpr float kMaxFrameSeconds = 1.0f / 3;

    // Game time follows the time scale and stands still within a frame. Inside a fixed step it is that step's.

    /// The game seconds of this frame.
    static float Delta();

    /// Game seconds since the start.
    static double Now();
    static bool HasReached(double gameTime);

    /// 0 stops game time and fixed steps, but not frames or input.
    static float Scale();
    static void SetScale(float scale);

    // Real time ignores the time scale.

    static float RealDelta();

    /// Real seconds since the start, at this very moment.
    static double RealNow();
    static bool HasReachedReal(double realTime);

    static DateTime UtcNow();
    static DateTime LocalNow();
    static TimeSpan LocalOffset();

    static int64_t FrameCount();

    // Setting the clock up. Both forms begin again from zero.

    /// Follows the system's clock, `speed` times as fast. Processes with the same speed and origin agree on the date:
    /// at `origin` it is the system's.
    static void FollowSystem(double speed = 1, DateTime origin = {});
    static double Speed();

    /// From now on time passes only by `Step`.
    static void Stop(DateTime utc);
    static void Step(double realSeconds);

private:
    friend class FrameLoop;

    static void BeginFrame();

    /// Enters the next fixed step that is due; when none is, returns to the frame's time and answers false.
    static bool NextFixedStep();
};

}  // namespace duelgate
