#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/battle/skills/SpellEffectModuleData.h"
#include "platform/assets/Asset.h"

namespace duelgate {

class DataNode;

NAMED_ENUM(ESpellInvokerType, INVOKE_AFTER_SECONDS, INVOKE_IMMEDIATELY, INVOKE_AFTER_FX);

/// The wait before a spell takes effect.
struct SpellInvokerData {
    ESpellInvokerType type = ESpellInvokerType::INVOKE_AFTER_SECONDS;
    bool isFxScaleFromRange = false;  ///< Scales the spell's effects to its largest area.
    std::string fxKey;
    float waitSeconds = 0;

    void Map(JsonFields& fields);
};

/// One stage of a spell. Times are in seconds. A module that the stage does not use, or that its document lacks, is
/// inactive. The misspelled names are keys of the stored format.
struct SpellEffectorData {
    std::string fxKey;
    float range = 0;   ///< The diameter of the area, in tiles.
    float period = 0;  ///< Between two applications; 0 for every frame.
    float duration = 0;
    float shakePower = 0;
    float shakeDuration = 0;
    float shakeStartDelay = 0;
    DamageSEModuleData dmageSEModule;
    StatusEffectSEModuleData statusEffectSEModule;
    CrowdControllSEModuleData crowdControllSEModule;
    ShieldSEModuleData shieldSEModule;
    HealSEModuleData healSEModule;
    ReturnSEModuleData returnSEModule;

    void Map(JsonFields& fields);
};

/// What a spell does at one level.
struct SpellData {
    // The parts of a path, for `GetData`.
    static constexpr std::string_view MainDataType_Casting = "casting";
    static constexpr std::string_view MainDataType_Range = "range";
    static constexpr std::string_view MainDataType_Period = "period";
    static constexpr std::string_view MainDataType_Duration = "duration";
    static constexpr std::string_view ModuleType_Damage = "DG";
    static constexpr std::string_view ModuleType_StatusEffect = "SE";
    static constexpr std::string_view ModuleType_CrowdControll = "CC";
    static constexpr std::string_view ModuleType_Shield = "SH";
    static constexpr std::string_view ModuleType_Heal = "HE";
    static constexpr std::string_view ModuleType_Return = "RT";
    static constexpr std::string_view ModuleDataType_Power_Fixed = "powerFixed";
    static constexpr std::string_view ModuleDataType_Power_Perc = "powerPerc";
    static constexpr std::string_view ModuleDataType_TargetCount = "count";
    static constexpr std::string_view ModuleDataType_Duration = "duration";
    static constexpr std::string_view ModuleDataType_Amound = "amount";

    int level = 0;
    int cost = 0;  ///< In whole points.
    std::string spellKey;
    SpellInvokerData invoker;
    std::vector<SpellEffectorData> effectors;  ///< They run side by side.
    float destroyDelay = 0;                    ///< Seconds that the spell stays after its effects.

    /// The diameter of the largest area, and at least 1.
    float MainRange() const;
    int GetTotalDamage() const;
    float GetTotalCCDuration() const;

    /// A value of the invoker or the first effector, as "1_range", or of one of its modules, as "1_DG_powerFixed". The
    /// first part is not looked at. An unknown name is logged and gives 0; a path of another shape gives -1.
    float GetData(std::string_view path) const;

    /// That value for a card's text; empty unless it is above 0.
    std::string GetStringData(std::string_view path) const;

    std::string GetJson() const;
    void Map(JsonFields& fields);

    /// Its JSON document, written in content as YAML.
    static SpellData FromData(const DataNode& node);

private:
    float GetMainData(std::string_view name) const;
    float GetModuleData(std::string_view code, std::string_view name) const;
};

/// A definition authored as content for the developer's tools, its `data` written as the JSON document of the
/// tables. Nothing in the match reads it.
class SpellAsset : public Asset {
public:
    void Describe(Fields& fields) override;

    std::string GetJson() const { return data.GetJson(); }

    SpellData data;
};

}  // namespace duelgate
