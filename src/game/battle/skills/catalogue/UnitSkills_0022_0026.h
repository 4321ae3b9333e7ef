#pragma once

#include <string>
#include <vector>

#include "game/battle/skills/AttackCountSkill.h"
#include "game/battle/units/DamageType.h"

namespace duelgate {

class Character;
class Movement;

/// An ambush: at the start of each battle phase its character turns invisible and walks heavily, goes for the enemy
/// with the least maximum hit points, and multiplies its first hit by `dmgCoef`; after that hit it goes for the
/// nearest enemy again. The end of a battle phase arms it for the next.
class Skill_ST_0022 final : public SkillComponent {
public:
    static constexpr float kBattlePhaseDelaySeconds = 0.4f;

    void RegistEvent() override;

    /// The removal of its placed-character record, on the unit's death.
    void RegistActionEvent() override;
    void Initialize() override;
    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override { return true; }

    /// The battle phase's use, from the placed-character record.
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    int AddDamage(int damage, DamageType dmgType);
    void SetMoveWeight(Ref<Movement> movement);

    float dmgCoef = 0;

    bool IsAlreadyUsed() const { return isAlreadyUsed; }
    bool IsAlreadyAttack() const { return isAlreadyAttack; }

private:
    void RegistAllocatedCharacter();
    void RemoveAllocatedCharacter(Ref<Unit> unit, bool isCompleteDie);

    Ref<Character> refCharacter;
    bool isAlreadyUsed = false;
    bool isAlreadyAttack = false;
};

/// Hooks the end of its character's placement with a use that does nothing but wait; it declares the client call that
/// opens the character's lock button, which the server never sends.
class Skill_ST_0023 final : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override { isBreakSkill = false; }
    void DataSetting(const DataTexts& /*data*/) override {}
    bool CheckUseableSkill() override { return true; }
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    CLIENT_CALL(RpcOpenOffenceButton);
};

/// A flanking warp: after `needAttackCount` normal attacks, takes up to `unitCount` own melee characters around it
/// off the field and puts them down two units behind the farthest enemy within `mineCharFindRange`.
class Skill_ST_0025 final : public AttackCountSkill {
public:
    static constexpr const char* skillFxKey = "CFX_0031";
    static constexpr const char* castingFxKey = "KFX_0013";
    static constexpr float kWarpSeconds = 0.5f;
    static constexpr float kBehindDistance = 2;

    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;
    void ClientCastingSkill() override;

    float mineCharFindRange = 0;
    int unitCount = 0;

private:
    /// The farthest targetable enemy within the range, the first in the list of all units of equally far ones.
    Ref<Unit> FarthestEnemy() const;
};

/// Makes its unit a building. It reads a number of turns and a unit key that nothing uses further, and otherwise only
/// completes its unit's death at once when its hit points reach zero.
class Skill_ST_0026 final : public SkillComponent, public BuildingSkill {
public:
    void RegistEvent() override;
    void Initialize() override;
    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override { return true; }
    void UseSkill() override {}
    Routine ActiveSkill(std::string targetName) override;

    void CheckHatch() {}
    void DieUnit();

    int needTurn = 0;
    std::string spawnUnitKey;
    int nowTurn = 0;
};

}  // namespace duelgate
