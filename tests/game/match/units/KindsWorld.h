#pragma once

#include "support/TestTurn.h"

namespace duelgate::test {

/// What the unit kinds' tests set of the match around them.
struct KindsWorld {
    static inline TestTurn battleTurn;
};

}  // namespace duelgate::test
