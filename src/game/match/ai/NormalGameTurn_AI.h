#pragma once

#include "game/match/NormalGameTurn.h"

namespace duelgate {

/// The turn driver of computer matches. At the end it records the end in the computer's data and removes the user's
/// matching info alone.
class NormalGameTurn_AI : public NormalGameTurn {
protected:
    void QueueEndOfMatch(EMatchType matchType, int turn, FieldType winField, const std::string& northId,
                         const std::string& southId) override;
};

}  // namespace duelgate
