/*
 * Counts a number up to a target frame by frame, drawing each value and calling onTick at a
 * spacing that, like the speed, follows from the amount.
 */
#include "game/ui/shop/RewardCountUp.h"

#include <algorithm>

#include "platform/time/Clock.h"

namespace duelgate {
namespace {

constexpr float kSlowAmount = 2;  // Below it, two a second.
constexpr float kFineRate = 5;    // Below it, a trigger for each unit of the rate.
constexpr float kLeastTick = 4;
constexpr float kTicksPerRate = 0.25f;

}  // namespace

float RewardCountUp::Rate(float amount) {
    // The count covers the amount in about a second, or in half a second below 2.
    return amount < kSlowAmount ? 2 * amount : amount;
}

float RewardCountUp::Tick(float amount) {
    const float rate = Rate(amount);
    // An amount of 100 ticks at every 25, one of 10 at every 4.
    return rate < kFineRate ? rate : std::max(kLeastTick, rate * kTicksPerRate);
}

Routine RewardCountUp::Run(float amount, float* value, float target, std::function<bool()> isTapped,
                           std::function<void(float)> draw, std::function<void()> onTick) {
    const float rate = Rate(amount);
    const float tick = Tick(amount);
    float next = *value + tick;
    while (*value <= target) {
        *value += static_cast<float>(Clock::Delta()) * rate;
        draw(*value);
        if (isTapped()) break;
        // At most one tick a frame, however far the value jumped.
        if (next <= *value) {
            next += tick;
            onTick();
        }
        co_await NextFrame();
    }
}

}  // namespace duelgate
