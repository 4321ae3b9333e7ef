#pragma once

namespace duelgate::test {

/// What the unit kinds' tests set of the match around them.
struct KindsWorld {
    static inline bool battleTurn = true;
};

}  // namespace duelgate::test
