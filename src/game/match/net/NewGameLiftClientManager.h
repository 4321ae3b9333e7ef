#pragma once

#include "game/match/net/MatchingInfo.h"

namespace duelgate {

/// The matchmaking client, made once at start-up and kept for the run.
// PENDING: the client itself; these are the calls of the start-up updater and the scene loader.
class NewGameLiftClientManager {
public:
    static void CreateInstance() {}

    /// Takes the player back into a match that still runs; false if it cannot.
    static bool ReconnectToMatchServer(const MatchingInfo& /*info*/) { return false; }
};

}  // namespace duelgate
