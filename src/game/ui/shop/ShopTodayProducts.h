/*
 * Declares the slots of a daily offer and the panel that holds them. The panel keeps a list of
 * slots and a list of shared product records; a slot receives one such record together with a
 * reference back to the panel, so the two classes depend on each other. A slot is driven by
 * pointer events and tracks its animation through a status, a play flag and a routine handle. Slot
 * and panel each have an isConfirmed flag of their own and a name under which a reply finds them.
 */
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/ui/shop/ShopRecords.h"
#include "game/ui/shop/UIManager_Shop.h"
#include "platform/time/DateTime.h"

namespace duelgate {

// These types are held only through Ref here, so their names are enough. The panel must be named
// ahead because the slot, which refers to it, is defined first.
class Animator;
class CustomButton;
class Image;
class Label;
class ShopUI_ProductOfTodayPanel;

/// One of today's products: face down until tapped, then bought with gold or gems after a question.
class ShopUI_TodayProductItem : public UIBase,
                                public PointerClickHandler,
                                public PointerDownHandler,
                                public PointerUpHandler,
                                public DragHandler {
public:
    /// Each has an animator trigger of its name, in lower camel case.
    enum class ETodayItemStatus { Open, OpenIdle, Click, ClickIdle, Close, CloseIdle };

    /// Under this name the purchase waits for its reply.
    static constexpr std::string_view kName = "ShopUI_TodayProductItem";

    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    void UpdateUI();
    void RemoveItem();
    void SetData(Ref<ShopUI_ProductOfTodayPanel> panel, std::shared_ptr<TodayProductData> data);
    void StopAnimation();

    // An item without data counts as not bought, so this can be asked before SetData.
    bool isBoughtProduct() const { return itemData && itemData->IsBought; }
    // True only in ClickIdle; while the status is still Click the answer is false.
    bool isCheckProduct() const { return currStatus == ETodayItemStatus::ClickIdle; }
    ETodayItemStatus Status() const { return currStatus; }
    // Returns the pointer by reference without adding an owner, and null as long as no record is
    // stored. Copy it to keep the record beyond the slot's own hold.
    const std::shared_ptr<TodayProductData>& ItemData() const { return itemData; }
    bool IsPlay() const { return isPlay; }

    void OpenInfoPopUp();
    void RequestItemPurchase();
    void RequestBuyTodayProductResult(bool flag);

    void OnPointerClick(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void OnWake() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    void StartAnimation();
    Routine PlayAnimation();
    void Reveal();

    Ref<CustomButton> infoBtn;
    Ref<Object> contentRtf;
    Ref<Object> itemBaseRtf;
    Ref<Label> priceText;
    Ref<Label> itemCountText;
    Ref<Label> discountText;
    Ref<Object> saleImg;
    Ref<Image> priceTypeImg;
    Ref<Image> itemImage;
    Ref<Image> topLineImage;
    Ref<Image> bottomButtonImage;
    Ref<Animator> animator;
    Ref<Object> boughtGroup;

    Ref<ShopUI_ProductOfTodayPanel> targetPanel;
    std::shared_ptr<TodayProductData> itemData;
    Ref<Object> itemView;
    Vec3 originScale{1};
    bool isScroll = false;
    bool isPlay = false;
    bool isConfirmed = false;
    ETodayItemStatus currStatus = ETodayItemStatus::Open;
    bool isSetData = false;
    RoutineHandle animation;
};

/// The four products of today and the countdown to their renewal, when the panel closes its slots and asks for the
/// new ones.
class ShopUI_ProductOfTodayPanel : public ShopItemPannelUI {
public:
    /// Under this name the renewal waits for its replies.
    static constexpr std::string_view kName = "ShopUI_ProductOfTodayPanel";

    void Describe(Fields& fields) override;

    void SetData(const std::vector<TodayProductData>& list);
    void Initialize() override;
    void UpdateUI();
    void Open() override;
    void ClosePanel();
    Ref<ShopUI_TodayProductItem> GetTodayProductSlotItem(int idx) const;
    bool CheckTodayProductRelease() const;

    void RequestUpdateProductItem();
    // Only stores the answer. False is also the starting value, so the flag alone does not tell a
    // refusal from a reply that has not arrived.
    void RequestUpdateProductItemResult(bool flag) { isConfirmed = flag; }
    void StartUpdateCountDown();
    void StartRequestProductUpdate();

    const std::vector<std::shared_ptr<TodayProductData>>& TodayProductDatas() const { return todayProductDatas; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine UpdateCountDown();
    Routine RequestProductUpdate();

    std::vector<Ref<ShopUI_TodayProductItem>> slotItems;
    std::vector<std::shared_ptr<TodayProductData>> todayProductDatas;
    Ref<Label> expiredDateText;
    // Empty means that no time is known, so no real date has to serve as a marker.
    std::optional<DateTime> refreshTime;
    bool isConfirmed = false;
    bool activeTimeCountDown = false;
    // Separate handles let the countdown and the repeated request be stopped independently.
    RoutineHandle countDown;
    RoutineHandle reRequest;
};

}  // namespace duelgate
