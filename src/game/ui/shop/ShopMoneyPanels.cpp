/*
 * Sells gold and gems in two shop panels and runs the purchase. Each panel keeps its products by
 * list position, and `Initialize` pairs product k with widget k and closes widgets that have none.
 * A widget holds either a gold or a cash product, and that decides its price text, whether a tap
 * asks first, and which purchase is sent. The purchase is a queue of steps on `NetworkManager`, of
 * which the later ones act only when `isCashConfirmed` or `isConfirmed` is true.
 */
#include "game/ui/shop/ShopMoneyPanels.h"

#include "game/app/EventTrackingHelper.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/UpdatedIconUI.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/IAPManager.h"
#include "game/ui/shop/MyGameMoneyUI.h"
#include "game/ui/shop/PriceColour.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/text/Parse.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

REGISTER_COMPONENT(ShopGameMoneyItem);
REGISTER_COMPONENT(ShopUI_CashPannel);
REGISTER_COMPONENT(ShopUI_GoldPannel);

std::string ShopAmountText(int amount) {
    // The grouping pattern asks for at least two digits and would write 5 as "05", so amounts
    // below ten are written plainly. 12500 reads "12,500".
    return amount < 10 ? Format("{0}", amount) : Format("{0:0,0}", amount);
}

// Gives no text when the price is not a number, and the caller then leaves its label alone. The
// pattern keeps up to three decimals and drops empty ones: "1100" reads "1,100" after the sign,
// and "4.99" stays "4.99".
std::optional<std::string> ShopLocalPriceText(std::string_view sign, std::string_view localPrice) {
    const std::optional<double> price = TryParse<double>(localPrice);
    if (!price) return std::nullopt;
    return Format("{0} {1:#,0.###}", sign, *price);
}

// --- A product.

void ShopGameMoneyItem::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("onAnimation", onAnimation);
    fields.Optional("anim", anim);
    fields.Optional("itemImage", itemImage);
    fields.Optional("itemNameTxt", itemNameTxt);
    fields.Optional("itemRewardTxt", itemRewardTxt);
    fields.Optional("itemPriceTxt", itemPriceTxt);
    fields.Optional("updatedIconUI", updatedIconUI);
}

Ref<UIManager_Shop> ShopGameMoneyItem::ManagerScript() {
    // Looked up on first use and kept. A failed lookup is not remembered, so the next call tries
    // again, and callers must test the result.
    if (!managerScript) managerScript = UIManagerBase::GetManager<UIManager_Shop>();
    return managerScript;
}

void ShopGameMoneyItem::SetData(Ref<ShopUI_CashPannel> panel, CashProductItemData item) {
    cashTargetUI = panel;
    cashItem = std::move(item);
    // The other product must go: `UpdateUI`, the click and the purchase all test `goldItem` first,
    // so a leftover would make this widget sell gold.
    goldItem.reset();
}

void ShopGameMoneyItem::SetData(Ref<ShopUI_GoldPannel> panel, GoldProductItemData item) {
    goldTargetUI = panel;
    goldItem = std::move(item);
    cashItem.reset();
}

void ShopGameMoneyItem::Open() {
    UIBase::Open();
    UpdateUI();
}

void ShopGameMoneyItem::UpdateUI() {
    if (goldItem) {
        if (itemPriceTxt) {
            itemPriceTxt->SetText(Format("{0}", goldItem->Price));
            // Gold is paid for with gems, hence the cash currency for the colour.
            PriceColour::Follow(itemPriceTxt, EMoneyType::CASH, goldItem->Price);
        }
        if (itemRewardTxt) itemRewardTxt->SetText(ShopAmountText(goldItem->Amount));
    } else if (cashItem) {
        Log::Info("#########Cash Item No = {0}", cashItem->ItemNo);
        const std::string sign = GlobalGameData::GetStoreProductISOSign(IAPManager::GetProductName(cashItem->ItemNo));
        // The label may still follow a gem price from an earlier gold product. A store price is in
        // real money and does not depend on the player's gems.
        PriceColour::Forget(itemPriceTxt);
        if (const auto price = ShopLocalPriceText(sign, cashItem->localPrice); price && itemPriceTxt) {
            itemPriceTxt->SetText(*price);
            Log::Info("Price : {0}", *price);
        }
        if (itemRewardTxt) itemRewardTxt->SetText(ShopAmountText(cashItem->Amount));
    }
}

