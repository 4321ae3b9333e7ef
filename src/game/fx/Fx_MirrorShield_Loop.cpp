/*
 * Shows the mirror shield through a set of emitters and bursts its mirrors when it ends. OnWake
 * fills the burst emitters that Off later plays. On starts the arrival and a routine that brings
 * in the mirrors afterwards. Off turns the bursts to match the mirrors still alive, then clears
 * those mirrors.
 */
#include "game/fx/Fx_MirrorShield_Loop.h"

#include "platform/object/Fields.h"
#include "platform/scene/Template.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(Fx_MirrorShield_Loop);

void Fx_MirrorShield_Loop::Describe(Fields& fields) {
    FxBase::Describe(fields);
    fields.Optional("PS_MirrorShield_Arrive", PS_MirrorShield_Arrive);
    fields.Optional("PS_MirrorShield_Mirror", PS_MirrorShield_Mirror);
    fields.Optional("PS_MirrorShield_SphereShield", PS_MirrorShield_SphereShield);
    fields.Optional("PS_MirrorShield_AmbRing", PS_MirrorShield_AmbRing);
    fields.Optional("ShieldRadius", ShieldRadius);
    fields.Optional("PS_MirrorExplode", PS_MirrorExplode);
}

void Fx_MirrorShield_Loop::OnWake() {
    // The mirrors' pivot for a radius of 1; a ShieldRadius of 2 makes it {-3.6, 0, 0} below.
    ShieldRevolution = {-1.8f, 0, 0};
    if (PS_MirrorExplode) {
        PS_MirrorExplode->Stop(ParticleStop::Clear);
        PS_MirrorExplodes[0] = PS_MirrorExplode;
        const Ref<Object> original = PS_MirrorExplode->GetObject();
        // Each mirror needs its own burst emitter because each burst gets its own turn; slot 0 is
        // the template's.
        for (size_t i = 1; i < PS_MirrorExplodes.size(); ++i) {
            const Ref<Object> copy = MakeCopy(original, GetObject());
            copy->SetLocalPosition(original->LocalPosition());
            PS_MirrorExplodes[i] = copy->FindComponent<ParticleEmitter>();
        }
    }
    if (ShieldRadius > 1) {
        if (PS_MirrorShield_Mirror) PS_MirrorShield_Mirror->Settings().pivot = ShieldRevolution * ShieldRadius;
        if (PS_MirrorShield_AmbRing) PS_MirrorShield_AmbRing->GetObject()->SetLocalScale(Vec3(ShieldRadius));
    }
}

void Fx_MirrorShield_Loop::On(EndCallback /*onEnd*/) {
    if (PS_MirrorShield_Arrive) PS_MirrorShield_Arrive->Play();
    StartRoutine(ShowMirror());
}

Routine Fx_MirrorShield_Loop::ShowMirror() {
    // An arrival of 0.5 s shows the mirrors after 0.6 s; without an arrival emitter only the 0.1 s
    // pause remains.
    const float wait = (PS_MirrorShield_Arrive ? PS_MirrorShield_Arrive->Settings().duration : 0) + kMirrorDelaySeconds;
    for (float count = 0; count < wait; count += Clock::Delta()) co_await NextFrame();
    if (PS_MirrorShield_Mirror) PS_MirrorShield_Mirror->Play();
}

void Fx_MirrorShield_Loop::Off() {
    if (!PS_MirrorShield_Mirror) return;
    const std::span<Particle> mirrors = PS_MirrorShield_Mirror->Particles();
    for (size_t i = 0; i < mirrors.size() && i < PS_MirrorExplodes.size(); ++i) {
        const Ref<ParticleEmitter>& explode = PS_MirrorExplodes[i];
        if (!explode) continue;
        explode->GetObject()->SetEuler({0, mirrors[i].rotation + 45, 0});
        explode->Play();
    }
    // Clearing comes last because the loop above still reads the particles' rotations.
    PS_MirrorShield_Mirror->Stop(ParticleStop::Clear);
}

void Fx_MirrorShield_Loop::Destroy() {
    DestroyAfterDelay();
}

}  // namespace duelgate
