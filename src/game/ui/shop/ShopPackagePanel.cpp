/*
 * Shows the limited package on offer in the shop, reveals its rewards, counts down to its end and
 * starts its purchase. Initialize takes the package from LobbyDataManager, fills in its texts and
 * opens the panel. Enabling the panel then chooses between showing the rewards at once and a timed
 * reveal, and disabling it stores a key in Preferences that marks the package as seen. The buy
 * button queues the purchase and its follow-up steps on NetworkManager; a confirmed purchase
 * deletes the offer and rebuilds the shop. A second panel with its own animations and a speech
 * bubble for cards stand apart from that flow.
 */
#include "game/ui/shop/ShopPackagePanel.h"

#include <cmath>

#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GameOptionManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/LocaleManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/shop/IAPManager.h"
#include "game/ui/shop/RewardItems.h"
#include "game/ui/shop/ShopMoneyPanels.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Format.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

// ItemOpen waits this long twice per reward, once before the reward and once before the plus that
// follows it.
constexpr float kRevealStepSeconds = 0.1f;
constexpr float kCountDownSeconds = 0.5f;
// Holder idx is given idx times this as its delay, so holder 2 gets 0.3 s. ShopUI_PackagePanel
// also waits this long after each holder.
constexpr float kHolderDelaySeconds = 0.15f;
/// The panel is as tall as its content and this much more.
constexpr float kPanelMargin = 95;
// Counted in steps of kCountDownSeconds: 19 steps of 0.5 s make the clock jump about every 9.5 s.
constexpr int kJumpEveryTicks = 19;

// The sign comes from the store product behind itemNo. A price that is no number gives an empty
// text, so the label goes blank instead of showing a sign alone.
std::string PriceText(const std::string& itemNo, const std::string& localPrice) {
    const std::string sign = GlobalGameData::GetStoreProductISOSign(IAPManager::GetProductName(itemNo));
    return ShopLocalPriceText(sign, localPrice).value_or("");
}

TimeSpan RemainingUntil(const std::string& expiredDate) {
    return GlobalGameData::TimeDifference(TimeManager::DateFormat, TimeManager::Today(), expiredDate);
}

bool HasContents(const CS_Reward::RewardData& reward) {
    return !reward.contents.empty();
}

// Plus i stands between reward i and reward i + 1. An index past the list or an unset slot is
// ignored, so callers need not know how many plus images the layout holds.
void ShowPlus(const std::vector<Ref<Object>>& plus, size_t index, bool shown) {
    if (index < plus.size() && plus[index]) plus[index]->SetActive(shown);
}

/// Makes the panel as tall as its content and the margin once the content's height changes, and lets the shop lay its
/// panels out again.
void FitToContent(Component& panel, const Ref<UiRect>& content, float& shownHeight) {
    if (!content) return;
    const float height = content->Size().y + kPanelMargin;
    // Both panels call this on every late frame, so the early return keeps the shop from being
    // laid out each time. Exact comparison of floats is enough, because unchanged content gives
    // the same sum again. Content 400 high makes the panel 495 high; a change of width alone does
    // not count.
    if (height == shownHeight) return;
    shownHeight = height;
    if (const Ref<UiRect> own = panel.FindComponent<UiRect>()) own->SetSize({content->Size().x, height});
    // Comes after the panel has its new size, so that the shop measures the new height and not the
    // old one.
    if (const Ref<UIManager_Shop> shop = ShopItemPannelUI::parentUI()) shop->ResizeUI();
}

}  // namespace

REGISTER_COMPONENT(ShopUI_PackageItem);
REGISTER_COMPONENT(ShopUI_PackageItemPanel);
REGISTER_COMPONENT(ShopUI_PackageContentUI);
REGISTER_COMPONENT(ShopUI_PackagePanel);
REGISTER_COMPONENT(ShopUI_MessagePopUpUI);

// --- A reward of the package.