void ShopGameMoneyItem::OnPointerDown(const PointerEvent&) {
    isScroll = false;
    if ((cashTargetUI || goldTargetUI) && ManagerScript()) ManagerScript()->startAutoScroll = false;
}

void ShopGameMoneyItem::OnBeginDrag(const PointerEvent& event) {
    // Stays set until the next press, so the click that may follow the release does not start a
    // purchase.
    isScroll = true;
    if (ManagerScript() && ManagerScript()->PanelsScrollRect()) ManagerScript()->PanelsScrollRect()->OnBeginDrag(event);
}

void ShopGameMoneyItem::OnDrag(const PointerEvent& event) {
    if (ManagerScript()) ManagerScript()->OnDrag(event);
}

void ShopGameMoneyItem::OnEndDrag(const PointerEvent& event) {
    if (ManagerScript() && ManagerScript()->PanelsScrollRect()) ManagerScript()->PanelsScrollRect()->OnEndDrag(event);
}

void ShopGameMoneyItem::OnPointerClick(const PointerEvent&) {
    if (isScroll) return;
    // Gold asks for confirmation in a message box, whose action starts the purchase. A cash
    // product goes straight to the purchase without that question.
    if (goldItem) {
        const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
        if (!lobby || !lobby->MsgPopUp()) return;
        lobby->MsgPopUp()->SetLabels(UIText("00020"),
                                     Text::Replace(UIText("00110"), "[data1]", Format("{0}", goldItem->Amount)));
        lobby->MsgPopUp()->SetActions(WhileAlive(this, &ShopGameMoneyItem::PurchaseGameMoney));
        lobby->MsgPopUp()->Open();
    } else if (cashItem) {
        PurchaseGameMoney();
    }
}

void ShopGameMoneyItem::PurchaseGameMoney() {
    // A running request ends the attempt with a warning, before anything is queued.
    if (NetworkManager::IsRequesting()) return Log::Warning("NetworkManager is Using");
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // The three steps are only queued here, and `InvokeNA` at the end starts them. `WhileAlive`
    // ties each one to this widget, which they all use.
    hub->EnqueueNA(WhileAlive(this, [this, hub] {
        ForwardCanvasHelper::GetNetworkDelayUI()->Open();
        // Registers the widget before either request goes out, so it is in place when the answer
        // is processed.
        hub->AddObjForRequestProcessing(std::string(kName), Ref<ShopGameMoneyItem>(this));
        if (goldItem) {
            hub->CommonRequester()->RequestBuyGold(UserInfo::Instance().Id, goldItem->ItemNo);
        } else if (cashItem) {
            IAPManager::BuyCashItem(cashItem->ItemNo, false);
        }
    }));
    // Only a confirmed cash purchase fetches notifications. The flag is cleared afterwards, so
    // that a later purchase does not fetch them on an old confirmation.
    hub->EnqueueNA(WhileAlive(this, [this] {
        if (!isCashConfirmed) return;
        RequestZirNotificationData();
        isCashConfirmed = false;
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        // Closed before the test, so the waiting display also goes away after a purchase that was
        // not confirmed.
        ForwardCanvasHelper::GetNetworkDelayUI()->Close();
        if (!isConfirmed) return;
        if (ManagerScript()) ManagerScript()->UpdateUI();
        if (const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>(); lobby && lobby->RewardUI()) {
            lobby->RewardUI()->Open();
        }
        EventTrackingHelper::BuyGoldTracking();
        isConfirmed = false;
    }));
    hub->InvokeNA();
}

// Passes the id and send date of the last notice in the inbox, to mark how far the player's list
// reaches. With no store, no inbox or no notice, both are empty strings.
void ShopGameMoneyItem::RequestZirNotificationData() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const auto& inbox = store ? store->ZirChatDataMg().ZirChatGroup() : nullptr;
    const ZirChatGroupData::Notice last = inbox ? inbox->TryGetLastData() : nullptr;
    NetworkManager::Instance()->CommonRequester()->RequestStackedZirNotificationData(
        UserInfo::Instance().Id, last ? last->guid : "", last ? last->sendDate : "", true);
}

