/*
 * Shows today's products as slots that are turned over by a first tap and bought by a second, and
 * replaces them when their time runs out. The panel copies the product list into shared records,
 * and Initialize hands them to the slots by slot index. Each slot moves through a status that
 * selects both its animation trigger and what a tap does. Purchases and refreshes are queued as
 * two steps on the network manager: the first sends the requests, the second reads `isConfirmed`
 * and redraws. The panel's countdown starts the refresh, and a confirmed refresh starts the next
 * countdown.
 */
#include "game/ui/shop/ShopTodayProducts.h"

#include <array>

#include "game/app/EventTrackingHelper.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/UITextManager.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/deck/CardInfoPopUpUI.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/BoxItemInfoPopUpUI.h"
#include "game/ui/shop/PriceColour.h"
#include "game/ui/shop/RewardItems.h"
#include "game/ui/shop/ShopBoxPanel.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/scene/Template.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {
namespace {

using Status = ShopUI_TodayProductItem::ETodayItemStatus;

// PlayAnimation indexes this with the numeric value of the status, so the order here must match
// that of ETodayItemStatus.
constexpr std::array<std::string_view, 6> kTriggers = {"open", "openIdle", "click", "clickIdle", "close", "closeIdle"};
constexpr Vec3 kPressGrowth{0.04f, 0.04f, 0};
constexpr float kCountDownSeconds = 0.5f;
// These two limits are compared with the numeric product type, so a type's place in the enum
// decides whether it gets an info button and which pop-up opens.
constexpr int kLastCardType = static_cast<int>(ETodayProductType::LEGEND_CARD);
constexpr int kLastBoxType = static_cast<int>(ETodayProductType::LARGE_BOX);
/// A discount above this shows the sale mark.
constexpr int kSaleFrom = 5;

// Everything numbered up to LEGEND_PIECE counts as a piece. IsCard takes the values after that up
// to LEGEND_CARD, so a type inserted between them changes group.
bool IsPiece(ETodayProductType type) {
    return static_cast<int>(type) <= static_cast<int>(ETodayProductType::LEGEND_PIECE);
}
bool IsCard(ETodayProductType type) {
    return !IsPiece(type) && static_cast<int>(type) <= kLastCardType;
}
bool IsBox(ETodayProductType type) {
    return type == ETodayProductType::SMALL_BOX || type == ETodayProductType::MIDDLE_BOX ||
           type == ETodayProductType::LARGE_BOX;
}

/// The colour of the slot's lines: blue, purple or gold.
std::string_view LineColour(ETodayProductType type) {
    // UpdateUI appends the result to a sprite name, so the spelling matters: the last case asks
    // for "TodayProduct_Top_Pupple". Cards, gems and emoticons end up there.
    if (IsPiece(type) || type == ETodayProductType::GOLD) return "Blue";
    if (IsBox(type)) return "Gold";
    return "Pupple";
}

// Any type that is neither the small nor the middle box gives "BOX_003", so the caller checks
// IsBox first.
std::string_view BoxOf(ETodayProductType type) {
    return type == ETodayProductType::SMALL_BOX    ? "BOX_001"
           : type == ETodayProductType::MIDDLE_BOX ? "BOX_002"
                                                   : "BOX_003";
}

Ref<UIManager_MainLobby> Lobby() {
    return UIManagerBase::GetManager<UIManager_MainLobby>();
}

}  // namespace

REGISTER_COMPONENT(ShopUI_TodayProductItem);
REGISTER_COMPONENT(ShopUI_ProductOfTodayPanel);

// --- A slot.

void ShopUI_TodayProductItem::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("infoBtn", infoBtn);
    fields.Optional("contentRtf", contentRtf);
    fields.Optional("itemBaseRtf", itemBaseRtf);
    fields.Optional("priceText", priceText);
    fields.Optional("itemCountText", itemCountText);
    fields.Optional("discountText", discountText);
    fields.Optional("saleImg", saleImg);
    fields.Optional("priceTypeImg", priceTypeImg);
    fields.Optional("itemImage", itemImage);
    fields.Optional("topLineImage", topLineImage);
    fields.Optional("bottomButtonImage", bottomButtonImage);
    // The animator is required, unlike the other fields, because PlayAnimation uses it without a
    // null check.
    fields.Required("animator", animator);
    fields.Optional("boughtGroup", boughtGroup);
}

