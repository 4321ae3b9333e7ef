#pragma once

#include <vector>

#include "game/backend/SpellData2Response.h"
#include "game/battle/skills/SkillData.h"
#include "game/battle/units/UnitData.h"
#include "game/battle/units/UnitDataPackets.h"
#include "platform/text/Json.h"

namespace duelgate {

/// The rows of the units, skills, spells and monster waves that a match or a stage is played with, as the backend
/// sends them after the record's own members.
struct MatchUnitTables {
    std::vector<CharacterData> characterData;
    std::vector<MonsterData> monsterData;
    std::vector<SkillData> skillData;
    std::vector<SpellData2Response> spellData;
    std::vector<MonsterWaveDataPacket> monsterWaveData;

    void Map(JsonFields& fields) {
        fields("characterData", characterData);
        fields("monsterData", monsterData);
        fields("skillData", skillData);
        fields("spellData", spellData);
        fields("monsterWaveData", monsterWaveData);
    }
};

}  // namespace duelgate
