/*
 * Lets the player put emoticons into slots, from a tab or from a pop-up that share one cell class.
 * A press on a cell stores its list index as the owner's selection, the click that follows
 * previews it, and a slot tap queues one step that sends the choice and another that redraws the
 * slot and clears the selection. An index of -1 means that nothing is selected. The queued steps
 * read the selection from the fields when they run, so it must last until then. Both forms draw
 * from the one inventory held by UserInfo.
 */
#include "game/ui/deck/DeckPageUI_EmoticonTab.h"

#include "game/assets/ResourceHelper.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/EmoticonSlotInfo.h"
#include "game/core/UITextManager.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/ui/deck/DeckPageSteps.h"
#include "game/ui/deck/EmoticonUI.h"
#include "game/ui/deck/UIManager_CardDeck.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/UpdatedIconUI.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

REGISTER_COMPONENT(EmoticonItemUI);
REGISTER_COMPONENT(DeckPageUI_EmoticonTab);
REGISTER_COMPONENT(MyEmoticonPopUpUI);

namespace {

constexpr std::string_view kClass = "DeckPageUI_EmoticonTab";

using namespace deckpage;

// Records from this inventory are shared pointers to const data, and a null one means that nothing
// was found, so callers test each record before reading it.
EmoticonInventory& Emoticons() {
    return UserInfo::Instance().emoticonInventory;
}

// Alpha goes to 0 along with the sprite, so code that later puts a sprite back must also restore
// the colour, as both DrawSlot methods do.
void ShowEmpty(const Ref<Image>& image) {
    image->SetSprite(nullptr);
    image->SetColor({1, 1, 1, 0});
}

// The animator is an optional field of the slot, so a slot without one takes part in everything
// except the ready animation.
void SetReady(const DeckPageUI_EmoticonTab::EmoticonSlot& slot, bool ready) {
    if (slot.slotAnimator) slot.slotAnimator->SetFlag("isReady", ready);
}

}  // namespace

// --- A cell.

void EmoticonItemUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("emoticonImg", emoticonImg);
    fields.Optional("newIcon", newIcon);
}

// The same cell class serves both lists. A pop-up among the parents decides where presses and
// clicks go; targetUI may be set as well, but those two handlers look at popUpUI first.
void EmoticonItemUI::OnWake() {
    popUpUI = FindInParents<MyEmoticonPopUpUI>();
    if (const auto page = UIManagerBase::GetManager<UIManager_CardDeck>()) targetUI = page->EmoticonTab();
}

// Only stores the data; UpdateUI has to follow for the cell to show it.
void EmoticonItemUI::SetData(int idx, EmoticonInventory::Record info) {
    itemIdx = idx;
    emoticonInfo = std::move(info);
}

// Redraws the cell from the stored record and does nothing before SetData has supplied one.
void EmoticonItemUI::UpdateUI() {
    if (!emoticonInfo) return;
    grayEffect = !emoticonInfo->hasItem;
    emoticonImg->SetSprite(ResourceManager::Instance().GetEmoticonSprite(emoticonInfo->itemNo));
    // The null material matters as much as the grey one: it takes the grey off a cell that showed
    // an emoticon not owned and now shows an owned one.
    emoticonImg->SetMaterial(grayEffect ? ResourceHelper::GetSpriteGrayScaleMaterial() : nullptr);
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    const bool isNew =
        lobby && lobby->UserClientInfos().GetUpdateInfoByKey(EUserInfoType::EMOTICON_INFO, emoticonInfo->itemNo);
    // An emoticon that is flagged as updated but not owned is drawn grey and without the icon.
    if (newIcon) newIcon->SetActive(isNew && emoticonInfo->hasItem);
}

