#pragma once

#include "game/ui/match/InGameUI_FlyingParticle.h"

namespace duelgate {

/// Carries gained cost to the cost icon.
class InGameUI_CostEffect2 : public InGameUI_ArcParticle {
public:
    void SetData(int newChangedAmount, float newDuration, Vec3 newStartWorldPos, Ref<UiRect> newDesRtf);
    int ChangedAmount() const { return changedAmount; }

private:
    int changedAmount = 0;
};

}  // namespace duelgate