void ShopUI_PackageItem::Describe(Fields& fields) {
    UIBase::Describe(fields);
    // Only the animator and the reward view are bound by name. The panel, the reward and the
    // animation flag are set at run time by SetData and Open(bool).
    fields.Optional("itemAnimator", itemAnimator);
    fields.Optional("itemUI", itemUI);
}

void ShopUI_PackageItem::SetData(Ref<ShopUI_PackageItemPanel> target, CS_Reward::RewardData data) {
    targetUI = target;
    // The holder keeps its own copy of the reward, so it stays valid when the panel's package is
    // replaced or deleted.
    itemData = std::move(data);
}

void ShopUI_PackageItem::SetData(Ref<ShopUI_PackageItemPanel> target, CS_Reward::RewardData data, float newDelay) {
    SetData(target, std::move(data));
    delay = newDelay;
}

void ShopUI_PackageItem::UpdateUI() {
    // Does nothing until SetData has supplied a reward, so SetData has to come first.
    if (!itemUI || !itemData) return;
    itemUI->SetData(*itemData);
    itemUI->UpdateUI();
}

void ShopUI_PackageItem::Open(bool flag) {
    // The flag has to be set before Open(), because OnEnable reads it to choose the trigger.
    isOpenAnim = flag;
    Open();
}

void ShopUI_PackageItem::OnEnable() {
    if (itemAnimator) {
        // Clears what an earlier showing may have left pending, so that only the trigger chosen
        // next can take effect.
        itemAnimator->ClearTriggers();
        itemAnimator->Trigger(isOpenAnim ? "Open" : "Idle");
    }
}

void ShopUI_PackageItem::OnDisable() {
    StopAllRoutines();
    // The reveal is meant for one showing only. With the flag reset, a later plain Open() ends in
    // "Idle".
    isOpenAnim = false;
}

Routine ShopUI_PackageItem::PlayAnimation() {
    co_await Until([this] { return GetObject()->IsActiveInHierarchy(); });
    if (itemAnimator) {
        itemAnimator->ClearTriggers();
        itemAnimator->Trigger("Idle");
    }
}

// --- The panel.

void ShopUI_PackageItemPanel::Describe(Fields& fields) {
    ShopItemPannelUI::Describe(fields);
    fields.Optional("packageAnimator", packageAnimator);
    fields.Optional("contentRtf", contentRtf);
    fields.Optional("titleText", titleText);
    fields.Optional("expiredDateText", expiredDateText);
    fields.Optional("timesValueText", timesValueText);
    fields.Optional("priceText", priceText);
    fields.Optional("plusImage", plusImage);
    fields.Optional("itemLayoutObj", itemLayoutObj);
    fields.Optional("packageItems", packageItems);
}

std::string ShopUI_PackageItemPanel::MakePackageKey(std::string_view id, std::string_view itemNo,
                                                    std::string_view expiredDate) {
    // User, item and expiry together make the key, so another user on the same device, or the same
    // item offered again with a new end, counts as not yet seen. User "7", item "p1" and expiry
    // "E" give "G7p1E".
    return Format("G{0}{1}{2}", id, itemNo, expiredDate);
}

bool ShopUI_PackageItemPanel::LoadKey() const {
    if (!packageData) return false;
    // What the value says does not matter: SaveKey writes "1", and any text that is not empty
    // counts as seen.
    return !Preferences::GetText(MakePackageKey(UserInfo::Instance().Id, packageData->itemNo, packageData->expiredDate))
                .empty();
}

void ShopUI_PackageItemPanel::SaveKey() const {
    if (!packageData) return;
    Preferences::SetText(MakePackageKey(UserInfo::Instance().Id, packageData->itemNo, packageData->expiredDate), "1");
    Preferences::Save();
}