void ShopUI_TodayProductItem::OnWake() {
    if (infoBtn) infoBtn->OnClickEvent.Add(this, &ShopUI_TodayProductItem::OpenInfoPopUp);
    // The resting scale is kept so that a press can grow the content and a release can put back
    // exactly this value.
    originScale = contentRtf ? contentRtf->LocalScale() : Vec3(1);
}

void ShopUI_TodayProductItem::OnDisable() {
    // Hiding ends the animation step; `isPlay` keeps its value until the next step ends.
    animation = {};
}

void ShopUI_TodayProductItem::SetData(Ref<ShopUI_ProductOfTodayPanel> panel, std::shared_ptr<TodayProductData> data) {
    targetPanel = panel;
    // The record is shared with the panel, not copied: marking it bought here changes the panel's
    // entry too.
    itemData = std::move(data);
    // Asks OnLateFrame for one new layout of the price row.
    isSetData = true;
}

void ShopUI_TodayProductItem::StopAnimation() {
    if (animation.IsRunning()) animation.Stop();
}

void ShopUI_TodayProductItem::StartAnimation() {
    // The earlier run is stopped first, so that two routines don't change the status and fire
    // triggers on the same animator.
    StopAnimation();
    animation = StartRoutine(PlayAnimation());
}

void ShopUI_TodayProductItem::Open() {
    UIBase::Open();
    // A product already bought or revealed skips the turning and goes straight to its face-up
    // state; any other starts face down and waits for a tap.
    currStatus = itemData && (itemData->IsBought || itemData->IsOpen == 1) ? Status::ClickIdle : Status::Open;
    StartAnimation();
}

void ShopUI_TodayProductItem::Close() {
    // Drops the view and the record at once, before the closing animation runs. From here taps and
    // redraws do nothing until SetData supplies a new record.
    RemoveItem();
    if (boughtGroup) boughtGroup->SetActive(false);
    currStatus = Status::Close;
    StartAnimation();
}

// Destroying the view lets UpdateUI build another, since it makes one only when there is none. The
// record goes as well, so SetData must come after this call, not before it.
void ShopUI_TodayProductItem::RemoveItem() {
    if (itemView) itemView->Destroy();
    itemView = nullptr;
    itemData = nullptr;
}

Routine ShopUI_TodayProductItem::PlayAnimation() {
    co_await NextFrame();
    // A trigger is fired only once the slot is really visible, so a slot started under a hidden
    // parent waits here.
    co_await Until([this] { return GetObject()->IsActiveInHierarchy(); });
    // The trigger is taken from the status as it is now, before the switch moves it on: a slot in
    // Click plays the Click trigger but is left in ClickIdle.
    const int index = static_cast<int>(currStatus);
    std::string_view trigger;
    if (index < 0 || index >= static_cast<int>(kTriggers.size())) {
        Log::Error("[Error] {0} : {1} Not setting status", "ShopUI_TodayProductItem", "PlayAnimation");
    } else {
        trigger = kTriggers[index];
    }
    switch (currStatus) {
        case Status::Open: currStatus = Status::OpenIdle; break;
        case Status::Close: currStatus = Status::CloseIdle; break;
        case Status::Click:
            currStatus = Status::ClickIdle;
            if (targetPanel && targetPanel->CheckTodayProductRelease())
                EventTrackingHelper::ActiveAllTodayProductTracking();
            // Slots are reported counting from one, so slot index 0 is sent as 1.
            if (itemData) EventTrackingHelper::ActiveTodayProductTracking(itemData->SlotIndex + 1);
            break;
        default: break;
    }
    // Triggers left from an interrupted run are cleared, so only the new one can act.
    animator->ClearTriggers();
    if (!trigger.empty()) animator->Trigger(trigger);
    isPlay = true;
    // Covers both a slot just tapped and one opened face up. UpdateUI starts no animation itself,
    // so this does not loop.
    if (currStatus == Status::ClickIdle) UpdateUI();
    // Waiting for the end of the frame gives the animator time to enter the new state before its
    // length is read. `isPlay` blocks taps for that length.
    co_await EndOfFrame();
    co_await Seconds(animator->StateSeconds());
    isPlay = false;
}

