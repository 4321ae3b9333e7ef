#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/shop/ShopRecords.h"
#include "game/ui/shop/UIManager_Shop.h"

namespace duelgate {

class Animator;
class Image;
class Label;
class ShopUI_CashPannel;
class ShopUI_GoldPannel;
class UpdatedIconUI;

/// One product of a money panel: gems bought in the device's store, or gold bought with gems.
class ShopGameMoneyItem : public UIBase, public PointerDownHandler, public PointerClickHandler, public DragHandler {
public:
    /// Under this name the purchase waits for its reply.
    static constexpr std::string_view kName = "ShopGameMoneyItem";

    void Describe(Fields& fields) override;

    void SetData(Ref<ShopUI_CashPannel> panel, CashProductItemData item);
    void SetData(Ref<ShopUI_GoldPannel> panel, GoldProductItemData item);
    void SetData(GameMoneyProductItemData item) { targetItem = std::move(item); }

    void Open() override;
    void UpdateUI();
    void PurchaseGameMoney();
    void RequestPurchaseResult(bool flag) { isConfirmed = flag; }
    void RequestPurchaseCashResult(bool flag) { isCashConfirmed = flag; }
    void RequestZirNotificationData();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    bool OnAnimation() const { return onAnimation && anim; }
    const std::optional<CashProductItemData>& CashItem() const { return cashItem; }
    const std::optional<GoldProductItemData>& GoldItem() const { return goldItem; }
    Ref<UIManager_Shop> ManagerScript();

private:
    Ref<UIManager_Shop> managerScript;
    std::optional<GameMoneyProductItemData> targetItem;
    std::optional<CashProductItemData> cashItem;
    std::optional<GoldProductItemData> goldItem;
    bool onAnimation = false;
    Ref<Animator> anim;
    Ref<Image> itemImage;
    Ref<Label> itemNameTxt;
    Ref<Label> itemRewardTxt;
    Ref<Label> itemPriceTxt;
    Ref<UpdatedIconUI> updatedIconUI;
    bool isConfirmed = false;
    bool isCashConfirmed = false;
    Ref<ShopUI_CashPannel> cashTargetUI;
    Ref<ShopUI_GoldPannel> goldTargetUI;
    bool isScroll = false;
};

/// The gem packs of the device's store.
class ShopUI_CashPannel : public ShopItemPannelUI {
public:
    void Describe(Fields& fields) override;
    void Open() override;
    void Initialize() override;
    void SetCashItemData(const std::vector<CashProductData>& list);
    const CashProductItemData* GetItemData(int index) const;

private:
    std::map<int, CashProductItemData> cashDatas;
    std::vector<Ref<ShopGameMoneyItem>> shopCashItems;
};

/// Gold for gems.
class ShopUI_GoldPannel : public ShopItemPannelUI {
public:
    void Describe(Fields& fields) override;
    void Open() override;
    void Initialize() override;
    void UpdateUI();
    void SetGoldItemData(const std::vector<GoldProductData>& list);
    const GoldProductItemData* GetItemData(int index) const;

private:
    std::map<int, GoldProductItemData> goldDatas;
    std::vector<Ref<ShopGameMoneyItem>> shopGoldItems;
};

/// "{0:0,0}" from 10 on, plain digits below.
std::string ShopAmountText(int amount);
/// The sign, a blank and the price with thousands grouped and at most three decimals; nothing if it is no number.
std::optional<std::string> ShopLocalPriceText(std::string_view sign, std::string_view localPrice);

}  // namespace duelgate
