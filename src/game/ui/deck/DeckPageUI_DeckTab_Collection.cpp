/*
 * Fills the grid of collected cards and answers taps, drags and sorting on it. The grid splits the
 * inventory's obtainable cards into an owned and a not owned list, each mapping positions from 0
 * to card keys, and numbers its cells through the first list and on into the second. A cell knows
 * just its position: it asks the grid for the key, then reads inventory, deck and client infos to
 * draw itself. Taps travel the other way: the cell records itself as the selection, and the grid
 * opens the pop-up for it. The lists must be built before the cells are updated, and the cells
 * before the main-card marker is placed.
 */
#include "game/ui/deck/DeckPageUI_DeckTab_Collection.h"

#include <algorithm>

#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/core/UITextManager.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/tutorial/HandUI.h"
#include "game/ui/deck/CardInfoPopUpUI.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/deck/DeckPageSteps.h"
#include "game/ui/deck/DeckPageUI_DeckTab_Deck.h"
#include "game/ui/deck/MyCardInfoPopUpUI.h"
#include "game/ui/deck/UIManager_CardDeck.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/Scroll.h"
#include "game/ui/framework/UpdatedIconUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/object/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

REGISTER_COMPONENT(CollectionCard);
REGISTER_COMPONENT(DeckPageUI_DeckTab_Collection);
REGISTER_COMPONENT(ScrollViewInImgCard);

void ScrollViewInImgCard::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("reference", reference);
    fields.Optional("charCardImg", charCardImg);
    fields.Optional("frameImg", frameImg);
}

// Worked out from Key at each call, so it follows a changed Key at once.
ECardType ScrollViewInImgCard::cardType() const {
    return GlobalGameData::GetCardType(Key);
}

namespace {

constexpr std::string_view kClass = "DeckPageUI_DeckTab_Collection";
// During the card steps a tap on another card is ignored, and the tutorial's hand points at this
// card's cell.
constexpr std::string_view kTutorialCard = "C0003";
// Share of the remaining way to the target that the grid scrolls in one frame.
constexpr float kGlidePerFrame = 0.15f;
constexpr float kTapVolume = 0.6f;
// Text numbers of the sort labels. Their places are the sort indexes that SortKeyDic switches on,
// so both must keep the same order, and there must be kSortOrders of them.
constexpr std::string_view kSortNames[] = {"00174", "00175", "00402", "00403"};

// The saved flag is a plain number, so the steps are cast to int for the comparison.
bool IsCardStep(int flag) {
    return flag == static_cast<int>(ETutorialStep::Lobby2) || flag == static_cast<int>(ETutorialStep::Lobby3);
}

void CloseAllDeckPageUI() {
    if (const Ref<DeckPageUI_DeckTab> tab = UIManager_CardDeck::FindDeckTab()) tab->CloseAllUI();
}

// Null while no deck tab is found; callers have to check.
Ref<DeckPageUI_DeckTab_Collection> Grid() {
    const Ref<DeckPageUI_DeckTab> tab = UIManager_CardDeck::FindDeckTab();
    return tab ? tab->CollectionUI() : nullptr;
}

bool isBugCard(std::string_view key) {
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    return lobby && lobby->isBugCard(key);
}

}  // namespace

// --- A cell.

void CollectionCard::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("cardInfoUI", cardInfoUI);
    fields.Optional("updatedIconUI", updatedIconUI);
    fields.Optional("noticeIcon", noticeIcon);
    fields.Optional("useAllCardImg", useAllCardImg);
    fields.Optional("battleDeckFlagObj", battleDeckFlagObj);
    fields.Optional("battleDeckIncludeCountText", battleDeckIncludeCountText);
}

// Looks the grid up again each time. UpdateUI depends on both values, so this has to run first.
void CollectionCard::SetData(int position) {
    itemIdx = position;
    targetUI = Grid();
}

