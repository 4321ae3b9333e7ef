/*
 * Drives units by small state machines: FrameMove runs the body of the current state, then follows
 * the first of its transitions whose condition holds. Each constructor fills the table through
 * IntiState; the fighting AIs start from a common set of bodies and conditions and replace the
 * entries in which they differ. The conditions are not pure tests, since several signal walking to
 * the clients, so the order in which they are asked is part of the behaviour. ProductionAi takes
 * orders instead: its public methods store an action and a goal, which its states read at the next
 * step.
 */
#include "game/battle/units/AiBase.h"

#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/AttackComponent.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/SubCharacter.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/match/GameTurnBase.h"
#include "platform/log/Log.h"

namespace duelgate {

AIStateTransition::AIStateTransition(AIStateKind next, std::function<bool()> condition)
    : nextState(next), transitionCondition(std::move(condition)) {}

bool AIStateTransition::CheckChangeState(AIStateKind& currentState) const {
    // A transition without a condition never fires, and currentState is written only when the
    // change takes place.
    if (!transitionCondition || !transitionCondition()) return false;
    currentState = nextState;
    return true;
}

// The kind is not stored; a state is identified by its key in the table.
AIState::AIState(AIStateKind /*kind*/, std::function<void()> body) : process(std::move(body)) {}

void AIState::AddTransition(AIStateTransition transition) {
    transitions.push_back(std::move(transition));
}

void AIState::Do(AIStateKind& currentState) const {
    // The body runs before the transitions are tested, so a newly entered state first acts at the
    // next FrameMove.
    if (process) process();
    for (const auto& transition : transitions) {
        // Stopping at the first match matters twice: a later match would overwrite the new state,
        // and its condition could send a walking signal that does not fit.
        if (transition.CheckChangeState(currentState)) return;
    }
}

void AiBase::FrameMove() {
    const auto found = states.find(currentState);
    // A state without an entry is skipped, and currentState then stays as it is.
    if (found != states.end()) found->second.Do(currentState);
}

namespace {

// The terms of the AIs' bodies and conditions.

void StopUnit(Unit& unit) {
    // This helper and the next two do nothing for a unit that lacks the component, so the bodies
    // can call them without asking.
    if (unit.movement) unit.movement->StopMove(true);
}

void SetMoving(Unit& unit, bool moving) {
    if (unit.unAnimator) unit.unAnimator->SetIsMove(moving);
}

void AttackDecision(Unit& unit) {
    if (unit.attackComponent) unit.attackComponent->AttackDecision();
}

bool IsAlive(const Unit& unit) {
    return !unit.isDie.Get();
}

bool IsStopExactly(const Unit& unit) {
    return unit.positionState.Get() == EPositionState::Stop;
}

bool IsEngaged(const Unit& unit) {
    // Any difference from the maximum counts: a monster at 99 of 100 is engaged, and one healed
    // back to 100 no longer is.
    return unit.nowHp != unit.GetMaxHp();
}

// A character's and a sub-character's way from attacking back to walking. The order of the tests matters: each
// test of the target may choose a new one.
bool AttackToMove(Unit& unit) {
    // A dead unit leaves as well, but without the walking signal; from MOVE, MoveToIdle then takes
    // it on to IDLE unless a crowd control comes first.
    if (!IsAlive(unit)) return true;
    // The unit walks when its target is out of reach, or when it has neither a target nor a nexus
    // to hit. The second reason does not count in the monster turn, so there a unit without a
    // target stays.
    const bool changes = (unit.IsTargetValid() && !unit.IsAttackableRange()) ||
                         (!unit.IsTargetValid() && !unit.IsNexusAttackable() && !GameTurnBase::IsMonsterTurn());
    if (changes) SetMoving(unit, true);
    return changes;
}

// A character's way out of attacking. In the monster turn one that has lost its target walks on as it does from idle:
// in attack it would stand for the rest of the phase, and with the monster out of its sight the phase never ends.
bool CharacterAttackToMove(Unit& unit) {
    if (AttackToMove(unit)) return true;
    // Only the case that AttackToMove leaves out remains here. The target is asked for once more,
    // and if that finds a new one the character stays and fights.
    const bool changes = GameTurnBase::IsMonsterTurn() && !unit.IsTargetValid();
    if (changes) SetMoving(unit, true);
    return changes;
}

bool IdleToMove(Unit& unit) {
    if (!IsAlive(unit) || !unit.IsBattlePosState()) return false;
    // The unit stays idle only with a nexus in reach and no target that it would have to walk to.
    // A target in reach but no nexus also gives true, but IDLE tests ToAttack before this, so such
    // a unit normally attacks.
    const bool changes = !((!unit.IsTargetValid() || unit.IsAttackableRange()) && unit.IsNexusAttackable());
    if (changes) SetMoving(unit, true);
    return changes;
}

bool ToAttack(Unit& unit) {
    if (!IsAlive(unit) || !unit.IsBattlePosState()) return false;
    return (unit.IsTargetValid() && unit.IsAttackableRange()) ||
           (unit.IsNexusAttackable() && !GameTurnBase::IsMonsterTurn());
}

bool MoveToIdle(const Unit& unit) {
    // A channelling or held unit has to leave MOVE because the move body merely skips its step for
    // it; the idle body is what stops it.
    return !IsAlive(unit) || IsStopExactly(unit) || unit.IsStandbyPosState() || unit.IsUnmoveable() ||
           unit.IsChannelingSkill();
}

bool IsNormalState(const Unit& unit) {
    return unit.UnitState() == EUnitState::Normal;
}

/// Stops the unit and tells the clients that it no longer walks.
void Stand(Unit& unit) {
    StopUnit(unit);
    SetMoving(unit, false);
}

/// The four states of an AI that fights: the bodies and the conditions of its tables.
struct FightingStates {
    std::function<void()> idle;
    std::function<void()> move;
    std::function<void()> attack;
    std::function<void()> uncontrolable;
    std::function<bool()> Condition_ToUncontrolable;
    std::function<bool()> Condition_EndUncontrolable;
    std::function<bool()> Condition_Idle2Attack;
    std::function<bool()> Condition_Idle2Move;
    std::function<bool()> Condition_Move2Attack;
    std::function<bool()> Condition_Move2Idle;
    std::function<bool()> Condition_Attack2Move;
    /// From IDLE a monster asks about a crowd control before it asks about walking.
    bool isUncontrolableBeforeMoveFromIdle = false;
};

/// The character's table, which the other fighting AIs change in part.
FightingStates CharacterStates(Ref<Unit> unit) {
    FightingStates table;
    // The lambdas hold the reference by value, so they stay usable after this function has
    // returned.
    table.idle = [unit] { Stand(*unit); };
    table.move = [unit] {
        if (!unit->IsUnmoveable() && !unit->IsChannelingSkill()) unit->Move();
    };
    table.attack = [unit] {
        // Tested before Stand, so a unit that cannot attack or is channelling is left exactly as
        // it is.
        if (unit->IsUnattackable() || unit->IsChannelingSkill()) return;
        Stand(*unit);
        // The nexus goes before a target in reach, although ToAttack lets either of them lead
        // here. In the monster turn only the target counts.
        if (unit->IsNexusAttackable() && !GameTurnBase::IsMonsterTurn()) {
            unit->AttackNexus();
        } else {
            AttackDecision(*unit);
        }
    };
    table.uncontrolable = [unit] {
        // Only a control that forbids moving halts the unit; under any other it keeps the movement
        // it had.
        if (unit->IsUnmoveable()) StopUnit(*unit);
    };
    table.Condition_ToUncontrolable = [unit] { return !IsNormalState(*unit); };
    table.Condition_EndUncontrolable = [unit] { return IsNormalState(*unit); };
    // Both entries get their own copy of the function, so an AI can replace one and keep the
    // other, as the sub-character does.
    table.Condition_Idle2Attack = table.Condition_Move2Attack = [unit] { return ToAttack(*unit); };
    table.Condition_Idle2Move = [unit] { return IdleToMove(*unit); };
    table.Condition_Move2Idle = [unit] { return MoveToIdle(*unit); };
    table.Condition_Attack2Move = [unit] { return AttackToMove(*unit); };
    return table;
}

/// Registers the four states with their transitions in the order in which they are tested.
void AddFightingStates(std::map<AIStateKind, AIState>& states, FightingStates table) {
    using enum AIStateKind;
    // The bodies are moved out of the table, but the conditions are copied, since the one for
    // crowd control serves three states.
    AIState idle(IDLE, std::move(table.idle));
    idle.AddTransition({ATTACK, table.Condition_Idle2Attack});
    // The order matters for a controlled unit that could also walk. By default it goes to MOVE,
    // signals walking, and reaches UNCONTROLABLE one step later; with the flag it gets there
    // directly and sends no signal.
    if (table.isUncontrolableBeforeMoveFromIdle) {
        idle.AddTransition({UNCONTROLABLE, table.Condition_ToUncontrolable});
        idle.AddTransition({MOVE, table.Condition_Idle2Move});
    } else {
        idle.AddTransition({MOVE, table.Condition_Idle2Move});
        idle.AddTransition({UNCONTROLABLE, table.Condition_ToUncontrolable});
    }

    AIState move(MOVE, std::move(table.move));
    // Here and in ATTACK the crowd control is asked first, so the other conditions and their
    // signals do not run for a controlled unit.
    move.AddTransition({UNCONTROLABLE, table.Condition_ToUncontrolable});
    move.AddTransition({ATTACK, table.Condition_Move2Attack});
    move.AddTransition({IDLE, table.Condition_Move2Idle});

    AIState attack(ATTACK, std::move(table.attack));
    attack.AddTransition({UNCONTROLABLE, table.Condition_ToUncontrolable});
    attack.AddTransition({MOVE, table.Condition_Attack2Move});

    AIState uncontrolable(UNCONTROLABLE, std::move(table.uncontrolable));
    // The only way out leads to IDLE, from where the unit decides afresh between attacking and
    // walking.
    uncontrolable.AddTransition({IDLE, table.Condition_EndUncontrolable});

    // emplace keeps an entry that already exists, so a second call on a filled table would change
    // nothing.
    states.emplace(IDLE, std::move(idle));
    states.emplace(MOVE, std::move(move));
    states.emplace(ATTACK, std::move(attack));
    states.emplace(UNCONTROLABLE, std::move(uncontrolable));
}

}  // namespace

BlankAi::BlankAi() {
    IntiState();
}

void BlankAi::IntiState() {
    // With neither a body nor a transition, the unit does nothing and stays in this state.
    states.emplace(AIStateKind::IDLE, AIState(AIStateKind::IDLE, nullptr));
}

CharacterAi::CharacterAi(Ref<Character> unit) : reference(std::move(unit)) {
    IntiState();
}

void CharacterAi::IntiState() {
    FightingStates table = CharacterStates(reference);
    // In the monster turn a character that lost its target walks on, as it does from idle.
    table.Condition_Attack2Move = [unit = reference] { return CharacterAttackToMove(*unit); };
    AddFightingStates(states, std::move(table));
}

SpellStoneAI::SpellStoneAI(Ref<Character> unit) : reference(std::move(unit)) {
    IntiState();
}

// A tower never walks: it waits for a target in reach and shoots it.
void SpellStoneAI::IntiState() {
    using enum AIStateKind;
    // The lambdas hold this and not the unit, so the AI object must stay at its address for as
    // long as its states are run.
    const auto stand = [this] {
        StopUnit(*reference);
        SetMoving(*reference, false);
    };

    AIState idle(IDLE, stand);
    idle.AddTransition({ATTACK, [this] {
                            // Unlike ToAttack this does not ask for a nexus, so a nexus in reach
                            // does not make a tower shoot.
                            return IsAlive(*reference) && reference->IsBattlePosState() && reference->IsTargetValid() &&
                                   reference->IsAttackableRange();
                        }});

    AIState attack(ATTACK, [this, stand] {
        stand();
        AttackDecision(*reference);
    });
    // Without a valid target it stays and decides again at each step.
    attack.AddTransition({IDLE, [this] {
                              return !IsAlive(*reference) ||
                                     (reference->IsTargetValid() && !reference->IsAttackableRange());
                          }});

    states.emplace(IDLE, std::move(idle));
    states.emplace(ATTACK, std::move(attack));
}

MonsterAI::MonsterAI(Ref<Monster> unit) : reference(std::move(unit)) {
    IntiState();
}

void MonsterAI::FrameMove() {
    AiBase::FrameMove();
}

// A monster fights only once it is hurt, and never goes for a nexus.
void MonsterAI::IntiState() {
    const Ref<Unit> unit = reference;
    FightingStates table = CharacterStates(unit);
    table.attack = [unit] {
        if (unit->IsUnattackable() || unit->IsChannelingSkill()) return;
        Stand(*unit);
        AttackDecision(*unit);
    };
    table.Condition_Idle2Attack = table.Condition_Move2Attack = [unit] {
        // Being hurt is part of the condition, so a monster at full hit points ignores even a
        // target within reach.
        return IsAlive(*unit) && IsEngaged(*unit) && unit->IsBattlePosState() && unit->IsTargetValid() &&
               unit->IsAttackableRange();
    };
    table.Condition_Idle2Move = [unit] {
        // The same tests as for attacking with the reach reversed, so an engaged monster with a
        // valid target either attacks or walks, and one without a target stays idle.
        const bool changes = IsAlive(*unit) && IsEngaged(*unit) && unit->IsBattlePosState() && unit->IsTargetValid() &&
                             !unit->IsAttackableRange();
        if (changes) SetMoving(*unit, true);
        return changes;
    };
    table.Condition_Move2Idle = [unit] {
        // Healing back to full ends a chase, as the monster is then no longer engaged.
        return !IsAlive(*unit) || !IsEngaged(*unit) || IsStopExactly(*unit) || unit->IsUnmoveable() ||
               unit->IsChannelingSkill();
    };
    table.Condition_Attack2Move = [unit] {
        // A monster healed to full leaves ATTACK by way of MOVE and without a walking signal; the
        // condition above then sends it on to IDLE.
        if (!IsAlive(*unit) || !IsEngaged(*unit)) return true;
        const bool changes = unit->IsTargetValid() && !unit->IsAttackableRange();
        if (changes) SetMoving(*unit, true);
        return changes;
    };
    table.isUncontrolableBeforeMoveFromIdle = true;
    AddFightingStates(states, std::move(table));
}

SubCharacterNormalAi::SubCharacterNormalAi(Ref<SubCharacter> unit) : reference(std::move(unit)) {
    IntiState();
}

void SubCharacterNormalAi::FrameMove() {
    AiBase::FrameMove();
}

// A sub-character's bodies pay no heed to channelling; it goes for the nexus in the monster turn too, and is out of
// control only when it can neither move nor attack.
void SubCharacterNormalAi::IntiState() {
    const Ref<Unit> unit = reference;
    FightingStates table = CharacterStates(unit);
    table.move = [unit] {
        // A control that only forbids moving does not lead this AI to UNCONTROLABLE, so the move
        // body has to halt the unit itself.
        if (unit->IsUnmoveable()) {
            StopUnit(*unit);
        } else {
            unit->Move();
        }
    };
    table.attack = [unit] {
        if (unit->IsUnattackable()) return;
        Stand(*unit);
        if (unit->IsBattlePosState() && unit->IsNexusAttackable()) {
            unit->AttackNexus();
        } else {
            AttackDecision(*unit);
        }
    };
    table.uncontrolable = [unit] {
        if (!unit->IsUnmoveable()) return;
        SetMoving(*unit, false);
        StopUnit(*unit);
    };
    // Every part of Unbehaviourable must be set to get in, but the common condition for getting
    // out still holds: the unit stays until its state is Normal, even if one part ends earlier.
    table.Condition_ToUncontrolable = [unit] { return HasAll(unit->UnitState(), EUnitState::Unbehaviourable); };
    table.Condition_Idle2Attack = [unit] {
        if (!IsAlive(*unit) || !unit->IsBattlePosState()) return false;
        if (unit->IsTargetValid() && unit->IsAttackableRange()) return true;
        const bool toNexus = unit->IsNexusAttackable() && !GameTurnBase::IsMonsterTurn();
        // The walking signal goes out together with the change to ATTACK; Stand in the attack body
        // takes it back at the next step if the unit can attack.
        if (toNexus) SetMoving(*unit, true);
        return toNexus;
    };
    AddFightingStates(states, std::move(table));
}

ProductionAi::ProductionAi(Ref<Character> unit) : reference(std::move(unit)) {
    IntiState();
    Log::Info("####### ProductionAi({0})", reference ? reference->NetId() : 0u);
}

void ProductionAi::MoveToWorldPos(Vec3 position) {
    // The old target must go, because the move state and the remaining distance both prefer a
    // target to the destination.
    target = {};
    destination = position;
    curActionType = EActionType::Move;
}

void ProductionAi::MoveToTarget(Ref<Object> targetObject) {
    destination = Vec3{0};
    curActionType = EActionType::Move;
    target = std::move(targetObject);
}

void ProductionAi::Stop() {
    target = {};
    // With its own position as the destination, the remaining distance of a stopped unit is 0.
    destination = reference->Position();
    curActionType = EActionType::Stop;
}

float ProductionAi::RemainDistanceToMoveDes() const {
    // Measured in a straight line to where the target is now: from the origin to (3, 0, 4) it is
    // 5, however the path runs.
    return Distance(reference->Position(), target ? target->Position() : destination);
}

void ProductionAi::IntiState() {
    using enum AIStateKind;
    // Builds a condition that reads curActionType each time it is asked, not when it is built, so
    // a new order takes effect at the next step.
    const auto is = [this](EActionType type) { return [this, type] { return curActionType == type; }; };

    AIState idle(IDLE, [this] {
        if (!reference->movement) return;
        SetMoving(*reference, false);
        StopUnit(*reference);
    });
    idle.AddTransition({MOVE, is(EActionType::Move)});
    idle.AddTransition({ATTACK, is(EActionType::Attack)});

    AIState move(MOVE, [this] {
        if (!reference->movement) return;
        reference->movement->StartMove();
        // Sent at each step, so a change of speed during the walk reaches the animation.
        if (reference->unAnimator) reference->unAnimator->SetMoveSpeed(reference->GetMoveSpeed());
        SetMoving(*reference, true);
        // The target's position is read afresh at each step, so the unit follows one that moves.
        reference->movement->ForceMove(target ? target->Position() : destination);
    });
    // Arriving does not end this state; the unit leaves it only when the action is changed.
    move.AddTransition({IDLE, is(EActionType::Stop)});
    move.AddTransition({ATTACK, is(EActionType::Attack)});

    // Without a body, entering this state neither stops the unit nor takes back its walking
    // signal.
    AIState attack(ATTACK, nullptr);
    attack.AddTransition({MOVE, is(EActionType::Move)});
    attack.AddTransition({IDLE, is(EActionType::Stop)});

    states.emplace(IDLE, std::move(idle));
    states.emplace(MOVE, std::move(move));
    states.emplace(ATTACK, std::move(attack));
}

}  // namespace duelgate
