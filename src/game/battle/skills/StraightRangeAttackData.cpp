/*
 * Packs the settings of a strip attack into one slash-separated text and reads them back, both
 * directions relying on the same order of eight parts.
 */
#include "game/battle/skills/StraightRangeAttackData.h"

#include <optional>
#include <vector>

#include "platform/text/Format.h"
#include "platform/text/Parse.h"
#include "platform/text/Text.h"

namespace duelgate {

std::string StraightRangeAttackData::CombineAllDataToString() const {
    return Format("{0}/{1}/{2}/{3}/{4}/{5}/{6}/{7}", width, range, duration, damageCycle, damage, dir.x, dir.y, dir.z);
}

bool StraightRangeAttackData::SetAllDataFromString(const std::string& text) {
    const std::vector<std::string> parts = Text::Split(text, '/');
    if (parts.size() == 8) {
        std::vector<float> numbers;
        for (size_t i = 0; i < parts.size(); ++i) {
            // Part 4 is the damage, read below as an integer, so the floats close up behind it:
            // part 5, dir.x, becomes numbers[4].
            if (i == 4) continue;
            if (const std::optional<float> number = TryParse<float>(parts[i])) numbers.push_back(*number);
        }
        const std::optional<int32_t> newDamage = TryParse<int32_t>(parts[4]);
        // A part that does not read is missing from the count, so no field takes a parsed value
        // unless all eight have read.
        if (numbers.size() == 7 && newDamage) {
            width = numbers[0];
            range = numbers[1];
            duration = numbers[2];
            damageCycle = numbers[3];
            damage = *newDamage;
            dir = {numbers[4], numbers[5], numbers[6]};
            return true;
        }
    }
    width = range = duration = damageCycle = 1;
    damage = 1;
    dir = {0, 0, 1};
    return false;
}

}  // namespace duelgate
