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
    if (!transitionCondition || !transitionCondition()) return false;
    currentState = nextState;
    return true;
}

AIState::AIState(AIStateKind /*kind*/, std::function<void()> body) : process(std::move(body)) {}

void AIState::AddTransition(AIStateTransition transition) {
    transitions.push_back(std::move(transition));
}

void AIState::Do(AIStateKind& currentState) const {
    if (process) process();
    for (const auto& transition : transitions) {
        if (transition.CheckChangeState(currentState)) return;
    }
}

void AiBase::FrameMove() {
    const auto found = states.find(currentState);
    if (found != states.end()) found->second.Do(currentState);
}

namespace {

// The terms of the AIs' bodies and conditions.

void StopUnit(Unit& unit) {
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
    return unit.nowHp != unit.GetMaxHp();
}

// A character's and a sub-character's way from attacking back to walking. The order of the tests matters: each
// test of the target may choose a new one.
bool AttackToMove(Unit& unit) {
    if (!IsAlive(unit)) return true;
    const bool changes = (unit.IsTargetValid() && !unit.IsAttackableRange()) ||
                         (!unit.IsTargetValid() && !unit.IsNexusAttackable() && !GameTurnBase::IsMonsterTurn());
    if (changes) SetMoving(unit, true);
    return changes;
}

// A character's way out of attacking. In the monster turn one that has lost its target walks on as it does from idle:
// in attack it would stand for the rest of the phase, and with the monster out of its sight the phase never ends.
bool CharacterAttackToMove(Unit& unit) {
    if (AttackToMove(unit)) return true;
    const bool changes = GameTurnBase::IsMonsterTurn() && !unit.IsTargetValid();
    if (changes) SetMoving(unit, true);
    return changes;
}

bool IdleToMove(Unit& unit) {
    if (!IsAlive(unit) || !unit.IsBattlePosState()) return false;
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
    return !IsAlive(unit) || IsStopExactly(unit) || unit.IsStandbyPosState() || unit.IsUnmoveable() ||
           unit.IsChannelingSkill();
}

bool IsNormalState(const Unit& unit) {
    return unit.UnitState() == EUnitState::Normal;
}

}  // namespace

BlankAi::BlankAi() {
    IntiState();
}

void BlankAi::IntiState() {
    states.emplace(AIStateKind::IDLE, AIState(AIStateKind::IDLE, nullptr));
}

CharacterAi::CharacterAi(Ref<Character> unit) : reference(std::move(unit)) {
    IntiState();
}

void CharacterAi::IntiState() {
    using enum AIStateKind;
    const auto toUncontrolable = [this] { return !IsNormalState(*reference); };
    const auto toAttack = [this] { return ToAttack(*reference); };

    AIState idle(IDLE, [this] {
        StopUnit(*reference);
        SetMoving(*reference, false);
    });
    idle.AddTransition({ATTACK, toAttack});
    idle.AddTransition({MOVE, [this] { return IdleToMove(*reference); }});
    idle.AddTransition({UNCONTROLABLE, toUncontrolable});

    AIState move(MOVE, [this] {
        if (!reference->IsUnmoveable() && !reference->IsChannelingSkill()) reference->Move();
    });
    move.AddTransition({UNCONTROLABLE, toUncontrolable});
    move.AddTransition({ATTACK, toAttack});
    move.AddTransition({IDLE, [this] { return MoveToIdle(*reference); }});

    AIState attack(ATTACK, [this] {
        if (reference->IsUnattackable() || reference->IsChannelingSkill()) return;
        StopUnit(*reference);
        SetMoving(*reference, false);
        if (reference->IsNexusAttackable() && !GameTurnBase::IsMonsterTurn()) {
            reference->AttackNexus();
        } else {
            AttackDecision(*reference);
        }
    });
    attack.AddTransition({UNCONTROLABLE, toUncontrolable});
    attack.AddTransition({MOVE, [this] { return CharacterAttackToMove(*reference); }});

    AIState uncontrolable(UNCONTROLABLE, [this] {
        if (reference->IsUnmoveable()) StopUnit(*reference);
    });
    uncontrolable.AddTransition({IDLE, [this] { return IsNormalState(*reference); }});

    states.emplace(IDLE, std::move(idle));
    states.emplace(MOVE, std::move(move));
    states.emplace(ATTACK, std::move(attack));
    states.emplace(UNCONTROLABLE, std::move(uncontrolable));
}

SpellStoneAI::SpellStoneAI(Ref<Character> unit) : reference(std::move(unit)) {
    IntiState();
}

