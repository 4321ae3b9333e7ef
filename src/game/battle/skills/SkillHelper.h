#pragma once

#include "game/battle/skills/SkillData.h"
#include "platform/object/Ref.h"

namespace duelgate {

/// Turns the texts of a skill row into numbers. One that is absent or does not parse is logged under the caller's
/// class and gives the default, which is in the text's own unit.
struct SkillHelper {
    static int StringParseToInt(const Tracked& caller, const SkillData::Datum& text, int defaultValue);
    static float StringParseToFloat(const Tracked& caller, const SkillData::Datum& text, float defaultValue);

    /// From percent to a fraction.
    static float StringParseToPercent(const Tracked& caller, const SkillData::Datum& text, float defaultValue);

    /// From tiles to world units.
    static float StringParseToRange(const Tracked& caller, const SkillData::Datum& text, float defaultValue);
};

}  // namespace duelgate
