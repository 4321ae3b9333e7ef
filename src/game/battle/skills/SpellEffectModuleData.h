/*
 * Describes, as plain data, the kinds of effect that a spell's stage can have. The base struct
 * holds what they share, and each derived struct adds its own values and names its type through
 * `ModuleType`. `Map` is not virtual: a derived version hides the base one, so it has to be called
 * on the concrete type to reach all fields.
 */
#pragma once

#include <string>

#include "game/battle/skills/EShieldType.h"
#include "game/battle/skills/EUnitStatusEffectState.h"
#include "game/battle/units/EUnitState.h"

namespace duelgate {

class JsonFields;

NAMED_ENUM(ESpellEffectModuleType, DAMAGE_SE_MODULE, SHIELD_SE_MODULE, CROWD_CONTROLL_SE_MODULE,
           STATUS_EFFECT_SE_MODULE, HEAL_SE_MODULE, RETURN_SE_MODULE);

/// Seen from the side that casts the spell.
NAMED_ENUM(ESpellTargetType, ENEMY, ALLY);
// Decides how `power` of the damage data is read: as hit points or as a percentage of the target's
// hit points.
NAMED_ENUM(EDamageGiveType, Fixed, MaxHpPercent, NowHpPercent);
NAMED_ENUM(EHealType, HealHp);

/// One thing that a stage of a spell does to the units in its area. Durations are in seconds.
struct SpellEffectModuleData {
    virtual ~SpellEffectModuleData() = default;
    virtual ESpellEffectModuleType ModuleType() const = 0;
    void Map(JsonFields& fields);

    // Off by default, so a module that a document leaves out stays without effect.
    bool isActive = false;
    // Empty if the module shows no effect of its own.
    std::string fxKey;
    int targetCount = 0;  ///< 0 for all.
    ESpellTargetType targetType = ESpellTargetType::ENEMY;
};

struct DamageSEModuleData : SpellEffectModuleData {
    ESpellEffectModuleType ModuleType() const override { return ESpellEffectModuleType::DAMAGE_SE_MODULE; }
    void Map(JsonFields& fields);

    EDamageGiveType damageGiveType = EDamageGiveType::Fixed;
    // With `MaxHpPercent`, 10 means 10 %, unlike the fractions that shields and status effects
    // store.
    int power = 0;  ///< Hit points, or whole percent.
};

struct ShieldSEModuleData : SpellEffectModuleData {
    ESpellEffectModuleType ModuleType() const override { return ESpellEffectModuleType::SHIELD_SE_MODULE; }
    void Map(JsonFields& fields);

    EShieldType type = EShieldType::None;
    int amount = 0;
    float duration = 0;
    // A fraction: card texts multiply it by 100, so 0.3 is shown as 30.
    float power = 0;
    EApplyRange applyRange = EApplyRange::AllUnit;
};

struct CrowdControllSEModuleData : SpellEffectModuleData {
    ESpellEffectModuleType ModuleType() const override { return ESpellEffectModuleType::CROWD_CONTROLL_SE_MODULE; }
    void Map(JsonFields& fields);

    EUnitState type = EUnitState::Normal;
    // Before fast-forward scaling, which happens when the effect is applied.
    float duration = 0;
};

struct StatusEffectSEModuleData : SpellEffectModuleData {
    ESpellEffectModuleType ModuleType() const override { return ESpellEffectModuleType::STATUS_EFFECT_SE_MODULE; }
    void Map(JsonFields& fields);

    EUnitStatusEffectState effectType{};
    EUnitStatusEffectApplyType applyType = EUnitStatusEffectApplyType::None;
    float power = 0;  ///< A fraction for `Percent`.
    float duration = 0;
};

struct HealSEModuleData : SpellEffectModuleData {
    ESpellEffectModuleType ModuleType() const override { return ESpellEffectModuleType::HEAL_SE_MODULE; }
    void Map(JsonFields& fields);

    EHealType type = EHealType::HealHp;
    // Hit points for each application, not for the whole stage.
    int amount = 0;
};

// Has no values of its own, so the inherited `Map` covers it completely.
struct ReturnSEModuleData : SpellEffectModuleData {
    ESpellEffectModuleType ModuleType() const override { return ESpellEffectModuleType::RETURN_SE_MODULE; }
};

}  // namespace duelgate
