/*
 * Sells gem packs and packages through the platform store and reports each purchase to the game
 * server. A buy call checks the id against a fixed catalogue and starts the store's purchase,
 * whose outcome comes back through the listener. Purchases that are reported stay pending in the
 * store until the server's answer confirms them, and one that arrives before the player is in the
 * lobby waits there to be delivered again. The package GUID and the immediate-open flag are set
 * before the purchase starts because the listener reads them later.
 */
#include "game/ui/shop/IAPManager.h"

#include <array>
#include <memory>
#include <vector>

#include "game/app/EventTrackingHelper.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/LocaleManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/InteractionPopUpUI_2.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/shop/ShopBoxPanel.h"
#include "platform/log/Log.h"
#include "platform/loop/PerRun.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

// Builds ids with both ends included, padded with zeros to the width: prefix "lp", number 20 and
// width 3 give "lp020".
std::vector<std::string> Numbered(std::string_view prefix, int first, int last, int width) {
    std::vector<std::string> ids;
    const std::string digits = "{0:" + std::string(width, '0') + "}";
    for (int n = first; n <= last; ++n) ids.push_back(std::string(prefix) + Format(digits, n));
    return ids;
}

/// The catalogue in registration order: there is no lp019 and no cash1009; lp037 and cash1039 take their places.
const std::vector<std::string>& Catalogue() {
    // Built once on first use. The order is a rule, not a matter of taste: IsGemPack and IsPackage
    // decide by position. Gem packs hold positions 0 to 5, the lp ids 6 to 41 and the cash ids 42
    // to 79, so an id added in the middle shifts the ones behind it.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> all = Numbered("g", 1, 6, 4);
        for (const auto& id : Numbered("lp", 1, 18, 3)) all.push_back(id);
        all.push_back("lp037");
        for (const auto& id : Numbered("lp", 20, 36, 3)) all.push_back(id);
        for (const auto& id : Numbered("cash", 1001, 1008, 4)) all.push_back(id);
        all.push_back("cash1039");
        for (const auto& id : Numbered("cash", 1010, 1038, 4)) all.push_back(id);
        return all;
    }();
    return ids;
}

// Both sizes must match the blocks built above: 6 g ids, then 18 + 1 + 17 = 36 lp ids.
constexpr size_t kGemPacks = 6;
constexpr size_t kPackages = 36;

// Looks at positions from up to but not including to, and stops at the catalogue's end if to lies
// beyond it.
bool InRange(std::string_view storeId, size_t from, size_t to) {
    const auto& ids = Catalogue();
    for (size_t i = from; i < to && i < ids.size(); ++i) {
        if (ids[i] == storeId) return true;
    }
    return false;
}

// Receives the store's callbacks. Its initialized flag is one of the conditions of
// IAPManager::IsInitialized, so a failed start keeps purchases shut.
class Listener final : public Store::Listener {
public:
    void OnInitialized() override {
        Log::Info("####Shop Controller : {0} ", "desktop store");
        initialized = true;
    }
    void OnInitializeFailed(Store::InitializationFailure reason) override {
        Log::Info("OnInitializeFailed InitializationFailureReason:{0}", reason);
        initialized = false;
    }
    Store::PurchaseAnswer ProcessPurchase(const Store::Purchase& purchase, const Store::Product& product) override;
    void OnPurchaseFailed(const Store::Product& product, Store::PurchaseFailure reason) override;

    bool initialized = false;
};

struct State {
    std::unique_ptr<Listener> instance;
    std::string currentLimitedPackageGUID;
    bool immediatelyOpen = false;
};

PerRun<State> state;

/// Whether a report may go out now: from the lobby of a signed-in player.
bool CanReport() {
    // ProcessPurchase goes on to use the user id and the network manager without further checks,
    // so both are settled here.
    return LobbyManager::Instance() && !UserInfo::Instance().Id.empty() && NetworkManager::Instance();
}

