/*
 * Ends a timed step by counting game time down, one check per frame.
 */
#include "game/core/SequentialAction.h"

#include "platform/time/Clock.h"

namespace duelgate {

SequentialActionByTime::SequentialActionByTime(std::function<void()> actionForStart, float seconds)
    : SequentialAction(std::move(actionForStart), [this] { return CountDown(); }), waitForExitTime(seconds) {}

bool SequentialActionByTime::CountDown() {
    const bool isUnderWay = curWaitingTime > 0;
    // The first check only loads the time, so `SetWaitForExitTime` takes effect if called before
    // it. Zero seconds end the step at that check.
    curWaitingTime = isUnderWay ? curWaitingTime - Clock::Delta() : waitForExitTime;
    return curWaitingTime <= 0;
}

}  // namespace duelgate
