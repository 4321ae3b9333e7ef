#include "game/lobby/data/Inventory.h"

#include "game/app/EventTrackingHelper.h"

namespace duelgate {

void Inventory::SetInventory(const std::vector<InventoryCardData>& records) {
    Clear();
    for (const InventoryCardData& record : records) IncludeCard(record, false);
}

void Inventory::IncludeCard(InventoryCardData record, bool withEventLogging) {
    const Record held = TryGetData(record.cardNo);
    const Record fresh = std::make_shared<InventoryCardData>(std::move(record));
    const bool isFirstCopy = held && held->haveCardCount == 0 && fresh->haveCardCount == 1;
    if (withEventLogging && (isFirstCopy || !held)) {
        // PENDING: for a first copy, NewCardPopUpUI::SetData if there is a UIManager_MainLobby.
        EventTrackingHelper::GetCardTracking(fresh->cardNo);
    }
    cards.Set(fresh->cardNo, fresh);
}

int Inventory::GetCardCount(std::string_view cardNo) const {
    const Record held = TryGetData(cardNo);
    return held ? held->haveCardCount : 0;
}

}  // namespace duelgate