// --- The panels.

void ShopUI_CashPannel::Describe(Fields& fields) {
    ShopItemPannelUI::Describe(fields);
    fields.Optional("shopCashItems", shopCashItems);
}

void ShopUI_CashPannel::Open() {
    OpenAsTarget();
}

// Must run before `Initialize`, which reads this map. It replaces the whole list, and the keys are
// the positions in `list`, starting at 0.
void ShopUI_CashPannel::SetCashItemData(const std::vector<CashProductData>& list) {
    cashDatas.clear();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        CashProductItemData item;
        // Assigns only the base part, which copies the backend's fields; `localPrice` belongs to
        // the derived type and is filled from the store data on the next line.
        static_cast<CashProductData&>(item) = list[i];
        item.localPrice = GlobalGameData::GetStoreProductLocalPrice(IAPManager::GetProductName(item.ItemNo));
        cashDatas[i] = std::move(item);
    }
}

// The pointer leads into the map and holds only until the next `SetCashItemData` clears it. Null
// means that there is no product at that position.
const CashProductItemData* ShopUI_CashPannel::GetItemData(int index) const {
    const auto found = cashDatas.find(index);
    return found == cashDatas.end() ? nullptr : &found->second;
}

void ShopUI_CashPannel::Initialize() {
    ShopItemPannelUI::Open();
    for (int k = 0; k < static_cast<int>(shopCashItems.size()); ++k) {
        const Ref<ShopGameMoneyItem>& view = shopCashItems[k];
        if (!view) {
            Log::Error("[Error] {0} : {1} item {2} is null", "ShopUI_CashPannel", "Initialize", k);
            continue;
        }
        // With 5 products and 6 widgets, the widget at index 5 finds none and closes. Products
        // beyond the last widget are not shown. The widget takes its own copy, so it does not rely
        // on the map afterwards.
        if (const CashProductItemData* item = GetItemData(k)) {
            view->SetData(Ref<ShopUI_CashPannel>(this), *item);
            view->Open();
        } else {
            view->Close();
        }
    }
}

void ShopUI_GoldPannel::Describe(Fields& fields) {
    ShopItemPannelUI::Describe(fields);
    fields.Optional("shopGoldItems", shopGoldItems);
}

void ShopUI_GoldPannel::Open() {
    OpenAsTarget();
}

// Works as for cash, but needs no local price, since gold has a gem price that comes with the
// product.
void ShopUI_GoldPannel::SetGoldItemData(const std::vector<GoldProductData>& list) {
    goldDatas.clear();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        GoldProductItemData item;
        item.SetData(list[i]);
        goldDatas[i] = std::move(item);
    }
}

const GoldProductItemData* ShopUI_GoldPannel::GetItemData(int index) const {
    const auto found = goldDatas.find(index);
    return found == goldDatas.end() ? nullptr : &found->second;
}

void ShopUI_GoldPannel::Initialize() {
    ShopItemPannelUI::Open();
    for (int k = 0; k < static_cast<int>(shopGoldItems.size()); ++k) {
        const Ref<ShopGameMoneyItem>& view = shopGoldItems[k];
        if (!view) {
            Log::Error("[Error] {0} : {1} item {2} is null", "ShopUI_GoldPannel", "Initialize", k);
            continue;
        }
        // The same pairing by position as in the cash panel; `Open` also draws the widget, so no
        // separate `UpdateUI` is needed here.
        if (const GoldProductItemData* item = GetItemData(k)) {
            view->SetData(Ref<ShopUI_GoldPannel>(this), *item);
            view->Open();
        } else {
            view->Close();
        }
    }
}

// Redraws the widgets with the products they already hold. A new product list needs `Initialize`
// to reach them.
void ShopUI_GoldPannel::UpdateUI() {
    for (const Ref<ShopGameMoneyItem>& view : shopGoldItems) {
        if (view) view->UpdateUI();
    }
}

}  // namespace duelgate
