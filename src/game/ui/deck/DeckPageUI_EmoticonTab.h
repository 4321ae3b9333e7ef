#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/ui/deck/EmoticonInventory.h"
#include "game/ui/framework/PopUpUI.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Animator;
class CustomButton;
class DeckPageUI_EmoticonTab;
class EmoticonUI;
class MyEmoticonPopUpUI;
class Image;
class Label;
class ScrollView;
class UiRect;
class UpdatedIconUI;

/// One emoticon of the tab's list, greyed when it is not owned.
class EmoticonItemUI : public UIBase, public PointerClickHandler, public PointerDownHandler, public DragHandler {
public:
    void Describe(Fields& fields) override;
    void SetData(int idx, EmoticonInventory::Record info);
    void UpdateUI();
    void OnPointerClick(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    int itemIdx = 0;
    EmoticonInventory::Record emoticonInfo;
    bool grayEffect = false;

protected:
    void OnWake() override;

private:
    void PassDrag(const PointerEvent& event, int phase);

    Ref<Image> emoticonImg;
    Ref<Image> newIcon;
    Ref<DeckPageUI_EmoticonTab> targetUI;
    /// Set when the cell lies in the emoticon pop-up, which its taps then go to.
    Ref<MyEmoticonPopUpUI> popUpUI;
    bool isDrag = false;
};

/// The deck page's emoticon tab: six slots and every emoticon of the player's list. A tap on an owned one previews it
/// and readies the slots; a tap on a slot then saves it with the backend.
class DeckPageUI_EmoticonTab : public UIBase {
public:
    static constexpr int kSlotCount = 6;

    struct EmoticonSlot {
        void Describe(Fields& fields);

        Ref<Image> emoticonImg;
        Ref<Animator> slotAnimator;
        Ref<CustomButton> slotBtn;
    };

    void Describe(Fields& fields) override;
    void Open() override;
    void Close() override;

    void SetEmoticonSlot(int slot);
    void ReadySetEmoticonSlot();
    void SelectNotHaveEmoticonItem();
    void CancelSetEmoticonSlot();
    void UpdateItemUI(int idx, Ref<EmoticonItemUI> item);

    void SelectEmoticon(int index) { selectedEmoticonIdx = index; }
    void InitSelectEmoticon() { selectedEmoticonIdx = -1; }
    static EmoticonInventory::Record TryGetEmoticonInfo(int idx);

    int selectedEmoticonIdx = -1;
    int selectedSlotIdx = 0;
    Ref<ScrollView> ParentScrollRect() const { return parentScrollRect; }
    Ref<Object> SelectedEmoticonPannel() const { return selectedEmoticonPannel; }
    Ref<Label> SelectedText() const { return selectedText; }
    const EmoticonSlot& Slot(int index) const { return emoticonSlots[index]; }

protected:
    void OnWake() override;
    void OnDisable() override;

private:
    /// Marks the emoticon badge row as seen when `badge` shows.
    static void MarkSeenWhileShowing(const Ref<UpdatedIconUI>& badge);
    /// Without `logMissing` a missing slot is drawn empty without a word.
    void DrawSlot(int slot, bool logMissing);
    bool Preview();
    void SetEmoticonSlot0() { SetEmoticonSlot(0); }
    void SetEmoticonSlot1() { SetEmoticonSlot(1); }
    void SetEmoticonSlot2() { SetEmoticonSlot(2); }
    void SetEmoticonSlot3() { SetEmoticonSlot(3); }
    void SetEmoticonSlot4() { SetEmoticonSlot(4); }
    void SetEmoticonSlot5() { SetEmoticonSlot(5); }

    Ref<UiRect> itemContentRtf;
    Ref<EmoticonItemUI> emoticonItemTemplate;
    UIItemCreator<EmoticonItemUI> itemCreator;
    std::array<EmoticonSlot, kSlotCount> emoticonSlots;
    Ref<Object> selectedEmoticonPannel;
    Ref<CustomButton> selectedEmoticonPannelBtn;
    Ref<EmoticonUI> selectedEmoticonUI;
    Ref<Label> selectedText;
    Ref<ScrollView> parentScrollRect;
};

/// A pop-up form of the slot editor, without the tab's refusals during matchmaking and for emoticons not owned.
class MyEmoticonPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;
    void Open() override;
    void Close() override;

    void SetEmoticonSlot(int slot);
    void ReadySetEmoticonSlot();
    void CancelSetEmoticonSlot();
    void SelectEmoticon(int index) { selectedEmoticonIdx = index; }

    int selectedEmoticonIdx = -1;
    int selectedSlotIdx = 0;

protected:
    void OnWake() override;
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    void DrawSlot(int slot);
    void SetReady(bool ready);

    std::vector<Ref<Image>> emoticonSlots;
    std::vector<Ref<Animator>> emoticonSlotAnimators;
    Ref<Object> selectedEmoticonPannel;
    Ref<EmoticonUI> selectedEmoticonUI;
    Ref<UiRect> itemContentRtf;
    Ref<EmoticonItemUI> itemTemplate;
    UIItemCreator<EmoticonItemUI> itemCreator;
};

}  // namespace duelgate