// Tries the position among the owned cards first, then among the others. With neither, the cell
// stays as it was. The key is stored before the inventory is asked, so cardkey can name a card
// whose face was not redrawn.
void CollectionCard::UpdateUI() {
    if (!targetUI) return;
    UserInfo& user = UserInfo::Instance();
    std::string key;
    if (targetUI->TryGetActivatedCardKey(itemIdx, key)) {
        cardkey = key;
        // One flag drives both the notice icon and the greyed face.
        const bool grey = isBugCard(key);
        if (noticeIcon) noticeIcon->SetActive(grey);
        const auto owned = user.inventory.TryGetData(key);
        if (!owned) return;
        if (const auto record = StorageMaster::Common::TryGetUICardData(key)) {
            refCardData = record;
            cardInfoUI->SetData(*record, owned->havePieceCount, grey, owned->level, CardInfoUI::EStyle::Inventory);
        }
        const int inDeck = user.GetCurrentDeck().GetIncludedCardCount(key);
        if (inDeck < 1) {
            if (battleDeckFlagObj) battleDeckFlagObj->SetActive(false);
            if (useAllCardImg) useAllCardImg->SetActive(false);
        } else {
            if (battleDeckFlagObj) battleDeckFlagObj->SetActive(true);
            if (battleDeckIncludeCountText) battleDeckIncludeCountText->SetText(ToText(inDeck));
            // Marks the card as used up once the deck holds as many copies as the player owns:
            // with 2 owned, 1 in the deck leaves the mark off and 2 turn it on.
            if (useAllCardImg) useAllCardImg->SetActive(inDeck >= owned->haveCardCount);
        }
        const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
        const bool isNew = lobby && lobby->UserClientInfos().GetUpdateInfoByKey(EUserInfoType::CARD_INFO, key);
        if (updatedIconUI) updatedIconUI->UpdateIcon(isNew);
    } else if (targetUI->TryGetNotActivatedCardKey(itemIdx, key)) {
        cardkey = key;
        const auto owned = user.inventory.TryGetData(key);
        if (!owned) return;
        // The marks of an owned card are switched off one by one, so the result does not rest on
        // what the cell showed before.
        if (noticeIcon) noticeIcon->SetActive(false);
        if (battleDeckFlagObj) battleDeckFlagObj->SetActive(false);
        if (useAllCardImg) useAllCardImg->SetActive(false);
        if (const auto record = StorageMaster::Common::TryGetUICardData(key)) {
            refCardData = record;
            // The same call as for an owned card, but with the grey flag fixed to true.
            cardInfoUI->SetData(*record, owned->havePieceCount, true, owned->level, CardInfoUI::EStyle::Inventory);
        }
        if (updatedIconUI) updatedIconUI->UpdateIcon(false);
    }
}

void CollectionCard::OnPointerDown(const PointerEvent& event) {
    // A new press starts out as a possible tap; the drag handlers set the flag again if the finger
    // moves on.
    isDrag = false;
    CloseAllDeckPageUI();
    // Lets the grid stop its glide, since the press landed on the cell and not on the grid itself.
    if (targetUI) targetUI->OnPointerDown(event);
}

// The cell receives the drag in place of the scroll view beneath it, so begin, move and end are
// all handed on; without that the grid could not be scrolled by dragging a card.
void CollectionCard::OnBeginDrag(const PointerEvent& event) {
    isDrag = true;
    if (!targetUI) return;
    targetUI->InitSelectCard();
    if (const auto scroll = targetUI->ParentScrollRect()) scroll->OnBeginDrag(event);
}

void CollectionCard::OnDrag(const PointerEvent& event) {
    isDrag = true;
    if (targetUI && targetUI->ParentScrollRect()) targetUI->ParentScrollRect()->OnDrag(event);
}

void CollectionCard::OnEndDrag(const PointerEvent& event) {
    // Stays true after the drag, so that a click reported for the same touch is ignored. The next
    // OnPointerDown clears it.
    isDrag = true;
    if (!targetUI) return;
    targetUI->InitSelectCard();
    if (const auto scroll = targetUI->ParentScrollRect()) scroll->OnEndDrag(event);
}

void CollectionCard::OnPointerClick(const PointerEvent&) {
    SoundManager::PlayUISfx("SFX_5003", false, kTapVolume);
    if (isDrag || !targetUI) return;
    UserInfo& user = UserInfo::Instance();
    // In the card steps a tap passes just for the tutorial's card, and just while the deck still
    // has room.
    if (IsCardStep(user.tutorialFlag) && (user.GetCurrentDeck().isFilled() || cardkey != kTutorialCard)) return;
    // The selection must be set before the next call, which returns at once without one.
    targetUI->SetSelectCard(Ref<CollectionCard>(this));
    // The face itself tells whether the card is owned, and that picks the pop-up.
    targetUI->OnClickCollectionCard(cardInfoUI->IsHaveCard());
    // Opening the card counts as having seen it, so its mark goes out without a redraw of the
    // grid.
    if (updatedIconUI) updatedIconUI->UpdateIcon(false);
}

// --- The grid.