void Listener::OnPurchaseFailed(const Store::Product& product, Store::PurchaseFailure reason) {
    // Each failure is logged, but only CannotBeKept brings up a notice.
    Log::Info("OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}", product.id, reason);
    // The desktop store draws no notice of its own, so the player learns here why nothing was bought.
    if (reason != Store::PurchaseFailure::CannotBeKept) return;
    if (const Ref<InteractionPopUpUI_2> notice = ForwardCanvasHelper::GetGenericInteractionPopUpUI()) {
        notice->SetData(UIText("24900"), UIText("24904"), UIText("00050"), {});
        notice->Open();
    }
}

// Sends the purchase to the server by the kind of its product. Pending leaves it with the store
// until OnReportAnswered confirms it, so a purchase is not finished before the server has
// answered. An id of neither kind is logged and completed at once, as no request goes out whose
// answer could confirm it.
Store::PurchaseAnswer Listener::ProcessPurchase(const Store::Purchase& purchase, const Store::Product& product) {
    if (!CanReport()) {
        Log::Info("IAPManager : {0} waits for the lobby", purchase.transactionId);
        return Store::PurchaseAnswer::Pending;
    }
    // An immediately opened purchase is reported with region "EN" whatever the player's locale is.
    const std::string region = state->immediatelyOpen ? "EN" : LocaleManager::Instance()->GetLocale();
    const Ref<NodeJSRestfulManager> client = NetworkManager::Instance()->CommonRequester();
    const std::string& id = UserInfo::Instance().Id;
    if (IAPManager::IsGemPack(product.id)) {
        client->RequestBuyCash(id, product.id, purchase.transactionId, product.isoCurrencyCode, product.localizedPrice,
                               region);
        EventTrackingHelper::BuyCashTracking(product.id, purchase.transactionId);
    } else if (IAPManager::IsPackage(product.id)) {
        EventTrackingHelper::BuyPackageTracking(product.id, purchase.transactionId);
        // Read from the preferences and not from the state, which lives in memory only: a package
        // can be reported in a later run than the one that bought it.
        const std::string guid = Preferences::GetText(IAPManager::PackageGuidKey(product.id));
        client->RequestBuyLimitedPackage(id, guid, product.isoCurrencyCode, product.localizedPrice,
                                         purchase.transactionId, region, true);
    } else {
        Log::Error("IAPManager : {0}, PurchasedProductID({1}) is not implemented.", "ProcessPurchase", product.id);
        return Store::PurchaseAnswer::Complete;
    }
    // The flag belongs to one purchase and is cleared once that is reported. A purchase still
    // waiting for the lobby returned earlier and leaves it set.
    state->immediatelyOpen = false;
    return Store::PurchaseAnswer::Pending;
}

// Starts the purchase if the store knows the product and offers it, and logs otherwise. The method
// name serves only the log. Standard exceptions are caught and logged, so callers do not see them.
void BuyProductID(std::string_view method, const std::string& storeId) {
    if (!IAPManager::IsInitialized()) return;
    try {
        const Store::Product* product = Store::FindProduct(storeId);
        if (product && product->availableToPurchase) {
            Log::Info("Purchasing product asychronously: '{0}'", storeId);
            Store::InitiatePurchase(storeId);
            return;
        }
        Log::Error("IAPManager : {0}, Product({1}, IsNull:{2}) not found or not avaliableToPurchase({3})", method,
                   storeId, product == nullptr, product != nullptr && product->availableToPurchase);
    } catch (const std::exception& error) {
        Log::Info("{0}", error.what());
    }
}

/// The desktop store's dialog: it says that no money is charged.
void AskToBuy(const Store::Product& product, std::function<void(bool)> answer) {
    const Ref<MessagePopUpUI> popUp = ForwardCanvasHelper::GetMessagePopUpUI();
    // The store is waiting for an answer, so without a pop-up the purchase is declined at once.
    if (!popUp) return answer(false);
    // Two decimals are always written: currency USD and price 5 give "USD 5.00".
    const std::string price = Format("{0} {1:0.00}", product.isoCurrencyCode, product.localizedPrice);
    popUp->SetLabels(UIText("24900"), Format(UIText("24901"), ShopProductName(product.id), price), UIText("24902"),
                     UIText("24903"));
    // Only the first action agrees to the purchase; the other two decline it, so that the store
    // gets its answer on those ways out as well.
    popUp->SetActions([answer] { answer(true); }, [answer] { answer(false); }, [answer] { answer(false); });
    popUp->Open();
}

}  // namespace

