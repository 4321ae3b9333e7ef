/*
 * Names the fields of the AI test's scripts for the asset system and finds a side's actions by
 * turn. Each Describe covers one level, from the asset down to a single action.
 */
#include "game/match/devmodes/AITestData.h"

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_ASSET(PlayerAIDataAsset);
REGISTER_ASSET(AIGameDataAsset);

namespace AITest {

void AllocateTurnAIData::ActionData::Describe(Fields& fields) {
    fields.Optional("actionType", actionType);
    fields.Optional("cardKey", cardKey);
    fields.Optional("pos", pos);
}

void AllocateTurnAIData::Describe(Fields& fields) {
    fields.Optional("datas", datas);
}

std::optional<AllocateTurnAIData> PlayerAIData::TryGetAllocateTurnAIData(int turn) const {
    // Turns count from 1 and entries from 0: with three entries, turns 1 to 3 read entries 0 to 2,
    // while 0 and 4 return nothing. The result is a copy, so changing it leaves the script as it
    // was.
    if (turn < 1 || turn > static_cast<int>(allocateTurnAIDatas.size())) return std::nullopt;
    return allocateTurnAIDatas[turn - 1];
}

void PlayerAIData::Describe(Fields& fields) {
    fields.Optional("mapSkinIdx", mapSkinIdx);
    fields.Optional("cardLevel", cardLevel);
    fields.Optional("allocateTurnAIDatas", allocateTurnAIDatas);
}

void AIGameData::Describe(Fields& fields) {
    fields.Optional("description", description);
    fields.Optional("gamesettingName", gamesettingName);
    fields.Optional("northPlayerAIData", northPlayerAIData);
    fields.Optional("southPlayerAIData", southPlayerAIData);
}

}  // namespace AITest

void PlayerAIDataAsset::Describe(Fields& fields) {
    fields.Optional("playerAIData", playerAIData);
}

void AIGameDataAsset::Describe(Fields& fields) {
    fields.Optional("gameData", gameData);
}

}  // namespace duelgate