void ShopUI_TodayProductItem::UpdateUI() {
    if (!itemData) return;
    const TodayProductData& data = *itemData;
    // A face-down slot that waits for its tap stays as it is: only a redraw of one that shows a product, or that was
    // opened anew, changes its state.
    if (data.IsBought || data.IsOpen == 1 || currStatus == Status::Click || currStatus == Status::ClickIdle) {
        currStatus = Status::ClickIdle;
    } else if (currStatus != Status::OpenIdle) {
        currStatus = Status::Open;
    }

    const ResourceManager& resources = ResourceManager::Instance();
    if (itemImage) itemImage->GetObject()->SetActive(true);
    const ETodayProductType type = data.ProductType;
    if (IsPiece(type) || IsCard(type)) {
        if (itemImage) itemImage->GetObject()->SetActive(false);
        const auto record = StorageMaster::Common::TryGetUICardData(data.Content);
        // The view is built once per product and reused by later redraws; Initialize calls
        // RemoveItem to get a fresh one. If the card is unknown to the storage, the copy stays as
        // the template has it.
        if (!itemView && itemBaseRtf) {
            const Ref<Object> original = resources.GetTemplate(IsPiece(type) ? "RewardPieceInfo" : "RewardCardInfo");
            itemView = original ? MakeCopy(original, itemBaseRtf) : nullptr;
            if (itemView && record) {
                if (IsPiece(type)) {
                    if (const auto piece = itemView->FindComponent<PieceInfoUI>()) piece->SetData(*record);
                } else if (const auto card = itemView->FindComponent<CardInfoUI>()) {
                    card->SetData(*record, 0, false, 1, CardInfoUI::EStyle::Deck);
                }
            }
        }
        if (itemCountText) {
            itemCountText->SetText(GlobalGameData::CreateCardCountText(data.Count, itemCountText->FontSize()));
            // Moves the count to the last place among its siblings: with four children that is
            // place 3. Without a parent the place is 0.
            itemCountText->GetObject()->SetSiblingPlace(
                itemCountText->GetObject()->Parent() ? itemCountText->GetObject()->Parent()->ChildCount() - 1 : 0);
        }
    } else if (IsBox(type)) {
        UIHelper::SetShopUIByBox(itemImage, itemCountText, type, data.Count, 230, 230);
    } else if (type == ETodayProductType::CASH || type == ETodayProductType::GOLD) {
        UIHelper::SetShopUIByGameMoney(itemImage, itemCountText, type, data.Count, 150, 150);
    } else if (type == ETodayProductType::EMOTICON) {
        UIHelper::SetShopUIByEmoticon(itemImage, data.Content, itemCountText, type, data.Count);
    } else {
        Log::Error("[Error] {0} : {1} Not setting type", "ShopUI_TodayProductItem", "UpdateUI");
    }

    const std::string colour(LineColour(type));
    if (topLineImage) {
        // The old sprite stays when no sprite of that name is found.
        if (const auto sprite = resources.GetLobbyShopItemSprite("TodayProduct_Top_" + colour))
            topLineImage->SetSprite(sprite);
    }
    if (bottomButtonImage) {
        if (const auto sprite = resources.GetLobbyShopItemSprite("TodayProduct_Bottom_" + colour)) {
            bottomButtonImage->SetSprite(sprite);
        }
    }
    if (priceTypeImg) {
        UIHelper::SetShopUIByPaymentType(priceTypeImg, priceText, data.MoneyType, data.Price, 64, 64);
        PriceColour::Follow(priceText, data.MoneyType, data.Price);
    }
    if (boughtGroup) boughtGroup->SetActive(data.IsBought);
    if (infoBtn) {
        // The info button needs a type up to the large box, a product not yet bought and a slot
        // already turned over, so a face-down slot doesn't give away its content.
        infoBtn->GetObject()->SetActive(static_cast<int>(type) <= kLastBoxType && !data.IsBought &&
                                        currStatus == Status::ClickIdle);
    }
    // A discount of 5 shows no mark and 6 shows it. The text below is written for any value, so 20
    // puts a large "20" before a smaller percent sign.
    if (saleImg) saleImg->SetActive(data.Discount > kSaleFrom);
    if (discountText) discountText->SetText(Format("{0}<size=25>%\n{1}</size>", data.Discount, UIText("00370")));
}

