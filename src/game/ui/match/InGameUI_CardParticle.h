#pragma once

#include <string>

#include "game/ui/match/InGameUI_FlyingParticle.h"

namespace duelgate {

/// Carries a gained card to the cards-left icon.
class InGameUI_CardParticle : public InGameUI_ArcParticle {
public:
    void SetData(std::string newCardKey, int newCardCount, float newDuration, Vec3 newStartWorldPos,
                 Ref<UiRect> newDesRtf);
    const std::string& CardKey() const { return cardKey; }
    int CardCount() const { return cardCount; }

private:
    std::string cardKey;
    int cardCount = 0;
};

}  // namespace duelgate
