#pragma once

#include <string>

#include "game/battle/skills/SkillComponent.h"
#include "game/battle/units/DamageType.h"

namespace duelgate {

/// A staged cast with two extra model parts of the unit: each run shows `parts2`, then both, then neither. Nothing
/// in a match starts it; the developer's motion test does.
class Skill_ST_0062 final : public SkillComponent {
public:
    static constexpr float kCastSeconds = 1;
    static constexpr float kStepSeconds = 0.5f;
    static constexpr float kEndSeconds = 0.5f;

    void Describe(Fields& fields) override;
    void RegistEvent() override { isRegistedEvent = true; }
    void Initialize() override { ClearSkill(); }
    void DataSetting(const DataTexts& /*data*/) override {}
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    /// The client's end of the cast: the trigger "SkillEnd" on the unit's animator.
    CLIENT_CALL(RpcEndSkill);

    Ref<Object> parts2;
    Ref<Object> parts3;

private:
    void StepParts();
};

/// Marks itself in use when its unit dies, and does nothing more.
class Skill_ST_0065 final : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override { ClearSkill(); }
    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    int addCost = 1;  ///< Read by nothing.
};

/// Nothing: it is never useable.
class Skill_ST_1001 final : public SkillComponent {
public:
    void RegistEvent() override {}
    void Initialize() override { isBreakSkill = false; }
    void DataSetting(const DataTexts& /*data*/) override {}
    bool CheckUseableSkill() override { return false; }
    Routine ActiveSkill(std::string targetName) override;
};

/// Nothing; its client call is never sent.
class Skill_ST_ASLT final : public SkillComponent {
public:
    static constexpr float kActiveSeconds = 0.5f;

    void RegistEvent() override {}
    void Initialize() override { isBreakSkill = false; }
    void DataSetting(const DataTexts& /*data*/) override {}
    bool CheckUseableSkill() override { return true; }
    void UseSkill() override {}
    Routine ActiveSkill(std::string targetName) override;

    CLIENT_CALL(RpcOpenOffenceButton);
};

/// A building that takes `defensivePercent` less damage from every hit, the cut truncated toward zero.
class Skill_ST_B001 final : public SkillComponent, public BuildingSkill {
public:
    void RegistEvent() override;
    void Initialize() override { isBreakSkill = false; }
    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override { return true; }
    Routine ActiveSkill(std::string targetName) override;

    int DamageCutoff(int damage, DamageType dmgType) const;

    float defensivePercent = 0.01f;
};

/// One more free lock for its character at the end of the first placement of each spawn.
class Skill_ST_COAT final : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override { appliedSkill = false; }
    void DataSetting(const DataTexts& /*data*/) override {}
    bool CheckUseableSkill() override { return true; }
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    bool IsNotApplied() const { return !appliedSkill; }
    bool AppliedSkill() const { return appliedSkill; }

private:
    bool appliedSkill = false;
};

}  // namespace duelgate