// Runs the price row's layout once after SetData, late in the frame when the new text is in place.
// While the price is hidden the request stays pending, so the layout is done on the first frame it
// is visible.
void ShopUI_TodayProductItem::OnLateFrame() {
    if (!isSetData || !priceText || !priceText->GetObject()->IsActiveInHierarchy()) return;
    if (priceText->GetObject()->Parent()) Layouts::RunNow(priceText->GetObject()->Parent());
    isSetData = false;
}

void ShopUI_TodayProductItem::OpenInfoPopUp() {
    if (!itemData) return;
    const int type = static_cast<int>(itemData->ProductType);
    // Pieces and cards share the card pop-up, with Content as the card's key. Boxes go on to the
    // box pop-up below, and later types have none.
    if (type <= kLastCardType) {
        const Ref<UIManager_MainLobby> lobby = Lobby();
        const Ref<CardInfoPopUpUI> popUp = lobby ? lobby->CardInfoPopUp() : nullptr;
        if (!popUp) return;
        popUp->SetData(UserInfo::Instance().Id, itemData->Content, 0, 1, CardInfoUI::EStyle::Deck);
        popUp->UpdateUI();
        return popUp->Open();
    }
    if (type > kLastBoxType) return;
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const Ref<UIManager_MainLobby> lobby = Lobby();
    if (!store || !lobby) return;
    const BoxProductShopData box = store->boxProductInfo.GetBoxProductInfo(itemData->Content);
    // An empty ItemNo is taken as no such box, and nothing opens.
    if (box.ItemNo.empty()) return;
    const Ref<BoxItemInfoPopUpUI> popUp = lobby->AccessUIObject(BoxItemInfoPopUpUI::kName).As<BoxItemInfoPopUpUI>();
    if (!popUp) return;
    popUp->SetData(box, ShopBoxName(itemData->Content), false);
    popUp->Open();
}

void ShopUI_TodayProductItem::OnPointerClick(const PointerEvent&) {
    // A press that became a drag is not a tap, and taps are ignored while an animation plays. Just
    // after Reveal `isPlay` may still be false, but the status is then Click, which neither branch
    // below handles, so a quick second tap sends no second request.
    if (isScroll || isPlay || !itemData) return;
    if (currStatus == Status::ClickIdle) {
        if (itemData->IsBought) return ForwardCanvasHelper::ShowMessageByTextNo("00189", 1);
        const Ref<UIManager_MainLobby> lobby = Lobby();
        if (!lobby || !lobby->MsgPopUp()) return;
        lobby->MsgPopUp()->SetLabels(UIText("00020"), UIText("00111"));
        // The purchase is sent only from the message's action; the tap itself just asks.
        lobby->MsgPopUp()->SetActions(WhileAlive(this, &ShopUI_TodayProductItem::RequestItemPurchase));
        lobby->MsgPopUp()->Open();
    } else if (currStatus == Status::OpenIdle) {
        Reveal();
    }
}

void ShopUI_TodayProductItem::Reveal() {
    NetworkManager::Instance()->CommonRequester()->RequestOpenTodayProductData(UserInfo::Instance().Id,
                                                                               itemData->QuestNo, itemData->SlotIndex);
    // The turn starts without checking the request's result. Click is set before StartAnimation
    // because PlayAnimation reads the status to choose its trigger.
    currStatus = Status::Click;
    StartAnimation();
}

