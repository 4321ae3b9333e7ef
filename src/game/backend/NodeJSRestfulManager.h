#pragma once

#include <string>

#include "game/net/PacketQueue.h"
#include "platform/object/Component.h"

namespace duelgate {

/// The client of the backend's commands, which `NetworkManager::CommonRequester` makes.
// PENDING: all but the declarations that the network hub, the clock and the login screen call.
class NodeJSRestfulManager : public Component {
public:
    void ReportException(const std::string& /*condition*/, const std::string& /*stackTrace*/) {}
    void RequestCurTime_UTC(const std::string& /*ID*/, bool /*isCount*/) {}

    // PENDING: the commands that the login screen and its pop-ups send, with their reply handlers.
    void RequestGetValidUser(const std::string& /*ID*/) {}
    void RequestGetTermsAndConditionsState(const std::string& /*ID*/) {}
    void RequestSetTermsAndConditionsState(const std::string& /*ID*/) {}
    void UpdateDeviceToken(const std::string& /*ID*/, const std::string& /*DeviceToken*/) {}
    void RequestGenerateCode(const std::string& /*ID*/, bool /*isCount*/) {}

    // PENDING: the commands of the way into the lobby, with their reply handlers.
    void RequestLobbyPackedData(const std::string& /*ID*/) {}
    void RequestSetTutorialFlag(const std::string& /*ID*/, int /*Flag*/, TextCallback /*callback*/, bool /*IsSub*/,
                                bool /*isCount*/) {}
    void Ingame_GetMatchingInfo(const std::string& /*ID*/, bool /*isCount*/) {}
    void Ingame_RemoveMatchingInfo(const std::string& /*ID*/, bool /*isCount*/) {}
};

}  // namespace duelgate
