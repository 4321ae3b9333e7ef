/*
 * Runs the shop page as one scroll list of panels whose tab highlight follows the scroll position.
 * Opening queues the data requests, then a step that sets up the panels and starts a per-frame
 * routine. That routine glides the list to a target while startAutoScroll is set, and otherwise
 * picks the tab from the position. Panels and page steer it through shared state: a new target
 * sets the flag, a touch clears it, and focusingMoneyPanel asks for a move to the money panels.
 * The tab thresholds depend on finished layout, so the routine computes them before its loop
 * starts.
 */
#include "game/ui/shop/UIManager_Shop.h"

#include <limits>

#include "game/app/EventTrackingHelper.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/LocaleManager.h"
#include "game/core/XmlDataManager.h"
#include "game/core/XmlKeys.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/Scroll.h"
#include "game/ui/framework/UpdatedIconUI.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/MyGameMoneyUI.h"
#include "game/ui/shop/ShopBoxPanel.h"
#include "game/ui/shop/ShopMoneyPanels.h"
#include "game/ui/shop/ShopPackagePanel.h"
#include "game/ui/shop/ShopTodayProducts.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/LineLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SizeFitter.h"

namespace duelgate {
namespace {

/// Of the remaining way to its target, the part that the automatic scroll covers in a frame.
constexpr float kAutoScrollFactor = 0.1f;

}  // namespace

REGISTER_COMPONENT(UIManager_Shop);

// --- A panel.

void ShopItemPannelUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("m_rtf", m_rtf);
}

Ref<UIManager_Shop> ShopItemPannelUI::parentUI() {
    return UIManagerBase::GetManager<UIManager_Shop>();
}

void ShopItemPannelUI::Open() {
    UIBase::Open();
    animator = FindComponent<Animator>();
    // A rectangle wired through Describe wins; otherwise the panel's own is looked up here, so
    // BaseRtf can be null until the panel has been opened once.
    if (!m_rtf) m_rtf = FindComponent<UiRect>();
}

void ShopItemPannelUI::OpenAsTarget() {
    // An inactive panel has no place in the list to scroll to, so the page keeps its current
    // target.
    if (!GetObject()->IsActiveInHierarchy()) return;
    if (const Ref<UIManager_Shop> shop = parentUI()) shop->SetScrollTarget(m_rtf ? m_rtf : FindComponent<UiRect>());
}

void ShopItemPannelUI::OnPointerDown(const PointerEvent&) {
    // Hands the list back to the player; with the flag still set, the page's routine would pull
    // against the finger in every frame.
    if (const Ref<UIManager_Shop> shop = parentUI()) shop->startAutoScroll = false;
}

void ShopItemPannelUI::OnBeginDrag(const PointerEvent& event) {
    // The panel receives the drag in place of the scroll view, so begin, move and end all have to
    // be passed on for the list to follow.
    if (const Ref<UIManager_Shop> shop = parentUI()) shop->OnBeginDrag(event);
}

void ShopItemPannelUI::OnDrag(const PointerEvent& event) {
    if (const Ref<UIManager_Shop> shop = parentUI()) shop->OnDrag(event);
}

void ShopItemPannelUI::OnEndDrag(const PointerEvent& event) {
    if (const Ref<UIManager_Shop> shop = parentUI()) shop->OnEndDrag(event);
}

// --- The page.

void UIManager_Shop::Describe(Fields& fields) {
    PageUI_Tab::Describe(fields);
    fields.Required("panelsScrollRect", panelsScrollRect);
    fields.Optional("panelsLayout", panelsLayout);
    fields.Optional("panelsSizeFitter", panelsSizeFitter);
    fields.Optional("maskImage", maskImage);
    fields.Required("packagePanel", packagePanel);
    fields.Required("productOfTodayPanel", productOfTodayPanel);
    fields.Required("boxPanel", boxPanel);
    fields.Required("cashPanel", cashPanel);
    fields.Required("goldPanel", goldPanel);
    // Initialize tests this one before use, but uses the five panels above without a test and so
    // relies on their being wired.
    fields.Optional("termsAndConditionPanel", termsAndConditionPanel);
}