// A press starts a new gesture, so the drag flag is cleared here and nowhere else. The index is
// stored already at the press because the click handler only calls the owner's ready method, which
// reads the selection from its own field.
void EmoticonItemUI::OnPointerDown(const PointerEvent&) {
    isDrag = false;
    if (popUpUI) return popUpUI->SelectEmoticon(itemIdx);
    if (targetUI) targetUI->selectedEmoticonIdx = itemIdx;
}

// The cell receives the drag events itself, so it hands them to the tab's scroll view to let the
// list move when a drag starts on a cell. The phase is -1 for the beginning, 0 for a move and 1
// for the end. Dropping the selection undoes what the press stored; a slot tap after a drag then
// finds -1 and stops.
void EmoticonItemUI::PassDrag(const PointerEvent& event, int phase) {
    if (!targetUI) return;
    targetUI->selectedEmoticonIdx = -1;
    const Ref<ScrollView> scroll = targetUI->ParentScrollRect();
    if (!scroll) return;
    if (phase < 0) {
        scroll->OnBeginDrag(event);
    } else if (phase == 0) {
        scroll->OnDrag(event);
    } else {
        scroll->OnEndDrag(event);
    }
}

void EmoticonItemUI::OnBeginDrag(const PointerEvent& event) {
    isDrag = true;
    PassDrag(event, -1);
}

void EmoticonItemUI::OnDrag(const PointerEvent& event) {
    PassDrag(event, 0);
}

void EmoticonItemUI::OnEndDrag(const PointerEvent& event) {
    // The flag stays set after the drag ends, so a click delivered for the same gesture is still
    // ignored; the next press resets it.
    isDrag = true;
    PassDrag(event, 1);
}

// Hiding the icon here changes only this cell. The stored update mark is left alone until the tab
// or the pop-up closes, so a redraw before that can show the icon again.
void EmoticonItemUI::OnPointerClick(const PointerEvent&) {
    if (isDrag || !emoticonInfo) return;
    if (popUpUI) {
        if (newIcon) newIcon->SetActive(false);
        // The pop-up has no form for an emoticon that is not owned.
        if (emoticonInfo->hasItem) popUpUI->ReadySetEmoticonSlot();
        return;
    }
    if (!targetUI) return;
    if (newIcon) newIcon->SetActive(false);
    // Both branches open the preview, but only the owned one readies the slots.
    emoticonInfo->hasItem ? targetUI->ReadySetEmoticonSlot() : targetUI->SelectNotHaveEmoticonItem();
}

// --- The tab.

void DeckPageUI_EmoticonTab::EmoticonSlot::Describe(Fields& fields) {
    fields.Required("emoticonImg", emoticonImg);
    fields.Optional("slotAnimator", slotAnimator);
    fields.Required("slotBtn", slotBtn);
}

void DeckPageUI_EmoticonTab::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("itemContentRtf", itemContentRtf);
    fields.Required("emoticonItemTemplate", emoticonItemTemplate);
    fields.Required("emoticonSlots", emoticonSlots);
    fields.Required("selectedEmoticonPannel", selectedEmoticonPannel);
    fields.Required("selectedEmoticonPannelBtn", selectedEmoticonPannelBtn);
    fields.Required("selectedEmoticonUI", selectedEmoticonUI);
    fields.Required("selectedText", selectedText);
    fields.Required("parentScrollRect", parentScrollRect);
}

// Hands the creator its parent and template, then switches the template object off so that it does
// not show as a cell of its own.
void DeckPageUI_EmoticonTab::OnWake() {
    itemCreator.SetData(itemContentRtf, emoticonItemTemplate);
    emoticonItemTemplate->GetObject()->SetActive(false);
    selectedEmoticonPannelBtn->OnClickEvent.Add(this, &DeckPageUI_EmoticonTab::CancelSetEmoticonSlot);
    // The click event takes a method without arguments, hence one small wrapper for each slot. The
    // table must grow with kSlotCount: too few entries would still compile and leave null method
    // pointers at the end.
    constexpr void (DeckPageUI_EmoticonTab::* kSlotTaps[kSlotCount])() = {
        &DeckPageUI_EmoticonTab::SetEmoticonSlot0, &DeckPageUI_EmoticonTab::SetEmoticonSlot1,
        &DeckPageUI_EmoticonTab::SetEmoticonSlot2, &DeckPageUI_EmoticonTab::SetEmoticonSlot3,
        &DeckPageUI_EmoticonTab::SetEmoticonSlot4, &DeckPageUI_EmoticonTab::SetEmoticonSlot5};
    for (int slot = 0; slot < kSlotCount; ++slot) emoticonSlots[slot].slotBtn->OnClickEvent.Add(this, kSlotTaps[slot]);
}

