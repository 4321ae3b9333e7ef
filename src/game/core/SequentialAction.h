#pragma once

#include <functional>
#include <utility>

namespace duelgate {

/// Answers whether a step is finished.
using ConditionAction = std::function<bool()>;

/// A step of a `SequentialActionQueue`. Either function may be empty; without a condition the step lasts one frame.
class SequentialAction {
public:
    SequentialAction(std::function<void()> actionForStart, ConditionAction exitCondition)
        : actionForStart(std::move(actionForStart)), exitCondition(std::move(exitCondition)) {}
    SequentialAction(const SequentialAction&) = delete;
    SequentialAction& operator=(const SequentialAction&) = delete;
    virtual ~SequentialAction() = default;

    std::function<void()> actionForStart;

    /// Asked once a frame, from the frame after the start.
    ConditionAction exitCondition;
};

/// A step that lasts so many game seconds, counted from the frame after its start.
class SequentialActionByTime : public SequentialAction {
public:
    SequentialActionByTime(std::function<void()> actionForStart, float seconds);

    void SetWaitForExitTime(float seconds) { waitForExitTime = seconds; }

private:
    bool CountDown();

    float waitForExitTime;
    float curWaitingTime = 0;
};

}  // namespace duelgate
