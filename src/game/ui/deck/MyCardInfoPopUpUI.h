#pragma once

#include <memory>
#include <string_view>

#include "game/ui/deck/CardInfoPopUpUI.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class ActivatableButton;
class Label;

/// A card that the player owns, with three actions: put it into the current deck through the deck slider (emptying a
/// full deck first when the player agrees), upgrade it with its pieces and gold, and make it the profile's main card.
class MyCardInfoPopUpUI final : public CardInfoPopUpUI {
public:
    /// Under which it waits in the hub's registry for the upgrade's reply.
    static constexpr std::string_view kName = "MyCardInfoPopUpUI";
    /// A card above this level is at the top.
    static constexpr int kTopUpgradeLevel = 10;

    void Describe(Fields& fields) override;

    /// The owner is always the signed-in player.
    void SetData(std::string ownerId, std::string cardkey, int count, int level, CardInfoUI::EStyle style) override;
    void Open() override;
    void Close() override;
    void UpdateUI() override;
    void SetTutorialUI();

    void IncludeCardOnDeck();
    void UpgradeCard();
    void MainCardSelect();
    void OpenDeckSliderPopUp();
    void OpenDeckSliderPopUpAfterRemoveAllCard();

    /// The upgrade reply's word that the backend took the pieces and the gold.
    void ConfirmedUpgradeResult(bool result) { isConfirmedUpgrade = result; }
    /// Fetches the inventory again once no request runs, then plays the upgrade effect.
    void ShowUpgradeUIFx();
    static bool CheckRequesting();
    void EndUpgradeEffect();

    Ref<ActivatableButton> mainCardBtn() const { return m_MainCardBtn; }
    Ref<ActivatableButton> upgradeBtn() const { return m_UpgradeBtn; }
    Ref<Object> upgradeBtn_Max() const { return m_UpgradeBtn_Max; }
    Ref<Label> upgradePriceTxt() const { return m_UpgradePriceTxt; }
    Ref<ActivatableButton> useBtn() const { return m_UseBtn; }
    Ref<Object> bottomBtns() const { return m_BottomBtns; }
    bool IsConfirmedUpgrade() const { return isConfirmedUpgrade; }

protected:
    void OnWake() override;

private:
    Routine UpgradeEffectSequence();
    Routine OpenSliderAfterQueue();
    void ShowUpgradeScreen();
    void RefreshDeckPage();

    Ref<ActivatableButton> m_MainCardBtn;
    Ref<ActivatableButton> m_UpgradeBtn;
    Ref<Object> m_UpgradeBtn_Max;
    Ref<Label> m_UpgradePriceTxt;
    Ref<ActivatableButton> m_UseBtn;
    Ref<Object> m_BottomBtns;
    std::shared_ptr<UICardData> carddata;
    bool isConfirmedUpgrade = false;
};

}  // namespace duelgate