EmoticonInventory::Record DeckPageUI_EmoticonTab::TryGetEmoticonInfo(int idx) {
    return Emoticons().TryGetEmoticonInfo(idx);
}

// Draws one slot from the inventory. Open asks for the log line on a missing record, while the
// redraw after a save does not.
void DeckPageUI_EmoticonTab::DrawSlot(int slot, bool logMissing) {
    const EmoticonSlot& place = emoticonSlots[slot];
    const EmoticonInventory::Record record = Emoticons().TryGetSlotEmoticonInfo(slot);
    if (!record) {
        // The log counts slots from 1, so slot 0 is reported as idx 1.
        if (logMissing) Log::Info("{0} : {1}, EmoticonInfo(idx:{2}) can't found", kClass, "Open", slot + 1);
        SetReady(place, false);
        return ShowEmpty(place.emoticonImg);
    }
    // A record can exist and still name no emoticon; that is an empty slot, not a missing one, so
    // it is neither logged nor has its ready flag touched.
    if (record->itemNo.empty()) return ShowEmpty(place.emoticonImg);
    place.emoticonImg->SetSprite(ResourceManager::Instance().GetEmoticonSprite(record->itemNo));
    // Full alpha has to come back here, because ShowEmpty may have left the image transparent and
    // the new sprite would stay invisible.
    place.emoticonImg->SetColor({1, 1, 1, 1});
}

// The tutorial test comes before UIBase::Open, so a refused tab shows the message and nothing else
// changes.
void DeckPageUI_EmoticonTab::Open() {
    if (!UserInfo::Instance().isCompletedAllTutorial()) return ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
    UIBase::Open();
    // Clears any selection or preview left from earlier before the slots and cells are drawn.
    CancelSetEmoticonSlot();
    for (int slot = 0; slot < kSlotCount; ++slot) DrawSlot(slot, true);
    itemCreator.UpdateItems(Emoticons().EmoticonCount(),
                            [this](int index, Ref<EmoticonItemUI> item) { UpdateItemUI(index, item); });
}

// Does nothing when the lobby data or the badge is missing, or when the badge is hidden, so
// callers can pass null if the main lobby has no manager.
void DeckPageUI_EmoticonTab::MarkSeenWhileShowing(const Ref<UpdatedIconUI>& badge) {
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    if (lobby && badge && badge->IsActiveInHierarchy()) {
        lobby->UserClientInfos().UpdateUserInfo(EUserInfoType::EMOTICON_INFO, true);
    }
}

// Goes by the emoticon badge, while OnDisable goes by the badge of the bottom deck button; either
// one showing is enough to mark the updates as seen.
void DeckPageUI_EmoticonTab::Close() {
    const auto main = UIManagerBase::GetManager<UIManager_MainLobby>();
    MarkSeenWhileShowing(main ? main->EmoticonUpdatedIconUI() : nullptr);
    UIBase::Close();
    CancelSetEmoticonSlot();
}

void DeckPageUI_EmoticonTab::OnDisable() {
    UIBase::OnDisable();
    const auto main = UIManagerBase::GetManager<UIManager_MainLobby>();
    MarkSeenWhileShowing(main ? main->BottomDeckUpdatedIconUI() : nullptr);
}

