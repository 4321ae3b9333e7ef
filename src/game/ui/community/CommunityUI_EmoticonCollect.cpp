/*
 * Shows the player's emoticon inventory as cells and turns taps on them into a preview or a send.
 * The picker holds the current and the previous selection, and the cells change both through it.
 * Pressing a cell moves the old selection to the previous one and selects the cell; the click that
 * follows compares the two to tell a first tap from a second. Dragging clears the selection and
 * passes the movement to the scroll view. The sending itself is done by the chat window, which
 * reads the selected index from here.
 */
#include "game/ui/community/CommunityUI_EmoticonCollect.h"

#include "game/assets/ResourceHelper.h"
#include "game/assets/ResourceManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/community/CommunityUI_ChatPage.h"
#include "game/ui/community/CommunityUI_ChatUI_New.h"
#include "game/ui/community/UIManager_Community.h"
#include "game/ui/deck/EmoticonUI.h"
#include "platform/object/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

REGISTER_COMPONENT(CommunityUI_EmoticonCollect);
REGISTER_COMPONENT(CommunityUI_EmoticonItemUI);

void CommunityUI_EmoticonCollect::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("itemContentRtf", itemContentRtf);
    fields.Required("itemTemplate", itemTemplate);
    fields.Required("selectedEmoticonPannel", selectedEmoticonPannel);
    fields.Required("selectedEmoticonUI", selectedEmoticonUI);
    fields.Optional("selectedText", selectedText);
    fields.Optional("parentScrollRect", parentScrollRect);
}

// The creator is made here and Open uses it without a check, so waking must come before the first
// Open.
void CommunityUI_EmoticonCollect::OnWake() {
    itemCreator.emplace();
    itemCreator->SetData(itemContentRtf, itemTemplate);
}

// Also covers a picker that is disabled without a call to Close: no selection or open flag stays
// behind.
void CommunityUI_EmoticonCollect::OnDisable() {
    CancelSetEmoticon();
    isOpen = false;
}

// Drops any earlier selection and refills the cells from the inventory, so each opening shows
// current ownership.
void CommunityUI_EmoticonCollect::Open() {
    UIBase::Open();
    CancelSetEmoticon();
    const EmoticonInventory& inventory = UserInfo::Instance().emoticonInventory;
    itemCreator->UpdateItems(inventory.EmoticonCount(),
                             [this, &inventory](int index, Ref<CommunityUI_EmoticonItemUI> cell) {
                                 const EmoticonInventory::Record info = inventory.TryGetEmoticonInfo(index);
                                 // A missing record hides its cell instead of shifting the others,
                                 // so a cell's index stays equal to its inventory index.
                                 if (!info) return cell->Close();
                                 cell->SetData(info, this, index);
                                 cell->UpdateUI();
                                 cell->Open();
                             });
    isOpen = true;
}

void CommunityUI_EmoticonCollect::Close() {
    isOpen = false;
    UIBase::Close();
}

void CommunityUI_EmoticonCollect::CancelSetEmoticon() {
    ResetSelection();
    selectedEmoticonPannel->SetActive(false);
    selectedEmoticonUI->Close();
}

// Moves the selection back one step. With 4 selected, one call gives previous 4 and current -1; a
// second call leaves both at -1.
void CommunityUI_EmoticonCollect::ResetSelection() {
    prevSelectedEmoticonIdx = selectedEmoticonIdx;
    selectedEmoticonIdx = -1;
}

EmoticonInventory::Record CommunityUI_EmoticonCollect::TryGetEmoticonInfo(int index) const {
    return UserInfo::Instance().emoticonInventory.TryGetEmoticonInfo(index);
}

