#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/match/HandCardData.h"
#include "game/ui/framework/UIBase.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class InGameUI_HandCard;
class SpellStone;
struct InputData;
enum class EInputType : int32_t;

/// The hand: the local side's five slots. A card is selected by a touch, follows the finger and is dropped on the
/// own half of the field (characters and buildings) or on one of the own stones (spells). The hand places nothing
/// itself: it turns touches into reservations of the placement controller. It also offers the reroll, fills its slots
/// when cards are dealt, and shows a notice when the side has no card left anywhere.
class InGameUI_CardDeck : public UIBase,
                          public PointerUpHandler,
                          public PointerEnterHandler,
                          public DragHandler,
                          public PointerExitHandler {
public:
    /// Seconds between two cards of a dealt hand.
    static constexpr float kRefillStepSeconds = 0.15f;

    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;

    /// Shows a whole hand, one card after another.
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

    Ref<Object> SelectCardLayer() const { return selectCardLayer; }
    Ref<Object> UnselectCardLayer() const { return unselectCardLayer; }
    Ref<Object> NoCardNotice() const { return noCardNotice; }
    const std::vector<Ref<InGameUI_HandCard>>& HandCardList() const { return handCardList; }

    /// The listener of the match's touches on the field.
    void InputListener(InputData& input, EInputType type);

    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

    Ref<InGameUI_HandCard> CurrentSelectedCard;

protected:
    void OnWake() override;
    void OnStart() override;
    void OnDisable() override;

private:
    /// The finger's height above the selected card's press, in interface units.
    float DragDistance(const PointerEvent& event) const;
    float DragDistance(Vec3 screenPos) const;
    void ReserveSpell(Ref<SpellStone> stone, bool dragOnAccept);
    Routine Refill(std::vector<HandCardData> records);

    std::vector<Ref<InGameUI_HandCard>> handCardList;
    Ref<Object> viewport;
    Ref<Object> unselectCardLayer;
    Ref<Object> selectCardLayer;
    Ref<Object> noCardNotice;
    Ref<Object> handCardResetButton;
    RoutineHandle refilling;
};

}  // namespace duelgate