void UIManager_Shop::OnWake() {
    PageUI_Tab::OnWake();
    isRequested = false;
    shopTable = XmlDataManager::LoadXmlData(XmlKeys::ShopItemTextData, XmlDataManager::EType::ASSET_BUNDLE_XML);
}

void UIManager_Shop::OnDisable() {
    // The loop never ends by itself once it runs, so it is stopped here. Enabling the page again
    // does not bring it back; only ResizeUI starts it.
    if (cor_ResizeAutoScroll.IsRunning()) cor_ResizeAutoScroll.Stop();
    cor_ResizeAutoScroll = {};
}

void UIManager_Shop::OnDestroy() {
    // Empties the table itself, so whoever still holds the pointer from textDic sees it empty too.
    if (shopTable) shopTable->Clear();
}

bool UIManager_Shop::isCanBuyProduct() const {
    return UserInfo::Instance().isCompletedAllTutorial();
}

void UIManager_Shop::Open() {
    // While a request is running the page does not open at all, and nothing is queued for later;
    // the caller has to open it again.
    if (NetworkManager::IsRequesting()) {
        return Log::Warning("[Warning] {0} : {1} NetworkManager is requesting..", "UIManager_Shop", "Open");
    }
    PageUI_Tab::Open();
    EventTrackingHelper::OpenShopPageTracking();
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        lobby->MyMoneyUI()->ChangeLayerOrder();
    }
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // Two steps are queued in order: the first sends the requests, the second builds the panels.
    // Initialize reads the store, so it must stay behind the requests.
    hub->EnqueueNA(WhileAlive(this, [this, hub] {
        ForwardCanvasHelper::GetNetworkDelayUI()->Open();
        const Ref<NodeJSRestfulManager> client = hub->CommonRequester();
        const std::string& id = UserInfo::Instance().Id;
        // Gold and cash products are requested on the first opening after waking only; the
        // requests below go out at each opening. The flag is set when the requests are issued, not
        // when data arrives.
        if (!isRequested) {
            client->RequestGoldProductData(true);
            client->RequestCashProductData(true);
            isRequested = true;
        }
        client->RequestNextTodayUpdateTime(id, true);
        client->RequestTodayProductData_NEW(id, false, true);
        client->RequestLimitedPackageData(id, true);
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        Initialize();
        ResizeUI();
        ForwardCanvasHelper::GetNetworkDelayUI()->Close();
    }));
    hub->InvokeNA();
}

void UIManager_Shop::Initialize() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const auto& tabs = tabInfos();
    // Gives null when the page has fewer tabs than the index asks for, so each use tests the
    // button first.
    const auto tabButton = [&](int tab) { return tab < static_cast<int>(tabs.size()) ? tabs[tab].btn : nullptr; };
    // Without a limited package both the panel and its tab are hidden, and the page starts on
    // today's products instead.
    if (store && store->hasPackageItem()) {
        packagePanel->Initialize();
        if (const auto button = tabButton(kPackageTab)) button->GetObject()->SetActive(true);
        SetCurrentTabIndex(kPackageTab);
    } else {
        Log::Info("####packagePanel Close#########");
        packagePanel->ClosePanel();
        if (const auto button = tabButton(kPackageTab)) button->GetObject()->SetActive(false);
        SetCurrentTabIndex(kTodayTab);
    }
    productOfTodayPanel->Initialize();
    boxPanel->Initialize();
    cashPanel->Initialize();
    goldPanel->Initialize();
    if (termsAndConditionPanel) {
        const Ref<LocaleManager> locale = LocaleManager::Instance();
        termsAndConditionPanel->SetActive(locale && locale->GetLocale() == "KR");
    }
    UpdateTabUIs();
}

