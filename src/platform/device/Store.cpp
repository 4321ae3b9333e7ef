#include "platform/device/Store.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <tuple>

#include "platform/crypto/Digest.h"
#include "platform/crypto/Encoding.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/PerRun.h"
#include "platform/storage/DataNode.h"
#include "platform/storage/Files.h"
#include "platform/storage/Profile.h"
#include "platform/storage/Settings.h"
#include "platform/text/Json.h"

namespace duelgate {
namespace {

constexpr std::string_view kPendingFile = "store-pending.json";
constexpr std::string_view kTransactionPrefix = "DT";

struct State {
    Store::Listener* listener = nullptr;
    bool initialized = false;
    std::map<std::string, Store::Product, std::less<>> products;
    /// What the store tells the listener, a frame later than the call that caused it.
    std::deque<std::function<void()>> told;
    Store::ConfirmDialog dialog;
    bool purchasing = false;
    std::optional<FrameHook> deliver;
};

PerRun<State> state;

void Tell(std::function<void()> call) {
    state->told.push_back(std::move(call));
}

void DeliverTold() {
    // A call may queue another, which waits for the next frame.
    std::deque<std::function<void()>> now;
    now.swap(state->told);
    for (auto& call : now) call();
}

std::filesystem::path PendingFile() {
    return Profile::DataFolder() / kPendingFile;
}

std::vector<Store::Purchase> ParsePending(std::string_view text) {
    std::vector<Store::Purchase> purchases;
    const Json list = Json::Parse(text);
    for (const Json& entry : list.Items()) {
        purchases.push_back({entry.Get<std::string>("transactionId"), entry.Get<std::string>("productId")});
    }
    return purchases;
}

/// Every whole entry of a list that was cut short or damaged, whose transaction the store issued for its product.
std::vector<Store::Purchase> Salvage(const std::string& text) {
    static const std::regex entry(R"(\{[^{}]*\})");
    std::vector<Store::Purchase> purchases;
    for (auto found = std::sregex_iterator(text.begin(), text.end(), entry); found != std::sregex_iterator(); ++found) {
        const std::optional<Json> object = Json::TryParse(found->str());
        if (!object || !object->IsObject()) continue;
        const Json* transactionId = object->Find("transactionId");
        const Json* productId = object->Find("productId");
        if (!transactionId || !productId || !transactionId->IsText() || !productId->IsText()) continue;
        Store::Purchase purchase{transactionId->ToText(), productId->ToText()};
        if (Store::IsIssuedTransaction(purchase.transactionId, purchase.productId)) purchases.push_back(purchase);
    }
    return purchases;
}

void Add(std::vector<Store::Purchase>& purchases, const std::vector<Store::Purchase>& more) {
    for (const Store::Purchase& purchase : more) {
        const auto isThat = [&](const Store::Purchase& each) { return each.transactionId == purchase.transactionId; };
        if (std::ranges::none_of(purchases, isThat)) purchases.push_back(purchase);
    }
}

/// The copies of the list that were set aside as damaged or unreadable.
std::vector<std::filesystem::path> SetAsideCopies() {
    std::vector<std::filesystem::path> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Profile::DataFolder(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kPendingFile) && name.find(kSetAsideSuffix) != std::string::npos) {
            copies.push_back(entry.path());
        }
    }
    std::ranges::sort(copies);
    return copies;
}

bool SavePending(const std::vector<Store::Purchase>& purchases) {
    if (!Profile::IsOpen()) return true;
    Json list = Json::Array();
    for (const Store::Purchase& purchase : purchases) {
        Json entry = Json::Object();
        entry.Set("transactionId", purchase.transactionId);
        entry.Set("productId", purchase.productId);
        list.Add(std::move(entry));
    }
    if (SaveKeptFile(PendingFile(), list.Write())) return true;
    Log::Error("Store : an unfinished purchase could not be kept");
    return false;
}

/// The unfinished purchases, or nothing while the list cannot be read, when nothing may write over it. A damaged list
/// is set aside and its last good copy read; what was set aside joins the list once it can be read.
std::optional<std::vector<Store::Purchase>> ReadPending() {
    if (!Profile::IsOpen()) return std::vector<Store::Purchase>{};
    const std::filesystem::path file = PendingFile();
    const KeptFile kept = ReadKeptFile(file, [](std::string_view bytes) { ParsePending(bytes); });
    std::error_code error;
    if (!kept.bytes && std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
        Log::Error("Store : {0} cannot be read or set aside, and no purchase is made until it can", file.string());
        return std::nullopt;
    }
    std::vector<Store::Purchase> purchases = kept.bytes ? ParsePending(*kept.bytes) : std::vector<Store::Purchase>{};

    for (const std::filesystem::path& copy : SetAsideCopies()) {
        const std::optional<std::string> text = ReadFile(copy);
        if (!text) {
            Log::Warning("Store : {0} still cannot be read; its purchases wait for it", copy.string());
            continue;
        }
        const std::vector<Store::Purchase> salvaged = Salvage(*text);
        Add(purchases, salvaged);
        // Only once what it held is kept in the list.
        if (!SavePending(purchases)) return std::nullopt;
        Log::Warning("Store : {0} unfinished purchases taken back from {1}", std::ssize(salvaged), copy.string());
        std::filesystem::remove(copy, error);
    }
    return purchases;
}

std::string Signature(std::string_view nonce, std::string_view productId) {
    return HmacSha256Hex(Settings::GetText("ciphers.desktopStoreKey"),
                         std::string(nonce) + "." + std::string(productId))
        .substr(0, 32);
}

