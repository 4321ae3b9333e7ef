#include "platform/device/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "platform/storage/Settings.h"

namespace duelgate {

bool NetworkReachability::IsAnyNetworkReachable() {
    if (Settings::GetText("device.network", "system") == "none") return false;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool found = false;
    // The loopback counts: on a desktop the backend may be on the same machine.
    for (const ifaddrs* each = interfaces; each && !found; each = each->ifa_next) {
        found = each->ifa_addr && (each->ifa_flags & IFF_UP) && (each->ifa_flags & IFF_RUNNING);
    }
    freeifaddrs(interfaces);
    return found;
}

}  // namespace duelgate
