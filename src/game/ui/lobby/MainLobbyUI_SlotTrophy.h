#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class CustomButton;
class TrophyInfoUI;

// PENDING: the slot trophy tile: its create and countdown sequences, the stored mark and the hand-off to the chance
// trophy pop-up.

/// The lobby's tile of the trophy in the slot.
class MainLobbyUI_SlotTrophy : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    /// Redraws from the lobby data store's slot trophy.
    void UpdateUI();
    void CreateNewSlotTrophy();
    void ShowSlotTrophy();
    void HideSlotTrophy();
    void ChancePopUpOpen();
    void ChancePopUpClose();
    /// Drops the store's slot trophy and redraws.
    void EmptySlotUI();
    void SetTutorialUI();
    void OpenTrophyUI();
    void RequestCompCoolTimeOpenTrophy();

    /// The slot's trophy has not yet been shown on this device.
    bool IsNewSlotTrophy() const { return isNewSlotTrophy; }
    Ref<CustomButton> TrophyUIBtn() const { return trophyUIBtn; }
    Ref<TrophyInfoUI> SlotTrophyUI() const { return slotTrophyUI; }

protected:
    bool isNewSlotTrophy = false;
    Ref<CustomButton> trophyUIBtn;
    Ref<TrophyInfoUI> slotTrophyUI;
};

}  // namespace duelgate
