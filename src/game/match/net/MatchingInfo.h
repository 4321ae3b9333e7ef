#pragma once

#include <string>

namespace duelgate {

/// The backend's record of a match that the player is registered in, kept under "MatchingInfo" in the user's data.
// PENDING: its fields, with the matchmaking client.
struct MatchingInfo {};

}  // namespace duelgate
