/*
 * Draws one cell of a card list and opens the card's information when it is tapped. The cell finds
 * its list's data source on waking, then pulls the item at its own index whenever it is enabled or
 * hears a matching broadcast. The record drawn last is kept, and the tap handler uses it to work
 * out the level to show.
 */
#include "game/ui/deck/LobbyCardItemUI.h"

#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(LobbyCardItemUI);

namespace {

constexpr float kTapVolume = 0.6f;

// The level comes from the card's class alone, so the cell and its pop-up show the class's
// starting level and not the player's own.
int FirstLevelOf(const UICardData& card) {
    return GlobalGameData::GetCardFirstLevel(card.cardClass);
}

}  // namespace

void LobbyCardItemUI::Describe(Fields& fields) {
    CustomScrollItemUIBase::Describe(fields);
    fields.Required("cardInfoUI", cardInfoUI);
}

void LobbyCardItemUI::OnWake() {
    CustomScrollItemUIBase::OnWake();
    // The nearest list owner above the cell, not the cell itself.
    if (const Ref<Object> parent = GetObject()->Parent()) parentInterface = parent->FindInParents<ItemSource>();
}

void LobbyCardItemUI::OnEnable() {
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, this);
    // Broadcasts are heard only while registered, so the cell calls its own listener once to catch
    // up on changes made while it was disabled.
    Listen("Card");
}

void LobbyCardItemUI::OnDisable() {
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI, this);
}

void LobbyCardItemUI::Listen(const std::string& message) {
    // The real-time channel says "Card" when it puts a card on the unusable list.
    if (message == "Info" || message == "Card") UpdateUI();
}

void LobbyCardItemUI::UpdateUI() {
    // Without a source, an item or a card record, the cell keeps its last drawing.
    if (!parentInterface) return;
    const std::optional<CardItemData> item = parentInterface->GetItemData(itemIndex);
    if (!item) return;
    cardkey = item->cardKey;
    cardCount = item->cardCount;
    const auto record = StorageMaster::Common::TryGetUICardData(cardkey);
    if (!record) return;
    refCardData = record;
    cardInfoUI->SetData(*record, cardCount, false, FirstLevelOf(*record), CardInfoUI::EStyle::Deck);
}

void LobbyCardItemUI::OnPointerClick(const PointerEvent& event) {
    CustomScrollItemUIBase::OnPointerClick(event);
    SoundManager::PlayUISfx("SFX_5003", false, kTapVolume);
    // A tap, not the end of a drag.
    if (preUIEventState() != EUIEventState::PointerDown) return;
    // Level 1 stands in until a record has been drawn.
    ForwardCanvasHelper::ShowCardInfo(cardkey, refCardData ? FirstLevelOf(*refCardData) : 1);
}

}  // namespace duelgate
