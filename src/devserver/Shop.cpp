/*
 * Keeps each account's daily products, its one limited package on offer and the purchases reported
 * from the device's store, in SQL tables that the constructor makes. Today and Offer read and also
 * write: when the stored rows are out of date they choose new ones, store them and return them, so
 * that a later call finds the same. A store purchase is saved under its transaction id and can be
 * found by its guid until it is saved again as granted. No method here opens a transaction of its
 * own.
 */
#include "devserver/Shop.h"

#include <algorithm>
#include <numeric>

#include "devserver/Commands.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/math/Random.h"

namespace duelgate::devserver {
namespace {

/// The inbox keeps a purchase for so long.
constexpr int kInboxDays = 30;

}  // namespace

// The primary keys carry rules that the methods lean on: one product per account and slot whatever
// the day, one offer per account, one row per store transaction.
Shop::Shop(Database& database, const Rules& rules) : database(database), rules(rules) {
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS today_products (account_id TEXT NOT NULL REFERENCES accounts (id),
                                                   day TEXT NOT NULL, slot INTEGER NOT NULL, key TEXT NOT NULL,
                                                   is_open INTEGER NOT NULL, is_bought INTEGER NOT NULL,
                                                   PRIMARY KEY (account_id, slot));
        CREATE TABLE IF NOT EXISTS package_offers (account_id TEXT PRIMARY KEY REFERENCES accounts (id),
                                                   item_no TEXT NOT NULL, guid TEXT NOT NULL, expires TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS packages_bought (account_id TEXT NOT NULL REFERENCES accounts (id),
                                                    item_no TEXT NOT NULL, PRIMARY KEY (account_id, item_no));
        CREATE TABLE IF NOT EXISTS store_purchases (transaction_id TEXT PRIMARY KEY,
                                                    account_id TEXT NOT NULL REFERENCES accounts (id),
                                                    item_no TEXT NOT NULL, guid TEXT NOT NULL, answer TEXT NOT NULL,
                                                    in_inbox INTEGER NOT NULL, granted INTEGER NOT NULL,
                                                    reported TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS store_purchases_guid ON store_purchases (account_id, guid);
    )");
}

std::vector<TodayProduct> Shop::Today(std::string_view id, DateTime now) {
    const std::string day = now.Date().ToText();
    std::vector<TodayProduct> products;
    for (const SqlRow& row :
         database.Query("SELECT slot, key, is_open, is_bought FROM today_products WHERE account_id = ? AND day = ? "
                        "ORDER BY slot",
                        {std::string(id), day})) {
        products.push_back({static_cast<int>(row.Int(0)), row.Text(1), row.Int(2) != 0, row.Int(3) != 0});
    }
    if (!products.empty()) return products;

    // The day's draw, the same however often it is asked for.
    const auto& pool = rules.Table("todayProducts").rows;
    // With nothing to draw from, the list stays empty. This must come before the loop below, which
    // divides by keys.size().
    if (pool.IsEmpty()) return products;
    std::vector<std::string> keys;
    for (const auto& [key, row] : pool) keys.push_back(key);
    // The seed comes from the day and the account id alone, so a draw repeated for the same day
    // gives the same set while the table keeps its keys and their order. Fifteen hex digits are 60
    // bits, which std::stoull can hold.
    const std::string seed = HmacSha256Hex(day, id).substr(0, 15);
    Random random(std::stoull(seed, nullptr, 16));
    for (size_t i = keys.size(); i > 1; --i) std::swap(keys[i - 1], keys[random.Int(0, static_cast<int>(i) - 1)]);
    // The rows of an earlier day hold the same slots, and the primary key has no day in it, so
    // they must go before the inserts.
    database.Run("DELETE FROM today_products WHERE account_id = ?", {std::string(id)});
    for (int slot = 0; slot < kTodaySlots; ++slot) {
        // A table with fewer keys than slots is used again from its start: with 3 keys, slots 0 to
        // 3 get keys 0, 1, 2 and 0.
        const TodayProduct product{slot, keys[slot % keys.size()], false, false};
        database.Run(
            "INSERT INTO today_products (account_id, day, slot, key, is_open, is_bought) "
            "VALUES (?, ?, ?, ?, 0, 0)",
            {std::string(id), day, int64_t{slot}, product.key});
        products.push_back(product);
    }
    return products;
}

// Writes the two flags into whatever row the slot holds now, without a check of day or key. The
// product must come from Today in the same command, which has replaced the rows of an earlier day.
void Shop::SaveToday(std::string_view id, const TodayProduct& product) {
    database.Run("UPDATE today_products SET is_open = ?, is_bought = ? WHERE account_id = ? AND slot = ?",
                 {int64_t{product.isOpen ? 1 : 0}, int64_t{product.isBought ? 1 : 0}, std::string(id),
                  int64_t{product.slotIndex}});
}

// At exactly midnight this gives the midnight a day ahead. Today keys its rows by the same
// now.Date(), so the announced time and the new draw fall together.
DateTime Shop::NextRenewal(DateTime now) {
    return now.Date().AddDays(1);
}

// Expiry is left to the caller, so that a purchase can tell an offer that ran out from an unknown
// guid. The guid of an offer that was replaced finds nothing.
std::optional<PackageOffer> Shop::OfferOf(std::string_view id, std::string_view guid) {
    const auto row =
        database.QueryOne("SELECT item_no, guid, expires FROM package_offers WHERE account_id = ? AND guid = ?",
                          {std::string(id), std::string(guid)});
    if (!row) return std::nullopt;
    return PackageOffer{row->Text(0), row->Text(1), DateTime::TryParse(row->Text(2)).value_or(DateTime())};
}

std::optional<PackageOffer> Shop::Offer(std::string_view id, DateTime now) {
    const auto row =
        database.QueryOne("SELECT item_no, guid, expires FROM package_offers WHERE account_id = ?", {std::string(id)});
    if (row) {
        PackageOffer offer{row->Text(0), row->Text(1), DateTime::TryParse(row->Text(2)).value_or(DateTime())};
        if (now < offer.expires && !IsBought(id, offer.itemNo)) return offer;
    }
    // The next package after the one that ended, in table order, that was not bought.
    const auto& packages = rules.Table("limitedPackages").rows;
    std::vector<std::string> order;
    for (const auto& [itemNo, package] : packages) order.push_back(itemNo);
    size_t start = 0;
    if (row) {
        // The search starts after the package that ended and wraps round: of packages 0 to 3 with
        // 2 ended, it tries 3, 0, 1 and then 2 itself. An expired package that was not bought can
        // thus come back once the others are bought. A package no longer in the table leaves the
        // start at 0.
        const auto current = std::ranges::find(order, row->Text(0));
        if (current != order.end()) start = static_cast<size_t>(current - order.begin()) + 1;
    }
    for (size_t step = 0; step < order.size(); ++step) {
        const std::string& itemNo = order[(start + step) % order.size()];
        if (IsBought(id, itemNo)) continue;
        PutOnOffer(id, itemNo, now);
        // Reads back the new row for its guid and expiry. This second call returns at its first
        // check, since the package has no bought mark and expires Hours after the same now; that
        // needs Hours above 0 in the table.
        return Offer(id, now);
    }
    database.Run("DELETE FROM package_offers WHERE account_id = ?", {std::string(id)});
    return std::nullopt;
}

void Shop::PutOnOffer(std::string_view id, std::string_view itemNo, DateTime now) {
    const SourceTable& packages = rules.Table("limitedPackages");
    const SourceRow* package = packages.rows.Find(std::string(itemNo));
    if (!package) throw NoRecord("a package that the tables do not have");
    const DateTime expires = now.AddHours(std::stoi(package->At("Hours")));
    database.Run("INSERT OR REPLACE INTO package_offers (account_id, item_no, guid, expires) VALUES (?, ?, ?, ?)",
                 {std::string(id), std::string(itemNo), NewGuid(), expires.ToText()});
    // A package put on offer again may have been bought before. The old mark would make Offer pass
    // over it at once and a purchase answer that it was already bought.
    database.Run("DELETE FROM packages_bought WHERE account_id = ? AND item_no = ?",
                 {std::string(id), std::string(itemNo)});
}

void Shop::MarkBought(std::string_view id, std::string_view itemNo) {
    database.Run("INSERT OR IGNORE INTO packages_bought (account_id, item_no) VALUES (?, ?)",
                 {std::string(id), std::string(itemNo)});
}

bool Shop::IsBought(std::string_view id, std::string_view itemNo) {
    return database
        .QueryOne("SELECT 1 FROM packages_bought WHERE account_id = ? AND item_no = ?",
                  {std::string(id), std::string(itemNo)})
        .has_value();
}

namespace {

// The fields are filled by position, so kPurchaseColumns, this list, the members of StorePurchase
// and the values in Save must keep one order.
StorePurchase PurchaseFromRow(const SqlRow& row) {
    return {row.Text(0), row.Text(1),     row.Text(2),     row.Text(3),
            row.Text(4), row.Int(5) != 0, row.Int(6) != 0, DateTime::TryParse(row.Text(7)).value_or(DateTime())};
}

constexpr std::string_view kPurchaseColumns =
    "transaction_id, account_id, item_no, guid, answer, in_inbox, granted, reported";

}  // namespace

std::optional<StorePurchase> Shop::Purchase(std::string_view transactionId) {
    const auto row = database.QueryOne(
        std::string("SELECT ") + std::string(kPurchaseColumns) + " FROM store_purchases WHERE transaction_id = ?",
        {std::string(transactionId)});
    if (!row) return std::nullopt;
    return PurchaseFromRow(*row);
}

// Granted purchases are left out, so a guid that was confirmed once finds nothing the second time.
// Gems and packages are not told apart here.
std::optional<StorePurchase> Shop::PurchaseOf(std::string_view id, std::string_view guid) {
    const auto row = database.QueryOne(std::string("SELECT ") + std::string(kPurchaseColumns) +
                                           " FROM store_purchases WHERE account_id = ? AND guid = ? AND granted = 0",
                                       {std::string(id), std::string(guid)});
    if (!row) return std::nullopt;
    return PurchaseFromRow(*row);
}

void Shop::Save(const StorePurchase& purchase) {
    database.Run("INSERT OR REPLACE INTO store_purchases (" + std::string(kPurchaseColumns) +
                     ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {purchase.transactionId, purchase.accountId, purchase.itemNo, purchase.guid, purchase.answer,
                  int64_t{purchase.inInbox ? 1 : 0}, int64_t{purchase.granted ? 1 : 0}, purchase.reported.ToText()});
}

// The guid in a notice is the one that a confirmation looks up with PurchaseOf. Once granted, the
// purchase drops out of this list.
Json Shop::InboxNotices(std::string_view id) {
    Json notices = Json::Array();
    for (const SqlRow& row : database.Query(std::string("SELECT ") + std::string(kPurchaseColumns) +
                                                " FROM store_purchases WHERE account_id = ? AND in_inbox = 1 AND "
                                                "granted = 0 ORDER BY reported",
                                            {std::string(id)})) {
        const StorePurchase purchase = PurchaseFromRow(row);
        const SourceRow* gems = rules.Table("cashProducts").rows.Find(purchase.itemNo);
        // An item number that is not in cashProducts counts as a package, without a look at
        // limitedPackages.
        const bool isGems = gems != nullptr;
        // SHOP_CASH 3 with its gems; LIMITED_PACKAGE 4 with its number.
        Json reward = Json::Object();
        reward.Set("type", isGems ? 1 : 1001);
        reward.Set("contents", isGems ? gems->At("Amount") : purchase.itemNo);
        Json message = Json::Object();
        message.Set("title", purchase.itemNo);
        message.Set("body", "");
        message.Set("img", Json());
        message.Set("rewardData", reward);
        Json notice = Json::Object();
        notice.Set("guid", purchase.guid);
        notice.Set("dataType", isGems ? 3 : 4);
        notice.Set("approveStatus", 0);
        notice.Set("msgData", message);
        notice.Set("sendDate", purchase.reported);
        notice.Set("ExpiredDate", purchase.reported.AddDays(kInboxDays));
        notice.Set("IsConfirmed", false);
        notice.Set("IsApprove", false);
        notices.Add(notice);
    }
    return notices;
}

}  // namespace duelgate::devserver
