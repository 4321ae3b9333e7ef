#pragma once

#include <string>
#include <vector>

#include "game/backend/MatchUnitTables.h"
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
struct AdventureGameData : MatchUnitTables {
    GetAdventureStageAIDataResponse adventureStageAIData;

    void Map(JsonFields& fields) {
        fields("adventureStageAIData", adventureStageAIData);
        MatchUnitTables::Map(fields);
    }
};

}  // namespace duelgate