void UIManager_Shop::UpdateUI() {
    // Hidden panels are skipped, so a package panel closed by Initialize is not refreshed.
    if (packagePanel && packagePanel->GetObject()->IsActiveInHierarchy()) packagePanel->UpdateUI();
    if (productOfTodayPanel && productOfTodayPanel->GetObject()->IsActiveInHierarchy()) productOfTodayPanel->UpdateUI();
    if (boxPanel && boxPanel->GetObject()->IsActiveInHierarchy()) boxPanel->UpdateUI();
    if (goldPanel && goldPanel->GetObject()->IsActiveInHierarchy()) goldPanel->UpdateUI();
}

void UIManager_Shop::ResizeUI() {
    // Stops the earlier run first, as two loops would both move the list and choose tabs. The
    // restart also computes the thresholds anew, which is needed when panels appear, vanish or
    // change height.
    if (cor_ResizeAutoScroll.IsRunning()) cor_ResizeAutoScroll.Stop();
    cor_ResizeAutoScroll = StartRoutine(ResizeAutoScroll());
}

void UIManager_Shop::SetScrollTarget(Ref<UiRect> rect) {
    // A panel shown in this frame has no place in the list before its layout has run.
    if (panelsScrollRect) Layouts::RunNow(panelsScrollRect->GetObject());
    targetVerticalPos = Scroll::ScrollToItemPage(panelsScrollRect, rect, true, false);
    // The list does not jump: the routine covers the distance over the following frames.
    startAutoScroll = true;
}

void UIManager_Shop::MoveToGameMoneyPanel() {
    if (panelsScrollRect) Layouts::RunNow(panelsScrollRect->GetObject());
    targetVerticalPos = Scroll::ScrollToItemPage(panelsScrollRect, cashPanel->BaseRtf(), true, false);
    startAutoScroll = true;
    // Set by hand because the routine picks no tab while it is gliding.
    SetCurrentTabIndex(kMoneyTab);
    UpdateTabUIs();
    // Cleared so that the routine makes this move once per request, not in every frame.
    focusingMoneyPanel = false;
}

void UIManager_Shop::Close() {
    StopAllRoutines();
    // The handle is dropped along with the stopped routine, so a later ResizeUI starts afresh.
    cor_ResizeAutoScroll = {};
    EventTrackingHelper::CloseShopPageTracking();
    cashPanel->Close();
    goldPanel->Close();
    boxPanel->Close();
    productOfTodayPanel->Close();
    startAutoScroll = false;
    // 1 is the top of the list and 0 the bottom.
    targetVerticalPos = 1;
    focusingMoneyPanel = false;
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (store && lobby && lobby->ShopUpdatedIconUI()) {
        store->UserClientInfos().UpdateUserInfo(EUserInfoType::SHOP_INFO, true, false);
        if (lobby->ShopUpdatedIconUI()->GetObject()->IsActiveInHierarchy())
            lobby->ShopUpdatedIconUI()->UpdateIcon(false);
    }
    PageUI_Tab::Close();
}

void UIManager_Shop::OnPointerDown(const PointerEvent&) {
    startAutoScroll = false;
}

void UIManager_Shop::OnBeginDrag(const PointerEvent& event) {
    if (panelsScrollRect) panelsScrollRect->OnBeginDrag(event);
}

void UIManager_Shop::OnDrag(const PointerEvent& event) {
    if (panelsScrollRect) panelsScrollRect->OnDrag(event);
}

void UIManager_Shop::OnEndDrag(const PointerEvent& event) {
    if (panelsScrollRect) panelsScrollRect->OnEndDrag(event);
}

void UIManager_Shop::CalculateVerticalSize() {
    Layouts::RunNow(GetObject());
}

