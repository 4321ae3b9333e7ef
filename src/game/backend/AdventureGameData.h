#pragma once

#include <string>
#include <vector>

#include "game/backend/SpellData2Response.h"
#include "game/battle/skills/SkillData.h"
#include "game/battle/units/UnitData.h"
#include "game/battle/units/UnitDataPackets.h"
#include "game/core/GameSetting.h"
#include "platform/text/Json.h"

namespace duelgate {

/// The computer opponent of an adventure's stage, and its match settings.
struct GetAdventureStageAIDataResponse {
    std::string AIKey;
    std::string AIData;
    int MapSkinIndex = 0;
    GameSettingData gameSettingData;

    void Map(JsonFields& fields) {
        fields("AIKey", AIKey);
        fields("AIData", AIData);
        fields("MapSkinIndex", MapSkinIndex);
        fields("gameSettingData", gameSettingData);
    }
};

/// All that a stage of an adventure needs.
struct AdventureGameData {
    GetAdventureStageAIDataResponse adventureStageAIData;
    std::vector<CharacterData> characterData;
    std::vector<MonsterData> monsterData;
    std::vector<SkillData> skillData;
    std::vector<SpellData2Response> spellData;
    std::vector<MonsterWaveDataPacket> monsterWaveData;

    void Map(JsonFields& fields) {
        fields("adventureStageAIData", adventureStageAIData);
        fields("characterData", characterData);
        fields("monsterData", monsterData);
        fields("skillData", skillData);
        fields("spellData", spellData);
        fields("monsterWaveData", monsterWaveData);
    }
};

}  // namespace duelgate
