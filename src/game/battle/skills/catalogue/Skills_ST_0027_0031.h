#pragma once

#include <string>
#include <vector>

#include "game/battle/skills/CoolTimeSkill.h"
#include "game/battle/units/DamageType.h"

namespace duelgate {

class Character;
class Fx_Switch;

/// After each hit that its target survives, deals a share of the target's remaining hit points as skill damage, at
/// most `maxAddDmg`.
class Skill_ST_0027 final : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override { isBreakSkill = false; }
    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override { return true; }
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    /// The extra damage for a target left with `targetHp`.
    int ExtraDamage(int targetHp) const;

    float addDmg = 0;
    int maxAddDmg = 0;
};

/// At the beginning of each battle phase burns the next card of its side's deck and gives back `returnCostRate` of its
/// cost. It takes part in the battle phase through its character's placed-character record.
class Skill_ST_0029 final : public SkillComponent {
public:
    static constexpr const char* steamFx = "CFX_0039";
    static constexpr float kRecordDelaySeconds = 0.6f;
    static constexpr float kBeforeCastSeconds = 1;
    static constexpr float kBeforeBurnSeconds = 0.5f;

    void Describe(Fields& fields) override;
    void RegistEvent() override;

    /// The removal of its placed-character record, on the unit's death.
    void RegistActionEvent() override;
    void Initialize() override;
    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override { return true; }
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;
    void ClientCastingSkill() override;

    /// The returned cost in tenths of a point for a card of `cost` points.
    int ReturnedCost(int cost) const;

    /// On a client: the card-energy effect of the burnt card; `cost` is in tenths.
    CLIENT_CALL(RpcShowEffectoUI, const std::string& key, int32_t cost);

    int breakCardCount = 0;
    float returnCostRate = 0;
    std::vector<Ref<Object>> steam;

private:
    void RegistAllocatedCharacter();
    void RemoveAllocatedCharacter(Ref<Unit> unit, bool isCompleteDie);

    Ref<Character> refCharacter;
};

/// Once per battle phase, when its unit falls to `skillActiveHpRate` of its hit points, provokes the enemy ranged
/// units in range and turns into a barrel for `duration`. Ranged damage to it is always cut by `dmgCutoff`, and as a
/// barrel the ranged damage of buildings too.
class Skill_ST_0030 final : public SkillComponent {
public:
    static constexpr const char* castingFx = "KFX_0041";
    static constexpr const char* activeFx = "CFX_0031";

    void Describe(Fields& fields) override;
    void RegistEvent() override;
    void Initialize() override;
    void DataSetting(const DataTexts& data) override;

    /// True once the unit's hit points are at or below the threshold; silence is not consulted.
    bool CheckUseableSkill() override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    int CutoffRangeDmg(int damage, DamageType dmgType) const;
    int SkillActiveHp() const;
    bool IsActived() const { return isActived; }
    bool IsBarrel() const { return isBarrel; }

    CLIENT_CALL(RpcChangeBarrel, bool barrel);

    float skillActiveHpRate = 0;
    float range = 0;
    float dmgCutoff = 0;
    float duration = 0;
    Ref<Object> barrelObj;

private:
    /// True when the sequence must stop: the unit died, the skill broke or the battle turn is over.
    bool IsInterrupted() const;
    void ShowBarrel(bool barrel);

    bool isActived = false;
    bool isBarrel = false;
};

/// When an own character dies within `range` and the cool time is full, summons the sub-character `key` in front of
/// its unit.
class Skill_ST_0031 final : public CoolTimeSkill {
public:
    static constexpr const char* castingFxKey = "KFX_0043";
    static constexpr const char* chargingFxKey = "KFX_0046";

    /// Its one subscription: the match root's unit-death event.
    void RegistEvent() override;
    void DataSetting(const DataTexts& data) override;
    using CoolTimeSkill::UseSkill;
    void UseSkill(Ref<Unit> deadUnit, Vec3 position);
    Routine ActiveSkill(std::string targetName) override;
    void ClientCastingSkill() override;

    float range = 0;
    std::string key;

protected:
    /// On a client: the charging effect.
    void OnFrame() override;

private:
    Ref<Fx_Switch> chargingFx;
    bool isChargingFxTaken = false;
};

}  // namespace duelgate
