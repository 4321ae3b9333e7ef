#pragma once

#include <string>

#include "platform/object/Component.h"

namespace duelgate {

/// The client of the backend's commands, which `NetworkManager::CommonRequester` makes.
// PENDING: all but the declarations that the network hub and the clock call.
class NodeJSRestfulManager : public Component {
public:
    void ReportException(const std::string& /*condition*/, const std::string& /*stackTrace*/) {}
    void RequestCurTime_UTC(const std::string& /*ID*/, bool /*isCount*/) {}
};

}  // namespace duelgate
