#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/Accounts.h"
#include "devserver/Database.h"
#include "devserver/Rules.h"
#include "platform/text/Json.h"

namespace duelgate::devserver {

/// One of today's products of an account, as `TodayProductData` has it.
struct TodayProduct {
    int slotIndex = 0;
    std::string key;  ///< Its row of todayProducts.
    bool isOpen = false;
    bool isBought = false;
};

/// The package on offer to an account.
struct PackageOffer {
    std::string itemNo;
    std::string guid;
    DateTime expires;
};

/// A purchase in the device's store, reported once or more. Its answer is kept, so that a report of the same
/// transaction gets the same answer and grants nothing again.
struct StorePurchase {
    std::string transactionId;
    std::string accountId;
    std::string itemNo;
    /// What a confirmation names: the backend's guid of a gem purchase, the offer's guid of a package.
    std::string guid;
    std::string answer;
    /// Kept in the inbox, to be claimed from its notice.
    bool inInbox = false;
    bool granted = false;
    DateTime reported;
};

/// The shop's records of each account: today's products, the package offers and the store purchases. Its callers
/// hold the transaction.
class Shop {
public:
    static constexpr int kTodaySlots = 4;

    Shop(Database& database, const Rules& rules);

    /// Drawn anew on each day of the backend's clock (UTC).
    std::vector<TodayProduct> Today(std::string_view id, DateTime now);
    void SaveToday(std::string_view id, const TodayProduct& product);
    /// Midnight after now.
    static DateTime NextRenewal(DateTime now);

    /// The current offer, if one is left; an expired one gives way to the next package not yet bought.
    std::optional<PackageOffer> Offer(std::string_view id, DateTime now);
    /// The offer of the guid, whether or not it still runs.
    std::optional<PackageOffer> OfferOf(std::string_view id, std::string_view guid);
    void PutOnOffer(std::string_view id, std::string_view itemNo, DateTime now);
    void MarkBought(std::string_view id, std::string_view itemNo);
    bool IsBought(std::string_view id, std::string_view itemNo);

    std::optional<StorePurchase> Purchase(std::string_view transactionId);
    std::optional<StorePurchase> PurchaseOf(std::string_view id, std::string_view guid);
    void Save(const StorePurchase& purchase);

    /// The purchases kept in the account's inbox, as notices of the Zir inbox, oldest first.
    Json InboxNotices(std::string_view id);

private:
    Database& database;
    const Rules& rules;
};

}  // namespace duelgate::devserver
