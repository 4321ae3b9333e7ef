#pragma once

#include "game/match/HandCardData.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

class InGameUI_CardDeck;

/// One card of the hand.
// PENDING: the hand card view; only what the hand calls is declared.
class InGameUI_HandCard : public UIBase {
public:
    void SetCard(const std::string& key, int level, int cost, ECardClass cardClass);
    void SetCard(const HandCardData& record);
    void Select();
    void UnSelect(bool playAnimation);
    void InitCardState(bool refresh);
    void Refresh();
    void InitDrag();
    void DragCard(Vec3 d);
    bool CheckCanDrag(Vec3 d) const;
    void ReadyToConsume();
    void SetCardDeckReference(Ref<InGameUI_CardDeck> deck);
    /// The key holds an "S".
    bool IsSpell() const;

    int cardIdx = 0;
    HandCardData handCardData;
    bool isSelected = false;
    bool isPressed = false;
    bool isDragging = false;
    Vec3 touchStartPos{0};
};

}  // namespace duelgate