void DeckPageUI_DeckTab_Collection::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("scroll", scroll);
    fields.Required("itemTemplate", itemTemplate);
    fields.Required("contentRtf", contentRtf);
    fields.Optional("mainCardUI", mainCardUI);
    fields.Optional("collectHandUI", collectHandUI);
    fields.Required("sortBtn", sortBtn);
    fields.Required("sortTextLabel", sortTextLabel);
}

// Prepares the item creator, the sort labels and the button, then builds the first view. The
// creator needs its parent and template before CreateCollectionView asks it for cells.
void DeckPageUI_DeckTab_Collection::OnWake() {
    itemCreator.SetData(contentRtf, itemTemplate);
    // The template is a pattern for the cells and must not show as a card of its own.
    itemTemplate->GetObject()->SetActive(false);
    cardSortByNames.clear();
    for (const std::string_view name : kSortNames) cardSortByNames.push_back(UIText(name));
    selectedSortByIndex = 0;
    sortTextLabel->SetText(cardSortByNames[0]);
    sortBtn->OnClickEvent.Add(this, &DeckPageUI_DeckTab_Collection::NextSort);
    stopLerp = true;
    CreateCollectionView();
}

// Returns to scroll position 1 and rebuilds both lists, so that cards gained or changed while the
// page was hidden appear.
void DeckPageUI_DeckTab_Collection::OnEnable() {
    scroll->SetVerticalPosition(1);
    Log::Info("Collection DeckPageUI is Enble");
    CreateCollectionView();
}

void DeckPageUI_DeckTab_Collection::OnDisable() {
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    // Without loaded client infos there is nothing to pass on, and the same holds when the grid's
    // own object is no longer active.
    if (!lobby || !lobby->UserClientInfos().isLoaded() || !GetObject()->IsActive()) return;
    const auto main = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<UpdatedIconUI> badge = main ? main->DeckUpdatedIconUI() : nullptr;
    // With the deck badge showing, the card infos are updated; otherwise the listeners are just
    // told of them.
    if (badge && badge->IsActiveInHierarchy()) {
        lobby->UserClientInfos().UpdateUserInfo(EUserInfoType::CARD_INFO, true);
    } else {
        lobby->UserClientInfos().Broadcast(EUserInfoType::CARD_INFO);
    }
}

// Glides towards scroll position 1 by a fixed share of the remaining way: from 0 it goes to 0.15,
// then 0.2775, and so on. The steps shrink and the glide does not end by itself; a press stops it.
// The share is per frame, so the speed follows the frame rate.
void DeckPageUI_DeckTab_Collection::OnFrame() {
    if (stopLerp) return;
    const float position = scroll->NormalizedPosition().y;
    scroll->SetVerticalPosition(position + (1 - position) * kGlidePerFrame);
}

void DeckPageUI_DeckTab_Collection::OnPointerDown(const PointerEvent&) {
    stopLerp = true;
}

bool DeckPageUI_DeckTab_Collection::TryGetActivatedCardKey(int position, std::string& key) const {
    const std::string* found = haveCardKeys.Find(position);
    if (!found) return false;
    key = *found;
    return true;
}

// The cells of this list follow the owned ones, so the number of owned cards is taken off first.
// With 12 owned cards, position 12 is entry 0 and position 14 is entry 2. A position of an owned
// card gives a negative number, which has no entry.
bool DeckPageUI_DeckTab_Collection::TryGetNotActivatedCardKey(int position, std::string& key) const {
    const std::string* found = notHaveCardKeys.Find(position - haveCardKeys.Count());
    if (!found) return false;
    key = *found;
    return true;
}

// Rebuilds both lists from the inventory and sorts each by the chosen order. Existing cells are
// not touched; UpdateCollectionView has to follow.
void DeckPageUI_DeckTab_Collection::CreateCollectionCardKey() {
    haveCardKeys.Clear();
    notHaveCardKeys.Clear();
    for (const auto& [key, owned] : UserInfo::Instance().inventory.cards) {
        const auto card = StorageMaster::TryGetCardData(key);
        // Cards without a record or not obtainable get no position at all, so the cells close up
        // without gaps.
        if (!card || !card->isObtainable) continue;
        OrderedMap<int, std::string>& keys = owned->haveCardCount < 1 ? notHaveCardKeys : haveCardKeys;
        // The current count is the next free position, which keeps the positions running 0, 1, 2
        // without holes. CellOf relies on this.
        keys.Set(keys.Count(), key);
    }
    SortKeyDic(selectedSortByIndex, haveCardKeys);
    SortKeyDic(selectedSortByIndex, notHaveCardKeys);
}