// A cell whose index has no record is closed. For the others the order counts: data first, then
// the drawing that reads it, then the opening.
void DeckPageUI_EmoticonTab::UpdateItemUI(int idx, Ref<EmoticonItemUI> item) {
    const EmoticonInventory::Record record = TryGetEmoticonInfo(idx);
    if (!record) return item->Close();
    item->SetData(idx, record);
    item->UpdateUI();
    item->Open();
}

// The part shared by the owned and the not owned case: plays the sound, looks up the selection and
// opens the preview panel. On false the panel was not touched, and both callers return without
// setting a text.
bool DeckPageUI_EmoticonTab::Preview() {
    SoundManager::PlayUISfx("SFX_5004");
    // An index out of range is only logged here; it is the null record below that ends the
    // preview.
    if (selectedEmoticonIdx < 0 || selectedEmoticonIdx >= Emoticons().EmoticonCount()) {
        Log::Error("{0} : {1}, idx({2}) is out of range", kClass, "ReadySetEmoticonSlot", selectedEmoticonIdx);
    }
    const EmoticonInventory::Record record = TryGetEmoticonInfo(selectedEmoticonIdx);
    if (!record) {
        Log::Error("{0} : {1}, EmoticonInfo(idx : {2}) not found", kClass, "ReadySetEmoticonSlot", selectedEmoticonIdx);
        return false;
    }
    selectedEmoticonPannel->SetActive(true);
    selectedEmoticonUI->SetData(record->itemNo, true, false, {});
    selectedEmoticonUI->Open();
    return true;
}

// Turns the preview into a choice by raising the ready flag on the slots. The save itself waits
// for SetEmoticonSlot.
void DeckPageUI_EmoticonTab::ReadySetEmoticonSlot() {
    if (!Preview()) return;
    for (const EmoticonSlot& slot : emoticonSlots) SetReady(slot, true);
    selectedText->SetText(UIText("00161"));
}

// Shows the preview with another text and leaves the ready flags alone. The selection still points
// at this emoticon, so a slot tap now is turned away by the hasItem test in SetEmoticonSlot.
void DeckPageUI_EmoticonTab::SelectNotHaveEmoticonItem() {
    if (!Preview()) return;
    selectedText->SetText(UIText("00406"));
}

// Returns the tab to its idle state. It runs on open and close, on a tap on the panel, after some
// refusals and as the last act of a save.
void DeckPageUI_EmoticonTab::CancelSetEmoticonSlot() {
    selectedEmoticonIdx = -1;
    selectedEmoticonPannel->SetActive(false);
    for (const EmoticonSlot& slot : emoticonSlots) SetReady(slot, false);
    selectedEmoticonUI->Close();
}

