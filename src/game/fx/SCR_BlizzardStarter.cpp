/*
 * Runs a particle sequence as one routine: a wait, a shrinking ring of orbs, a burst with the
 * callback, another wait, then the return to the pool. Orbit holds this whole timeline and
 * rewrites the orbs' positions on each frame of the ring. PlayEffect and OnDisable both go through
 * Initialize, so a pooled object carries no old routine or callback into its next use.
 */
#include "game/fx/SCR_BlizzardStarter.h"

#include <cmath>
#include <numbers>

#include "game/assets/ObjectPool.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(SCR_BlizzardStarter);

void SCR_BlizzardStarter::Describe(Fields& fields) {
    fields.Optional("spellKey", spellKey);
    fields.Optional("TornadoOrbPs", TornadoOrbPs);
    fields.Optional("TornadoExplodePs", TornadoExplodePs);
    fields.Optional("OrbitOffset", OrbitOffset);
    fields.Optional("OrbitDisappearRate", OrbitDisappearRate);
    fields.Optional("StartDelay", StartDelay);
    fields.Optional("BlizzardDelay", BlizzardDelay);
    fields.Optional("BlizzardDuration", BlizzardDuration);
}

void SCR_BlizzardStarter::Initialize() {
    for (const Ref<ParticleEmitter>& ps : {TornadoOrbPs, TornadoExplodePs}) {
        if (ps && ps->IsPlaying()) ps->Stop(ParticleStop::Clear);
    }
    StopAllRoutines();
    onArriveCallback = nullptr;
}

void SCR_BlizzardStarter::PlayEffect(std::function<void()> onArrivedCallback) {
    // This has to come first, because Initialize stops all routines and drops the callback that
    // the next lines set up.
    Initialize();
    onArriveCallback = std::move(onArrivedCallback);
    StartRoutine(Orbit());
}

Routine SCR_BlizzardStarter::Orbit() {
    co_await Seconds(StartDelay);
    radius = OrbitOffset;
    if (TornadoOrbPs) TornadoOrbPs->Play();
    for (float count = 0; count < BlizzardDelay; count += Clock::Delta()) {
        if (TornadoOrbPs) {
            // Each orb goes to the ring's radius, in the direction that it faces, at its own height.
            const Vec3 centre =
                TornadoOrbPs->Settings().isInWorldSpace ? TornadoOrbPs->GetObject()->Position() : Vec3(0);
            for (Particle& orb : TornadoOrbPs->Particles()) {
                // With the centre at the origin and a radius of 2, a yaw of 0 puts the orb at z =
                // 2 and a yaw of 90 puts it at x = 2.
                const float yaw = orb.rotation * std::numbers::pi_v<float> / 180;
                orb.position = {centre.x + std::sin(yaw) * radius, orb.position.y, centre.z + std::cos(yaw) * radius};
            }
        }
        // The rate is an amount per frame: at 0.01, 100 frames shrink the ring by 1.
        if (radius > 0) radius -= OrbitDisappearRate;
        co_await NextFrame();
    }
    if (TornadoExplodePs) TornadoExplodePs->Play();
    if (onArriveCallback) onArriveCallback();
    co_await Seconds(BlizzardDuration);
    ObjectPool::Destroy(GetObject(), spellKey);
}

void SCR_BlizzardStarter::Destroy() {
    ObjectPool::Destroy(GetObject(), spellKey);
}

}  // namespace duelgate
