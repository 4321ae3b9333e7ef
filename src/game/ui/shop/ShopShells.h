#pragma once

// The shop's card packs and adventure products, and older views that no screen reaches: records and screens that
// keep their shape, so that the shop can grow into them.

#include <optional>
#include <string>
#include <vector>

#include "game/core/CardData.h"
#include "game/core/ECardClass.h"
#include "game/core/UICardData.h"
#include "game/lobby/data/GiftInventory.h"
#include "game/ui/framework/PopUpUI.h"
#include "game/ui/framework/UIBase.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class Animator;
class CardInfoUI;
class CustomButton;
class Image;
class Label;
class ScrollView;
class UIManager_Shop;
class UpdatedIconUI;
class XmlDataDic;

struct OpenCardData : CardData {
    bool canTakeCard = true;
    int cost = 0;
};

struct CardPackData {
    std::string itemNo;
    std::vector<OpenCardData> cardData;
    int selectableCount = 0, additionalSelectionCount = 0, additionalSelectionCost = 0, mixedCount = 0,
        packMixingCost = 0;
};

struct CardPackPurchaseData {
    std::string itemNo;
    int selectableCount = 0, additionalSelectionCost = 0, packMixingCost = 0, Cost = 0;
};

struct CardPackPurchaseData2 {
    std::string ItemNo;
    int Price = 0;
};

struct CardPackPurchaseItemData : CardPackPurchaseData {
    std::string itemImage;  ///< The name of a lobby shop sprite.
    std::string itemName;
    std::string itemExplain;

    /// From the row of the table whose "ItemNo" is the pack's.
    void SetData(const CardPackPurchaseData& data, const XmlDataDic* xml);
};

struct OpenInkpotCardData {
    std::string cardNo;
    int cardCount = 0;
    ECardClass cardClass{};
    bool isSelected = false;
};

struct AdventureProductData {
    std::string AdventureID;
    int CostGameMoney = 0;
    float CostCash = 0;
};

struct AdventureProductItemData : AdventureProductData {
    std::string itemImage, itemName, itemExplain, advImage;
    void SetData(const AdventureProductData&, const XmlDataDic*) {}
};

/// A card pack's information; its buy action only closes it.
class CardPackInfoPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;
    void Open() override;
    void Close() override;
    void RequestBuyCardPack() { Close(); }
    std::optional<CardPackPurchaseItemData> targetItemData;
    Ref<UIManager_Shop> managerScript() const;

protected:
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    Ref<Image> itemImage;
    Ref<Label> itemName;
    Ref<Label> itemInfo;
    Ref<Image> itemPriceIcon;
    Ref<Label> itemPrice;
};

/// The choice of an additional card of a pack; it does nothing yet.
class AdditonalSelectCardPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;
    void SetCost(int) {}
    void SetTargetCarNo(const std::string&) {}
    void RequestAdditionalSelectCard() {}
    std::string targetCardNo;

protected:
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    Ref<Label> cost;
};

/// A card slot of a card-opening view.
class ShopOpenCard : public UIBase {
public:
    void Describe(Fields& fields) override;
    int GetItemIndex() const { return itemIndex; }
    void Initialize() {}
    void UpdateCardImage() {}
    /// Waits 0.3 s of frame time and ends.
    Routine TimerUpdateCardImage();

private:
    Ref<Animator> anim;
    int itemIndex = 0;
    Ref<Image> cardImage, cardFrame, selectionMark;
    Ref<Label> cost, goldAmount;
    Ref<Object> noticeGobj;
};

/// A card of an older list of today's cards.
class ShopUI_TodayCardItem : public UIBase {
public:
    struct CardItemData {
        std::string cardKey;
        int count = 0;
    };

    void Describe(Fields& fields) override;
    void SetData(CardItemData data) { targetData = std::move(data); }
    void UpdateUI();
    void OpenCardInfoPopUp();
    std::string cardkey() const { return targetData ? targetData->cardKey : ""; }
    Ref<UIManager_Shop> refManager() const;

protected:
    void OnWake() override;

private:
    Ref<ScrollView> parentScrollRect;
    std::shared_ptr<UICardData> uiCarddata;
    std::optional<CardItemData> targetData;
    Ref<CardInfoUI> cardInfoUI;
    Ref<CustomButton> btn;
};

/// An item of a gift list; it does nothing yet.
class GiftInfoItemUI : public UIBase {
public:
    void Describe(Fields& fields) override;
    void SetData(int, const GiftData&) {}
    void UpdateUI() {}
    void OnClickRecvBtn() {}
    void TakeReward() {}
    void ConfirmResult(bool) {}
    int itemIdx = 0;
    GiftData targetData;

private:
    Ref<Label> titleTxt, messageTxt, rewardValue;
    Ref<Image> rewardIcon;
    Ref<CustomButton> recvBtn;
    Ref<UpdatedIconUI> updatedIconUI;
    int iconAvgSize = 0;
    bool confirmResult = false;
};

/// A gift inventory; it does nothing yet.
class GiftInventoryPopUpUI : public PopUpUI {
public:
    void Open() override {}
    void Close() override {}
    void UpdateUI() {}

protected:
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}
};

}  // namespace duelgate