void ShopUI_PackageItemPanel::Initialize() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    packageData = store ? store->ShopPackageData() : nullptr;
    // Without an offer the panel is neither filled nor opened. OnEnable also relies on the package
    // being set before Open().
    if (!packageData) return;
    packageData->titleText = UIText(GlobalGameData::GetLimitPackageName(packageData->itemNo));
    // A discount of 30 gives "30%" and, on a second line in size 25, the UI text 00370.
    packageData->discountText = Format("{0}%<size=25>\n{1}</size>", packageData->discountValue, UIText("00370"));
    // Kept here as the store's plain price. UpdateUI passes it through PriceText, which adds the
    // sign and groups the digits.
    packageData->priceText = GlobalGameData::GetStoreProductLocalPrice(IAPManager::GetProductName(packageData->itemNo));
    UpdateUI();
    Open();
}

TimeSpan ShopUI_PackageItemPanel::Remaining() const {
    // Without a package this is zero, which TimeCountDown treats as run out.
    return packageData ? RemainingUntil(packageData->expiredDate) : TimeSpan();
}

void ShopUI_PackageItemPanel::UpdateUI() {
    if (!packageData) {
        return Log::Error("[Error] {0} : {1} packageData null ref", "ShopUI_PackageItemPanel", "UpdateUI");
    }
    if (titleText) titleText->SetText(packageData->titleText);
    if (timesValueText) timesValueText->SetText(packageData->discountText);
    if (priceText) priceText->SetText(PriceText(packageData->itemNo, packageData->priceText));
    if (expiredDateText) {
        expiredDateText->SetText(GlobalGameData::GetRemainTimeText(Remaining(), "FFFFFFFF", "FFFFFFFF"));
    }
}

void ShopUI_PackageItemPanel::Open() {
    ShopItemPannelUI::Open();
    OpenAsTarget();
}

void ShopUI_PackageItemPanel::ClosePanel() {
    ShopItemPannelUI::ClosePanel();
    // The timed reveal only ever switches plus images on, so they are hidden here to let the next
    // one begin without them.
    for (const Ref<Object>& plus : plusImage) {
        if (plus) plus->SetActive(false);
    }
}

void ShopUI_PackageItemPanel::UpdateItemUI(int idx, Ref<ShopUI_PackageItem> item) {
    if (!item) return;
    // Binds the reward but does not open the holder; the caller decides when it appears. A holder
    // without a reward, or any holder while there is no package, is closed.
    if (packageData && idx < static_cast<int>(packageData->Rewards.size())) {
        item->SetData(Ref<ShopUI_PackageItemPanel>(this), packageData->Rewards[idx]);
        item->UpdateUI();
    } else {
        item->Close();
    }
}

void ShopUI_PackageItemPanel::UpdateItemUI(int idx, Ref<ShopUI_PackageItem> item, bool anim) {
    Log::Info("packageData {0}", packageData != nullptr);
    // Unlike the overload without anim, this one leaves the holder as it is when there is no
    // package, and it opens the holder itself.
    if (!packageData || !item) return;
    const auto& rewards = packageData->Rewards;
    if (idx >= static_cast<int>(rewards.size())) return item->Close();
    item->SetData(Ref<ShopUI_PackageItemPanel>(this), rewards[idx], static_cast<float>(idx) * kHolderDelaySeconds);
    item->UpdateUI();
    item->Open(anim);
    // No plus follows the last holder, so that one is skipped. With four holders and three
    // rewards, holder 1 shows its plus if reward 2 has contents, and holder 2 hides its plus
    // because there is no reward 3. The size check comes first so that rewards[idx + 1] is never
    // read past the end.
    if (idx + 1 < static_cast<int>(packageItems.size())) {
        ShowPlus(plusImage, idx, idx + 1 < static_cast<int>(rewards.size()) && HasContents(rewards[idx + 1]));
    }
}

