/*
 * Declares the collection grid, its cells and the record it sorts by. Grid and cell refer to each
 * other: the cell asks the grid for the key at its position and reports taps and presses to it,
 * while the grid makes, fills and selects cells. The two key lists are the shared state behind
 * this, and a position means something just as long as they are not rebuilt or sorted; cells must
 * then be updated again.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/ECardClass.h"
#include "game/core/ECardType.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/collections/OrderedMap.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class CardInfoUI;
class CustomButton;
class DeckPageUI_DeckTab_Collection;
class HandUI;
class Image;
class Label;
class LobbyDeckUI_MainCardUI;
class ScrollView;
class UiRect;
class UpdatedIconUI;
struct UICardData;

/// What the collection sorts a card by.
struct CardDataForSort {
    std::string cardKey;
    // Cost of the unit or spell at level 1.
    int cost = 0;
    // The card class as a number; a higher one comes first in order 2 and last in order 3.
    int rarity = 0;
};

/// One cell of the collection: the card's face with its pieces, its copies in the deck and whether it is new.
class CollectionCard : public UIBase, public PointerClickHandler, public PointerDownHandler, public DragHandler {
public:
    void Describe(Fields& fields) override;
    // Stores the position and finds the grid; call it before UpdateUI.
    void SetData(int position);
    // Redraws from the current inventory and deck; does nothing without a grid.
    void UpdateUI();
    void OnPointerClick(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    // Counts through the owned cards first and on into the others.
    int itemIdx = 0;
    // The key last drawn here. It can be out of date once the inventory or the order changes,
    // until the next UpdateUI.
    std::string cardkey;
    std::shared_ptr<UICardData> refCardData;
    Ref<CardInfoUI> CardInfo() const { return cardInfoUI; }

private:
    Ref<CardInfoUI> cardInfoUI;
    Ref<UpdatedIconUI> updatedIconUI;
    Ref<Image> noticeIcon;
    Ref<Image> useAllCardImg;
    Ref<Object> battleDeckFlagObj;
    Ref<Label> battleDeckIncludeCountText;
    // Found anew by SetData; null when there is no deck tab, and the handlers check for that.
    Ref<DeckPageUI_DeckTab_Collection> targetUI;
    // True from the first drag until the next press, so the click that may end a drag opens
    // nothing.
    bool isDrag = false;
};

/// A card picture of a card scroll view; a shell whose operations do nothing.
class ScrollViewInImgCard : public UIBase {
public:
    void Describe(Fields& fields) override;
    void Open() override {}
    void Close() override {}
    void InitCardTransform(Ref<ScrollView> /*scroll*/, Ref<UIBase> /*owner*/) {}
    void SetCardData(std::string /*name*/, std::string /*key*/) {}
    void SelectCard() {}
    void UnselectCard() {}
    ECardType cardType() const;

    Ref<UIBase> reference;
    Ref<Image> charCardImg;
    Ref<Image> frameImg;
    std::string Name;
    std::string Key;
    bool isSelect = false;
};

/// Every obtainable card that the player holds, owned ones first, sorted by one of four orders.
class DeckPageUI_DeckTab_Collection : public UIBase, public PointerDownHandler {
public:
    // Must match the number of sort labels and the cases in SortKeyDic.
    static constexpr int kSortOrders = 4;

    void Describe(Fields& fields) override;

    Ref<ScrollView> ParentScrollRect() const { return scroll; }
    const OrderedMap<int, std::string>& HaveCardKeys() const { return haveCardKeys; }
    const OrderedMap<int, std::string>& NotHaveCardKeys() const { return notHaveCardKeys; }
    Ref<LobbyDeckUI_MainCardUI> MainCardUI() const { return mainCardUI; }

    // The cell that the next OnClickCollectionCard acts on; null when nothing is chosen or a drag
    // has begun.
    Ref<CollectionCard> selectedCard;
    void SetSelectCard(Ref<CollectionCard> card) { selectedCard = card; }
    void InitSelectCard() { selectedCard = nullptr; }
    void CloseAllUI() { selectedCard = nullptr; }

    int selectedSortByIndex = 0;
    int selectedSortByType() const { return selectedSortByIndex; }

    // The two lookups share one numbering. Each returns false and leaves key alone if the position
    // belongs to the other list or to none.
    bool TryGetActivatedCardKey(int position, std::string& key) const;
    bool TryGetNotActivatedCardKey(int position, std::string& key) const;

    // Builds the lists and then the cells; UpdateCollectionView does the second half alone.
    void CreateCollectionView();
    void UpdateCollectionView();
    void CreateCollectionCardKey();
    /// Stable: equal keys keep their order.
    static void SortKeyDic(int sortIndex, OrderedMap<int, std::string>& keys);
    // Sorts the existing lists, redraws and starts the glide.
    void SortCardDeck(int sortIndex);
    void UpdateCollectionItemUI(int position, Ref<CollectionCard> cell);
    void OnClickCollectionCard(bool owned);
    void UpdateMainCardUI();
    void UpdateSortByDropDown(int index);
    Ref<Object> SetCardFocus(std::string_view cardKey, bool direct);
    void SetTutorialUI();
    void CloseCollectHandUI();
    void OnPointerDown(const PointerEvent& event) override;

    // While false, OnFrame keeps pulling the grid to position 1, against any other scrolling, so a
    // press sets it to true.
    bool stopLerp = true;
    Ref<Label> SortTextLabel() const { return sortTextLabel; }
    // Looks among owned cards alone; null if the card has no cell.
    Ref<CollectionCard> CellOf(std::string_view cardKey) const;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void NextSort();

    Ref<ScrollView> scroll;
    Ref<CollectionCard> itemTemplate;
    Ref<UiRect> contentRtf;
    UIItemCreator<CollectionCard> itemCreator;
    // Position to key, without holes from 0; the sizes of both lists together give the number of
    // cells.
    OrderedMap<int, std::string> haveCardKeys;
    OrderedMap<int, std::string> notHaveCardKeys;
    Ref<LobbyDeckUI_MainCardUI> mainCardUI;
    // Label texts by sort index, filled in OnWake.
    std::vector<std::string> cardSortByNames;
    Ref<CustomButton> sortBtn;
    Ref<Label> sortTextLabel;
    /// The tutorial's hand, which the card-upgrade and deck-setting steps place on the "C0003" cell.
    Ref<HandUI> collectHandUI;
};

}  // namespace duelgate
