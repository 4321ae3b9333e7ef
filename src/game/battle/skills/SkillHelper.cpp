/*
 * Parses the texts of a skill row through one template, which logs a failure and falls back to the
 * default. The percent and range forms convert only after that, so a default goes through the same
 * conversion as a parsed text.
 */
#include "game/battle/skills/SkillHelper.h"

#include "game/battle/units/FieldArea.h"
#include "platform/log/Log.h"
#include "platform/text/Parse.h"

namespace duelgate {
namespace {

// `T` follows the default's type: an int default makes the text parse as an int.
template <class T>
T ParseOr(const Tracked& caller, const SkillData::Datum& text, T defaultValue, std::string_view expected) {
    if (!text) {
        Log::Error("{0} : data() is null reference!", caller.ClassName());
        return defaultValue;
    }
    const auto value = TryParse<T>(*text);
    if (!value) Log::Error("{0} : data({1}) can't parsing to {2}!", caller.ClassName(), *text, expected);
    return value.value_or(defaultValue);
}

}  // namespace

int SkillHelper::StringParseToInt(const Tracked& caller, const SkillData::Datum& text, int defaultValue) {
    return ParseOr(caller, text, defaultValue, "int");
}

float SkillHelper::StringParseToFloat(const Tracked& caller, const SkillData::Datum& text, float defaultValue) {
    return ParseOr(caller, text, defaultValue, "float");
}

float SkillHelper::StringParseToPercent(const Tracked& caller, const SkillData::Datum& text, float defaultValue) {
    // A text of 25 gives 0.25, and a default of 10 gives 0.1.
    return ParseOr(caller, text, defaultValue, "percent(float)") / 100;
}

float SkillHelper::StringParseToRange(const Tracked& caller, const SkillData::Datum& text, float defaultValue) {
    return ParseOr(caller, text, defaultValue, "range(float)") * FieldArea::tileSizeAvg;
}

}  // namespace duelgate
