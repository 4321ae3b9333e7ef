#pragma once

#include <string>
#include <string_view>

#include "platform/device/Store.h"

namespace duelgate {

/// The game's client of the device's store: it registers the 80 consumable products, starts purchases of gem packs
/// and limited packages, and reports each completed purchase to the backend, which grants the goods.
///
/// A purchase is reported only from the lobby, and stays unfinished in the store until the backend has answered the
/// report with something other than "ERR_DB", "ERR_NO_RESPONSE" or "ERR_INVALID_TOKEN"; each lobby start reports the
/// unfinished ones again, and the backend answers a known transaction as before and grants nothing twice. A package's
/// guid is kept in the preferences under its store id, so that a package that the store delivers after a restart is
/// reported with its own guid.
class IAPManager {
public:
    /// Gem packs, then packages, then cash packages: the store's registration order.
    static constexpr int kProductCount = 80;

    static void Initialize();
    static bool IsInitialized();

    static void BuyCashItem(const std::string& itemNo, bool immediatelyOpen);
    static void BuyLimitedPackage(const std::string& itemNo, const std::string& guid);

    /// The store id of a backend item number, or the empty text.
    static std::string GetProductName(std::string_view itemNo);
    /// Whether the store id is one of the registered products, and which kind.
    static bool IsGemPack(std::string_view storeId);
    static bool IsPackage(std::string_view storeId);

    /// Only on Apple's devices.
    static void restorePurchases();

    /// Reports the unfinished purchases; the lobby's start-up requests call it.
    static void ReportPendingPurchases();
    /// The backend has answered the report of the transaction: the store may finish it.
    static void OnReportAnswered(const std::string& transactionId);

    static const std::string& CurrentLimitedPackageGUID();
    static bool ImmediatelyOpen();

    /// The preference that keeps a package purchase's guid.
    static std::string PackageGuidKey(std::string_view storeId) { return "IAPPackageGUID_" + std::string(storeId); }
};

}  // namespace duelgate