// Shows the selected emoticon with an optional notice, and does nothing when the index has no
// record.
void CommunityUI_EmoticonCollect::Preview(std::string_view noticeTextNo) {
    const EmoticonInventory::Record info = TryGetEmoticonInfo(selectedEmoticonIdx);
    if (!info) return;
    selectedEmoticonPannel->SetActive(true);
    // An empty notice still writes the label, or the text for an emoticon not owned would remain
    // beside an owned one.
    if (selectedText) selectedText->SetText(noticeTextNo.empty() ? std::string() : UIText(noticeTextNo));
    selectedEmoticonUI->SetData(info->itemNo, true);
    selectedEmoticonUI->Open();
}

void CommunityUI_EmoticonCollect::ReadySendEmoticon() {
    Preview({});
}

void CommunityUI_EmoticonCollect::SelectNotHaveEmoticonItem() {
    Preview("00406");
}

// --- A cell.

void CommunityUI_EmoticonItemUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("emoticonImg", emoticonImg);
}

void CommunityUI_EmoticonItemUI::SetData(EmoticonInventory::Record info, Ref<CommunityUI_EmoticonCollect> picker,
                                         int index) {
    emoticonInfo = std::move(info);
    targetUI = picker;
    itemIdx = index;
}

void CommunityUI_EmoticonItemUI::UpdateUI() {
    if (!emoticonInfo) return;
    // The material is set in both cases, so a cell goes back to colour once its emoticon is owned.
    grayEffect = !emoticonInfo->hasItem;
    emoticonImg->SetSprite(ResourceManager::Instance().GetEmoticonSprite(emoticonInfo->itemNo));
    emoticonImg->SetMaterial(grayEffect ? ResourceHelper::GetSpriteGrayScaleMaterial() : nullptr);
}

// Cancelling must come first: it moves the old selection to the previous one and sets the current
// to -1. In the other order it would wipe the cell just selected.
void CommunityUI_EmoticonItemUI::OnPointerDown(const PointerEvent&) {
    isDrag = false;
    if (!targetUI) return;
    targetUI->CancelSetEmoticon();
    targetUI->Select(itemIdx);
}

// First tap on cell 4: previous -1, current 4, so the preview plays. Second tap: the press makes
// both 4, so it is sent. Tapping 5 instead gives previous 4, current 5, and a new preview. An
// emoticon not owned only shows its notice, however often it is tapped.
void CommunityUI_EmoticonItemUI::OnPointerClick(const PointerEvent&) {
    if (isDrag || !emoticonInfo || !targetUI) return;
    if (!emoticonInfo->hasItem) return targetUI->SelectNotHaveEmoticonItem();
    if (equalSelected()) {
        // Each step of the path to the chat window can be null, and then nothing is sent.
        const Ref<UIManager_Community> community = UIManager_Community::Find();
        const Ref<CommunityUI_ChatPage_New> page = community ? community->MyChatPage() : nullptr;
        const Ref<CommunityUI_ChatListPanel> list = page ? page->ChatListPanel() : nullptr;
        if (list && list->ChatUI()) list->ChatUI()->SendEmoticon();
        return;
    }
    if (isSelected()) targetUI->ReadySendEmoticon();
}

// The cell receives the drag itself, so it hands the event on to let the list scroll. Resetting
// the selection makes the next tap count as a first one.
void CommunityUI_EmoticonItemUI::OnBeginDrag(const PointerEvent& event) {
    isDrag = true;
    if (!targetUI) return;
    targetUI->ResetSelection();
    if (targetUI->ParentScrollRect()) targetUI->ParentScrollRect()->OnBeginDrag(event);
}

void CommunityUI_EmoticonItemUI::OnDrag(const PointerEvent& event) {
    if (!targetUI) return;
    targetUI->ResetSelection();
    if (targetUI->ParentScrollRect()) targetUI->ParentScrollRect()->OnDrag(event);
}

void CommunityUI_EmoticonItemUI::OnEndDrag(const PointerEvent& event) {
    // The flag stays set until the next press, so a click that arrives after the drag is ignored.
    isDrag = true;
    if (!targetUI) return;
    targetUI->ResetSelection();
    if (targetUI->ParentScrollRect()) targetUI->ParentScrollRect()->OnEndDrag(event);
}

}  // namespace duelgate
