#pragma once

#include "platform/object/Component.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class ParticleEmitter;

/// The glow of a card that opens: it turns half a round about the upright axis, then stops and snaps back.
class Fx_CardRotation : public Component {
public:
    void Describe(Fields& fields) override;

    /// `speed` in degrees a second.
    void SetParent(Ref<Object> parent, float speed);
    void Play();
    void Stop();

    bool IsTurning() const { return cardRotateCor.IsRunning(); }

private:
    Routine Rotate();

    Ref<ParticleEmitter> cardOpenPs;
    Ref<ParticleEmitter> cardOpenHaloPs;
    RoutineHandle cardRotateCor;
    float rotationSpeed = 0;
};

}  // namespace duelgate
