#pragma once

#include <string>

#include "game/backend/NodeJSRestfulManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"

// What the deck page's screens share: the backend client and the signed-in player's id.
namespace duelgate::deckpage {

inline Ref<NodeJSRestfulManager> Client() {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    return hub ? hub->CommonRequester() : nullptr;
}

inline const std::string& UserId() {
    return UserInfo::Instance().Id;
}

}  // namespace duelgate::deckpage
