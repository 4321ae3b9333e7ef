#pragma once

#include <string>
#include <vector>

#include "game/battle/units/DamageType.h"
#include "game/fx/FxInfo.h"
#include "platform/object/Component.h"

namespace duelgate {

class SoundSource;
class Unit;

/// A unit's normal attack. It is not networked: it talks to clients through the client calls of its `Unit`. The
/// server decides and times the hit; `isAttackDelay` stays set from the decision to the end of the attack.
class AttackComponent : public Component {
public:
    /// A hit is critical when a draw from [0, 100) is at most this.
    static constexpr int kCriticalDrawAtMost = 4;
    static constexpr float kCriticalFactor = 1.5f;

    void Describe(Fields& fields) override;

    // The virtual operations, in order; the wake reaction between the first two is `OnWake`.

    /// Starts an attack on the unit's valid target.
    virtual void AttackDecision();

    /// The attack, a skill in its place, or nothing.
    virtual void AttackProcess(Ref<Unit> target, int damage);

    /// Client: the hit's presentation.
    virtual void ClientAttack(Ref<Unit> target);

    /// Server: the hit moment. The base raises the skill update hook.
    virtual void Attack();

    void InitAttackComponent() { isAttackDelay = false; }
    void AttackDelay() { isAttackDelay = isAttackSuccess = false; }
    void PlayAttackSfx() {}
    float BeforeDelayTime() const { return beforeDelayTime; }
    Ref<Unit> attackingTarget() const { return m_AttackingTarget; }
    void SetAttackingTarget(Ref<Unit> unit) { m_AttackingTarget = unit; }
    bool IsAttackDelay() const { return isAttackDelay; }
    const std::string& ProjectileName() const { return projectileName; }

    void ClientStartAttack(float atkSpd);
    void ClientCancelAttack();

protected:
    void OnWake() override;

    /// The timed sequence from the wind-up to the end of the attack.
    Routine AttackSequence(Ref<Unit> target);

    /// After a charged skill was asked to take the attack's place: whether none took it, so that the charge is still
    /// there, no skill is in use and the unit is not channelling.
    bool DeclinedSkill() const;

    /// The unit's damage, and whether it is critical.
    struct RolledDamage {
        int damage = 0;
        bool isCritical = false;
    };
    RolledDamage RollDamage() const;

    /// The damage after the skills' added-damage hook.
    int AddedDamage(int damage, DamageType type) const;

    /// Deals a rolled hit to the attacking target and records it; a survivor raises the give-damage hook.
    void Hit(int damage, DamageType type, bool isCritical);

    /// Resets the animation on the clients, unless the unit is channelling.
    void RefreshAnimation();

    Ref<Unit> unit;
    float beforeDelayTime = 0;  ///< The share of the attack time before the hit.
    bool isAttackDelay = false;
    Ref<Unit> m_AttackingTarget;
    std::string attackSfxKey;
    Ref<SoundSource> sfxPlayer;
    std::string attackFxKey;
    std::string projectileName;
    bool isAttackSuccess = false;
};

/// Melee: the target takes the damage at the hit moment.
class CloseAttackComponent final : public AttackComponent {
public:
    void Describe(Fields& fields) override;
    void ClientAttack(Ref<Unit> target) override;
    void Attack() override;

private:
    std::string hitFxKey;
    std::string hitSfxKey = "SFX_1001";
};

/// Ranged: a projectile carries the damage to the target.
class StandoffAttackComponent final : public AttackComponent {
public:
    void ClientAttack(Ref<Unit> target) override;
    void Attack() override;
};

/// Ranged with mana burn: the target takes the damage at the hit moment, and a projectile flies back for show.
class StandoffReverseAttackComponent final : public AttackComponent {
public:
    void Describe(Fields& fields) override;
    void ClientAttack(Ref<Unit> target) override;
    void Attack() override;

private:
    std::string hitFxKey;
    std::string hitSfxKey = "SFX_1001";
    std::vector<FxInfo> subFxInfos;
};

}  // namespace duelgate
