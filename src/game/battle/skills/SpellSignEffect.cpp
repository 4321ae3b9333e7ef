/*
 * Drives a pooled pair of ground circles: setting the sign sizes the outer one, each frame grows
 * the inner one towards it, and a full circle clears the sign and returns it to the pool. Frames
 * do nothing while `isSet` is false.
 */
#include "game/battle/skills/SpellSignEffect.h"

#include <algorithm>

#include "game/assets/ObjectPool.h"
#include "game/match/GameManagerBase.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

/// The circles lie on the ground, so their scale is across x and z.
Vec3 GroundScale(float across) {
    return {across, 1, across};
}

}  // namespace

REGISTER_COMPONENT(SpellSignEffect);

void SpellSignEffect::Describe(Fields& fields) {
    fields.Optional("key", key);
    fields.Required("mainSpellAreaCircle", mainSpellAreaCircle);
    fields.Required("spellActiveTimingCircle", spellActiveTimingCircle);
}

void SpellSignEffect::SetSpellSignEffect(float spellArea, float activeTime) {
    if (isSet) return;
    isSet = true;
    mainSpellAreaCircle->SetLocalScale(GroundScale(spellArea * kCircleScale));
    spellActiveTime = activeTime;
}

void SpellSignEffect::OnFrame() {
    if (!isSet) return;
    timer += Clock::Delta();
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    const float speed = root ? root->FastForwardSpeed() : 1;
    // With 4 seconds at speed 2 the length is 2; after 1 second t is 0.5, so an outer scale of 10
    // gives an inner one of 5.
    const float length = speed > 0 ? spellActiveTime / speed : 0;
    // A sign with no time left completes at once.
    const float t = length > 0 ? timer / length : 1;
    const Vec3 full = mainSpellAreaCircle->LocalScale();
    const float blend = std::clamp(t, 0.0f, 1.0f);
    spellActiveTimingCircle->SetLocalScale(Vec3(full.x * blend, full.y, full.z * blend));
    if (t >= 1) Destroy();
}

// Clears the state before pooling, since a reused sign still marked as set would ignore its next
// cast.
void SpellSignEffect::Destroy() {
    timer = 0;
    isSet = false;
    spellActiveTimingCircle->SetLocalScale(GroundScale(0));
    ObjectPool::Destroy(GetObject(), key);
}

}  // namespace duelgate
