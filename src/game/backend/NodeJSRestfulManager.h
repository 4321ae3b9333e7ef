#pragma once

#include <string>

#include "platform/object/Component.h"

namespace duelgate {

/// The client of the backend's commands, which `NetworkManager::CommonRequester` makes.
// PENDING: all but the declaration that the network hub calls.
class NodeJSRestfulManager : public Component {
public:
    void ReportException(const std::string& /*condition*/, const std::string& /*stackTrace*/) {}
};

}  // namespace duelgate
