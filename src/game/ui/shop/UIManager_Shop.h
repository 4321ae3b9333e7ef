#pragma once

#include <memory>

#include "game/ui/framework/Tabs.h"
#include "game/ui/framework/UIBase.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Animator;
class ColumnLayout;
class Image;
class ScrollView;
class ShopUI_BoxPanel;
class ShopUI_CashPannel;
class ShopUI_GoldPannel;
class ShopUI_PackageItemPanel;
class ShopUI_ProductOfTodayPanel;
class SizeFitter;
class UIManager_Shop;
class UiRect;
class XmlDataDic;

/// A panel of the shop page. Its `Close` hides nothing, so that the tabs' page switch leaves every panel in the list;
/// `ClosePanel` hides it. `Open`, which a tab tap calls, scrolls the page to it; a drag that starts on it scrolls the
/// page.
class ShopItemPannelUI : public UIBase, public PointerDownHandler, public DragHandler {
public:
    void Describe(Fields& fields) override;

    /// Shows the panel; the derived panels also make it the page's scroll target.
    void Open() override;
    void Close() override {}
    void ClosePanel() { UIBase::Close(); }
    virtual void Initialize() = 0;

    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    Ref<UiRect> BaseRtf() const { return m_rtf; }
    static Ref<UIManager_Shop> parentUI();

protected:
    /// The base `Open`, and the scroll to the panel when it shows.
    void OpenAsTarget();

    Ref<UiRect> m_rtf;
    Ref<Animator> animator;
};

/// The lobby's shop page: the limited package, today's products, the boxes and the gem and gold panels, one under the
/// other in one scroll view. A tab scrolls the view to its panel (0 package, 1 today's products, 2 boxes, 3 money),
/// and scrolling by hand moves the tab highlight.
class UIManager_Shop : public PageUI_Tab, public PointerClickHandler, public PointerDownHandler, public DragHandler {
public:
    static constexpr int kPackageTab = 0, kTodayTab = 1, kBoxTab = 2, kMoneyTab = 3;

    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;

    void Initialize();
    void UpdateUI();
    void ResizeUI();
    void SetScrollTarget(Ref<UiRect> rect);
    void FocusingGameMoneyPanel() { focusingMoneyPanel = true; }
    void MoveToGameMoneyPanel();

    void OnPointerClick(const PointerEvent&) override {}
    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    /// Only once every tutorial is done.
    bool isCanBuyProduct() const;

    Ref<ScrollView> PanelsScrollRect() const { return panelsScrollRect; }
    Ref<Image> MaskImage() const { return maskImage; }
    Ref<ShopUI_PackageItemPanel> PackagePanel() const { return packagePanel; }
    Ref<ShopUI_ProductOfTodayPanel> ProductOfTodayPanel() const { return productOfTodayPanel; }
    Ref<ShopUI_BoxPanel> BoxPanel() const { return boxPanel; }
    Ref<ShopUI_CashPannel> CashPanel() const { return cashPanel; }
    Ref<ShopUI_GoldPannel> GoldPanel() const { return goldPanel; }
    const std::shared_ptr<XmlDataDic>& textDic() const { return shopTable; }

    bool startAutoScroll = false;
    float TargetVerticalPos() const { return targetVerticalPos; }
    bool IsRequested() const { return isRequested; }

protected:
    void OnWake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine ResizeAutoScroll();
    void CalculateVerticalSize();
    void CalculateTargetPanelNormalizedVerticalPos();
    void ChooseTab(int tab);

    Ref<ScrollView> panelsScrollRect;
    Ref<ColumnLayout> panelsLayout;
    Ref<SizeFitter> panelsSizeFitter;
    Ref<Image> maskImage;
    Ref<ShopUI_PackageItemPanel> packagePanel;
    Ref<ShopUI_ProductOfTodayPanel> productOfTodayPanel;
    Ref<ShopUI_BoxPanel> boxPanel;
    Ref<ShopUI_CashPannel> cashPanel;
    Ref<ShopUI_GoldPannel> goldPanel;
    Ref<Object> termsAndConditionPanel;
    std::shared_ptr<XmlDataDic> shopTable;
    bool isRequested = false;
    bool focusingMoneyPanel = false;
    float packageTargetVerticalPos = 1, goodsTargetVerticalPos = 1, boxTargetVerticalPos = 1, cashTargetVerticalPos = 0;
    float targetVerticalPos = 1;
    RoutineHandle cor_ResizeAutoScroll;
};

}  // namespace duelgate
