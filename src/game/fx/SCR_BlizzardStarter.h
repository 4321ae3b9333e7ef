#pragma once

#include <functional>
#include <string>

#include "platform/object/Component.h"
#include "platform/particles/ParticleEmitter.h"

namespace duelgate {

/// The look of a blizzard: after a delay its orbs circle in a shrinking ring, then a burst; it returns itself to the
/// pool under `spellKey` once the burst has had its time. It applies no rule.
class SCR_BlizzardStarter final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Starts over from the delay, with this callback only; it is called at the burst.
    void PlayEffect(std::function<void()> onArrivedCallback);

    /// Stops the particles and the sequences and drops the callback.
    void Initialize();

    /// Back to the pool at once.
    void Destroy();

    /// The ring's radius now.
    float Radius() const { return radius; }

    std::string spellKey;
    Ref<ParticleEmitter> TornadoOrbPs;
    Ref<ParticleEmitter> TornadoExplodePs;
    float OrbitOffset = 0;
    float OrbitDisappearRate = 0.01f;
    float StartDelay = 0;
    float BlizzardDelay = 2;
    float BlizzardDuration = 2;
    std::function<void()> onArriveCallback;

protected:
    void OnDisable() override { Initialize(); }

private:
    Routine Orbit();

    float radius = 0;
};

}  // namespace duelgate