void ShopUI_TodayProductItem::RequestItemPurchase() {
    // Nothing is queued while another request is running, so a repeated confirmation then has no
    // effect.
    if (NetworkManager::IsRequesting()) return;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [this, hub] {
        ForwardCanvasHelper::GetNetworkDelayUI()->Open();
        // Registers this slot under its name for the time of the request; the outcome reaches it
        // through RequestBuyTodayProductResult.
        hub->AddObjForRequestProcessing(std::string(kName), Ref<ShopUI_TodayProductItem>(this));
        if (itemData) hub->CommonRequester()->RequestBuyTodayProduct(UserInfo::Instance().Id, itemData->SlotIndex);
    }));
    // This step relies on the first one's answer having arrived, as it reads the `isConfirmed` set
    // by it. The delay screen is closed before that test, so it goes away after a refused purchase
    // too.
    hub->EnqueueNA(WhileAlive(this, [this] {
        ForwardCanvasHelper::GetNetworkDelayUI()->Close();
        if (!isConfirmed || !itemData) return;
        const Ref<UIManager_MainLobby> lobby = Lobby();
        const Ref<TakeRewardUI> reward = lobby ? lobby->RewardUI() : nullptr;
        // The reward screen needs to know which box to show before it opens; other products skip
        // this.
        if (reward && IsBox(itemData->ProductType) && reward->BoxUI()) {
            reward->BoxUI()->SetBoxData(std::string(BoxOf(itemData->ProductType)));
        }
        EventTrackingHelper::BuyTodayProductTracking(itemData->SlotIndex + 1);
        if (reward) reward->Open();
        if (const Ref<UIManager_Shop> shop = ShopItemPannelUI::parentUI()) shop->UpdateUI();
        UpdateUI();
        // Used up here, so that one confirmation opens the reward screen once.
        isConfirmed = false;
    }));
    hub->InvokeNA();
}

void ShopUI_TodayProductItem::RequestBuyTodayProductResult(bool flag) {
    Log::Info("############## Today product item buy result = {0}", flag);
    if (itemData) itemData->IsBought = true;
    // Decides whether the second step of RequestItemPurchase shows the reward or stops after
    // closing the delay screen.
    isConfirmed = flag;
}

void ShopUI_TodayProductItem::OnPointerDown(const PointerEvent&) {
    // Each press starts as a possible tap; only OnBeginDrag turns it into a scroll.
    isScroll = false;
    if (const Ref<UIManager_Shop> shop = ShopItemPannelUI::parentUI()) shop->startAutoScroll = false;
    // Grows width and height by a fixed 0.04, so a resting scale of 1 becomes 1.04. It is added to
    // the stored scale, so repeated presses don't add up.
    if (contentRtf) contentRtf->SetLocalScale(originScale + kPressGrowth);
}

void ShopUI_TodayProductItem::OnPointerUp(const PointerEvent&) {
    if (contentRtf) contentRtf->SetLocalScale(originScale);
}

void ShopUI_TodayProductItem::OnBeginDrag(const PointerEvent& event) {
    isScroll = true;
    // The slot receives the drag that starts on it, so it passes the event on to let the shop's
    // panels scroll under the finger.
    if (const Ref<UIManager_Shop> shop = ShopItemPannelUI::parentUI(); shop && shop->PanelsScrollRect()) {
        shop->PanelsScrollRect()->OnBeginDrag(event);
    }
}

void ShopUI_TodayProductItem::OnDrag(const PointerEvent& event) {
    if (const Ref<UIManager_Shop> shop = ShopItemPannelUI::parentUI()) shop->OnDrag(event);
}

void ShopUI_TodayProductItem::OnEndDrag(const PointerEvent& event) {
    // The flag stays set until the next press, so a click delivered after the drag neither turns
    // nor buys the product.
    isScroll = true;
    if (const Ref<UIManager_Shop> shop = ShopItemPannelUI::parentUI(); shop && shop->PanelsScrollRect()) {
        shop->PanelsScrollRect()->OnEndDrag(event);
    }
}

