#pragma once

#include <functional>
#include <string>

namespace duelgate {

/// Links that open the app, such as a friend's invitation. On the desktop the setting "device.link" is the address that
/// the app was opened with (empty for none), and `Open` stands for a link that is tapped while it runs.
class DeepLinks {
public:
    /// Takes the address as it was received. It may run on another thread.
    using LinkHandler = std::function<void(std::string address)>;

    /// The address that the app was opened with comes soon after, if there is one.
    static void Subscribe(LinkHandler onLink);

    static void Open(std::string address);
};

}  // namespace duelgate
