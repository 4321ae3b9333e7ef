#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Character;
class Monster;
class SubCharacter;

NAMED_ENUM(AIStateKind, IDLE, FIND, MOVE, ATTACK, DIE, DEFENCE, OFFENCE, UNCONTROLABLE);

/// The kind of per-unit AI that a unit template asks for.
NAMED_ENUM(EAiType, Blank, Character_Normal, SubCharacter_Normal, Monster_Normal, SpellStone, Production);

/// One guarded edge of a per-unit AI.
struct AIStateTransition {
    AIStateTransition(AIStateKind nextState, std::function<bool()> transitionCondition);

    /// Writes `nextState` into `currentState` when the condition holds.
    bool CheckChangeState(AIStateKind& currentState) const;

    AIStateKind nextState;
    std::function<bool()> transitionCondition;
};

/// One state: a body and its transitions in the order they were added.
class AIState {
public:
    AIState(AIStateKind kind, std::function<void()> process);

    void AddTransition(AIStateTransition transition);

    /// Runs the body, then the first transition that holds; the new state's body runs at the next step.
    void Do(AIStateKind& currentState) const;

private:
    std::function<void()> process;
    std::vector<AIStateTransition> transitions;
};

/// A unit's battle AI, stepped once per fixed step on the server. A subclass builds its states in `IntiState`, which
/// the subclass's constructor calls once its reference is set.
class AiBase {
public:
    virtual ~AiBase() = default;

    virtual EAiType AIType() const = 0;
    virtual void FrameMove();

    AIStateKind CurrentState() const { return currentState; }

protected:
    AiBase() = default;

    virtual void IntiState() = 0;

    std::map<AIStateKind, AIState> states;
    AIStateKind currentState = AIStateKind::IDLE;
};

// PENDING: bodies
class BlankAi final : public AiBase {
public:
    BlankAi();
    EAiType AIType() const override { return EAiType::Blank; }

protected:
    void IntiState() override;
};

class CharacterAi final : public AiBase {
public:
    explicit CharacterAi(Ref<Character> reference);
    EAiType AIType() const override { return EAiType::Character_Normal; }

protected:
    void IntiState() override;

private:
    Ref<Character> reference;
};

class MonsterAI final : public AiBase {
public:
    explicit MonsterAI(Ref<Monster> reference);
    EAiType AIType() const override { return EAiType::Monster_Normal; }
    void FrameMove() override;

protected:
    void IntiState() override;

private:
    Ref<Monster> reference;
};

class SubCharacterNormalAi final : public AiBase {
public:
    explicit SubCharacterNormalAi(Ref<SubCharacter> reference);
    EAiType AIType() const override { return EAiType::SubCharacter_Normal; }
    void FrameMove() override;

protected:
    void IntiState() override;

private:
    Ref<SubCharacter> reference;
};

}  // namespace duelgate
