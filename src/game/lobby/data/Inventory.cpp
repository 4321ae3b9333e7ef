/*
 * Keeps a player's card records by card number and replaces a whole record on each update. A full
 * load and a single update share `IncludeCard`, but only an update with event logging can greet or
 * report a card.
 */
#include "game/lobby/data/Inventory.h"

#include "game/app/EventTrackingHelper.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/RewardItems.h"

namespace duelgate {
namespace {

/// The lobby greets a card that the player holds for the first time when the deck page opens next.
void GreetNewCard(const std::string& cardNo) {
    const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    // Without the lobby or its pop-up the greeting is dropped silently.
    if (!lobby) return;
    if (const auto popUp = lobby->NewCardPopUpUI()) popUp->SetData(cardNo);
}

}  // namespace

void Inventory::SetInventory(const std::vector<InventoryCardData>& records) {
    Clear();
    for (const InventoryCardData& record : records) IncludeCard(record, false);
}

void Inventory::IncludeCard(InventoryCardData record, bool withEventLogging) {
    // The old record is fetched before `Set` replaces it, because going from 0 copies to 1 shows
    // only by comparing both.
    const Record held = TryGetData(record.cardNo);
    const Record fresh = std::make_shared<InventoryCardData>(std::move(record));
    const bool isFirstCopy = held && held->haveCardCount == 0 && fresh->haveCardCount == 1;
    if (withEventLogging && (isFirstCopy || !held)) {
        if (isFirstCopy) GreetNewCard(fresh->cardNo);
        EventTrackingHelper::GetCardTracking(fresh->cardNo);
    }
    cards.Set(fresh->cardNo, fresh);
}

int Inventory::GetCardCount(std::string_view cardNo) const {
    const Record held = TryGetData(cardNo);
    return held ? held->haveCardCount : 0;
}

}  // namespace duelgate
