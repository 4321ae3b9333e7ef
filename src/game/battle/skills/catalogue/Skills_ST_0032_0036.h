#pragma once

#include <string>

#include "game/battle/skills/SkillComponent.h"
#include "game/battle/units/DamageType.h"
#include "game/battle/units/SyncPos.h"

namespace duelgate {

/// Every crowd control on its unit lasts `durationDecreasePerc` of its time, and its character cannot be locked.
class Skill_ST_0032 final : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override {}
    void DataSetting(const DataTexts& data) override;
    Routine ActiveSkill(std::string targetName) override;

    float OnApplyCrowdControl(float duration) const { return duration * durationDecreasePerc; }

    float durationDecreasePerc = 0;
};

/// Cuts skill and spell damage to its unit by `dmgCutoff`, and makes it immune to crowd control when a battle or
/// monster phase begins.
class Skill_ST_0033 final : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override {}
    void DataSetting(const DataTexts& data) override;
    Routine ActiveSkill(std::string targetName) override;

    int CutoffSkillDamage(int damage, DamageType dmgType) const;
    void ApplyCrowdControlImune();

    float dmgCutoff = 0;
};

/// Cuts the damage that buildings deal to its unit by `damageCut`.
class Skill_ST_0034 final : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override {}
    void DataSetting(const DataTexts& data) override;
    Routine ActiveSkill(std::string targetName) override;

    int DamageCutoff(int damage, DamageType dmgType) const;

    float damageCut = 0;
};

/// Once per battle or monster phase a deadly hit leaves its unit at 1 hit point, immortal and hasted for `time`.
class Skill_ST_0035 final : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override { ClearSkill(); }
    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    bool IsAlreadyUse() const { return isAlreadyUse; }

    float time = 0;
    float percent = 0;

private:
    bool isAlreadyUse = false;
};

/// When its unit dies, gives the own non-building units around it a shield.
class Skill_ST_0036 final : public SkillComponent {
public:
    static constexpr const char* castingFx = "KFX_0040";

    void RegistEvent() override;
    void Initialize() override { ClearSkill(); }
    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    CLIENT_CALL(RpcSkillShot, const SyncPosInt& position);

    float range = 0;
    int shieldAmount = 0;
    float shieldDuration = 0;
};

}  // namespace duelgate
