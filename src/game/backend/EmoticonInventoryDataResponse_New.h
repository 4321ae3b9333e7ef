#pragma once

#include <string>

#include "platform/text/Json.h"

namespace duelgate {

/// One emoticon of the player's inventory, as the backend sends it.
struct EmoticonInventoryDataResponse_New {
    std::string ItemNo;
    bool HasItem = false;  ///< Owned.

    void Map(JsonFields& fields) {
        fields("ItemNo", ItemNo);
        fields("HasItem", HasItem);
    }
};

}  // namespace duelgate
