#pragma once

#include <string>

#include "game/battle/skills/AttackCountSkill.h"
#include "game/battle/skills/catalogue/CastingSteps.h"

namespace duelgate {

/// Charged by normal attacks: sends a travelling charm to the `targetCount` farthest enemies within `range`, and each
/// one reached is Fascinated by the unit for `effectDuration` seconds. It starts only with an enemy character in range.
class Skill_ST_0009 final : public CastingSteps<AttackCountSkill> {
public:
    static constexpr const char* castingFx = "KFX_0013";
    static constexpr const char* skillFx = "KFX_0014";
    static constexpr const char* hitFx = "KFX_0015";

    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;
    void ClientCastingSkill() override;

    /// The charm reached `target`.
    void ApplyEffect(Ref<Unit> target);

    float range = 0;
    int targetCount = 0;
    float effectDuration = 0;
};

/// Charged by normal attacks: sends mirror shields to the `skillApplyCount` allies within `range` with the lowest share
/// of hit points, melee ones first. A shield absorbs `shieldAmount` for `shieldDuration` seconds and reflects a share
/// of its bearer's maximum hit points, never less than `maxReflectDmg`.
class Skill_ST_0010 final : public CastingSteps<AttackCountSkill> {
public:
    static constexpr const char* castingFx = "KFX_0011";

    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    /// The shield effect reached `target`.
    void ApplyEffect(Ref<Unit> target);

    CLIENT_CALL(RpcSyncMirrorShieldFxToClient, uint32_t netId);

    float range = 0;
    int skillApplyCount = 0;
    float shieldDuration = 0;
    int shieldAmount = 0;
    float reflectDamagePercent = 0;
    int maxReflectDmg = 0;
};

/// Charged by normal attacks: facing its target, strikes every enemy in a strip `width` wide and `range` long ahead of
/// the unit for `damageCoef` of its damage.
class Skill_ST_0011 final : public CastingSteps<AttackCountSkill> {
public:
    static constexpr const char* castingFx = "KFX_0004";
    static constexpr const char* hitFx = "KFX_0005";

    /// The unit faces its target when the angle to it is below this, in degrees.
    static constexpr float kFacingAngle = 5.0f;

    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    CLIENT_CALL(RpcSkillShot, float rotY);

    float range = 0;
    float width = 0;
    float damageCoef = 0;
};

/// Charged by normal attacks: lays a damage zone one tile short of where its target stood at the cast, which hits the
/// enemies in a strip for `damage` every `damageCycle` seconds for `duration` seconds. The clients see a path of
/// flames along the strip for as long.
class Skill_ST_0012 final : public CastingSteps<AttackCountSkill> {
public:
    static constexpr const char* castingFx = "KFX_0007";
    static constexpr const char* zoneKey = "DamageZone";
    static constexpr const char* zoneFx = "KFX_0008";
    static constexpr const char* flamePathFx = "KFX_0008_1";

    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;
    void ClientCastingSkill() override;

    /// Client: the path of flames from `position`, turned by `rotY` about the vertical, for the attack in its text
    /// form.
    CLIENT_CALL(RpcFlamePath, Vec3 position, float rotY, const std::string& attack);

    float width = 0;
    float range = 0;
    float damageCycle = 0;
    int damage = 0;
    float duration = 0;
};

}  // namespace duelgate
