/*
 * Stores the gained card and its count, then starts the shared arc flight from a world position to
 * the target rect, lasting the given duration.
 */
#include "game/ui/match/InGameUI_CardParticle.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_CardParticle);

void InGameUI_CardParticle::SetData(std::string newCardKey, int newCardCount, float newDuration, Vec3 newStartWorldPos,
                                    Ref<UiRect> newDesRtf) {
    cardKey = std::move(newCardKey);
    cardCount = newCardCount;
    duration = newDuration;
    Begin(newStartWorldPos, newDesRtf, ArcFlight(newDuration));
}

}  // namespace duelgate