// Copies the keys with their cost and rarity into a list, sorts that and writes the keys back from
// position 0. With costs 3, 5, 3 for cards A, B, C, order 0 gives B, A, C: the dearest first, and
// A before C because ties keep their order.
void DeckPageUI_DeckTab_Collection::SortKeyDic(int sortIndex, OrderedMap<int, std::string>& keys) {
    std::vector<CardDataForSort> records;
    for (const auto& [position, key] : keys) {
        const ECardType type = GlobalGameData::GetCardType(key);
        // A card whose records are missing is still listed, and sorts as cost 1 and rarity 1.
        int cost = 1;
        int rarity = 1;
        if (type == ECardType::BuildingCharacter || type == ECardType::Character || type == ECardType::Spell) {
            const bool isSpell = type == ECardType::Spell;
            // Cost is read at level 1 whatever level the player's card has, so an upgrade does not
            // move a card in the grid.
            const auto spell = isSpell ? StorageMaster::TryGetSpellData(key, 1) : nullptr;
            const auto unit = isSpell ? nullptr : StorageMaster::TryGetCharacterData(key, 1);
            if (spell || unit) {
                cost = spell ? spell->cost : unit->cost;
                const auto card = StorageMaster::TryGetCardData(key);
                rarity = card ? static_cast<int>(card->cardClass) : 1;
            }
        } else if (type == ECardType::Error) {
            Log::Error("{0} : {1}, CardType({2}) is not implemented.", kClass, "SortKeyDic", type);
            continue;
        } else {
            continue;  // A monster card.
        }
        // The record holds its own copy of the key, so writing into the map below cannot disturb
        // it.
        records.push_back({key, cost, rarity});
    }
    // 0 is cost falling, 1 cost rising, 2 rarity falling, 3 rarity rising. An index outside these
    // sorts like 0. Equal cards must compare as false both ways, hence the strict signs.
    const auto by = [sortIndex](const CardDataForSort& a, const CardDataForSort& b) {
        switch (sortIndex) {
            case 1: return a.cost < b.cost;
            case 2: return a.rarity > b.rarity;
            case 3: return a.rarity < b.rarity;
            default: return a.cost > b.cost;
        }
    };
    std::ranges::stable_sort(records, by);
    for (int position = 0; position < static_cast<int>(records.size()); ++position) {
        keys.Set(position, records[position].cardKey);
    }
}

void DeckPageUI_DeckTab_Collection::NextSort() {
    if (IsCardStep(UserInfo::Instance().tutorialFlag)) return ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
    // Steps through 0, 1, 2, 3 and back to 0.
    selectedSortByIndex = selectedSortByIndex >= kSortOrders - 1 ? 0 : selectedSortByIndex + 1;
    sortTextLabel->SetText(cardSortByNames[selectedSortByIndex]);
    SortCardDeck(selectedSortByIndex);
}

void DeckPageUI_DeckTab_Collection::SortCardDeck(int sortIndex) {
    SortKeyDic(sortIndex, haveCardKeys);
    SortKeyDic(selectedSortByIndex, notHaveCardKeys);
    UpdateCollectionView();
    // Starts the glide in OnFrame, so the player is brought to the beginning of the new order.
    stopLerp = false;
}

void DeckPageUI_DeckTab_Collection::UpdateSortByDropDown(int index) {
    if (!UserInfo::Instance().isCompletedAllTutorial()) return;
    selectedSortByIndex = index;
    CloseAllDeckPageUI();
    UpdateCollectionView();
}

void DeckPageUI_DeckTab_Collection::CreateCollectionView() {
    CreateCollectionCardKey();
    UpdateCollectionView();
}

// Redraws the cells from the lists as they stand. After a change of the deck this is enough; when
// cards were gained or lost, CreateCollectionView must be used, since it builds the lists anew.
void DeckPageUI_DeckTab_Collection::UpdateCollectionView() {
    itemCreator.UpdateItems(haveCardKeys.Count() + notHaveCardKeys.Count(),
                            [this](int position, Ref<CollectionCard> cell) { UpdateCollectionItemUI(position, cell); });
    CloseAllDeckPageUI();
    // Comes after the cells, because the marker is hung on one of them.
    UpdateMainCardUI();
}

// Position first, then drawing: UpdateUI reads the position and the grid that SetData stores.
void DeckPageUI_DeckTab_Collection::UpdateCollectionItemUI(int position, Ref<CollectionCard> cell) {
    cell->SetData(position);
    cell->UpdateUI();
    cell->Open();
}

