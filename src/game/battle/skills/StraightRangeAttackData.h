#pragma once

#include "game/fx/FxInfo.h"

namespace duelgate {

/// The settings of a straight-range attack's effect, kept as one text "width/range/duration/cycle/damage/x/y/z".
struct StraightRangeAttackData : BaseSkillFxData {
    std::string CombineAllDataToString() const override;

    /// With eight parts that all read, the settings take them; otherwise every value is 1 and the direction forward.
    bool SetAllDataFromString(const std::string& text) override;

    float width = 1;
    float range = 1;
    float duration = 1;
    float damageCycle = 1;
    int32_t damage = 1;
    Vec3 dir{0, 0, 1};
};

}  // namespace duelgate