void ShopUI_PackageItemPanel::OnEnable() {
    if (!packageData) return;
    if (packageAnimator) {
        // A trigger left from the previous showing would otherwise compete with the one set below.
        for (const char* trigger : {"open", "idle", "close"}) packageAnimator->ClearTrigger(trigger);
    }
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // Both conditions must hold: the shop was already visited that day and this package's key is
    // stored. If either fails, or there is no LobbyDataManager, the rewards are revealed one by
    // one.
    const bool seen = store && store->UserClientInfos().IsConfirmedShop() && LoadKey();
    const int rewards = static_cast<int>(packageData->Rewards.size());
    if (seen) {
        if (packageAnimator) {
            packageAnimator->Trigger("idle");
            packageAnimator->SetFlag("IsActiveExplain", true);
        }
        for (int i = 0; i < static_cast<int>(packageItems.size()); ++i) {
            const Ref<ShopUI_PackageItem>& holder = packageItems[i];
            UpdateItemUI(i, holder);
            if (!holder) continue;
            if (i < rewards) {
                holder->Open(false);
            } else {
                holder->Close();
            }
        }
        // Two rewards need one plus and three need two. For other counts the plus images stay as
        // they are.
        if (rewards == 2) {
            ShowPlus(plusImage, 0, true);
            ShowPlus(plusImage, 1, false);
        } else if (rewards == 3) {
            ShowPlus(plusImage, 0, true);
            ShowPlus(plusImage, 1, true);
        }
    } else {
        if (packageAnimator) {
            packageAnimator->Trigger("open");
            packageAnimator->SetFlag("IsActiveExplain", true);
        }
        // Only binds the rewards and closes surplus holders. ItemOpen opens the others in turn.
        for (int i = 0; i < static_cast<int>(packageItems.size()); ++i) UpdateItemUI(i, packageItems[i]);
        // Two reveals running at once would open the same holders out of step, so a running one is
        // stopped first.
        if (cor_openItem.IsRunning()) cor_openItem.Stop();
        cor_openItem = StartRoutine(ItemOpen());
    }
    // The countdown runs in both cases, and one at a time.
    if (cor_timeCountDown.IsRunning()) cor_timeCountDown.Stop();
    cor_timeCountDown = StartRoutine(TimeCountDown());
}

void ShopUI_PackageItemPanel::OnDisable() {
    cor_openItem = {};
    cor_timeCountDown = {};
    // The package counts as seen once the panel has been shown and disabled, not while it is still
    // being revealed.
    if (packageData) SaveKey();
}

Routine ShopUI_PackageItemPanel::ItemOpen() {
    co_await NextFrame();
    // Holders opened under an inactive layout would play their animation unseen, so the reveal
    // waits for the layout. A panel without a layout object goes on at once.
    co_await Until([this] { return !itemLayoutObj || itemLayoutObj->IsActiveInHierarchy(); });
    co_await EndOfFrame();
    // The reveal spans many frames, and Initialize may replace packageData meanwhile. The copy
    // keeps the loop on one list; without a package it is empty and the loop ends at once.
    const auto rewards = packageData ? packageData->Rewards : std::vector<CS_Reward::RewardData>{};
    // Reward i opens about 0.1 + 0.2 * i seconds after the start and its plus 0.1 s later. Three
    // rewards open at 0.1, 0.3 and 0.5 s, with pluses at 0.2 and 0.4 s. A reward without contents
    // stays closed but still takes up its time.
    for (size_t i = 0; i < rewards.size(); ++i) {
        co_await Seconds(kRevealStepSeconds);
        if (i < packageItems.size() && packageItems[i] && HasContents(rewards[i])) packageItems[i]->Open(true);
        co_await Seconds(kRevealStepSeconds);
        if (i + 1 < rewards.size() && HasContents(rewards[i + 1])) ShowPlus(plusImage, i, true);
    }
}

Routine ShopUI_PackageItemPanel::TimeCountDown() {
    co_await NextFrame();
    co_await Until([this] { return GetObject()->IsActiveInHierarchy(); });
    while (true) {
        // Checked before the first wait, so an offer that had already ended when the panel opened
        // is closed at once. An expiry date that does not parse gives zero and closes it too.
        if (Remaining().TotalSeconds() <= 0) ClosePanel();
        if (expiredDateText) {
            expiredDateText->SetText(GlobalGameData::GetRemainTimeText(Remaining(), "FFFFFFFF", "FFFFFFFF"));
        }
        co_await Seconds(kCountDownSeconds);
    }
}

