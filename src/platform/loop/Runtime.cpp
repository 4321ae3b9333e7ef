/*
 * Starts the clock on system time and finally shuts the frame loop down.
 */
#include "platform/loop/Runtime.h"

#include "platform/loop/FrameLoop.h"
#include "platform/time/Clock.h"

namespace duelgate {

Runtime::Runtime() {
    Clock::FollowSystem();
}

Runtime::~Runtime() {
    FrameLoop::Shutdown();
}

}  // namespace duelgate
