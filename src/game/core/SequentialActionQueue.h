#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "game/core/SequentialAction.h"
#include "platform/object/Component.h"

namespace duelgate {

/// Runs steps one after another, across frames. It runs only while it exists, so keep it in a member; any of its own
/// callbacks may skip, reset or destroy it.
class SequentialActionQueue : public Tracked {
public:
    SequentialActionQueue() = default;
    SequentialActionQueue(const SequentialActionQueue&) = delete;
    SequentialActionQueue& operator=(const SequentialActionQueue&) = delete;

    // A step can also be added while the queue runs.
    void EnqueueAction(std::shared_ptr<SequentialAction> action);
    void EnqueueAction(std::function<void()> actionForStart, ConditionAction exitCondition = {});
    void EnqueueActionByTime(std::shared_ptr<SequentialActionByTime> action);
    void EnqueueActionByTime(std::function<void()> actionForStart, float seconds);

    /// Begins the first step, unless the queue is running already. The queue resets after `endCallback`, which drops
    /// any step that the callback added. If the host is deactivated the queue stalls until it is skipped or reset.
    void SequentialInvoke(Ref<Component> host, std::function<void()> endCallback = {});

    /// Ends the running step without asking its condition, and begins the next.
    void SkipCurrentInvoke();

    /// Resets a running queue. The end callback is not called.
    void SkipAllInvokes();

    /// Stops, and drops every step.
    void Initialize();
    void Release() { Initialize(); }

    bool IsInvoked() const { return isInvoked; }

    /// The waiting steps and the running one.
    int actionCount() const;

private:
    void ExecuteOneAction();
    void Finish();
    Routine WaitForExit(std::shared_ptr<SequentialAction> action);

    bool isInvoked = false;
    /// The host on which the running step's exit check runs; empty when idle.
    Ref<Component> mRoutineHost;
    std::shared_ptr<SequentialAction> mCurSequentialAction;
    std::function<void()> mEndCallback;
    std::deque<std::shared_ptr<SequentialAction>> mQueue;
    RoutineHandle mCurExitConditionEnumerator;
};

}  // namespace duelgate
