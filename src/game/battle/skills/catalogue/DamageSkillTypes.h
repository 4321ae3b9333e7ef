#pragma once

#include "game/battle/skills/EUnitStatusEffectState.h"
#include "game/battle/skills/SkillComponent.h"
#include "game/battle/units/DamageType.h"

namespace duelgate {

/// After each hit the unit deals and its target survives, one frame later: extra skill damage of `addDmg` of the
/// target's current or maximum hit points.
class SkillType_AddDmg final : public SkillComponent {
public:
    NAMED_MEMBER_ENUM(EHpType, CurHp, MaxHp);

    void RegistEvent() override;
    void Initialize() override { isBreakSkill = false; }
    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override { return true; }
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    /// The extra damage to a target of these hit points.
    int Damage(const Unit& target) const;

    std::string hitFxKey;
    float addDmg = 0;
    EHpType hpType = EHpType::CurHp;
};

/// After each hit the unit deals and its target survives, one frame later: a Frostbite or Weakness status effect on
/// the target.
class SkillType_NormalAttackDebuff final : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override { isBreakSkill = false; }
    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override { return true; }
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    EUnitStatusEffectState seType{};
    float debuffRate = 0;
    float debuffTime = 0;
};

/// Cuts incoming damage of one kind by `dmgCutoffPerc`, and shows a guard effect at each cut.
class SkillType_CutOffDmg_Perc final : public SkillComponent {
public:
    NAMED_MEMBER_ENUM(DmgType, Melee, Range, SkillAndSpell);

    void RegistEvent() override;
    void Initialize() override {}
    void DataSetting(const DataTexts& data) override;
    Routine ActiveSkill(std::string targetName) override;
    void ClientCastingSkill() override;

    /// The damage that is left of a hit.
    int CurOffDmg(int damage, DamageType type);

    std::string attackedFxKey = "KFX_0047";
    float dmgCutoffPerc = 0;
    DmgType dmgType = DmgType::Range;
};

/// The kinds of damage whose share a blood aura gives back.
NAMED_ENUM(EBloodDamageType, Attack, Skill);

/// From each battle start, every second: the own non-building units within three tiles, itself included, drain 20 %
/// of the damage of their attacks as hit points for a second.
class SkillType_Blood_Aura final : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override { ClearSkill(); }
    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override { return true; }
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    float power = 0;
    float range = 0;
    EBloodDamageType dmgType = EBloodDamageType::Attack;
};

/// A bare channelled cast of a second; no hook uses it.
class SkillType_DotDamage_Aura final : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override { ClearSkill(); }
    void DataSetting(const DataTexts& /*data*/) override {}
    bool CheckUseableSkill() override { return true; }
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;
};

}  // namespace duelgate
