#pragma once

#include <string>

#include "game/match/EPlayerType.h"
#include "platform/replication/NetConnection.h"

namespace duelgate {

class Player;

/// A connection that the server admitted, kept by user id.
struct AcceptPlayerNetworkConnection {
    std::string id;  ///< The user id.
    std::string playerSessionId;
    Ref<NetConnection> conn;  ///< Empty once the connection dropped.
    Ref<Player> player;
    EPlayerType playerType = EPlayerType::Player;
};

}  // namespace duelgate
