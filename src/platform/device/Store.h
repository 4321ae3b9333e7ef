#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The device's in-app store: consumable products, bought with the owner's money. A purchase that the store has
/// completed stays unfinished until the game confirms it, and the store delivers every unfinished purchase again at
/// each initialisation, so that goods that were paid for but not yet granted are never lost.
///
/// The desktop's store is make-believe and charges nothing: the game draws its confirm dialog, which says so, and its
/// transaction ids carry a keyed digest (`ciphers.desktopStoreKey`) by which the local backend knows the ones that it
/// issued. `device.store.purchase` makes a confirmed purchase succeed or fail (`Succeeds`, `Fails`);
/// `device.store.available` false makes initialisation fail. Unfinished purchases are kept in the profile's folder.
class Store {
public:
    NAMED_MEMBER_ENUM(InitializationFailure, PurchasingUnavailable, NoProductsAvailable, AppNotKnown);
    /// `CannotBeKept`: the desktop store made no purchase, as it cannot keep it in the profile's folder until it is
    /// delivered.
    NAMED_MEMBER_ENUM(PurchaseFailure, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable,
                      UserCancelled, PaymentDeclined, Unknown, CannotBeKept);
    NAMED_MEMBER_ENUM(PurchaseAnswer, Complete, Pending);

    struct Product {
        std::string id;
        std::string isoCurrencyCode;
        /// The price in the owner's currency.
        double localizedPrice = 0;
        bool availableToPurchase = true;
    };

    struct Purchase {
        std::string transactionId;
        std::string productId;
    };

    /// What the store tells the game. Every call comes on the main thread, later than the call that caused it.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnInitialized() = 0;
        virtual void OnInitializeFailed(InitializationFailure reason) = 0;
        /// `Pending` keeps the purchase unfinished until `ConfirmPendingPurchase`.
        virtual PurchaseAnswer ProcessPurchase(const Purchase& purchase, const Product& product) = 0;
        virtual void OnPurchaseFailed(const Product& product, PurchaseFailure reason) = 0;
    };

    /// Asks the owner to confirm a purchase; `answer` takes whether they did. Without one the desktop store refuses.
    using ConfirmDialog = std::function<void(const Product& product, std::function<void(bool confirmed)> answer)>;

    /// Registers the consumable products. The listener must outlive the store's use, or be removed with `Release`.
    static void Initialize(const std::vector<std::string>& productIds, Listener* listener);
    static void Release();
    static bool IsInitialized();

    /// Null for a product that the store does not sell.
    static const Product* FindProduct(std::string_view id);
    static void InitiatePurchase(std::string_view productId);
    /// Finishes an unfinished purchase: the store forgets it.
    static void ConfirmPendingPurchase(std::string_view transactionId);
    /// The purchases that the game has not confirmed, oldest first.
    static std::vector<Purchase> PendingPurchases();
    /// Delivers the unfinished purchases to the listener again.
    static void DeliverPendingPurchases();

    /// Earlier purchases come again through `ProcessPurchase`; only on Apple's devices. `done` gets the outcome.
    static void RestoreTransactions(std::function<void(bool)> done);
    static bool IsApplePlatform();

    static void SetConfirmDialog(ConfirmDialog dialog);

    /// Whether the desktop store issued the transaction id, for that product.
    static bool IsIssuedTransaction(std::string_view transactionId, std::string_view productId);
};

}  // namespace duelgate
