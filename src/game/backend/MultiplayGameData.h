#pragma once

#include <vector>

#include "game/backend/SpellData2Response.h"
#include "game/battle/skills/SkillData.h"
#include "game/battle/units/UnitData.h"
#include "game/battle/units/UnitDataPackets.h"
#include "game/core/CardData.h"
#include "game/core/GameSetting.h"
#include "platform/text/Json.h"

namespace duelgate {

/// All that a match of one settings name needs, as the backend sends it to a match server.
struct MultiplayGameData {
    GameSettingData gameSettingData;
    std::vector<CardData::S2CData> cardData;
    std::vector<CharacterData> characterData;
    std::vector<MonsterData> monsterData;
    std::vector<SkillData> skillData;
    std::vector<SpellData2Response> spellData;
    std::vector<MonsterWaveDataPacket> monsterWaveData;

    void Map(JsonFields& fields) {
        fields("gameSettingData", gameSettingData);
        fields("cardData", cardData);
        fields("characterData", characterData);
        fields("monsterData", monsterData);
        fields("skillData", skillData);
        fields("spellData", spellData);
        fields("monsterWaveData", monsterWaveData);
    }
};

}  // namespace duelgate