// A tower never walks: it waits for a target in reach and shoots it.
void SpellStoneAI::IntiState() {
    using enum AIStateKind;
    const auto stand = [this] {
        StopUnit(*reference);
        SetMoving(*reference, false);
    };

    AIState idle(IDLE, stand);
    idle.AddTransition({ATTACK, [this] {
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

void MonsterAI::IntiState() {
    using enum AIStateKind;
    const auto toUncontrolable = [this] { return !IsNormalState(*reference); };
    const auto toAttack = [this] {
        Unit& unit = *reference;
        return IsAlive(unit) && IsEngaged(unit) && unit.IsBattlePosState() && unit.IsTargetValid() &&
               unit.IsAttackableRange();
    };

    AIState idle(IDLE, [this] {
        StopUnit(*reference);
        SetMoving(*reference, false);
    });
    idle.AddTransition({ATTACK, toAttack});
    idle.AddTransition({UNCONTROLABLE, toUncontrolable});
    idle.AddTransition({MOVE, [this] {
                            Unit& unit = *reference;
                            const bool changes = IsAlive(unit) && IsEngaged(unit) && unit.IsBattlePosState() &&
                                                 unit.IsTargetValid() && !unit.IsAttackableRange();
                            if (changes) SetMoving(unit, true);
                            return changes;
                        }});

    AIState move(MOVE, [this] {
        if (!reference->IsUnmoveable() && !reference->IsChannelingSkill()) reference->Move();
    });
    move.AddTransition({UNCONTROLABLE, toUncontrolable});
    move.AddTransition({ATTACK, toAttack});
    move.AddTransition({IDLE, [this] {
                            const Unit& unit = *reference;
                            return !IsAlive(unit) || !IsEngaged(unit) || IsStopExactly(unit) || unit.IsUnmoveable() ||
                                   unit.IsChannelingSkill();
                        }});

    AIState attack(ATTACK, [this] {
        if (reference->IsUnattackable() || reference->IsChannelingSkill()) return;
        StopUnit(*reference);
        SetMoving(*reference, false);
        AttackDecision(*reference);
    });
    attack.AddTransition({UNCONTROLABLE, toUncontrolable});
    attack.AddTransition({MOVE, [this] {
                              Unit& unit = *reference;
                              if (!IsAlive(unit) || !IsEngaged(unit)) return true;
                              const bool changes = unit.IsTargetValid() && !unit.IsAttackableRange();
                              if (changes) SetMoving(unit, true);
                              return changes;
                          }});

    AIState uncontrolable(UNCONTROLABLE, [this] {
        if (reference->IsUnmoveable()) StopUnit(*reference);
    });
    uncontrolable.AddTransition({IDLE, [this] { return IsNormalState(*reference); }});

    states.emplace(IDLE, std::move(idle));
    states.emplace(MOVE, std::move(move));
    states.emplace(ATTACK, std::move(attack));
    states.emplace(UNCONTROLABLE, std::move(uncontrolable));
}

SubCharacterNormalAi::SubCharacterNormalAi(Ref<SubCharacter> unit) : reference(std::move(unit)) {
    IntiState();
}

void SubCharacterNormalAi::FrameMove() {
    AiBase::FrameMove();
}

void SubCharacterNormalAi::IntiState() {
    using enum AIStateKind;
    const auto toUncontrolable = [this] { return HasAll(reference->UnitState(), EUnitState::Unbehaviourable); };

    AIState idle(IDLE, [this] {
        StopUnit(*reference);
        SetMoving(*reference, false);
    });
    idle.AddTransition({ATTACK, [this] {
                            Unit& unit = *reference;
                            if (!IsAlive(unit) || !unit.IsBattlePosState()) return false;
                            if (unit.IsTargetValid() && unit.IsAttackableRange()) return true;
                            const bool toNexus = unit.IsNexusAttackable() && !GameTurnBase::IsMonsterTurn();
                            if (toNexus) SetMoving(unit, true);
                            return toNexus;
                        }});
    idle.AddTransition({MOVE, [this] { return IdleToMove(*reference); }});
    idle.AddTransition({UNCONTROLABLE, toUncontrolable});

    AIState move(MOVE, [this] {
        if (reference->IsUnmoveable()) {
            StopUnit(*reference);
        } else {
            reference->Move();
        }
    });
    move.AddTransition({UNCONTROLABLE, toUncontrolable});
    move.AddTransition({ATTACK, [this] { return ToAttack(*reference); }});
    move.AddTransition({IDLE, [this] { return MoveToIdle(*reference); }});

    AIState attack(ATTACK, [this] {
        if (reference->IsUnattackable()) return;
        StopUnit(*reference);
        SetMoving(*reference, false);
        if (reference->IsBattlePosState() && reference->IsNexusAttackable()) {
            reference->AttackNexus();
        } else {
            AttackDecision(*reference);
        }
    });
    attack.AddTransition({UNCONTROLABLE, toUncontrolable});
    attack.AddTransition({MOVE, [this] { return AttackToMove(*reference); }});

    AIState uncontrolable(UNCONTROLABLE, [this] {
        if (!reference->IsUnmoveable()) return;
        SetMoving(*reference, false);
        StopUnit(*reference);
    });
    uncontrolable.AddTransition({IDLE, [this] { return IsNormalState(*reference); }});

    states.emplace(IDLE, std::move(idle));
    states.emplace(MOVE, std::move(move));
    states.emplace(ATTACK, std::move(attack));
    states.emplace(UNCONTROLABLE, std::move(uncontrolable));
}

ProductionAi::ProductionAi(Ref<Character> unit) : reference(std::move(unit)) {
    IntiState();
    Log::Info("####### ProductionAi({0})", reference ? reference->NetId() : 0u);
}

void ProductionAi::MoveToWorldPos(Vec3 position) {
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
    destination = reference->Position();
    curActionType = EActionType::Stop;
}

float ProductionAi::RemainDistanceToMoveDes() const {
    return Distance(reference->Position(), target ? target->Position() : destination);
}

void ProductionAi::IntiState() {
    using enum AIStateKind;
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
        if (reference->unAnimator) reference->unAnimator->SetMoveSpeed(reference->GetMoveSpeed());
        SetMoving(*reference, true);
        reference->movement->ForceMove(target ? target->Position() : destination);
    });
    move.AddTransition({IDLE, is(EActionType::Stop)});
    move.AddTransition({ATTACK, is(EActionType::Attack)});

    AIState attack(ATTACK, nullptr);
    attack.AddTransition({MOVE, is(EActionType::Move)});
    attack.AddTransition({IDLE, is(EActionType::Stop)});

    states.emplace(IDLE, std::move(idle));
    states.emplace(MOVE, std::move(move));
    states.emplace(ATTACK, std::move(attack));
}

}  // namespace duelgate
