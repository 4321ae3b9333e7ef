#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/ui/deck/CardInfoPopUpUI.h"
#include "game/ui/framework/CustomScrollItem.h"

namespace duelgate {

class CardInfoUI;
struct UICardData;

/// A card of an area's list: it draws the card that its list holds at its place, and a tap opens the card's information
/// on the overlay. It redraws when the lobby's information or the unusable cards change.
class LobbyCardItemUI : public CustomScrollItemUIBase {
public:
    using ItemSource = IItemData<std::optional<CardItemData>>;

    void Describe(Fields& fields) override;
    void Listen(const std::string& message) override;
    void OnPointerClick(const PointerEvent& event) override;
    void UpdateUI();

    Ref<ItemSource> parentInterface;
    std::shared_ptr<UICardData> refCardData;
    std::string cardkey;
    int cardCount = 0;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<CardInfoUI> cardInfoUI;
};

}  // namespace duelgate
