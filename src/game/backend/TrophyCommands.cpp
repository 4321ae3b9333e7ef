#include "game/backend/NodeJSRestfulManager.h"

namespace duelgate {

// PENDING: the trophy commands and their replies; until then the lobby's start asks for no trophy.

void NodeJSRestfulManager::RequestUserTrophyData(const std::string& /*ID*/, bool /*isCount*/) {}

}  // namespace duelgate
