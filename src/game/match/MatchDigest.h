#pragma once

#include <string>

namespace duelgate {

/// One line that sums up the match as this machine holds it: each side's held cost and nexus hit points, then every
/// active, living unit as key, side, hit points and tile, in a fixed order. A tile is counted in 2 × 2 squares of the
/// world from the position as it travels to clients, so that the server and its clients write the same line for the
/// same match.
std::string MatchDigest();

}  // namespace duelgate
