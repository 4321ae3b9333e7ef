#pragma once

#include <unordered_map>

#include "platform/routine/Routine.h"

namespace duelgate {

/// Waits that routines can share. Making one allocates nothing, so `co_await Seconds(0.5f)` is just as good.
class WaitInstructionCache {
public:
    static inline const Wait EndOfFrameWait = EndOfFrame();
    static inline const Wait PhysicsStepWait = NextFixedStep();

    /// The same wait for exactly the same number of game seconds.
    static const Wait& WaitSeconds(float seconds) {
        return timeInterval.try_emplace(seconds, Seconds(seconds)).first->second;
    }

private:
    static inline std::unordered_map<float, Wait> timeInterval;
};

}  // namespace duelgate
