#pragma once

#include <string>

#include "game/battle/skills/SkillData.h"

namespace duelgate {

/// A unit skill as screens show it, in the current language.
struct UICharacterSkillData {
    void SetData(const SkillData& row, std::string newName, std::string newExplaination, float newSkillRange,
                 bool newIsUpgradable);

    /// The explanation with the row's values in its placeholders. If the eighth value is the key of a character or a
    /// spell, its numbers fill "[unit_hp]", "[spell_dmg]" and the like.
    std::string CreateExplaination(const SkillData& row) const;

    /// The same for an upgrade: a value that changes is followed by the next level's.
    std::string CreateExplaination(const SkillData& current, const SkillData& next) const;

    int level = 0;
    std::string name;
    std::string no;  ///< The key, without a level.
    std::string explaination;
    float skillRange = 0;  ///< The tiles of the ring around a unit that is being placed; 0 for none.
    bool isUpgradable = false;
};

}  // namespace duelgate