// Checks run from the general to the particular, and the first that fails ends the call. Refusals
// for matchmaking or a running request keep the selection, so the player can tap again; a
// duplicate or an emoticon not owned clears it.
void DeckPageUI_EmoticonTab::SetEmoticonSlot(int slot) {
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00407", 1);
    if (NetworkManager::IsRequesting()) return Log::Info("Network Requesting..");
    if (selectedEmoticonIdx == -1) {
        return Log::Info("{0} : {1}, Not set selectEmoticonIdx({2})", kClass, "SetEmoticonSlot", selectedEmoticonIdx);
    }
    if (slot < 0 || slot >= kSlotCount) {
        return Log::Error("{0} : {1}, Slot Index({2}) is out of range", kClass, "SetEmoticonSlot", slot);
    }
    EmoticonInventory::Record record = TryGetEmoticonInfo(selectedEmoticonIdx);
    // An emoticon may fill only one slot. If it already sits in slot 2, a tap on slot 4 shows the
    // message and cancels instead of moving it.
    if (record && Emoticons().ContainSlotEmoticon(record->itemNo)) {
        ForwardCanvasHelper::ShowMessageByTextNo("00242", 1);
        return CancelSetEmoticonSlot();
    }
    if (!record) {
        Log::Error("{0} : {1}, EmoticonInfo(idx : {2}) not found", kClass, "SetEmoticonSlot", selectedEmoticonIdx);
        // A default record stands in for the missing one so that the hasItem test below has
        // something to read.
        record = std::make_shared<const EmoticonInfo>();
    }
    if (!record->hasItem) {
        ForwardCanvasHelper::ShowMessageByTextNo("00406", 1);
        return CancelSetEmoticonSlot();
    }
    // Kept in a field because both queued steps need it. The IsRequesting test above returns
    // before a second tap can overwrite it during a request.
    selectedSlotIdx = slot;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // First step: looks the selection up again at the time it runs and sends nothing if no record
    // is found.
    hub->EnqueueNA(WhileAlive(this, [this] {
        OpenRequestWait();
        if (const EmoticonInventory::Record chosen = TryGetEmoticonInfo(selectedEmoticonIdx)) {
            if (const auto client = Client())
                client->RequestSetEmoticonSlot_New(UserId(), selectedSlotIdx, chosen->itemNo);
        }
    }));
    // Second step: redraws from the inventory, not from the choice, so the slot shows what is
    // stored there. The cancel must stay in this step, since clearing the index earlier would
    // leave the first one without a selection.
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        DrawSlot(selectedSlotIdx, false);
        CancelSetEmoticonSlot();
    }));
    hub->InvokeNA();
}

// --- The pop-up.

void MyEmoticonPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("emoticonSlots", emoticonSlots);
    fields.Required("selectedEmoticonPannel", selectedEmoticonPannel);
    fields.Required("selectedEmoticonUI", selectedEmoticonUI);
    fields.Required("itemContentRtf", itemContentRtf);
    fields.Required("itemTemplate", itemTemplate);
    // The slot number arrives with the action, so the pop-up needs no wrapper for each slot as the
    // tab does.
    fields.Action("SetEmoticonSlot", &MyEmoticonPopUpUI::SetEmoticonSlot);
}

void MyEmoticonPopUpUI::OnWake() {
    emoticonSlotAnimators.clear();
    for (const Ref<Image>& slot : emoticonSlots) {
        // A null is pushed for a missing image to keep both vectors the same length and in the
        // same order.
        emoticonSlotAnimators.push_back(slot ? slot->FindInParents<Animator>() : nullptr);
    }
    itemCreator.SetData(itemContentRtf, itemTemplate);
    itemTemplate->GetObject()->SetActive(false);
}

void MyEmoticonPopUpUI::SetReady(bool ready) {
    for (const Ref<Animator>& animator : emoticonSlotAnimators) {
        if (animator) animator->SetFlag("isReady", ready);
    }
}

// Unlike the tab, a missing record gives the default sprite here; a record without an emoticon is
// still drawn transparent.
void MyEmoticonPopUpUI::DrawSlot(int slot) {
    const Ref<Image>& image = emoticonSlots[slot];
    if (!image) return;
    const EmoticonInventory::Record record = Emoticons().TryGetSlotEmoticonInfo(slot);
    if (!record) {
        Log::Info("{0} : {1}, EmoticonInfo(idx:{2}) can't found", "MyEmoticonPopUpUI", "Open", slot + 1);
        image->SetSprite(ResourceManager::Instance().defaultSprite);
        return;
    }
    if (record->itemNo.empty()) return ShowEmpty(image);
    image->SetSprite(ResourceManager::Instance().GetEmoticonSprite(record->itemNo));
    image->SetColor({1, 1, 1, 1});
}

