#pragma once

namespace duelgate {

/// The phone's game-service account.
// PENDING: the service and its desktop form; this is what the login screen asks of it.
class PlayGames {
public:
    static bool IsAuthenticated() { return false; }
};

}  // namespace duelgate
