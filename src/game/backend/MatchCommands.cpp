// The commands about a player's match that the client sends.
#include "game/backend/BackendCommand.h"
#include "game/backend/NodeJSRestfulManager.h"

namespace duelgate {
namespace {

const BackendCommand kCheckGameSessionActive{
    .path = "Gamelift/CheckGameSessionActive", .keys = {"ID"}, .counting = ECounting::AsCallerSays};

}  // namespace

void NodeJSRestfulManager::Gamelift_CheckGameSessionActive(const std::string& ID, TextCallback callback, bool isCount) {
    Send(kCheckGameSessionActive, {ID}, isCount, std::move(callback));
}

}  // namespace duelgate
