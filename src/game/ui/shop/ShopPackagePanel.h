#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/lobby/data/CS_Reward.h"
#include "game/ui/framework/UIAnimation.h"
#include "game/ui/shop/PackageItemData.h"
#include "game/ui/shop/UIManager_Shop.h"

namespace duelgate {

class Animator;
class Label;
class LobbyRewardItemUI;
class ShopUI_PackageItemPanel;

/// One reward of the package on offer.
class ShopUI_PackageItem : public UIBase {
public:
    void Describe(Fields& fields) override;
    void SetData(Ref<ShopUI_PackageItemPanel> target, CS_Reward::RewardData data);
    void SetData(Ref<ShopUI_PackageItemPanel> target, CS_Reward::RewardData data, float newDelay);
    void UpdateUI();
    void Open(bool flag);
    void Open() override { UIBase::Open(); }
    void Close() override { UIBase::Close(); }
    bool IsOpenAnim() const { return isOpenAnim; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine PlayAnimation();

    Ref<ShopUI_PackageItemPanel> targetUI;
    std::optional<CS_Reward::RewardData> itemData;
    Ref<Animator> itemAnimator;
    Ref<LobbyRewardItemUI> itemUI;
    float delay = 0;
    bool isOpenAnim = false;
};

/// The limited package on offer: its rewards, discount, local price and a countdown to its end. It reveals the
/// rewards one by one, unless the package was seen before on a day on which the shop was already visited.
class ShopUI_PackageItemPanel : public ShopItemPannelUI {
public:
    void Describe(Fields& fields) override;
    void Initialize() override;
    void UpdateUI();
    void UpdateItemUI(int idx, Ref<ShopUI_PackageItem> item);
    void UpdateItemUI(int idx, Ref<ShopUI_PackageItem> item, bool anim);
    void Open() override;
    void ClosePanel();

    bool LoadKey() const;
    void SaveKey() const;
    static std::string MakePackageKey(std::string_view id, std::string_view itemNo, std::string_view expiredDate);

    const std::shared_ptr<PackageItemData>& PackageData() const { return packageData; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    Routine ItemOpen();
    Routine TimeCountDown();
    /// Expiry minus now; zero for a date that does not parse.
    TimeSpan Remaining() const;

    Ref<Animator> packageAnimator;
    Ref<UiRect> contentRtf;
    Ref<Label> titleText;
    Ref<Label> expiredDateText;
    Ref<Label> timesValueText;
    Ref<Label> priceText;
    std::vector<Ref<Object>> plusImage;
    Ref<Object> itemLayoutObj;
    std::vector<Ref<ShopUI_PackageItem>> packageItems;
    std::shared_ptr<PackageItemData> packageData;
    float prevHeight = 0;
    RoutineHandle cor_openItem;
    RoutineHandle cor_timeCountDown;
};

/// The package's buy button, which buys through the device's store.
class ShopUI_PackageContentUI : public UIAnimation, public PointerClickHandler, public DragHandler {
public:
    /// Under this name the purchase waits for the report's reply.
    static constexpr std::string_view kName = "ShopUI_PackageContentUI";

    void Describe(Fields& fields) override;
    void RequestBuyLimitPackage();
    void RequestBuyPackageItemResult(bool flag) { isConfirmed = flag; }
    void RequestZirNotificationData();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void OnWake() override;

private:
    Ref<ShopUI_PackageItemPanel> targetUI;
    bool isScroll = false;
    bool isConfirmed = false;
};

/// An earlier package panel that no shop page holds; it keeps its looks and binds no reward.
class ShopUI_PackagePanel : public ShopItemPannelUI {
public:
    void Describe(Fields& fields) override;
    void Initialize() override {}
    void Open() override;
    void ClosePanel();
    void UpdateUI();
    void UpdateItemUI(int idx, Ref<ShopUI_PackageItem> item, bool anim);

protected:
    void OnWake() override;
    void OnLateFrame() override;

private:
    Routine OpenAnimation();
    Routine TimeAnimation();
    void ResetTriggers();

    Ref<Animator> timePanelAnimator;
    Ref<Animator> packageAnimator;
    Ref<Animator> explainAnimator;
    Ref<Animator> clockAnimator;
    Ref<Label> titleText;
    Ref<Label> contentText;
    Ref<Label> expiredDateText;
    Ref<UiRect> contentRtf;
    Ref<Label> mulValueText;
    Ref<Label> valueText;
    Ref<Label> priceTypeText;
    RoutineHandle openAnimCor;
    std::vector<Ref<ShopUI_PackageItem>> packageItems;
    std::vector<Ref<Object>> plusImage;
    Ref<Object> explainObject;
    RoutineHandle timeAnimCor;
    std::shared_ptr<PackageItemData> packageData;
    float prevHeight = 0;
};

/// A speech bubble over a card of a package, naming the classes that it may be of.
class ShopUI_MessagePopUpUI : public UIBase {
public:
    void Describe(Fields& fields) override;
    void SetRareCard(Ref<UiRect> target);
    void SetHeroCard(Ref<UiRect> target);
    void SetLegendCard(Ref<UiRect> target);
    void Open() override;
    void Close() override;

private:
    Ref<Label> message;
    Ref<UiRect> msgFrameRtf;
    Ref<UiRect> targetRtf;
};

}  // namespace duelgate
