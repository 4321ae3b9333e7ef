/*
 * Converts spell definitions to and from JSON and answers questions about their numbers. The `Map`
 * functions tie fields to stored keys, nested from spell to stage to module, and `GetJson` and
 * `FromData` run them. `GetData` splits a path and hands it to `GetMainData` or `GetModuleData`,
 * which look no further than the first effector, while the totals and `MainRange` go through all
 * of them. The results come from the stored numbers, without fast-forward scaling.
 */
#include "game/battle/skills/SpellData.h"

#include <algorithm>

#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/storage/SourceTables.h"
#include "platform/text/FormatError.h"
#include "platform/text/Json.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

/// What a path can ask of a module.
struct ModuleValues {
    // `ValuesOf` fills this by position for status effects and shields, so a change in the order
    // of the fields would mix up their values.
    int count = 0;
    int amount = 0;
    float powerFixed = 0;
    float powerPercent = 0;
    float duration = 0;
};

// Empty for an unknown code, which lets the caller tell that case from a module whose values are
// 0. What a module has no field for stays 0.
std::optional<ModuleValues> ValuesOf(const SpellEffectorData& stage, std::string_view code) {
    if (code == SpellData::ModuleType_Damage) {
        // This power is stored as hit points or as whole percent, so it needs no factor: a stored
        // 10 reads as 10 under both names.
        const auto power = static_cast<float>(stage.dmageSEModule.power);
        return ModuleValues{.count = stage.dmageSEModule.targetCount, .powerFixed = power, .powerPercent = power};
    }
    if (code == SpellData::ModuleType_StatusEffect) {
        // Here the power is stored as a fraction: 0.25 gives 0.25 as the fixed value and 25 as the
        // percentage.
        const auto& status = stage.statusEffectSEModule;
        return ModuleValues{status.targetCount, 0, status.power, status.power * 100, status.duration};
    }
    if (code == SpellData::ModuleType_CrowdControll) {
        return ModuleValues{.count = stage.crowdControllSEModule.targetCount,
                            .duration = stage.crowdControllSEModule.duration};
    }
    if (code == SpellData::ModuleType_Shield) {
        const auto& shield = stage.shieldSEModule;
        return ModuleValues{shield.targetCount, shield.amount, shield.power, shield.power * 100, shield.duration};
    }
    if (code == SpellData::ModuleType_Heal) {
        return ModuleValues{.count = stage.healSEModule.targetCount, .amount = stage.healSEModule.amount};
    }
    if (code == SpellData::ModuleType_Return) return ModuleValues{.count = stage.returnSEModule.targetCount};
    return std::nullopt;
}

}  // namespace

void SpellInvokerData::Map(JsonFields& fields) {
    fields("type", type);
    fields("isFxScaleFromRange", isFxScaleFromRange);
    fields("fxKey", fxKey);
    fields("waitSeconds", waitSeconds);
}

void SpellEffectorData::Map(JsonFields& fields) {
    fields("fxKey", fxKey);
    fields("range", range);
    fields("period", period);
    fields("duration", duration);
    fields("shakePower", shakePower);
    fields("shakeDuration", shakeDuration);
    fields("shakeStartDelay", shakeStartDelay);
    fields("dmageSEModule", dmageSEModule);
    fields("statusEffectSEModule", statusEffectSEModule);
    fields("crowdControllSEModule", crowdControllSEModule);
    fields("shieldSEModule", shieldSEModule);
    fields("healSEModule", healSEModule);
    fields("returnSEModule", returnSEModule);
}

void SpellData::Map(JsonFields& fields) {
    fields("level", level);
    fields("cost", cost);
    fields("spellKey", spellKey);
    fields("invoker", invoker);
    fields("effectors", effectors);
    fields("destroyDelay", destroyDelay);
    // Derived from the effectors, so it is written out but not taken back from a document.
    fields.WriteOnly("mainRange", MainRange());
}

std::string SpellData::GetJson() const {
    return ToJson(*this);
}

SpellData SpellData::FromData(const DataNode& node) {
    try {
        return FromJson<SpellData>(ToJsonText(node));
    } catch (const FormatError& error) {
        // Nothing is returned after this call, so the function relies on `Fail` not coming back.
        node.Fail(error.what());
    }
}

REGISTER_ASSET(SpellAsset);

void SpellAsset::Describe(Fields& fields) {
    fields.Required("data", data);
}

float SpellData::MainRange() const {
    // Without effectors, or with only smaller areas, the result stays 1.
    float largest = 1;
    for (const SpellEffectorData& stage : effectors) largest = std::max(largest, stage.range);
    return largest;
}

int SpellData::GetTotalDamage() const {
    double total = 0;
    for (const SpellEffectorData& stage : effectors) {
        // A stage with both a duration and a period hits once per whole period: 6 seconds at a
        // period of 2 make 3 hits, so a power of 30 adds 90. Other stages count as one hit.
        const double hits = stage.duration > 0 && stage.period > 0 ? Truncate(stage.duration / stage.period) : 1;
        total += stage.dmageSEModule.power * hits;
    }
    return Truncate(total);
}

float SpellData::GetTotalCCDuration() const {
    float total = 0;
    // Each stage counts once, whatever its period: 2 and 1.5 seconds give 3.5.
    for (const SpellEffectorData& stage : effectors) total += stage.crowdControllSEModule.duration;
    return total;
}

float SpellData::GetData(std::string_view path) const {
    const auto parts = Text::Split(path, '_');
    // "1_range" has two parts and asks for "range"; "1_DG_powerFixed" has three and asks module
    // "DG" for "powerFixed".
    if (parts.size() == 2) return GetMainData(parts[1]);
    return parts.size() == 3 ? GetModuleData(parts[1], parts[2]) : -1;
}

std::string SpellData::GetStringData(std::string_view path) const {
    const float value = GetData(path);
    // Both the 0 of a failed lookup and the -1 of a malformed path end up as empty text here.
    return value > 0 ? ToText(value) : "";
}

float SpellData::GetMainData(std::string_view name) const {
    // Tested before the effectors, since the wait belongs to the invoker and exists even for a
    // spell without stages.
    if (name == MainDataType_Casting) return invoker.waitSeconds;
    if (effectors.empty()) {
        Log::Error("{0}, Effector(Type : {1}) not found.", Here(), name);
        return 0;
    }
    if (name == MainDataType_Range) return effectors.front().range;
    if (name == MainDataType_Period) return effectors.front().period;
    if (name == MainDataType_Duration) return effectors.front().duration;
    Log::Error("{0}, MainDataType({1}) is not implemented.", Here(), name);
    return 0;
}

float SpellData::GetModuleData(std::string_view code, std::string_view name) const {
    if (effectors.empty()) {
        Log::Error("{0}, Effector({1}) not found.", Here(), code);
        return 0;
    }
    const auto values = ValuesOf(effectors.front(), code);
    if (!values) {
        Log::Error("{0}, ModuleType({1}) is not implemented.", Here(), code);
        return 0;
    }
    // A known name that the module has no value for gives 0 without a log entry, as
    // "1_HE_duration" does.
    if (name == ModuleDataType_Power_Perc) return values->powerPercent;
    if (name == ModuleDataType_Power_Fixed) return values->powerFixed;
    if (name == ModuleDataType_TargetCount) return static_cast<float>(values->count);
    if (name == ModuleDataType_Duration) return values->duration;
    if (name == ModuleDataType_Amound) return static_cast<float>(values->amount);
    Log::Error("{0}, ModuleDataType({1}) is not implemented.", Here(), name);
    return 0;
}

}  // namespace duelgate
