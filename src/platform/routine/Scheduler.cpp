/*
 * Runs coroutines in passes, each routine as a stack whose top is the one that executes. `Add`
 * lists a routine without running it, `Begin` runs it to its first wait, and `Run` resumes those
 * whose wait is over and then sweeps out the stopped ones. Awaiting an inner routine pushes it,
 * and its end pops it and lets the one below go on in the same call.
 */
#include "platform/routine/Scheduler.h"

#include <vector>

#include "platform/log/Guard.h"
#include "platform/object/Lifecycle.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

// Entries are removed only at the end of `Run`, so an index stays valid while routines execute and
// add others.
std::vector<std::shared_ptr<RoutineState>> routines;

// Counts the passes, so that a wait that begins inside one is not ended by the same one.
int64_t passNumber = 0;

}  // namespace

/// A started routine, with the routines that it is awaiting stacked on top.
struct RoutineState {
    /// Goes on if the wait is over, or in any case without a pass.
    void Advance(std::optional<Scheduler::Pass> pass) {
        if (isStopped) return;
        isExecuting = true;
        const bool succeeded = Guard(
            [&] {
                // The order matters: `IsDue` looks at the top of the stack, which is sure to exist
                // only if nothing was dropped. A dropped inner routine also counts as the end of
                // the wait.
                if (DropOrphans() || !pass || IsDue(*pass)) Resume();
            },
            [&] { return "a routine of " + (host ? Lifecycle::Label(*host) : "a destroyed host"); });
        isExecuting = false;
        // `isExecuting` is already false here, so this `Stop` really destroys the frames,
        // including when the routine asked for it while running.
        if (!succeeded || isStopped || stack.empty()) Stop();
    }

    void Stop() {
        isStopped = true;
        // A coroutine that is executing cannot be destroyed, so only the flag is set and `Advance`
        // finishes the work.
        if (isExecuting) return;
        // Destructors of the routine's locals may stop it again.
        for (auto frames = std::exchange(stack, {}); !frames.empty();) frames.pop_back();
    }

    Ref<Component> host;
    std::vector<Routine> stack;
    bool isStopped = false;
    bool isExecuting = false;
    int64_t waitFrame = 0;
    int64_t waitPass = 0;
    double dueTime = 0;

private:
    Routine::Promise& Top() { return stack.back().coroutine.promise(); }

    /// Ends the routines whose owner is gone; the one that awaited them goes on.
    bool DropOrphans() {
        for (size_t i = 0; i < stack.size(); ++i) {
            const auto& owner = stack[i].coroutine.promise().owner;
            // Everything above the orphan was awaited by it, directly or through others, so it
            // goes too, innermost first.
            if (!owner || owner->IsAlive()) continue;
            while (stack.size() > i) stack.pop_back();
            return true;
        }
        return false;
    }

    bool IsDue(Scheduler::Pass pass) {
        using enum Wait::Kind;
        const Wait& wait = Top().wait;
        if (waitPass == passNumber) return false;
        if (pass == Scheduler::Pass::FixedStep) return wait.kind == FixedStep;
        if (pass == Scheduler::Pass::EndOfFrame) return wait.kind == EndOfFrame;
        // A frame wait begun in an earlier pass of this frame must not end within it. The
        // fixed-step and end-of-frame waits above need only a later pass.
        if (waitFrame == Clock::FrameCount()) return false;
        return wait.kind == NextFrame || (wait.kind == GameSeconds && Clock::HasReached(dueTime)) ||
               (wait.kind == RealSeconds && Clock::HasReachedReal(dueTime)) ||
               (wait.kind == Condition && wait.condition());
    }

    void Resume() {
        for (DropOrphans(); !isStopped && !stack.empty(); DropOrphans()) {
            const auto coroutine = stack.back().coroutine;
            Routine::Promise& promise = coroutine.promise();
            coroutine.resume();

            if (coroutine.done()) {
                // Copied before the pop, which destroys the promise that holds it. With a routine
                // left below, the error is stored there and thrown from its `co_await` on the next
                // turn.
                const std::exception_ptr error = promise.error;
                stack.pop_back();
                if (error && (stack.empty() || isStopped)) std::rethrow_exception(error);
                if (error) Top().error = error;
            } else if (promise.inner) {
                if (promise.inner->coroutine) stack.push_back(std::move(*promise.inner));
                // Cleared so that the next suspension is not taken for another inner await. The
                // reference survives the push, since the promise lives in the coroutine's frame
                // and not in the vector.
                promise.inner.reset();
            } else if (isStopped || promise.wait.kind != Wait::Kind::Condition || !promise.wait.condition()) {
                waitFrame = Clock::FrameCount();
                waitPass = passNumber;
                const bool isReal = promise.wait.kind == Wait::Kind::RealSeconds;
                // `Seconds(1.5f)` awaited at game time 10 is due at 11.5.
                dueTime = (isReal ? Clock::RealNow() : Clock::Now()) + promise.wait.seconds;
                return;
            }
        }
    }
};

bool RoutineHandle::IsRunning() const {
    const auto routine = state.lock();
    return routine && !routine->isStopped;
}

void RoutineHandle::Stop() const {
    if (const auto routine = state.lock()) routine->Stop();
}

RoutineHandle Scheduler::Add(Routine routine, Ref<Component> host) {
    const auto& state = routines.emplace_back(std::make_shared<RoutineState>());
    state->host = host;
    state->stack.push_back(std::move(routine));
    RoutineHandle handle;
    handle.state = state;
    return handle;
}

void Scheduler::Begin(const RoutineHandle& handle) {
    // The handle's routine must still be listed, as the lock is not tested. The locked pointer
    // keeps the state alive throughout the call.
    handle.state.lock()->Advance(std::nullopt);
}

void Scheduler::Run(Pass pass) {
    ++passNumber;
    // The count is taken beforehand, so routines added during this pass are first visited in the
    // next.
    for (size_t i = 0, count = routines.size(); i < count; ++i) routines[i]->Advance(pass);
    std::erase_if(routines, [](const auto& routine) { return routine->isStopped; });
}

}  // namespace duelgate
