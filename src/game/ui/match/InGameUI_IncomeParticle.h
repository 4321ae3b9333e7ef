#pragma once

#include <functional>

#include "game/ui/match/InGameUI_FlyingParticle.h"

namespace duelgate {

/// Waits, drifts away, then homes in on its target and hands its amount to the arrival callback.
class InGameUI_IncomeParticle : public InGameUI_FlyingParticle {
public:
    void SetData(int newChangedAmount, float newDuration, float newDuration2, float newDelay, Vec3 newStartWorldPos,
                 Ref<UiRect> newDesRtf, std::function<void(int)> newArrivalCallBack);

private:
    Routine IncomeFlight();

    int changedAmount = 0;
    float duration2 = 0;
    float delay = 0;
    std::function<void(int)> arrivalCallBack;
};

}  // namespace duelgate
