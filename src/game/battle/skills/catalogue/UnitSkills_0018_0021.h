#pragma once

#include <string>

#include "game/battle/skills/AttackCountSkill.h"
#include "game/battle/skills/CoolTimeSkill.h"

namespace duelgate {

/// After `needAttackCount` normal attacks, strikes the current target once for `damage` skill damage. A target that is
/// gone by the end of the wind-up is not struck, and the full count is kept for the next attack.
class Skill_ST_0018 final : public AttackCountSkill {
public:
    static constexpr const char* SkillFxKey = "KFX_0010";

    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    int damage = 0;
};

/// After `needAttackCount` normal attacks, sends a bolt at each of the `targetCount` farthest enemies within `range`;
/// each bolt that arrives turns its target into a harmless creature for `transformTime` seconds.
class Skill_ST_0019 final : public AttackCountSkill {
public:
    static constexpr const char* hitFxKey = "KFX_0020";

    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    /// The arrival of a bolt.
    void ApplyEffect(Ref<Unit> target);

    float range = 0;
    int targetCount = 0;
    float transformTime = 0;
};

/// A mine: once a second of battle has passed it hides its unit, and when an enemy comes within `activeRange` it blows
/// up after `activeTime`, hitting every enemy within `damageRange` for one drawn amount and destroying its own unit. A
/// spell that hits the unit before it hides keeps it from ever arming in this life.
class Skill_ST_0020 final : public CoolTimeSkill {
public:
    static constexpr const char* shotFx = "KFX_0031";

    /// A spell's hit, before the mine is armed.
    void RegistActionEvent() override;
    void Initialize() override;
    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    void OnAttecked(const AttackInfo& info);

    CLIENT_CALL(RpcSkillShot);

    float activeTime = 0;
    float activeRange = 0;
    int minDamage = 0;
    int maxDamage = 0;
    float damageRange = 0;

    bool IsBreakInvisible() const { return isBreakInvisible; }
    bool IsBomb() const { return isBomb; }

protected:
    /// The cool time's step, then the watch for enemies.
    void OnFixedStep() override;

private:
    bool isBreakInvisible = false;
    bool isBomb = false;
};

/// Where a ground-aimed shot of its unit lands, hits every enemy within `splashArea`: the unit's damage within one
/// tile of the point, `distSplRate` of it further out.
class Skill_ST_0021 final : public SkillComponent {
public:
    static constexpr const char* shotFx = "KFX_0032";
    static constexpr const char* hitFx = "KFX_0030";

    void RegistEvent() override;
    void Initialize() override { isBreakSkill = false; }
    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override { return true; }
    void UseSkill() override {}
    Routine ActiveSkill(std::string targetName) override;

    void UseSkillAtPosition(Vec3 point);

    float splashArea = 0;
    float distSplRate = 0;
};

}  // namespace duelgate
