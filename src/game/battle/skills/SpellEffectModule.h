#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/skills/SpellData.h"
#include "platform/math/Vector.h"
#include "platform/object/Ref.h"

namespace duelgate {

class Spell;
class Unit;

/// One kind of effect of a spell's stage. Every application shows the module's effect at the point; on the server it
/// then changes the units that the stage found for the module's side.
class SpellEffectModule {
public:
    explicit SpellEffectModule(Ref<Spell> spell) : refSpell(std::move(spell)) {}
    virtual ~SpellEffectModule() = default;

    virtual ESpellEffectModuleType moduleType() const = 0;

    /// `targets` is not empty, in the order that the query found them.
    virtual void ApplyEffect(Vec3 point, const std::vector<Ref<Unit>>& targets);

    void SetData(const SpellEffectModuleData& data);
    ESpellTargetType TargetType() const { return targetType; }
    int TargetCount() const { return targetCount; }

    /// Builds the active modules of a stage, in the fixed order damage, status effect, crowd control, shield, heal,
    /// return.
    static std::vector<std::shared_ptr<SpellEffectModule>> CreateModules(Ref<Spell> spell,
                                                                         const SpellEffectorData& data);

protected:
    /// Whether the rules run here, past the shown effect.
    bool IsRuleSide() const;

    /// The first `targetCount` of the list, or all for 0.
    std::vector<Ref<Unit>> LimitTargets(const std::vector<Ref<Unit>>& targets) const;

    /// A duration divided by the match's fast-forward factor, or 0 without one.
    static float Scaled(float seconds);

    Ref<Spell> refSpell;
    bool isActive = false;
    std::string fxKey;
    int targetCount = 0;
    ESpellTargetType targetType = ESpellTargetType::ENEMY;
};

class DamageSEModule final : public SpellEffectModule {
public:
    DamageSEModule(Ref<Spell> spell, const DamageSEModuleData& data);
    ESpellEffectModuleType moduleType() const override { return ESpellEffectModuleType::DAMAGE_SE_MODULE; }
    void ApplyEffect(Vec3 point, const std::vector<Ref<Unit>>& targets) override;

    /// Hit points for `Fixed`, a fraction of them otherwise.
    float Power() const { return power; }

    /// What a hit takes from a unit of so many maximum hit points; nothing for `NowHpPercent`.
    std::optional<int> DamageFor(int maxHp) const;

private:
    float power = 0;
    EDamageGiveType damageGiveType = EDamageGiveType::Fixed;
};

class ShieldSEModule final : public SpellEffectModule {
public:
    ShieldSEModule(Ref<Spell> spell, const ShieldSEModuleData& data);
    ESpellEffectModuleType moduleType() const override { return ESpellEffectModuleType::SHIELD_SE_MODULE; }
    void ApplyEffect(Vec3 point, const std::vector<Ref<Unit>>& targets) override;
    float Duration() const { return Scaled(duration); }

private:
    EShieldType type = EShieldType::None;
    int amount = 0;
    float duration = 0;
    float power = 0;
    EApplyRange applyRange = EApplyRange::AllUnit;
};

class CrowdControllSEModule final : public SpellEffectModule {
public:
    CrowdControllSEModule(Ref<Spell> spell, const CrowdControllSEModuleData& data);
    ESpellEffectModuleType moduleType() const override { return ESpellEffectModuleType::CROWD_CONTROLL_SE_MODULE; }
    void ApplyEffect(Vec3 point, const std::vector<Ref<Unit>>& targets) override;
    float Duration() const { return Scaled(duration); }

private:
    EUnitState type = EUnitState::Normal;
    float duration = 0;
};

class StatusEffectSEModule final : public SpellEffectModule {
public:
    StatusEffectSEModule(Ref<Spell> spell, const StatusEffectSEModuleData& data);
    ESpellEffectModuleType moduleType() const override { return ESpellEffectModuleType::STATUS_EFFECT_SE_MODULE; }
    void ApplyEffect(Vec3 point, const std::vector<Ref<Unit>>& targets) override;
    float Duration() const { return Scaled(duration); }

private:
    EUnitStatusEffectState effectType{};
    EUnitStatusEffectApplyType applyType = EUnitStatusEffectApplyType::None;
    float power = 0;
    float duration = 0;
};

class HealSEModule final : public SpellEffectModule {
public:
    HealSEModule(Ref<Spell> spell, const HealSEModuleData& data);
    ESpellEffectModuleType moduleType() const override { return ESpellEffectModuleType::HEAL_SE_MODULE; }
    void ApplyEffect(Vec3 point, const std::vector<Ref<Unit>>& targets) override;

private:
    EHealType type = EHealType::HealHp;
    int amount = 0;
};

class ReturnSEModule final : public SpellEffectModule {
public:
    ReturnSEModule(Ref<Spell> spell, const ReturnSEModuleData& data);
    ESpellEffectModuleType moduleType() const override { return ESpellEffectModuleType::RETURN_SE_MODULE; }
    void ApplyEffect(Vec3 point, const std::vector<Ref<Unit>>& targets) override;
};

}  // namespace duelgate
