#pragma once

#include <functional>

#include "platform/routine/Routine.h"

namespace duelgate {

/// The count of the reward reveals, from a start value up to a target, at a pace that the amount sets: small amounts
/// count at two a second, larger ones take a second. The caller fires its count trigger once more and shows the
/// target when it ends.
struct RewardCountUp {
    /// Per second.
    static float Rate(float amount);

    /// The step between two count triggers.
    static float Tick(float amount);

    /// Moves `*value` once a frame while it has not passed `target`, and draws it. `isTapped` is asked after each
    /// drawing; when it answers true the count stops at once. `onTick` fires each time the value passes a tick. An
    /// amount of 0 never moves, so only a tap ends it.
    static Routine Run(float amount, float* value, float target, std::function<bool()> isTapped,
                       std::function<void(float)> draw, std::function<void()> onTick);
};

}  // namespace duelgate
