/*
 * Runs routines on behalf of a component and passes enabling and destruction on to `Lifecycle`.
 * Every routine, including the delayed call of `CallAfter`, goes through `StartRoutine`, which
 * gives it to `Scheduler` with the component as its host and keeps a handle for `StopAllRoutines`.
 */
#include "platform/object/Component.h"

#include <utility>

#include "platform/log/Log.h"
#include "platform/object/Lifecycle.h"
#include "platform/routine/Scheduler.h"

namespace duelgate {
namespace {

// The parameters are values, not references, since the routine still needs them after its caller
// has returned.
Routine CallAfterWait(float seconds, std::function<void()> action) {
    co_await Seconds(seconds);
    action();
}

}  // namespace

void Component::SetEnabled(bool enabled) {
    isEnabled = enabled;
    Lifecycle::RefreshRunning(*this);
}

void Component::DestroyComponent() {
    Lifecycle::DestroyLater(this, 0);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (stage == Stage::Destroyed || !IsActiveInHierarchy()) {
        Log::Warning("A routine was not started, because its host {0} is inactive.", Lifecycle::Label(*this));
        return {};
    }
    std::erase_if(routines, [](const RoutineHandle& handle) { return !handle.IsRunning(); });
    // The host knows the routine before it runs, since it may stop all routines or deactivate the host at once.
    const RoutineHandle handle = routines.emplace_back(Scheduler::Add(std::move(routine), this));
    // `handle` is a copy because the routine's first stretch may change `routines`.
    Scheduler::Begin(handle);
    return handle;
}

void Component::StopAllRoutines() {
    // The list is emptied before the first `Stop`, so the loop stays valid even if stopping a
    // routine changes `routines`.
    for (const RoutineHandle& handle : std::exchange(routines, {})) handle.Stop();
}

RoutineHandle Component::CallAfter(float seconds, std::function<void()> action) {
    return StartRoutine(CallAfterWait(seconds, std::move(action)));
}

}  // namespace duelgate