// Draws as many slots as the scene has bound images, which need not equal kSlotCount.
void MyEmoticonPopUpUI::Open() {
    PopUpUI::Open();
    CancelSetEmoticonSlot();
    for (int slot = 0; slot < static_cast<int>(emoticonSlots.size()); ++slot) DrawSlot(slot);
    itemCreator.UpdateItems(Emoticons().EmoticonCount(), [](int index, Ref<EmoticonItemUI> item) {
        const EmoticonInventory::Record record = Emoticons().TryGetEmoticonInfo(index);
        if (!record) return item->Close();
        item->SetData(index, record);
        item->UpdateUI();
        item->Open();
    });
}

// Repeats the test of MarkSeenWhileShowing, which is private to the tab.
void MyEmoticonPopUpUI::Close() {
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    const auto main = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<UpdatedIconUI> badge = main ? main->EmoticonUpdatedIconUI() : nullptr;
    if (lobby && badge && badge->IsActiveInHierarchy()) {
        lobby->UserClientInfos().UpdateUserInfo(EUserInfoType::EMOTICON_INFO, true);
    }
    PopUpUI::Close();
    CancelSetEmoticonSlot();
}

// The ready flags go up only after the record is found, so a failed lookup leaves the pop-up as it
// was.
void MyEmoticonPopUpUI::ReadySetEmoticonSlot() {
    SoundManager::PlayUISfx("SFX_5004");
    const EmoticonInventory::Record record = Emoticons().TryGetEmoticonInfo(selectedEmoticonIdx);
    if (!record) {
        return Log::Error("{0} : {1}, EmoticonInfo(idx : {2}) not found", "MyEmoticonPopUpUI", "ReadySetEmoticonSlot",
                          selectedEmoticonIdx);
    }
    selectedEmoticonPannel->SetActive(true);
    SetReady(true);
    selectedEmoticonUI->SetData(record->itemNo, true, false, {});
    selectedEmoticonUI->Open();
}

// The same reset as in the tab, with the ready flags lowered through the animators gathered in
// OnWake.
void MyEmoticonPopUpUI::CancelSetEmoticonSlot() {
    selectedEmoticonIdx = -1;
    selectedEmoticonPannel->SetActive(false);
    SetReady(false);
    selectedEmoticonUI->Close();
}

void MyEmoticonPopUpUI::SetEmoticonSlot(int slot) {
    if (NetworkManager::IsRequesting()) return Log::Info("Network Requesting..");
    if (selectedEmoticonIdx == -1) {
        return Log::Info("{0} : {1}, Not set selectEmoticonIdx({2})", "MyEmoticonPopUpUI", "SetEmoticonSlot", -1);
    }
    if (slot < 0 || slot >= DeckPageUI_EmoticonTab::kSlotCount) {
        return Log::Error("{0} : {1}, Slot Index({2}) is out of range", "MyEmoticonPopUpUI", "SetEmoticonSlot", slot);
    }
    const EmoticonInventory::Record record = Emoticons().TryGetEmoticonInfo(selectedEmoticonIdx);
    if (record && Emoticons().ContainSlotEmoticon(record->itemNo)) {
        ForwardCanvasHelper::ShowMessageByTextNo("00242", 1);
        return CancelSetEmoticonSlot();
    }
    selectedSlotIdx = slot;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // Selection and slot are read when the step runs, so nothing may reset them between the tap
    // and this point.
    hub->EnqueueNA(WhileAlive(this, [this] {
        OpenRequestWait();
        if (const EmoticonInventory::Record chosen = Emoticons().TryGetEmoticonInfo(selectedEmoticonIdx)) {
            if (const auto client = Client())
                client->RequestSetEmoticonSlot_New(UserId(), selectedSlotIdx, chosen->itemNo);
        }
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        // The slot was checked against kSlotCount, not against the images bound here. With four
        // images, a save to slot 5 goes through but has nothing to redraw.
        if (selectedSlotIdx < static_cast<int>(emoticonSlots.size())) DrawSlot(selectedSlotIdx);
        CancelSetEmoticonSlot();
    }));
    hub->InvokeNA();
}

}  // namespace duelgate
