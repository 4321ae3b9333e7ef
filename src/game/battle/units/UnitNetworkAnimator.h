#pragma once

#include <string>

#include "platform/replication/Replicated.h"

namespace duelgate {

class Animator;
class Unit;

/// Carries what clients must animate: a dedicated server runs no animation. Two synchronised speeds, the moving flag
/// by client calls, triggers and attack animations.
// PENDING: bodies
class UnitNetworkAnimator : public Replicated {
public:
    /// Added to the attack speed before it reaches the animator.
    static constexpr float CASCValue = 0.2f;

    void Describe(Fields& fields) override;

    // Server

    void SetMoveSpeed(float spd);
    void SetAttackSpeed(float spd);

    /// Tells the clients when the flag changes.
    void SetIsMove(bool move);
    void ServerSetIsMove(bool move) { isMove = move; }
    void Initialize();
    void SyncAnimState();

    // Client

    void Refresh();
    void ClientRefresh() { Refresh(); }
    void ClientStandbyReady() { Refresh(); }
    void ClientBattleReady();
    void ClientSetTrigger(const std::string& triggerName);
    void ClientSetIsMove(bool move);
    void ClientAttack(float atkSpeed);
    void UpdateAnimState();

    float MoveSpeed() const { return moveSpeed; }
    float AttackSpeed() const { return attackSpeed; }
    bool IsMove() const { return isMove; }

    // Synchronised, in this order.

    Synced<float> moveSpeed{this, &UnitNetworkAnimator::ClientSetMoveSpeed};
    Synced<float> attackSpeed{this, &UnitNetworkAnimator::ClientSetAttackSpeed};

    CLIENT_CALL(RpcAttack, float atkSpeed);
    CLIENT_CALL(RpcSkill);
    CLIENT_CALL(RpcRefresh);
    CLIENT_CALL(RpcSetTrigger, const std::string& triggerName);
    CLIENT_CALL(RpcSetIsMove, bool move);
    CLIENT_CALL(RpcSyncAnimState, float mSpd, float aSpd, bool move);

protected:
    void ClientSetMoveSpeed(float speed);
    void ClientSetAttackSpeed(float speed);

private:
    bool useBattlePhaseReady = false;
    Ref<Unit> refUnit;
    Ref<Animator> animator;
    int maxAttackComboCount = 1;
    int nowAttackComboCount = 0;
    bool isMove = false;
};

/// Re-applies the animation state when the unit's model is enabled again.
// PENDING: bodies
class UnitModelComponent final : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;

private:
    Ref<Unit> refUnit;
};

}  // namespace duelgate
