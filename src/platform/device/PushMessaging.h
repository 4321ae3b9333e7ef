#pragma once

#include <functional>
#include <string>

namespace duelgate {

/// The phone's push service. It gives the device a registration token, which the backend sends pushes to, and hands on
/// the pushes that arrive while the app runs. On the desktop the token comes from the profile, unless the setting
/// "device.push.token" is "none": then no token ever arrives, as when the service cannot be reached. No push arrives.
class PushMessaging {
public:
    // They may run on another thread.
    using TokenHandler = std::function<void(std::string token)>;
    using MessageHandler = std::function<void(std::string message)>;

    /// A later token replaces an earlier one.
    static void Subscribe(TokenHandler onToken, MessageHandler onMessage);
};

}  // namespace duelgate
