#pragma once

namespace duelgate::test {

/// A port that is free for both TCP and UDP. No other test is given it while this process lives.
int FreePort();

}  // namespace duelgate::test
