/*
 * Runs match phases as a coroutine over a map filled by the registration calls. Each phase awaits
 * its entry steps in turn, then checks its guards every frame and runs its per-frame callbacks
 * while none holds. Once a guard holds, the exit steps finish before the current phase changes and
 * listeners are told.
 */
#include "game/match/StateMachine.h"

#include <stdexcept>

#include "platform/text/NamedEnum.h"

namespace duelgate {

TurnStateTransition::TurnStateTransition(EStateType nextState, StateTransition transitionCondition)
    : nextState(nextState), transitionCondition(std::move(transitionCondition)) {}

EStateType TurnStateTransition::Transition() const {
    // An empty condition counts as false, and a target of None can never fire because None also
    // means no transition.
    return transitionCondition && transitionCondition() ? nextState : EStateType::None;
}

bool TurnStateTransition::CanTransition(EStateType& state) const {
    state = Transition();
    return state != EStateType::None;
}

Routine Turn::BeginDo() {
    for (size_t index = 0; index < beginProcesses.size(); ++index) {
        co_await corotineRef->StartRoutine(beginProcesses[index].gapProcess());
    }
}

Routine Turn::EndDo() {
    for (size_t index = 0; index < endProcesses.size(); ++index) {
        co_await corotineRef->StartRoutine(endProcesses[index].gapProcess());
    }
}

void Turn::Do() {
    for (size_t index = 0; index < process.size(); ++index) process[index]();
}

bool Turn::TryStateTransition(EStateType& nextState) const {
    for (const TurnStateTransition& transition : transitions) {
        if (transition.CanTransition(nextState)) return true;
    }
    nextState = EStateType::None;
    return false;
}

StateMachine::StateMachine(Ref<Component> reference, EStateType startState)
    : CurrentTurn(startState), reference(reference) {}

Turn& StateMachine::TurnOf(EStateType state) {
    // Creates the phase on first use and returns the existing one afterwards. Being only a
    // transition's target registers nothing, so LifeCycle throws on reaching such a phase.
    return OnState.try_emplace(state, reference).first->second;
}

void StateMachine::AddTransition(EStateType state, EStateType nextState, StateTransition condition) {
    TurnOf(state).AddTransition(nextState, std::move(condition));
}

void StateMachine::AddBeginProcess(EStateType state, Turn::OnStateGapProcess process) {
    TurnOf(state).AddBeginProcess(std::move(process));
}

void StateMachine::AddIngProcess(EStateType state, Turn::OnTurnProcess process) {
    TurnOf(state).AddIngProcess(std::move(process));
}

void StateMachine::AddAfterProcess(EStateType state, Turn::OnStateGapProcess process) {
    TurnOf(state).AddAfterProcess(std::move(process));
}

Routine StateMachine::LifeCycle() {
    isAlive = true;
    // Tested only between phases: clearing the flag mid-phase still lets that phase run until a
    // transition fires and its exit steps end.
    while (isAlive) {
        const auto found = OnState.find(CurrentTurn);
        if (found == OnState.end()) {
            throw std::logic_error("The turn machine has no phase " + NameOf(CurrentTurn));
        }
        Turn& turn = found->second;
        co_await reference->StartRoutine(turn.BeginDo());
        while (true) {
            EStateType next = EStateType::None;
            // Guards come before the callbacks, so one that already holds after entry skips Do
            // entirely.
            if (turn.TryStateTransition(next)) {
                co_await reference->StartRoutine(turn.EndDo());
                // A transition to the same phase reruns its exit and entry steps without raising
                // the event.
                if (next != CurrentTurn) {
                    CurrentTurn = next;
                    onChangeNextState.Raise(next);
                }
                break;
            }
            turn.Do();
            co_await NextFrame();
        }
    }
}

}  // namespace duelgate
