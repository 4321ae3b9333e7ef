#pragma once

#include <functional>
#include <map>
#include <vector>

#include "game/match/EStateType.h"
#include "platform/object/Component.h"
#include "platform/routine/Event.h"

namespace duelgate {

/// A guard: true lets the transition fire.
using StateTransition = std::function<bool()>;

/// One guarded transition of a phase.
struct TurnStateTransition {
    TurnStateTransition(EStateType nextState, StateTransition transitionCondition);

    /// `nextState` when the condition holds, else `None`.
    EStateType Transition() const;
    bool CanTransition(EStateType& state) const;

    EStateType nextState;
    StateTransition transitionCondition;
};

/// What the machine knows of one phase: entry and exit steps, per-frame callbacks and transitions, each in the order
/// of registration.
// PENDING: bodies
class Turn {
public:
    using OnTurnProcess = std::function<void()>;
    using OnStateGapProcess = std::function<Routine()>;

    struct StateGapProcess {
        OnStateGapProcess gapProcess;
    };

    explicit Turn(Ref<Component> corotineRef) : corotineRef(corotineRef) {}

    void AddBeginProcess(OnStateGapProcess process) { beginProcesses.push_back({std::move(process)}); }
    void AddIngProcess(OnTurnProcess process) { this->process.push_back(std::move(process)); }
    void AddTransition(EStateType nextState, StateTransition condition) {
        transitions.emplace_back(nextState, std::move(condition));
    }
    void AddAfterProcess(OnStateGapProcess process) { endProcesses.push_back({std::move(process)}); }

    Routine BeginDo();
    Routine EndDo();
    void Do();

    /// The first transition that holds; later ones are not asked.
    bool TryStateTransition(EStateType& nextState) const;

private:
    Ref<Component> corotineRef;
    std::vector<StateGapProcess> beginProcesses;
    std::vector<StateGapProcess> endProcesses;
    std::vector<OnTurnProcess> process;
    std::vector<TurnStateTransition> transitions;
};

/// Runs the phases of a match where its rules run. Every phase that a graph can reach must be registered.
// PENDING: bodies
class StateMachine {
public:
    using OnChangeNextState = Event<void(EStateType state)>;

    StateMachine(Ref<Component> reference, EStateType startState);

    void AddTransition(EStateType state, EStateType nextState, StateTransition condition);
    void AddBeginProcess(EStateType state, Turn::OnStateGapProcess process);
    void AddIngProcess(EStateType state, Turn::OnTurnProcess process);
    void AddAfterProcess(EStateType state, Turn::OnStateGapProcess process);

    /// The machine's run; its owner starts it once on its host.
    Routine LifeCycle();

    EStateType CurrentTurn = EStateType::None;
    bool isAlive = false;
    OnChangeNextState onChangeNextState;

private:
    Turn& TurnOf(EStateType state);

    Ref<Component> reference;
    std::map<EStateType, Turn> OnState;
};

}  // namespace duelgate
