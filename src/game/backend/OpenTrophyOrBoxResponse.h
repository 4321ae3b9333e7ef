#pragma once

#include <string>
#include <vector>

#include "game/backend/EmoticonInventoryDataResponse_New.h"
#include "game/lobby/data/ETrophyStatus.h"
#include "game/lobby/data/Inventory.h"
#include "game/ui/shop/RewardContents.h"

namespace duelgate {

/// What came out of a box or a trophy.
struct OpenTrophyOrBoxResponse {
    std::vector<GetCardData> cardList;
    std::vector<GetPieceData> pieceList;
    std::vector<GetEmoticonData> emoticonList;
    int gold = 0;

    /// The trophy that the opening put into the slot, if any. In the reward of a package or a quest it is the box
    /// itself.
    std::string slotTrophyItemNo;
    std::string slotTrophyGUID;
    ESlotTrophyType slotTrophyType{};
    ETrophyStatus slotTrophyStatus{};

    void Map(JsonFields& fields) {
        fields("cardList", cardList);
        fields("pieceList", pieceList);
        fields("emoticonList", emoticonList);
        fields("gold", gold);
        fields("slotTrophyItemNo", slotTrophyItemNo);
        fields("slotTrophyGUID", slotTrophyGUID);
        fields("slotTrophyType", slotTrophyType);
        fields("slotTrophyStatus", slotTrophyStatus);
    }
};

/// The server's copy of what a purchase or an opening changed; each handler reads only the keys that it names.
struct UpdatedObject {
    std::vector<EmoticonInventoryDataResponse_New> emoticonInventory;
    std::vector<InventoryCardData> cardInventory;
    int Cash = 0;
    int Gold = 0;

    void Map(JsonFields& fields) {
        fields("emoticonInventory", emoticonInventory);
        fields("cardInventory", cardInventory);
        fields("Cash", Cash);
        fields("Gold", Gold);
    }
};

}  // namespace duelgate
