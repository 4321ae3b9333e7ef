#pragma once

#include <vector>

#include "game/battle/skills/AttackCountSkill.h"
#include "game/battle/skills/CoolTimeSkill.h"
#include "game/battle/skills/catalogue/CastingSteps.h"

namespace duelgate {

class Fx_Switch;

/// After `needAttackCount` attacks, strikes the target for `damageCoef` of the unit's damage and stuns it for
/// `stunTime` seconds when it survives.
class Skill_ST_0005 final : public CastingSteps<AttackCountSkill> {
public:
    static constexpr const char* shotFxKey = "KFX_0026";

    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    CLIENT_CALL(RpcSkillShot, uint32_t targetNetId);

    float damageCoef = 0;
    float stunTime = 0;

private:
    void Finish() override;

    Ref<Unit> struck;
};

/// After `needAttackCount` attacks, `count` random visible enemies within `range` deal `percent` less damage for `time`
/// seconds.
class Skill_ST_0006 final : public CastingSteps<AttackCountSkill> {
public:
    static constexpr const char* fxKey = "KFX_0037";

    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;
    void ClientCastingSkill() override;

    float range = 0;
    int count = 0;
    float time = 0;
    float percent = 0;
};

/// Every cool time, the unit charges ahead for `skillTime` seconds at a fixed speed and hits every enemy within `range`
/// for `dmgCoef` of its damage each `dmgCycle` seconds.
class Skill_ST_0007 final : public CastingSteps<CoolTimeSkill> {
public:
    static constexpr const char* castFxKey = "KFX_0023";
    static constexpr const char* hitFxKey = "KFX_0024";
    static constexpr float kChargeSpeed = 10.0f;

    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;
    void ClientCastingSkill() override;

    /// The clients' cast effects, one every `dmgCycle` seconds until `attackCount` have started.
    Routine ClientFxLooping();

    float dmgCoef = 0;
    float range = 0;
    float moveRange = 0;
    float skillTime = 0;
    Synced<float> dmgCycle{this};
    Synced<float> attackCount{this};

private:
    void Finish() override;
    void SetMovementType(bool isHeavy);
};

/// Every cool time, while an enemy is near, keeps a damage aura on the allies within `range` for `skillTime` seconds:
/// `increaseDmg` more damage, or `maxIncreaseDmg` while `needAllocateUnitCount` carriers of the side fight.
class Skill_ST_0008 final : public CastingSteps<CoolTimeSkill> {
public:
    static constexpr const char* fxKey = "KFX_0025";
    static constexpr float MaxRange = 13.0f;

    void RegistEvent() override;
    void Initialize() override;
    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    /// At the battle's start: the carriers of the side in battle, this one included.
    void CountAllocatedUnits();
    bool IsReinForceSkill() const { return curAllocatedUnitCount >= needAllocateUnitCount; }
    int CurAllocatedUnitCount() const { return curAllocatedUnitCount; }

    CLIENT_CALL(RpcSkillShot, bool isActive);

    /// Client: the drum's effect while it plays.
    Ref<Fx_Switch> AuraFx() const { return fx; }

    float skillTime = 0;
    float range = 0;
    int increaseDmg = 0;
    int needAllocateUnitCount = 0;
    int maxIncreaseDmg = 0;

protected:
    void OnDisable() override;

private:
    int curAllocatedUnitCount = 0;
    Ref<Fx_Switch> fx;
};

}  // namespace duelgate
