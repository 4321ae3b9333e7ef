#pragma once

#include "game/battle/units/FieldType.h"
#include "game/ui/match/InGameUI_FlyingParticle.h"

namespace duelgate {

/// Carries nexus damage to a side's hit-point number, swinging out to one side on the way.
class InGameUI_PortalDamageEffect : public InGameUI_FlyingParticle {
public:
    void SetData(int newChangedAmount, float newDuration, Vec3 newStartWorldPos, Ref<UiRect> newDesRtf,
                 FieldType newFieldType);

    /// The sideways swing at progress p (0 to 1) of a flight aimed at the local side or not.
    static float Swing(float progress, bool towardsMine);

private:
    Routine SwingFlight(float time);
    void Arrive();

    int changedAmount = 0;
    FieldType fieldType = FieldType::NONE;
};

}  // namespace duelgate
