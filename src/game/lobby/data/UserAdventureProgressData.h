/*
 * Holds a stage's progress, taken either from a backend row or from JSON through `Map`.
 */
#pragma once

#include <string>

#include "game/backend/AllAdventureProgressData.h"

namespace duelgate {

/// The player's progress in one stage of an adventure.
struct UserAdventureProgressData {
    UserAdventureProgressData() = default;
    explicit UserAdventureProgressData(const AllAdventureProgressData& row) { SetData(row); }

    // Takes over the stage and the count only. `isClear` keeps its value, which is false in a
    // record made from a row.
    void SetData(const AllAdventureProgressData& row) {
        StageID = row.StageID;
        clearCount = row.clearCount;
    }

    std::string StageID;
    int clearCount = 0;
    bool isClear = false;

    void Map(JsonFields& fields) {
        fields("StageID", StageID);
        fields("clearCount", clearCount);
        fields("isClear", isClear);
    }
};

}  // namespace duelgate
