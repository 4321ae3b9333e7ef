// What the settings "device.*" may hold, which the make-believe services of the desktop read when a player first
// reaches them, long after the start.

#include "platform/storage/Settings.h"

namespace duelgate {
namespace {

/// Far above any price of a store.
constexpr float kHighestPrice = 100'000;

void CheckDeviceSettings() {
    Settings::GetText("device.facebook.logIn", "SignedIn", {"Ask", "SignedIn", "Cancelled", "Failed"});
    Settings::GetText("device.playGames.signIn", "SignedIn", {"SignedIn", "Cancelled", "Failed"});
    Settings::GetText("device.store.purchase", "Succeeds", {"Succeeds", "Fails"});
    Settings::GetText("device.network", "system", {"system", "none"});
    Settings::GetBool("device.store.available", true);
    Settings::GetFloat("device.store.defaultPrice", 0, 0, kHighestPrice);
    if (const DataNode* prices = Settings::Find("device.store.prices")) {
        for (const auto& [product, price] : prices->Entries()) {
            Settings::GetFloat("device.store.prices." + product, 0, 0, kHighestPrice);
        }
    }
}

const SettingKeys kKeys({"device"},
                        {"device.country", "device.language", "device.facebook.logIn", "device.facebook.id",
                         "device.facebook.email", "device.facebook.identities", "device.playGames.signIn",
                         "device.playGames.email", "device.push.token", "device.store.available",
                         "device.store.purchase", "device.store.currency", "device.store.defaultPrice",
                         "device.store.prices", "device.browser", "device.link", "device.network"},
                        CheckDeviceSettings);

}  // namespace
}  // namespace duelgate
