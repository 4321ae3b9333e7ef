// PENDING: test-only stand-ins for the turn's reads, which the match flow brings. Delete each once its body is merged:
// the linker then reports it twice.

#include "KindsWorld.h"
#include "game/match/GameTurnBase.h"

namespace duelgate {

bool GameTurnBase::IsBattleTurn() {
    return test::KindsWorld::battleTurn;
}

}  // namespace duelgate
