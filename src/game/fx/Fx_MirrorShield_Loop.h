#pragma once

#include <array>

#include "game/fx/FxBase.h"

namespace duelgate {

/// The mirror shield round a unit while it holds one: the shield arrives, its mirrors turn round the unit, and when
/// the shield ends (`Off`) up to three of the mirrors burst. The unit's state controller owns it.
class Fx_MirrorShield_Loop final : public FxBase {
public:
    /// The pause after the arrival's duration before the mirrors show.
    static constexpr float kMirrorDelaySeconds = 0.1f;

    void Describe(Fields& fields) override;
    EFxType fxType() const override { return EFxType::MIRROR_SHIELD_LOOP; }
    void On(EndCallback onEnd) override;

    /// The burst.
    void Off() override;
    void Destroy() override;

    Ref<ParticleEmitter> PS_MirrorShield_Arrive;
    Ref<ParticleEmitter> PS_MirrorShield_Mirror;
    Ref<ParticleEmitter> PS_MirrorShield_SphereShield;
    Ref<ParticleEmitter> PS_MirrorShield_AmbRing;
    float ShieldRadius = 1;
    Vec3 ShieldRevolution{-1.8f, 0, 0};
    Ref<ParticleEmitter> PS_MirrorExplode;
    std::array<Ref<ParticleEmitter>, 3> PS_MirrorExplodes;

protected:
    void OnWake() override;

private:
    Routine ShowMirror();
};

}  // namespace duelgate
