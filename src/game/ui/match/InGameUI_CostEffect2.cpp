/*
 * Stores the gained amount and the flight time, then starts the shared arc flight from a world
 * position to the target rect.
 */
#include "game/ui/match/InGameUI_CostEffect2.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_CostEffect2);

void InGameUI_CostEffect2::SetData(int newChangedAmount, float newDuration, Vec3 newStartWorldPos,
                                   Ref<UiRect> newDesRtf) {
    changedAmount = newChangedAmount;
    duration = newDuration;
    Begin(newStartWorldPos, newDesRtf, ArcFlight(newDuration));
}

}  // namespace duelgate
