#pragma once

#include <vector>

#include "game/backend/MatchUnitTables.h"
#include "game/core/CardData.h"
#include "game/core/GameSetting.h"
#include "platform/text/Json.h"

namespace duelgate {

/// All that a match of one settings name needs, as the backend sends it to a match server.
struct MultiplayGameData : MatchUnitTables {
    GameSettingData gameSettingData;
    std::vector<CardData::S2CData> cardData;

    void Map(JsonFields& fields) {
        fields("gameSettingData", gameSettingData);
        fields("cardData", cardData);
        MatchUnitTables::Map(fields);
    }
};

}  // namespace duelgate
