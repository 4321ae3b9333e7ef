#pragma once

#include <vector>

#include "game/battle/skills/AttackCountSkill.h"
#include "game/battle/skills/CoolTimeSkill.h"
#include "game/battle/skills/catalogue/CastingSteps.h"

namespace duelgate {

class Character;
class Fx_Orb;

/// Every cool time, sends a travelling blessing to the `targetCount` hardest-hitting allies within `range`; each that
/// it reaches is hastened by `percentage` percent for `continuous` seconds.
class Skill_ST_0001 final : public CastingSteps<CoolTimeSkill> {
public:
    static constexpr const char* fxKey = "KFX_0029";

    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    /// The arrival of the blessing at an ally.
    void ApplyEffect(Ref<Unit> target);

    float range = 0;
    int targetCount = 0;
    float continuous = 0;
    int percentage = 0;

private:
    std::vector<Ref<Unit>> targets;
};

/// After `needAttackCount` attacks, heals the `targetCount` damaged allies within `range` with the lowest share of
/// hit points by `power`.
class Skill_ST_0002 final : public CastingSteps<AttackCountSkill> {
public:
    static constexpr const char* shotFxKey = "KFX_0028";

    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    CLIENT_CALL(RpcSkillShot);

    float range = 0;
    int targetCount = 0;
    int power = 0;

private:
    std::vector<Ref<Unit>> targets;
};

/// After `needAttackCount` attacks, lobs a flask where the target stands; the enemies within `range` of where it lands
/// take `pain` more damage for `time` seconds.
class Skill_ST_0003 final : public CastingSteps<AttackCountSkill> {
public:
    static constexpr const char* projectileFxKey = "KFX_0001";
    static constexpr const char* blastFxKey = "KFX_0002";

    void DataSetting(const DataTexts& data) override;
    void SetReferenceUnit(Ref<Unit> unit) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    /// The landing of the flask.
    void ArrivedSkillProjectil(Vec3 targetPos);

    float range = 0;
    float pain = 0;
    float time = 0;

private:
    Vec3 landingPos{0};
};

/// The placed units of a side that carry this skill count each other at the start of every battle phase; each gains
/// `increaseHP` maximum hit points a counted carrier, up to `maxStack` carriers, shown as orbs round the unit.
class Skill_ST_0004 final : public SkillComponent {
public:
    static constexpr const char* countFxKey = "KFX_0027";
    static constexpr const char* orbFxKey = "KFX_0027_1";
    static constexpr const char* stackFxKey = "KFX_0036";
    static constexpr float kBattleStartDelaySeconds = 0.6f;

    void RegistEvent() override;

    /// The removal of its placed-character record, on the unit's death.
    void RegistActionEvent() override;
    void Initialize() override;
    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override { return maxStack >= nowStack; }
    void UseSkill() override {}
    Routine ActiveSkill(std::string targetName) override;

    void RegistAllocatedCharacter();
    void RemoveAllocatedCharacter(Ref<Unit> unit, bool isCompleteDie);
    void UseSkillAtBattlePhaseStart();
    void UseSkillAtAllocate();

    /// The carriers of the unit's side that count: active, alive, this one included.
    std::vector<Ref<Skill_ST_0004>> CountedSkills() const;

    int increaseHP = 0;
    Synced<int32_t> maxStack{this, &Skill_ST_0004::HookMaxStack};
    Synced<int32_t> nowStack{this, &Skill_ST_0004::HookNowStack};

    /// Client: the orbs round the unit show the stack.
    void HookNowStack(int32_t stack);
    void HookMaxStack(int32_t stack) { maxStack = stack; }
    Ref<Fx_Orb> OrbFx() const { return orbFx; }

private:
    /// The stack's extra maximum hit points, with the unit healed up to its new maximum.
    void ApplyStack(int32_t stack);

    Ref<Character> refCharacter;
    Ref<Fx_Orb> orbFx;
};

}  // namespace duelgate