void UIManager_Shop::CalculateTargetPanelNormalizedVerticalPos() {
    if (!panelsScrollRect) {
        return Log::Error("[Error] {0} : {1} panelsScrollRect is null", "UIManager_Shop",
                          "CalculateTargetPanelNormalizedVerticalPos");
    }
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const bool hasPackage = store && store->hasPackageItem();
    // Stores the scroll position that brings a panel into view; a null rectangle is logged and
    // leaves the field at its former value.
    const auto target = [&](const Ref<UiRect>& rect, float& field, std::string_view panel) {
        if (!rect)
            return Log::Error("[Error] {0} : {1} the rectangle of {2} is null", "UIManager_Shop",
                              "CalculateTargetPanelNormalizedVerticalPos", panel);
        field = Scroll::ScrollToItemPage(panelsScrollRect, rect, true, false);
    };
    if (hasPackage) target(packagePanel->BaseRtf(), packageTargetVerticalPos, "packagePanel");
    target(productOfTodayPanel->BaseRtf(), goodsTargetVerticalPos, "productOfTodayPanel");
    target(boxPanel->BaseRtf(), boxTargetVerticalPos, "boxPanel");
    target(cashPanel->BaseRtf(), cashTargetVerticalPos, "cashPanel");
    // Turns panel positions into switching points, each averaged with the one above. The order
    // matters, since each line uses the result before it. With package 1, today 0.8, boxes 0.4 and
    // cash 0, the points become 0.9 for today, 0.65 for boxes and 0.325 for cash.
    if (hasPackage) goodsTargetVerticalPos = (packageTargetVerticalPos + goodsTargetVerticalPos) / 2;
    boxTargetVerticalPos = (goodsTargetVerticalPos + boxTargetVerticalPos) / 2;
    cashTargetVerticalPos = (boxTargetVerticalPos + cashTargetVerticalPos) / 2;
}

void UIManager_Shop::ChooseTab(int tab) {
    // The loop calls this in each frame of hand scrolling, so the tabs are redrawn only on a
    // change.
    if (currentPageIndex == tab) return;
    SetCurrentTabIndex(tab);
    UpdateTabUIs();
}

Routine UIManager_Shop::ResizeAutoScroll() {
    // Taken before the first wait: if the page was hidden when the routine started, it idles below
    // until stopped, even if the page shows up later.
    const bool shown = GetObject()->IsActiveInHierarchy();
    co_await NextFrame();
    if (!shown) {
        while (true) co_await NextFrame();
    }
    // Layout has to run before the positions are read, otherwise they would come from old panel
    // sizes.
    CalculateVerticalSize();
    co_await EndOfFrame();
    if (!panelsScrollRect) {
        // Called only for its error message, as it returns early without a scroll view.
        CalculateTargetPanelNormalizedVerticalPos();
        co_return;
    }
    CalculateTargetPanelNormalizedVerticalPos();
    co_await EndOfFrame();
    while (true) {
        // Checked inside the loop, so a request made before the layout is ready waits until the
        // positions can be trusted.
        if (focusingMoneyPanel) MoveToGameMoneyPanel();
        const float position = panelsScrollRect->NormalizedPosition().y;
        if (startAutoScroll) {
            // Covers a tenth of the remaining way per frame, so the glide slows near its end: from
            // 1 towards 0 it goes 0.9, 0.81, 0.729. The flag stays set on arrival and holds the
            // list there until a touch or Close.
            panelsScrollRect->SetVerticalPosition(position + (targetVerticalPos - position) * kAutoScrollFactor);
        } else {
            const float p = position - std::numeric_limits<float>::denorm_min();
            // Tested from the bottom of the list upwards, so the first point at or above the
            // position wins. With points 0.325, 0.65 and 0.9, position 0.5 fails the money test
            // and selects the boxes.
            if (cashTargetVerticalPos >= p) {
                ChooseTab(kMoneyTab);
            } else if (boxTargetVerticalPos >= p) {
                ChooseTab(kBoxTab);
            } else if (goodsTargetVerticalPos >= p) {
                ChooseTab(kTodayTab);
            } else if (packageTargetVerticalPos >= p) {
                ChooseTab(kPackageTab);
            }
        }
        co_await NextFrame();
    }
}

}  // namespace duelgate