// Searches the owned cards alone, so a card the player does not own gives null, as does one whose
// cell has not been made. The result of Find is used unchecked because the positions run without
// holes.
Ref<CollectionCard> DeckPageUI_DeckTab_Collection::CellOf(std::string_view cardKey) const {
    for (int position = 0; position < haveCardKeys.Count(); ++position) {
        if (*haveCardKeys.Find(position) != cardKey) continue;
        if (const Ref<CollectionCard> cell = itemCreator.GetItem(position)) return cell;
    }
    return nullptr;
}

void DeckPageUI_DeckTab_Collection::UpdateMainCardUI() {
    if (!mainCardUI) return Log::Error("{0} : {1}, the main-card marker is missing", kClass, "UpdateMainCardUI");
    const std::string mainCard = UserInfo::Instance().MainCardNo();
    const Ref<CollectionCard> cell = mainCard.empty() ? nullptr : CellOf(mainCard);
    // With no main card chosen, or none of its cells in the grid, the marker is hidden instead of
    // staying on the former cell.
    if (!cell) return mainCardUI->Close();
    mainCardUI->SetTargetCard(cell->GetObject());
    mainCardUI->Open();
}

// Brings the selected cell into view, then opens one of two pop-ups: the player's own card with
// its pieces and level, or a plain view of a card not owned.
void DeckPageUI_DeckTab_Collection::OnClickCollectionCard(bool owned) {
    if (!selectedCard) return;
    SoundManager::PlayUISfx("SFX_5003", false, kTapVolume);
    Scroll::ScrollToItem(scroll, selectedCard->GetObject()->GetRect(), true, false);
    const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    UserInfo& user = UserInfo::Instance();
    // A copy, so the key stays valid whatever happens to the selection or its cell while the
    // pop-ups open.
    const std::string key = selectedCard->cardkey;
    if (owned) {
        // A cell drawn before the inventory was filled again may name a card that it holds no record of yet: its
        // pop-up would open on no card at all.
        const auto record = user.inventory.TryGetData(key);
        const Ref<MyCardInfoPopUpUI> popUp = lobby ? lobby->MyCardInfoPopUp() : nullptr;
        if (popUp && record) {
            popUp->SetData(user.Id, key, record->havePieceCount, record->level, CardInfoUI::EStyle::Inventory);
            popUp->Open();
            if (IsCardStep(user.tutorialFlag)) popUp->SetTutorialUI();
        }
    } else if (const Ref<CardInfoPopUpUI> popUp = lobby ? lobby->CardInfoPopUp() : nullptr) {
        // A card the player cannot use yet is shown at the level its class begins at, as it would come.
        const auto card = StorageMaster::TryGetCardData(key);
        const int level = card ? GlobalGameData::GetCardFirstLevel(card->cardClass) : 1;
        popUp->SetData(user.Id, key, 0, level, CardInfoUI::EStyle::Inventory);
        popUp->Open();
    }
    CloseAllDeckPageUI();
}

// Scrolls an owned card's cell into view and returns the cell's object, or null if there is no
// such cell.
Ref<Object> DeckPageUI_DeckTab_Collection::SetCardFocus(std::string_view cardKey, bool) {
    const float height = contentRtf->Size().y;
    // One unit of length as a share of the content: a height of 500 gives 0.002. An empty grid has
    // height 0 and is left out, as the division would fail.
    if (height > 0) scroll->SetVerticalPosition(1 / height);
    const Ref<CollectionCard> cell = CellOf(cardKey);
    if (!cell) return nullptr;
    Scroll::ScrollToItem(scroll, cell->GetObject()->GetRect(), true, false);
    return cell->GetObject();
}

// In the card steps, scrolls to the tutorial's card and puts the hand on it. The old hand is
// closed first, so it does not linger on a former cell while the grid moves.
void DeckPageUI_DeckTab_Collection::SetTutorialUI() {
    if (!IsCardStep(UserInfo::Instance().tutorialFlag)) return;
    CloseCollectHandUI();
    const Ref<Object> cell = SetCardFocus(kTutorialCard, true);
    if (!collectHandUI) return;
    // Under the viewport, so that the hand scrolls and clips with the grid and follows the cell.
    const Ref<UiRect> viewport = scroll->Viewport();
    collectHandUI->SetData(viewport ? viewport->GetObject() : nullptr, cell, Vec3(0), true);
    collectHandUI->Open();
}

void DeckPageUI_DeckTab_Collection::CloseCollectHandUI() {
    if (collectHandUI) collectHandUI->Close();
}

}  // namespace duelgate
