/*
 * Declares the emoticon picker of the chat window and its cells. The picker owns the selection
 * state, while each cell keeps its record, its index and a reference back to the picker, through
 * which it reads and changes that state.
 */
#pragma once

#include <optional>

#include "game/ui/deck/EmoticonInventory.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class CommunityUI_EmoticonItemUI;
class EmoticonUI;
class Image;
class Label;
class ScrollView;

/// The chat window's emoticons: one cell for each of the inventory's, owned ones in colour. A first tap on an owned one
/// plays it in the preview, a second sends it.
class CommunityUI_EmoticonCollect : public UIBase, public PointerDownHandler {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    // A press that reaches the picker itself rather than a cell drops the selection and hides the
    // preview.
    void OnPointerDown(const PointerEvent&) override { CancelSetEmoticon(); }

    // Resets the selection and also hides the preview, which ResetSelection leaves showing.
    void CancelSetEmoticon();
    /// Forgets the selection as a drag does.
    void ResetSelection();
    EmoticonInventory::Record TryGetEmoticonInfo(int index) const;
    void ReadySendEmoticon();
    void SelectNotHaveEmoticonItem();
    // Sets only the current index; call CancelSetEmoticon first so that the previous one is right.
    void Select(int index) { selectedEmoticonIdx = index; }

    // Inventory index of the picked emoticon, or -1 for none; the chat window reads it to choose
    // between text and emoticon.
    int selectedEmoticonIdx = -1;
    // The selection before the latest reset, kept to recognise a second tap.
    int prevSelectedEmoticonIdx = -1;
    bool isOpen = false;
    Ref<ScrollView> ParentScrollRect() const { return parentScrollRect; }

protected:
    void OnWake() override;
    void OnDisable() override;

private:
    void Preview(std::string_view noticeTextNo);

    Ref<UiRect> itemContentRtf;
    Ref<CommunityUI_EmoticonItemUI> itemTemplate;
    // Empty until OnWake.
    std::optional<UIItemCreator<CommunityUI_EmoticonItemUI>> itemCreator;
    Ref<Object> selectedEmoticonPannel;
    Ref<EmoticonUI> selectedEmoticonUI;
    Ref<Label> selectedText;
    // Optional; without it, drags on the cells scroll nothing.
    Ref<ScrollView> parentScrollRect;
};

/// One emoticon of the picker.
class CommunityUI_EmoticonItemUI : public UIBase,
                                   public PointerClickHandler,
                                   public PointerDownHandler,
                                   public DragHandler {
public:
    void Describe(Fields& fields) override;

    void SetData(EmoticonInventory::Record info, Ref<CommunityUI_EmoticonCollect> picker, int index);
    void UpdateUI();
    bool isSelected() const { return targetUI && targetUI->selectedEmoticonIdx == itemIdx; }
    // True on the second tap in a row. The isSelected part rules out the state where both indexes
    // are -1.
    bool equalSelected() const {
        return targetUI && targetUI->selectedEmoticonIdx == targetUI->prevSelectedEmoticonIdx && isSelected();
    }

    void OnPointerClick(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    Ref<Image> emoticonImg;
    int itemIdx = -1;
    EmoticonInventory::Record emoticonInfo;
    Ref<CommunityUI_EmoticonCollect> targetUI;
    bool grayEffect = false;
    // Set by a drag and cleared by the next press; a click is ignored while it is set.
    bool isDrag = false;
};

}  // namespace duelgate