void ShopUI_PackageItemPanel::OnLateFrame() {
    FitToContent(*this, contentRtf, prevHeight);
}

// --- The buy button.

void ShopUI_PackageContentUI::Describe(Fields& fields) {
    UIAnimation::Describe(fields);
    fields.Optional("targetUI", targetUI);
}

void ShopUI_PackageContentUI::OnWake() {
    UIAnimation::OnWake();
    Log::Info("ShopUI_PackageContentUI Awake");
}

void ShopUI_PackageContentUI::OnPointerDown(const PointerEvent& event) {
    // Each press starts as a possible click; only a drag turns it into scrolling.
    isScroll = false;
    // Pointer events are passed on to the panel, so that a drag beginning on the button still
    // reaches it.
    if (targetUI) targetUI->OnPointerDown(event);
    UIAnimation::OnPointerDown(event);
}

void ShopUI_PackageContentUI::OnBeginDrag(const PointerEvent& event) {
    isScroll = true;
    if (targetUI) targetUI->OnBeginDrag(event);
}

void ShopUI_PackageContentUI::OnDrag(const PointerEvent& event) {
    if (targetUI) targetUI->OnDrag(event);
}

void ShopUI_PackageContentUI::OnEndDrag(const PointerEvent& event) {
    // Set again at the end of the drag, so that a click reported for the same press does not start
    // a purchase.
    isScroll = true;
    if (targetUI) targetUI->OnEndDrag(event);
}

void ShopUI_PackageContentUI::OnPointerClick(const PointerEvent&) {
    if (!isScroll) RequestBuyLimitPackage();
}

void ShopUI_PackageContentUI::RequestBuyLimitPackage() {
    // A second tap while a request is running is dropped, so it cannot queue another purchase.
    if (NetworkManager::IsRequesting()) return;
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const std::shared_ptr<PackageItemData> package = store ? store->ShopPackageData() : nullptr;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // The steps are queued in the order in which they depend on each other and started together by
    // InvokeNA. The package is captured as a shared pointer, so its item number and guid stay
    // readable even if LobbyDataManager drops the offer meanwhile.
    hub->EnqueueNA(WhileAlive(this, [this, hub, package] {
        ForwardCanvasHelper::GetNetworkDelayUI()->Open();
        // Registered before the purchase starts, so that the reply can find this button under
        // kName and report through RequestBuyPackageItemResult.
        hub->AddObjForRequestProcessing(std::string(kName), Ref<ShopUI_PackageContentUI>(this));
        if (package) IAPManager::BuyLimitedPackage(package->itemNo, package->guid);
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        const Ref<LocaleManager> locale = LocaleManager::Instance();
        // isConfirmed is read when this step runs, not when it is queued, so it reflects the reply
        // to the purchase. Only confirmed purchases in the "KR" locale ask for the notices.
        if (isConfirmed && locale && locale->GetLocale() == "KR") RequestZirNotificationData();
    }));
    hub->EnqueueNA(WhileAlive(this, [this, hub] {
        hub->CommonRequester()->RequestLimitedPackageData(UserInfo::Instance().Id, true);
        // The offer is deleted before the shop is initialized again, because the package panel
        // takes its offer from LobbyDataManager and would otherwise show the bought one again.
        if (isConfirmed) {
            if (const Ref<LobbyDataManager> lobbyData = LobbyDataManager::Instance())
                lobbyData->DeleteShopPackageData();
            if (const Ref<UIManager_Shop> shop = ShopItemPannelUI::parentUI()) {
                shop->Initialize();
                shop->ResizeUI();
            }
            // Reset so that the next purchase does not count as confirmed before its own reply.
            isConfirmed = false;
        }
        // Runs whether or not the purchase was confirmed, as does closing the delay display that
        // the first step opened.
        if (targetUI) targetUI->Close();
        ForwardCanvasHelper::GetNetworkDelayUI()->Close();
    }));
    hub->InvokeNA();
}

