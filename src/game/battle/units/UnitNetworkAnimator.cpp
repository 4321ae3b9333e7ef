/*
 * Feeds a unit's movement and attack state to its Animator on clients. Server setters write the
 * synced speeds or send client calls, and the client handlers pass them to the animator if there
 * is one. Because the speeds and the moving flag are also kept in fields, UpdateAnimState can hand
 * them over again when UnitModelComponent is enabled.
 */
#include "game/battle/units/UnitNetworkAnimator.h"

#include <algorithm>

#include "game/battle/units/Unit.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"

namespace duelgate {

REGISTER_COMPONENT(UnitNetworkAnimator);
REGISTER_COMPONENT(UnitModelComponent);

void UnitNetworkAnimator::Describe(Fields& fields) {
    fields.Optional("useBattlePhaseReady", useBattlePhaseReady);
    fields.Optional("refUnit", refUnit);
    fields.Optional("animator", animator);
    fields.Optional("maxAttackComboCount", maxAttackComboCount);
}

void UnitNetworkAnimator::OnStart() {
    Replicated::OnStart();
    if (IsDedicatedServer() && animator) animator->SetEnabled(false);
}

void UnitNetworkAnimator::OnClientSpawn() {
    Refresh();
}

// Server

void UnitNetworkAnimator::SetMoveSpeed(float spd) {
    if (moveSpeed != spd) moveSpeed = spd;
}

void UnitNetworkAnimator::SetAttackSpeed(float spd) {
    if (IsServer() && attackSpeed != spd) attackSpeed = spd;
}

// The call goes out only on a change. ServerSetIsMove alters the flag without a call, so a
// SetIsMove with the same value after it sends nothing.
void UnitNetworkAnimator::SetIsMove(bool move) {
    if (isMove == move) return;
    isMove = move;
    CallRpcSetIsMove(move);
}

// Zeroes the stored state, then sends the unit's real speeds in one call, provided the unit has
// its data row. The zeros alone would not reach the animator, since the client handlers do not
// pass on a speed of 0.
void UnitNetworkAnimator::Initialize() {
    moveSpeed = 0;
    attackSpeed = 0;
    isMove = false;
    if (refUnit && refUnit->data) CallRpcSyncAnimState(refUnit->GetMoveSpeed(), refUnit->GetAttackSpeed(), false);
}

void UnitNetworkAnimator::SyncAnimState() {
    if (IsServer()) CallRpcSyncAnimState(moveSpeed, attackSpeed, isMove);
}

// Client calls

void UnitNetworkAnimator::RpcAttack(float atkSpeed) {
    ClientAttack(atkSpeed);
}

void UnitNetworkAnimator::RpcSkill() {
    ClientSetTrigger("Skill");
}

void UnitNetworkAnimator::RpcRefresh() {
    Refresh();
}

void UnitNetworkAnimator::RpcSetTrigger(const std::string& triggerName) {
    ClientSetTrigger(triggerName);
}

void UnitNetworkAnimator::RpcSetIsMove(bool move) {
    ClientSetIsMove(move);
}

// A speed of 0 means leave the animator's number as it is: (0, 1.0, true) keeps MoveSpeed, sets
// AttackSpeed to 1.2 and turns isMove on.
void UnitNetworkAnimator::RpcSyncAnimState(float mSpd, float aSpd, bool move) {
    if (!animator) return;
    if (mSpd != 0) animator->SetNumber("MoveSpeed", mSpd);
    if (aSpd != 0) animator->SetNumber("AttackSpeed", std::max(aSpd + CASCValue, 0.0f));
    animator->SetFlag("isMove", move);
}

// Client

void UnitNetworkAnimator::Refresh() {
    if (!animator) return;
    animator->ClearTriggers({"Refresh"});
    animator->Trigger("Refresh");
}

void UnitNetworkAnimator::ClientBattleReady() {
    if (useBattlePhaseReady) {
        ClientSetTrigger("BattleReady");
    } else {
        Refresh();
    }
}

void UnitNetworkAnimator::ClientSetTrigger(const std::string& triggerName) {
    if (animator) animator->Trigger(triggerName);
}

void UnitNetworkAnimator::ClientSetIsMove(bool move) {
    isMove = move;
    if (animator) animator->SetFlag("isMove", move);
}

// Steps through the attack animations. With maxAttackComboCount 3 the triggers run Attack0,
// Attack1, Attack2 and then Attack0 again. The counter restarts only on an exact match, so the
// maximum must be at least 1.
void UnitNetworkAnimator::ClientAttack(float atkSpeed) {
    attackSpeed = atkSpeed;
    if (animator) animator->SetNumber("AttackSpeed", std::max(atkSpeed + CASCValue, 0.0f));
    const int index = nowAttackComboCount++;
    if (animator) animator->Trigger(Format("Attack{0}", index));
    if (nowAttackComboCount == maxAttackComboCount) nowAttackComboCount = 0;
}

void UnitNetworkAnimator::ClientSetMoveSpeed(float speed) {
    moveSpeed = speed;
    if (speed != 0 && animator) animator->SetNumber("MoveSpeed", speed);
}

void UnitNetworkAnimator::ClientSetAttackSpeed(float speed) {
    attackSpeed = speed;
    // The floor of 0 keeps a very low speed from giving a negative number: -0.5 + 0.2 is -0.3 and
    // becomes 0.
    if (speed != 0 && animator) animator->SetNumber("AttackSpeed", std::max(speed + CASCValue, 0.0f));
}

void UnitNetworkAnimator::UpdateAnimState() {
    if (!animator) return;
    if (moveSpeed != 0) animator->SetNumber("MoveSpeed", moveSpeed);
    if (attackSpeed != 0) animator->SetNumber("AttackSpeed", attackSpeed);
    animator->SetFlag("isMove", isMove);
}

void UnitModelComponent::Describe(Fields& fields) {
    fields.Optional("refUnit", refUnit);
}

void UnitModelComponent::OnEnable() {
    if (refUnit && refUnit->unAnimator) refUnit->unAnimator->UpdateAnimState();
}

}  // namespace duelgate
