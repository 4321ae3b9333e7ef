#pragma once

#include "game/battle/units/DamageType.h"
#include "game/match/HandCardData.h"
#include "platform/math/Vector.h"
#include "platform/routine/Event.h"

namespace duelgate {

/// The 30 hooks through which a unit's code tells its skills what happens, and through which skills change damage and
/// speed. One table per unit, kept for the unit's whole life, pooled reuses included.
///
/// Firing code skips an empty hook. A hook calls its subscribers in the order they subscribed, each with the arguments
/// that the firing code passed, and answers with the last one's result: results never chain. A check hook's use hook
/// runs only when the check is set, its last subscriber answers true and the use hook is set.
///
/// Skills subscribe in `SkillComponent::RegistEvent`, once per component, with the component as the owner, so that a
/// destroyed component drops out. `Unit::Refresh` does not touch this table.
class SkillEvents {
public:
    using OnCheckUseableSkill = Event<bool()>;
    using OnUseSkill = Event<void()>;
    using OnSkillUpdate = Event<void()>;
    using OnUseSkillAtPos = Event<void(Vec3 pos)>;
    using OnUseSkillReturnCard = Event<DeckInCardData()>;
    using OnSkillUpdateGetDamage = Event<int(int damage, DamageType dmgType)>;
    using OnSkillUpdateGetNexusDamage = Event<int(int damage)>;
    using OnAddedFloat = Event<float(float value)>;
    using OnBreakChannelingSkill = Event<void()>;

    /// Empties the hooks that `SkillComponent::UnregistEvent` clears. Nothing in a match calls it.
    void Initialize();

    // Placement of a character (`Character::AllocateStart`, `Character::ServerAllocateEnd`).
    OnCheckUseableSkill OnCheckUseableSkillBeforeAllocate;  // 0
    OnUseSkill OnUseSkillBeforeAllocate;                    // 1
    OnSkillUpdate OnSkillUpdateAtAllocateEnd;               // 2
    OnCheckUseableSkill OnCheckUseableSkillAtAllocateEnd;   // 3
    OnUseSkill OnUseSkillAtAllocateEnd;                     // 4

    // Never fired.
    OnUseSkill OnUseSkillAtRegistWave;  // 5
    OnUseSkill OnUseSkillAtSpawnWave;   // 6

    // Normal attacks and their projectiles.
    OnSkillUpdate OnSkillUpdateFromAttack;              // 7: after each landed attack of a unit with skills
    OnCheckUseableSkill OnCheckUseableSkillFromAttack;  // 8: an attack is due; true uses hook 9 in its place
    OnUseSkill OnUseSkillAtAttack;                      // 9
    OnUseSkill OnUseSkillAtGiveDamage;                  // 10: a hit that the target survived
    OnUseSkillAtPos OnUseSkillAtPosition;               // 11: a position projectile landed

    // The unit's server step.
    OnCheckUseableSkill OnCheckUseableSkillAtUpdate;  // 12
    OnUseSkill OnUseSkillAtUpdate;                    // 13

    OnUseSkill OnUseSkillAtDie;                  // 14: a hit took the hit points to 0
    OnUseSkill OnUseSkillAtDestory;              // 15: first thing in `Unit::DestroySelf`
    OnUseSkillReturnCard OnUseSkillAtThrowCard;  // 16: a placed character is set up; the card goes to the deck

    // `Unit::Attacked`.
    OnSkillUpdateGetDamage OnSkillUpdateFromAttackedDamageBefore;  // 17: before shields
    OnSkillUpdate OnSkillUpdateFromAttackedDamageAfter;            // 18: after the client call

    OnSkillUpdateGetDamage OnAddedDamage;               // 19: a normal attack's damage after the critical roll
    OnSkillUpdateGetNexusDamage OnAddedNexusDamage;     // 20
    OnCheckUseableSkill OnCheckUseableSkillAtAttacked;  // 21: after a hit the unit survived
    OnUseSkill OnUseSkillAtAttacked;                    // 22
    OnAddedFloat OnAddedMoveSpeed;                      // 23: the base move speed, not while feared
    OnSkillUpdate OnSkillUpdateFromMove;                // 24
    OnSkillUpdate OnSkillUpdateFromBattelPhaseEnd;      // 25
    OnBreakChannelingSkill OnBreakChanneling;           // 26: a crowd control was applied
    OnUseSkill OnUseSkillAtStandbyStart;                // 27
    OnUseSkill OnUseSkillAtStandbyEnd;                  // 28: never fired
    OnUseSkill OnUseSkillAtBattleStart;                 // 29

    bool showLog = true;  ///< Read nowhere.
};

}  // namespace duelgate
