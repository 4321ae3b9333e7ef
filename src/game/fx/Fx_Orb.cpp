/*
 * Plays as many orb emitters as the current count asks for and keeps the ring turned to the
 * viewer. Enabling the object applies the start offset and calls On, at once or after the start
 * delay; On and a new count both end in UpdateOrbs.
 */
#include "game/fx/Fx_Orb.h"

#include <algorithm>

#include "game/fx/Fx_Target.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(Fx_Orb);

void Fx_Orb::Describe(Fields& fields) {
    FxBase::Describe(fields);
    fields.Optional("centerOffset", centerOffset);
    fields.Optional("orbPslist", orbPslist);
}

void Fx_Orb::OnWake() {
    orbPosList.clear();
    for (const Ref<ParticleEmitter>& ps : orbPslist) {
        // An empty slot still gets an entry, so indices match orbPslist.
        orbPosList.push_back({ps, ps ? ps->GetObject()->LocalPosition() : Vec3{0}});
    }
}

void Fx_Orb::OnEnable() {
    FxBase::OnEnable();
    GetObject()->SetPosition(GetObject()->Position() + startOffset);
    if (startDelay > 0) {
        StartRoutine(DelayedOn());
    } else {
        On({});
    }
}

Routine Fx_Orb::DelayedOn() {
    for (float count = 0; count < startDelay; count += Clock::Delta()) co_await NextFrame();
    On({});
}

void Fx_Orb::OnDisable() {
    StopAllRoutines();
}

void Fx_Orb::On(EndCallback /*onEnd*/) {
    UpdateOrbs();
}

void Fx_Orb::NumberOfOrbs(int count) {
    // With 5 orbs, a count of 7 becomes 5 and -1 becomes 0.
    numberOfOrbs = std::clamp(count, 0, static_cast<int>(orbPslist.size()));
    UpdateOrbs();
}

void Fx_Orb::UpdateOrbs() {
    for (size_t i = 0; i < orbPslist.size(); ++i) {
        const Ref<ParticleEmitter>& orb = orbPslist[i];
        if (!orb) continue;
        if (static_cast<int>(i) >= numberOfOrbs) {
            orb->Stop();
            continue;
        }
        // A shown orb goes on from where it is.
        if (!orb->IsEmitting()) orb->Play();
        EffectHelper::Reverse(orb);
    }
}

void Fx_Orb::OnFixedStep() {
    // Set anew each fixed step, so a turning parent does not turn the ring; every side but SOUTH
    // gets 180.
    GetObject()->SetEuler(fieldType == FieldType::SOUTH ? Vec3{0} : Vec3{0, 180, 0});
}

void Fx_Orb::Destroy() {
    DestroyAfterDelay();
}

}  // namespace duelgate
