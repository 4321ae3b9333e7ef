#include "platform/device/AnalyticsSetUp.h"

#include <atomic>
#include <thread>

#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"

namespace duelgate {
namespace {

// Set from the dependency check's thread; a new run starts without it.
std::atomic<bool> isCollecting = false;
const FrameHook forget{FramePhase::Shutdown, [] { isCollecting = false; }};

}  // namespace

void AnalyticsSetUp::StartAttribution() {
    Log::Info("Attribution started.");
}

void AnalyticsSetUp::CheckDependencies(std::function<void(int status)> done) {
    // A phone answers from a task of its own; so does the desktop, though it has nothing to check.
    std::thread([done = std::move(done)] {
        if (done) done(kAvailable);
    }).detach();
}

void AnalyticsSetUp::SetCollectionEnabled(bool enabled) {
    isCollecting = enabled;
}

bool AnalyticsSetUp::IsCollectionEnabled() {
    return isCollecting;
}

}  // namespace duelgate