std::string IssueTransaction(std::string_view productId) {
    const std::string nonce = ToHex(SecureRandomBytes(8));
    return std::string(kTransactionPrefix) + nonce + "." + Signature(nonce, productId);
}

double PriceOf(std::string_view productId) {
    const std::string key = "device.store.prices." + std::string(productId);
    return Settings::Find(key) ? Settings::GetFloat(key) : Settings::GetFloat("device.store.defaultPrice", 4.99f);
}

void Deliver(const Store::Purchase& purchase) {
    const auto product = state->products.find(purchase.productId);
    if (product == state->products.end() || !state->listener) return;
    const Store::PurchaseAnswer answer = state->listener->ProcessPurchase(purchase, product->second);
    if (answer == Store::PurchaseAnswer::Complete) Store::ConfirmPendingPurchase(purchase.transactionId);
}

void Complete(const Store::Product& product, bool confirmed) {
    state->purchasing = false;
    if (!confirmed) {
        Log::Info("Store : {0} cancelled", product.id);
        if (state->listener) state->listener->OnPurchaseFailed(product, Store::PurchaseFailure::UserCancelled);
        return;
    }
    if (Settings::GetText("device.store.purchase", "Succeeds") == "Fails") {
        Log::Info("Store : {0} failed", product.id);
        if (state->listener) state->listener->OnPurchaseFailed(product, Store::PurchaseFailure::PaymentDeclined);
        return;
    }
    // A purchase is only made once it can be kept until it is delivered.
    std::optional<std::vector<Store::Purchase>> pending = ReadPending();
    const Store::Purchase purchase{IssueTransaction(product.id), product.id};
    if (pending) pending->push_back(purchase);
    if (!pending || !SavePending(*pending)) {
        Log::Error("Store : {0} not bought, as unfinished purchases cannot be kept", product.id);
        if (state->listener) state->listener->OnPurchaseFailed(product, Store::PurchaseFailure::CannotBeKept);
        return;
    }
    Log::Info("Store : {0} bought, transaction {1}", product.id, purchase.transactionId);
    Deliver(purchase);
}

}  // namespace

void Store::Initialize(const std::vector<std::string>& productIds, Listener* listener) {
    State& store = *state;
    store.listener = listener;
    if (!store.deliver) store.deliver.emplace(FramePhase::Receive, DeliverTold);
    Tell([productIds] {
        State& store = *state;
        if (!Settings::GetBool("device.store.available", true)) {
            if (store.listener) store.listener->OnInitializeFailed(InitializationFailure::PurchasingUnavailable);
            return;
        }
        const std::string currency = Settings::GetText("device.store.currency", "USD");
        for (const std::string& id : productIds) store.products[id] = {id, currency, PriceOf(id), true};
        store.initialized = true;
        if (!store.listener) return;
        store.listener->OnInitialized();
        DeliverPendingPurchases();
    });
}

void Store::Release() {
    state->listener = nullptr;
    state->initialized = false;
    state->products.clear();
    state->told.clear();
}

bool Store::IsInitialized() {
    return state->initialized;
}

const Store::Product* Store::FindProduct(std::string_view id) {
    const auto found = state->products.find(id);
    return found == state->products.end() ? nullptr : &found->second;
}

void Store::InitiatePurchase(std::string_view productId) {
    const Product* product = FindProduct(productId);
    if (!product) throw std::invalid_argument("the store does not sell " + std::string(productId));
    const Product chosen = *product;
    if (state->purchasing || !state->dialog) {
        Tell([chosen, busy = state->purchasing] {
            if (state->listener) {
                state->listener->OnPurchaseFailed(
                    chosen, busy ? PurchaseFailure::ExistingPurchasePending : PurchaseFailure::PurchasingUnavailable);
            }
        });
        return;
    }
    state->purchasing = true;
    // The dialog's first answer counts: closing it after a yes changes nothing.
    auto answered = std::make_shared<bool>(false);
    state->dialog(chosen, [chosen, answered](bool confirmed) {
        if (std::exchange(*answered, true)) return;
        Tell([chosen, confirmed] { Complete(chosen, confirmed); });
    });
}

void Store::ConfirmPendingPurchase(std::string_view transactionId) {
    std::optional<std::vector<Purchase>> pending = ReadPending();
    if (!pending) return;
    std::erase_if(*pending, [&](const Purchase& purchase) { return purchase.transactionId == transactionId; });
    std::ignore = SavePending(*pending);
}

std::vector<Store::Purchase> Store::PendingPurchases() {
    return ReadPending().value_or(std::vector<Purchase>{});
}

void Store::DeliverPendingPurchases() {
    for (const Purchase& purchase : ReadPending().value_or(std::vector<Purchase>{})) {
        Log::Info("Store : {0} unfinished, transaction {1}", purchase.productId, purchase.transactionId);
        Deliver(purchase);
    }
}

void Store::RestoreTransactions(std::function<void(bool)> done) {
    // The desktop is no Apple device: there is nothing to restore.
    if (done) Tell([done] { done(false); });
}

bool Store::IsApplePlatform() {
    return false;
}

void Store::SetConfirmDialog(ConfirmDialog dialog) {
    state->dialog = std::move(dialog);
}

bool Store::IsIssuedTransaction(std::string_view transactionId, std::string_view productId) {
    if (!transactionId.starts_with(kTransactionPrefix)) return false;
    const std::string_view rest = transactionId.substr(kTransactionPrefix.size());
    const size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return false;
    return Signature(rest.substr(0, dot), productId) == rest.substr(dot + 1);
}

}  // namespace duelgate
