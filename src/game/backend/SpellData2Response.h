#pragma once

#include <string>

#include "platform/replication/WireFields.h"
#include "platform/text/Json.h"

namespace duelgate {

/// One level of a spell as the backend sends it.
struct SpellData2Response {
    std::string SpellKey;
    int Level = 0;
    std::string Data;  ///< A `SpellData` as JSON.

    void Map(JsonFields& fields) {
        fields("SpellKey", SpellKey);
        fields("Level", Level);
        fields("Data", Data);
    }

    WIRE_FIELDS(SpellKey, Level, Data);
};

}  // namespace duelgate