void ShopUI_PackageContentUI::RequestZirNotificationData() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const auto& inbox = store ? store->ZirChatDataMg().ZirChatGroup() : nullptr;
    // The request carries the guid and send date of the last notice held, or blanks if there is
    // none.
    const ZirChatGroupData::Notice last = inbox ? inbox->TryGetLastData() : nullptr;
    NetworkManager::Instance()->CommonRequester()->RequestStackedZirNotificationData(
        UserInfo::Instance().Id, last ? last->guid : "", last ? last->sendDate : "", true);
}

// --- The earlier package panel.

void ShopUI_PackagePanel::Describe(Fields& fields) {
    ShopItemPannelUI::Describe(fields);
    fields.Optional("timePanelAnimator", timePanelAnimator);
    fields.Optional("packageAnimator", packageAnimator);
    fields.Optional("explainAnimator", explainAnimator);
    fields.Optional("clockAnimator", clockAnimator);
    fields.Optional("titleText", titleText);
    fields.Optional("contentText", contentText);
    fields.Optional("expiredDateText", expiredDateText);
    fields.Optional("contentRtf", contentRtf);
    fields.Optional("mulValueText", mulValueText);
    fields.Optional("valueText", valueText);
    fields.Optional("priceTypeText", priceTypeText);
    fields.Optional("packageItems", packageItems);
    fields.Optional("plusImage", plusImage);
    fields.Optional("explainObject", explainObject);
}

void ShopUI_PackagePanel::OnWake() {
    Log::Info("ShopUI_PackagePanel Awake");
}

void ShopUI_PackagePanel::ResetTriggers() {
    if (!packageAnimator) return;
    // Called on opening and on closing, so that no trigger from one showing carries over into the
    // next.
    for (const char* trigger : {"Open", "Opened", "RibbonOpen", "Idle", "Close"})
        packageAnimator->ClearTrigger(trigger);
}

void ShopUI_PackagePanel::Open() {
    ShopItemPannelUI::Open();
    ResetTriggers();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // Here the visit to the shop alone decides; no key per package is looked up as in
    // ShopUI_PackageItemPanel.
    const bool confirmedToday = store && store->UserClientInfos().IsConfirmedShop();
    if (confirmedToday) {
        Log::Info("###############Open without corutine");
        if (timePanelAnimator) timePanelAnimator->Trigger("idle");
        if (packageAnimator) packageAnimator->Trigger("Idle");
        if (explainAnimator) explainAnimator->Trigger("idle");
        for (int i = 0; i < static_cast<int>(packageItems.size()); ++i) UpdateItemUI(i, packageItems[i], false);
    } else {
        Log::Info("###############Open with corutine");
        if (openAnimCor.IsRunning()) openAnimCor.Stop();
        openAnimCor = StartRoutine(OpenAnimation());
    }
    // Must come after openAnimCor is started above, because TimeAnimation waits for that routine
    // if it is running.
    if (timeAnimCor.IsRunning()) timeAnimCor.Stop();
    timeAnimCor = StartRoutine(TimeAnimation());
    OpenAsTarget();
}

void ShopUI_PackagePanel::ClosePanel() {
    ShopItemPannelUI::ClosePanel();
    ResetTriggers();
}

void ShopUI_PackagePanel::UpdateUI() {
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
    // Depends on the language only, so it is set before the check for a package.
    if (priceTypeText && options) priceTypeText->SetText(GlobalGameData::GetPriceType(options->languageType));
    if (!packageData) return;
    if (titleText) titleText->SetText(packageData->titleText);
    if (expiredDateText) {
        expiredDateText->SetText(
            GlobalGameData::GetRemainTimeText(RemainingUntil(packageData->expiredDate), "FFFFFFFF", "FFFFFFFF"));
    }
}

