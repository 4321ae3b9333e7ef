#pragma once

#include <string>
#include <vector>

#include "game/match/HandCardData.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

class InGameUI_HandCard;

/// The hand: five card views, the selection and the reroll button.
// PENDING: the hand and its placement; only what other parts of the match call is declared.
class InGameUI_CardDeck : public UIBase {
public:
    void SetAllHandCard(const std::vector<HandCardData>& records);
    void SetHandCard(int slot, const HandCardData& record);
    void InitDeckState(bool refresh);
    /// Answers the card that was selected.
    Ref<InGameUI_HandCard> InitSelect(bool playAnimation);
    void ReadyToConsumeCard();
    void ResetHandCard();
    bool SelectCard(Ref<InGameUI_HandCard> view);
    void CancelAllocate(bool isInitCardSelect);
    int ClientHandCardsCount() const;
    bool ClientIsNotHaveAnyCards() const;
    void DisableResetHandCardButton();

    /// None outside 0 to count - 1.
    Ref<InGameUI_HandCard> GetHandCardUi(int slot) const;
    /// "None" when nothing is selected.
    std::string GetCurrentSelectCard() const;

    Ref<InGameUI_HandCard> CurrentSelectedCard;
};

}  // namespace duelgate
