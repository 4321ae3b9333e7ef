#pragma once

namespace duelgate {

/// Whether the device has any network at all, as a phone tells from its radios. The desktop asks the system for an
/// interface that is up and running; the setting device.network "none" stands for a device that has lost every one.
class NetworkReachability {
public:
    static bool IsAnyNetworkReachable();
};

}  // namespace duelgate
