#pragma once

#include <string>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Animator;
class CustomButton;
class Image;
class Label;
class SlotTrophyChanceInfoPopUpUI;
class TrophyInfoUI;

/// The lobby's tile of the trophy in the slot: its icon, the rest of its cool time, the request that opens it once the
/// cool time is over, and the hand-off to the chance trophy pop-up. A mark per player on this device says which trophy
/// it last showed, so that a new one is revealed with its create animation.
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
    void ResetAllTrigger();

    void SaveKey();
    void LoadKey();
    static std::string CreateSlotTrophySaveKey();
    static std::string CreateSlotTrophySaveValue();

    /// The slot's trophy has not yet been shown on this device.
    bool IsNewSlotTrophy() const { return isNewSlotTrophy; }
    Ref<CustomButton> TrophyUIBtn() const { return trophyUIBtn; }
    Ref<TrophyInfoUI> SlotTrophyUI() const { return slotTrophyUI; }

protected:
    void OnWake() override;
    void OnDisable() override;

private:
    Routine CreateOpen();
    Routine TimeCountDown();
    Routine ChancePopUpUI();
    void StartCountDown();
    /// Among the children of the safe area (the tile's parent unless one is set); the chance pop-up's own object when
    /// no child has that name.
    bool MoveAfterSibling(std::string_view siblingName, Ref<Object> fallback);

    Ref<Label> remainTimeText;
    Ref<Image> trophyActiveImg;
    Ref<CustomButton> trophyUIBtn;
    Ref<TrophyInfoUI> slotTrophyUI;
    Ref<Animator> trophyAnimator;
    bool isNewSlotTrophy = false;
    Ref<SlotTrophyChanceInfoPopUpUI> slotChancePopUpUI;
    Ref<Object> emptySlotTrophyObj;
    Ref<Object> safeAreaRtf;
    RoutineHandle cor_CreateOpen;
    RoutineHandle cor_TimeCountDown;
    RoutineHandle cor_ChancePopUpUI;
    int placeBeforeHandOff = -1;
};

}  // namespace duelgate