// --- The panel.

void ShopUI_ProductOfTodayPanel::Describe(Fields& fields) {
    ShopItemPannelUI::Describe(fields);
    fields.Optional("slotItems", slotItems);
    fields.Optional("expiredDateText", expiredDateText);
}

void ShopUI_ProductOfTodayPanel::SetData(const std::vector<TodayProductData>& list) {
    // An empty list leaves the earlier products in place.
    if (list.empty()) return;
    todayProductDatas.clear();
    // Each product gets its own shared record. Slots may still hold the old records after the
    // clear above, and keep them alive until they are given new ones.
    for (const TodayProductData& product : list)
        todayProductDatas.push_back(std::make_shared<TodayProductData>(product));
}

void ShopUI_ProductOfTodayPanel::Open() {
    OpenAsTarget();
}

void ShopUI_ProductOfTodayPanel::OnEnable() {
    // Hiding the panel ends the countdown, so showing it again restarts it, provided Initialize
    // could read a refresh time.
    if (activeTimeCountDown) StartUpdateCountDown();
}

void ShopUI_ProductOfTodayPanel::OnDisable() {
    countDown = {};
    reRequest = {};
}

void ShopUI_ProductOfTodayPanel::Initialize() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // A missing store or an unreadable time leaves this empty and turns off the restart in
    // OnEnable; the products are still shown.
    refreshTime = store ? DateTime::TryParse(store->NextTodayItemUpdateTime()) : std::nullopt;
    activeTimeCountDown = refreshTime.has_value();
    if (!activeTimeCountDown) {
        Log::Warning("[Warning] {0} : {1} refresh Time convert fail", "ShopUI_ProductOfTodayPanel", "Initialize");
    }
    // Names the base version on purpose: this class's own Open goes through OpenAsTarget instead.
    ShopItemPannelUI::Open();
    for (int i = 0; i < static_cast<int>(todayProductDatas.size()); ++i) {
        const std::shared_ptr<TodayProductData>& product = todayProductDatas[i];
        if (!product) {
            Log::Error("[Error] {0} : {1} Index {2} TodayProduct Data Null", "ShopUI_ProductOfTodayPanel", "Initialize",
                       i);
            continue;
        }
        // The slot comes from the product's SlotIndex, not from its place in the list, so the list
        // may be in any order. A product with no slot is logged and skipped, and the rest go on.
        const Ref<ShopUI_TodayProductItem> slot = GetTodayProductSlotItem(product->SlotIndex);
        if (!slot) {
            Log::Error("[Error] {0} : {1} Index {2} TodaySlotItem Data Null", "ShopUI_ProductOfTodayPanel",
                       "Initialize", product->SlotIndex);
            continue;
        }
        // The order matters: RemoveItem clears the old view and record, SetData puts in the new
        // one, UpdateUI draws it, and Open sets the starting status and plays it.
        slot->RemoveItem();
        slot->SetData(Ref<ShopUI_ProductOfTodayPanel>(this), product);
        slot->UpdateUI();
        slot->Open();
    }
}

void ShopUI_ProductOfTodayPanel::UpdateUI() {
    for (const Ref<ShopUI_TodayProductItem>& slot : slotItems) {
        // Closed slots have no record and are passed over.
        if (slot && slot->ItemData()) slot->UpdateUI();
    }
}

void ShopUI_ProductOfTodayPanel::ClosePanel() {
    ShopItemPannelUI::ClosePanel();
    for (const Ref<ShopUI_TodayProductItem>& slot : slotItems) {
        // Closing empties the slots but leaves `todayProductDatas`, from which Initialize can fill
        // them again.
        if (slot) slot->Close();
    }
}

Ref<ShopUI_TodayProductItem> ShopUI_ProductOfTodayPanel::GetTodayProductSlotItem(int idx) const {
    // Indexes count from zero; one outside the list gives null, which the caller has to check.
    return idx >= 0 && idx < static_cast<int>(slotItems.size()) ? slotItems[idx] : nullptr;
}

