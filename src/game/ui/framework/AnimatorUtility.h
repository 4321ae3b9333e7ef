#pragma once

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/time/Clock.h"

namespace duelgate {

class AnimatorUtility {
public:
    static void ResetAllTriggers(Ref<Animator> animator, const std::vector<std::string>& exceptNames = {}) {
        animator->ClearTriggers(exceptNames);
    }

    /// Gives a trigger half a second to take effect, and then waits until the state has played or the time is out.
    static Routine WaitForEnd(Ref<Animator> animator, float timeOutSeconds) {
        co_await Seconds(0.5f);
        const double dueTime = Clock::Now() + timeOutSeconds;
        do {
            co_await NextFrame();
        } while (animator->Progress() < 1 && !Clock::HasReached(dueTime));
    }
};

}  // namespace duelgate
