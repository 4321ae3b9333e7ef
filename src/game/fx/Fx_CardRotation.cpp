/*
 * Turns a card's glow from its current angle to half a round, frame by frame, and then resets it.
 * SetParent places the glow and sets its speed, and Play starts the turn. Only the first emitter
 * is turned; the halo just plays along.
 */
#include "game/fx/Fx_CardRotation.h"

#include <cmath>

#include "platform/object/Fields.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

constexpr float kHalfTurnDegrees = 180;
constexpr Vec3 kParticleOffset{0, 0, -200};

}  // namespace

REGISTER_COMPONENT(Fx_CardRotation);

void Fx_CardRotation::Describe(Fields& fields) {
    fields.Required("cardOpenPs", cardOpenPs);
    fields.Required("cardOpenHaloPs", cardOpenHaloPs);
    fields.Optional("rotationSpeed", rotationSpeed);
}

void Fx_CardRotation::SetParent(Ref<Object> parent, float speed) {
    GetObject()->SetPosition(parent->Position());
    GetObject()->SetParent(parent, KeepPose::World);
    // Keeping the world pose can leave a local scale that makes up for the parent's, so it is set
    // back to 1.
    GetObject()->SetLocalScale(1);
    for (const Ref<ParticleEmitter>& particles : {cardOpenPs, cardOpenHaloPs}) {
        particles->GetObject()->SetLocalScale(1);
        particles->GetObject()->SetLocalPosition(kParticleOffset);
    }
    rotationSpeed = speed;
}

void Fx_CardRotation::Play() {
    cardOpenPs->Stop();
    cardOpenHaloPs->Stop();
    // Unlike Stop, this keeps the angle, so a Play in the middle of a turn goes on from there.
    cardRotateCor.Stop();
    cardRotateCor = StartRoutine(Rotate());
}

void Fx_CardRotation::Stop() {
    cardOpenPs->Stop();
    cardOpenHaloPs->Stop();
    cardRotateCor.Stop();
    cardOpenPs->GetObject()->SetEuler(Vec3(0));
}

Routine Fx_CardRotation::Rotate() {
    for (const Ref<ParticleEmitter>& particles : {cardOpenPs, cardOpenHaloPs}) {
        if (!particles->IsPlaying()) particles->Play();
    }
    while (true) {
        const Vec3 angles = cardOpenPs->GetObject()->Euler();
        float y = std::fmod(angles.y, 360.0f);
        // Brings the angle into 0 to 360: -90 becomes 270, which is past the half turn and ends at
        // once.
        if (y < 0) y += 360;
        const float turned = y + Clock::Delta() * rotationSpeed;
        if (turned > kHalfTurnDegrees) {
            Stop();
            co_return;
        }
        cardOpenPs->GetObject()->SetEuler({angles.x, turned, angles.z});
        co_await NextFrame();
    }
}

}  // namespace duelgate