// One slot whose check fails is enough for false. Missing slots are passed over, so an empty list
// gives true.
bool ShopUI_ProductOfTodayPanel::CheckTodayProductRelease() const {
    for (const Ref<ShopUI_TodayProductItem>& slot : slotItems) {
        if (slot && !slot->isCheckProduct()) return false;
    }
    return true;
}

void ShopUI_ProductOfTodayPanel::StartUpdateCountDown() {
    if (countDown.IsRunning()) countDown.Stop();
    countDown = StartRoutine(UpdateCountDown());
}

void ShopUI_ProductOfTodayPanel::StartRequestProductUpdate() {
    if (reRequest.IsRunning()) reRequest.Stop();
    // The refresh has its own handle apart from the countdown's, so a new countdown can replace
    // the old one while the refresh is still waiting.
    reRequest = StartRoutine(RequestProductUpdate());
}

Routine ShopUI_ProductOfTodayPanel::UpdateCountDown() {
    co_await NextFrame();
    co_await Until([this] { return GetObject()->IsActiveInHierarchy(); });
    while (true) {
        if (!refreshTime) {
            Log::Info("Refresh Time is not set");
        } else if (const auto now = DateTime::TryParse(TimeManager::Today())) {
            const TimeSpan remaining = *refreshTime - *now;
            // With 30 seconds left the text is updated; at zero or below the refresh starts and
            // this countdown ends, so the refresh is requested once per countdown.
            if (remaining.TotalSeconds() <= 0) {
                StartRequestProductUpdate();
                co_return;
            }
            if (expiredDateText) {
                expiredDateText->SetText(GlobalGameData::GetRemainTimeText(remaining, "FFFFFFFF", "FFFFFFFF"));
            }
        } else {
            Log::Error("[Error] {0} : {1} Time convert failed", "ShopUI_ProductOfTodayPanel", "UpdateCountDown");
        }
        // A missing or unreadable time doesn't end the loop; it tries again half a second later.
        co_await Seconds(kCountDownSeconds);
    }
}

Routine ShopUI_ProductOfTodayPanel::RequestProductUpdate() {
    co_await NextFrame();
    // RequestUpdateProductItem returns at once while a request is running, so the refresh waits
    // its turn here instead of being lost.
    co_await While([] { return NetworkManager::IsRequesting(); });
    Log::Info("Today Item Update Requested Start");
    for (const Ref<ShopUI_TodayProductItem>& slot : slotItems) {
        // The expired products are taken away before the request, so they can't be tapped while
        // the new ones are on their way.
        if (slot) slot->Close();
    }
    RequestUpdateProductItem();
    co_await NextFrame();
    co_await While([] { return NetworkManager::IsRequesting(); });
    Log::Info("Today Item Update Requested End");
}

void ShopUI_ProductOfTodayPanel::RequestUpdateProductItem() {
    if (NetworkManager::IsRequesting()) return;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [this, hub] {
        ForwardCanvasHelper::GetNetworkDelayUI()->Open();
        hub->AddObjForRequestProcessing(std::string(kName), Ref<ShopUI_ProductOfTodayPanel>(this));
        const std::string& id = UserInfo::Instance().Id;
        // Both the next refresh time and the products are requested in this step, because
        // Initialize in the next step reads the two together.
        hub->CommonRequester()->RequestNextTodayUpdateTime(id, true);
        hub->CommonRequester()->RequestTodayProductData_NEW(id, false, true);
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        if (isConfirmed) {
            // Initialize must come first, as it sets the `refreshTime` that the new countdown
            // measures against.
            Initialize();
            StartUpdateCountDown();
            isConfirmed = false;
        }
        // The delay screen closes whether or not the refresh was confirmed.
        ForwardCanvasHelper::GetNetworkDelayUI()->Close();
    }));
    hub->InvokeNA();
}

}  // namespace duelgate
