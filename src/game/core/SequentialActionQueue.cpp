/*
 * Runs queued steps in order on a host component. `SequentialInvoke` starts the first step, and a
 * routine then polls its condition each frame and starts the next one, until an empty queue leads
 * to the end callback and a reset. Callbacks may change or destroy the queue, so the code checks
 * after them that it still exists and that the same step is current.
 */
#include "game/core/SequentialActionQueue.h"

#include "platform/log/Here.h"
#include "platform/log/Log.h"

namespace duelgate {

void SequentialActionQueue::EnqueueAction(std::shared_ptr<SequentialAction> action) {
    mQueue.push_back(std::move(action));
}

void SequentialActionQueue::EnqueueAction(std::function<void()> actionForStart, ConditionAction exitCondition) {
    EnqueueAction(std::make_shared<SequentialAction>(std::move(actionForStart), std::move(exitCondition)));
}

void SequentialActionQueue::EnqueueActionByTime(std::shared_ptr<SequentialActionByTime> action) {
    EnqueueAction(std::move(action));
}

void SequentialActionQueue::EnqueueActionByTime(std::function<void()> actionForStart, float seconds) {
    EnqueueAction(std::make_shared<SequentialActionByTime>(std::move(actionForStart), seconds));
}

void SequentialActionQueue::SequentialInvoke(Ref<Component> host, std::function<void()> endCallback) {
    if (!host || isInvoked) return;
    isInvoked = true;
    mRoutineHost = host;
    mEndCallback = std::move(endCallback);
    ExecuteOneAction();
}

void SequentialActionQueue::SkipCurrentInvoke() {
    if (!isInvoked) return;
    // The old check must stop first, or it would go on polling beside that of the next step.
    mCurExitConditionEnumerator.Stop();
    ExecuteOneAction();
}

void SequentialActionQueue::SkipAllInvokes() {
    if (isInvoked) Initialize();
}

void SequentialActionQueue::Initialize() {
    mCurExitConditionEnumerator.Stop();
    isInvoked = false;
    mCurSequentialAction = nullptr;
    mRoutineHost = nullptr;
    mQueue.clear();
}

int SequentialActionQueue::actionCount() const {
    return static_cast<int>(mQueue.size()) + (mCurSequentialAction ? 1 : 0);
}

void SequentialActionQueue::ExecuteOneAction() {
    // Returns with the queue still marked as running and its steps kept, so a later skip can
    // resume once the host is active.
    if (!mRoutineHost || !mRoutineHost->IsActiveInHierarchy()) {
        Log::Info("SqeuentialActionQueue.{0}, the routine host is missing.", Here());
        return;
    }
    if (mQueue.empty()) {
        Finish();
        return;
    }

    // A weak handle, which turns empty if the step's start destroys the queue.
    const Ref self = this;
    const auto action = mCurSequentialAction = std::move(mQueue.front());
    mQueue.pop_front();
    if (action->actionForStart) action->actionForStart();
    // If the start skipped its own step, a newer one is current and has its own check; starting
    // another here would be wrong.
    if (self && mCurSequentialAction == action && mRoutineHost) {
        mCurExitConditionEnumerator = mRoutineHost->StartRoutine(WaitForExit(action));
    }
}

void SequentialActionQueue::Finish() {
    const Ref self = this;
    mCurSequentialAction = nullptr;
    // The callback is taken out before the call, so that a skip from inside it can't call it
    // twice.
    if (const auto endCallback = std::exchange(mEndCallback, {})) endCallback();
    if (self) Initialize();
}

Routine SequentialActionQueue::WaitForExit(std::shared_ptr<SequentialAction> action) {
    const Ref self = this;
    do {
        co_await NextFrame();
    } while (action->exitCondition && !action->exitCondition());
    // The condition may itself have skipped the step; going on then would pass over the next one.
    if (self && mCurSequentialAction == action) ExecuteOneAction();
}

}  // namespace duelgate
