#pragma once

#include "game/battle/skills/CoolTimeSkill.h"
#include "game/battle/skills/EUnitStatusEffectState.h"
#include "game/battle/units/DamageType.h"
#include "game/battle/units/FieldType.h"

namespace duelgate {

class Character;

/// A building that its owner can upgrade in the standby phase, for cost, into the level-2 or level-3 unit of its row.
class SkillType_Building final : public SkillComponent, public BuildingSkill {
public:
    static constexpr const char* upgradeBtnPrefabKey = "IngameUI_UpgradeBtn";
    static constexpr const char* NotEnoughCostTextNo = "00143";
    static constexpr float kButtonDelaySeconds = 1;
    static constexpr float kSpawnDelaySeconds = 0.2f;

    void RegistEvent() override;
    void Initialize() override;
    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override { return true; }

    /// The upgrade, on the server.
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    /// Offers the owner the button of the next level, if there is one.
    void CheckHatch();

    /// The button's click: it reaches no upgrade in this system.
    void Upgrade() {}

    CLIENT_CALL(RpcCreateHatchButton, int32_t cost);

    float defensivePercent = 0;
    int upgrade2_cost = 0;
    std::string upgrade2_unitKey;
    int upgrade3_cost = 0;
    std::string upgrade3_unitKey;

protected:
    void OnFixedStep() override;

private:
    void DieUnit();
    Routine SpawnUnit(FieldType owner, std::string key, int level);

    Vec3 spawnPos{0};
    Quat spawnRot = kNoRotation;
    Ref<Object> unitBtn;  ///< The client's upgrade button while it shows.
    int clientCost = 0;
    bool isCreatedButton = false;
    float createDelay = 0;
};

/// At every battle start heals the damaged own buildings in `range` by `repairRate` of their maximum hit points.
class SkillType_BuildingRepair final : public SkillComponent {
public:
    static constexpr const char* FxKey = "KFX_0039";
    static constexpr float kBattleStartDelaySeconds = 0.4f;

    void RegistEvent() override;

    /// The removal of its placed-character record, on the unit's death.
    void RegistActionEvent() override;
    void Initialize() override;
    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    /// The hit points that its repairs have given back, over the unit's lives.
    int RestoredHp() const { return restoredHp; }

    float range = 0;
    float repairRate = 0;

private:
    void RegistAllocatedCharacter();
    void RemoveAllocatedCharacter(Ref<Unit> unit, bool isCompleteDie);

    Ref<Character> refCharacter;
    int restoredHp = 0;
};

/// The kinds of aura of an aura building, as its row's Data8 gives them.
NAMED_ENUM(EUnitAuraSEType, Slow_Perc, Slow_Fixed, Haste_Perc, Haste_Fixed, Weakness_Perc, Weakness_Fixed,
           Strengthen_Perc, Strengthen_Fixed);

/// Every cool time, puts an aura status effect on the own non-building units in `range`, for one cool time.
class SkillType_AuraSE_Building final : public CoolTimeSkill {
public:
    static constexpr const char* fxKey = "KFX_0042";

    /// The status effect of each kind of aura; an unknown kind is logged and slows.
    static EUnitStatusEffectState StateOf(const Tracked& caller, int auraType);

    void DataSetting(const DataTexts& data) override;
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;
    void ClientCastingSkill() override;

    float range = 0;
    float amount = 0;
    EUnitAuraSEType aureSEType = EUnitAuraSEType::Slow_Fixed;
    EUnitStatusEffectState unitSEState = EUnitStatusEffectState::Slow;

protected:
    void OnDisable() override { Initialize(); }
};

/// The tower of a spell stone: it goes for the weakest unit first, and hits harder during fast forward.
class SkillType_BaseTower final : public SkillComponent, public BuildingSkill, public SpellStoneSkill {
public:
    void RegistEvent() override;
    void Initialize() override {}
    void DataSetting(const DataTexts& data) override;
    Routine ActiveSkill(std::string targetName) override;

    /// The outgoing damage: × `FastForwardSpellStoneAttDmg` during fast forward, halves to the even neighbour.
    int AddedDamage(int damage, DamageType dmgType) const;

    /// `damage` × `factor`, a half to the even neighbour.
    static int ScaledDamage(int damage, float factor);

    float FastForwardSpellStoneAttDmg = 0;
};

}  // namespace duelgate