void IAPManager::Initialize() {
    if (IsInitialized()) return;
    // The state owns the listener and the store gets a plain pointer, so the listener must live as
    // long as the store may call it. The dialog is set before the store starts.
    state->instance = std::make_unique<Listener>();
    Store::SetConfirmDialog(AskToBuy);
    Store::Initialize(Catalogue(), state->instance.get());
}

bool IAPManager::IsInitialized() {
    // The first test guards the second against a null listener before Initialize has run.
    return state->instance && state->instance->initialized && Store::IsInitialized();
}

void IAPManager::BuyCashItem(const std::string& itemNo, bool immediatelyOpen) {
    // Stored before the purchase starts, because ProcessPurchase reads it for the region.
    state->immediatelyOpen = immediatelyOpen;
    if (itemNo.empty() || !IsGemPack(itemNo)) {
        Log::Error("IAPManager : {0}, ItemNo({1}) is not implemented.", "BuyCashItem", itemNo);
        return;
    }
    BuyProductID("BuyCashItem", itemNo);
}

// Takes the item number of the game's data, turns it into the store id and refuses gem packs and
// unknown ids.
void IAPManager::BuyLimitedPackage(const std::string& itemNo, const std::string& guid) {
    const std::string storeId = GetProductName(itemNo);
    if (storeId.empty() || !IsPackage(storeId)) {
        Log::Error("IAPManager : {0}, ItemNo({1}) is not implemented.", "BuyLimitedPackage", itemNo);
        return;
    }
    // The GUID is kept under the product's own key and saved before the store is asked, so it is
    // there when the purchase is reported, even after a restart.
    state->currentLimitedPackageGUID = guid;
    Preferences::SetText(PackageGuidKey(storeId), guid);
    Preferences::Save();
    BuyProductID("BuyLimitedPackage", storeId);
}

// Turns an item number into a store id, or an empty string if the catalogue has none. "LP005"
// becomes "lp005", while "g0001" and "cash1001" pass unchanged. "LP019" gives nothing because that
// id is not in the catalogue, and "lp005" gives nothing because packages must come with capital
// letters.
std::string IAPManager::GetProductName(std::string_view itemNo) {
    if (itemNo.starts_with("LP")) {
        const std::string storeId = "lp" + std::string(itemNo.substr(2));
        return InRange(storeId, kGemPacks, kGemPacks + kPackages) ? storeId : "";
    }
    if (itemNo.starts_with("lp")) return "";
    return InRange(itemNo, 0, kGemPacks) || InRange(itemNo, kGemPacks + kPackages, Catalogue().size())
               ? std::string(itemNo)
               : "";
}

bool IAPManager::IsGemPack(std::string_view storeId) {
    return InRange(storeId, 0, kGemPacks);
}

bool IAPManager::IsPackage(std::string_view storeId) {
    // Runs to the end of the catalogue, so the cash ids count as packages as well as the lp ids.
    return InRange(storeId, kGemPacks, Catalogue().size());
}

void IAPManager::restorePurchases() {
    if (!IsInitialized() || !Store::IsApplePlatform()) return;
    Store::RestoreTransactions([](bool) {});
}

void IAPManager::ReportPendingPurchases() {
    // Purchases answered with Pending come through ProcessPurchase again, so this belongs at a
    // point where the lobby is up and the player signed in.
    if (IsInitialized()) Store::DeliverPendingPurchases();
}

void IAPManager::OnReportAnswered(const std::string& transactionId) {
    // Closes the purchase that ProcessPurchase left pending; the id must be the transaction id
    // sent with the report.
    Store::ConfirmPendingPurchase(transactionId);
}

const std::string& IAPManager::CurrentLimitedPackageGUID() {
    // Holds the GUID of the last package purchase begun in this run; the one saved per product is
    // in the preferences.
    return state->currentLimitedPackageGUID;
}

bool IAPManager::ImmediatelyOpen() {
    return state->immediatelyOpen;
}

}  // namespace duelgate
