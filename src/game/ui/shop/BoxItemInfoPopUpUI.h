#pragma once

#include <string>

#include "game/ui/framework/PopUpUI.h"
#include "game/ui/shop/BoxProductShopData.h"

namespace duelgate {

class CustomButton;
class Label;

/// What a box may hold: gold, pieces, cards and a guaranteed card, with its price and, when the box is for sale, the
/// button that buys it with gems.
class BoxItemInfoPopUpUI : public PopUpUI {
public:
    /// The name that the lobby registers it under, and under which the purchase waits for its reply.
    static constexpr std::string_view kName = "BoxItemInfoPopUpUI";

    void Describe(Fields& fields) override;

    void SetData(BoxProductShopData data, std::string newBoxName, bool newIsPurchase);

    /// Forgets the box and whether it is for sale.
    void Close() override;

    void UpdateUI();

    /// The lines of a trophy's tier from the trophy table, in place of the box's ranges.
    void RewardTableUpdate(const std::string& boxID, int score);

    /// The reply handler's word that the purchase went through.
    void RequestConfirmBuyBoxResult(bool result) { isConfirmed = result; }
    bool IsConfirmed() const { return isConfirmed; }

    const BoxProductShopData& SelectBoxInfoData() const { return selectBoxInfoData; }
    bool IsPurchase() const { return isPurchase; }

protected:
    void OnWake() override;
    void OnOpenPopUp() override { UpdateUI(); }
    void OnClosePopUP() override { StopAllRoutines(); }

private:
    void AskToBuy();
    void RequestBuyBox();

    Ref<Label> titleText;
    Ref<Label> cardText;
    Ref<Label> pieceText;
    Ref<Label> goldText;
    Ref<Object> fixedItemRtf;
    Ref<Label> fixedItemText;
    Ref<CustomButton> purchaseButton;
    Ref<Label> purchaseValueText;
    BoxProductShopData selectBoxInfoData;
    std::string boxName;
    bool isConfirmed = false;
    bool isPurchase = false;
};

}  // namespace duelgate