void ShopUI_PackagePanel::UpdateItemUI(int, Ref<ShopUI_PackageItem>, bool) {
    // Binds nothing and leaves the holder untouched; the index, holder and flag are ignored.
    Log::Info("packageData {0}", packageData != nullptr);
    if (!packageData) Log::Info("ShopUI_PackagePanel : no package");
}

Routine ShopUI_PackagePanel::OpenAnimation() {
    co_await NextFrame();
    co_await Until([this] { return GetObject()->IsActiveInHierarchy(); });
    // Counted from activation, the time panel opens at 0.25 s and the package at 0.45 s, then each
    // holder adds 0.15 s. With four holders the ribbon opens at about 1.05 s and the idle state
    // follows one second later.
    co_await Seconds(0.25f);
    if (timePanelAnimator) timePanelAnimator->Trigger("open");
    co_await Seconds(0.2f);
    if (packageAnimator) packageAnimator->Trigger("Open");
    for (int i = 0; i < static_cast<int>(packageItems.size()); ++i) {
        UpdateItemUI(i, packageItems[i], true);
        co_await Seconds(kHolderDelaySeconds);
    }
    if (packageAnimator) packageAnimator->Trigger("RibbonOpen");
    co_await Seconds(1);
    if (packageAnimator) packageAnimator->Trigger("Idle");
    co_await NextFrame();
}

Routine ShopUI_PackagePanel::TimeAnimation() {
    // The clock starts only after the opening animation has ended. When the panel opened without
    // one, it starts at once.
    if (openAnimCor.IsRunning()) co_await openAnimCor;
    if (clockAnimator) clockAnimator->Trigger("idle");
    int ticks = 0;
    while (true) {
        if (expiredDateText) {
            const TimeSpan left = packageData ? RemainingUntil(packageData->expiredDate) : TimeSpan();
            expiredDateText->SetText(GlobalGameData::GetRemainTimeText(left, "FFFFFFFF", "FFFFFFFF"));
        }
        // Counting from 1, the first jump comes on the 19th pass, after 18 waits or about 9 s.
        // Later ones follow every 19 waits.
        if (++ticks == kJumpEveryTicks) {
            if (clockAnimator) clockAnimator->Trigger("jump");
            ticks = 0;
        }
        co_await Seconds(kCountDownSeconds);
    }
}

void ShopUI_PackagePanel::OnLateFrame() {
    FitToContent(*this, contentRtf, prevHeight);
}

// --- The speech bubble.

void ShopUI_MessagePopUpUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("message", message);
    fields.Optional("msgFrameRtf", msgFrameRtf);
}

void ShopUI_MessagePopUpUI::SetRareCard(Ref<UiRect> target) {
    // The target has to be set before Open(), which places the bubble. The three setters build on
    // each other: this one shows one line, SetHeroCard adds a second and SetLegendCard a third.
    targetRtf = target;
    if (message) message->SetText(UIText("00329"));
}

void ShopUI_MessagePopUpUI::SetHeroCard(Ref<UiRect> target) {
    targetRtf = target;
    if (message) message->SetText(Format("{0}\n\r{1}", UIText("00329"), UIText("00330")));
}

void ShopUI_MessagePopUpUI::SetLegendCard(Ref<UiRect> target) {
    targetRtf = target;
    if (message) message->SetText(Format("{0}\n\r{1}\n\r{2}", UIText("00329"), UIText("00330"), UIText("00331")));
}

void ShopUI_MessagePopUpUI::Open() {
    UIBase::Open();
    // The position is taken once, on opening, so the bubble does not follow a card that moves
    // afterwards. Without a target the frame stays where it was.
    if (msgFrameRtf && targetRtf) msgFrameRtf->GetObject()->SetPosition(targetRtf->GetObject()->Position());
}

void ShopUI_MessagePopUpUI::Close() {
    // Only the text is cleared; the target stays. Opening again without one of the setters would
    // show an empty bubble at the previous card.
    if (message) message->SetText("");
    UIBase::Close();
}

}  // namespace duelgate
