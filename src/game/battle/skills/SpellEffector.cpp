/*
 * Runs one stage of a spell over time. `ActivateModule` shows the stage's effect once, then waits,
 * calls `Apply` and repeats until the duration is used up. `Apply` shakes the view on clients and
 * has each module act on the units found for its side.
 */
#include "game/battle/skills/SpellEffector.h"

#include "game/battle/skills/Spell.h"
#include "game/battle/skills/SpellEffectModule.h"
#include "game/battle/skills/SpellInvoker.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/fx/CameraShake.h"
#include "game/fx/FxBase.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

/// Enemy | WithoutBuildingDistinction | IncludeInvisivleUnit | WithoutDamagedDestinction, and the same for allies.
constexpr int kEnemyFindType = 238;
// The two masks differ only in their lowest two bits, 236 + 1 here and 236 + 2 above, which select
// the side.
constexpr int kAllyFindType = 237;

}  // namespace

// The stored range is a diameter in tiles and becomes a radius in world units: 4 tiles give 2
// times the average tile size.
SpellEffector::SpellEffector(Ref<Spell> spell, const SpellEffectorData& data, bool scaleFxFromRange)
    : refSpell(spell),
      isFxScaleFromRange(scaleFxFromRange),
      seModules(SpellEffectModule::CreateModules(spell, data)),
      fxKey(data.fxKey),
      range(data.range * 0.5f * FieldArea::tileSizeAvg),
      period(data.period),
      duration(data.duration),
      shakePower(data.shakePower),
      shakeDuration(data.shakeDuration),
      shakeStartDelay(data.shakeStartDelay) {}

float SpellEffector::Period() const {
    return Spell::ScaledByFastForward(period);
}

float SpellEffector::Duration() const {
    return Spell::ScaledByFastForward(duration);
}

// Holds the effector by shared pointer, so it outlives every suspension of the routine.
Routine SpellEffector::ActivateModule(std::shared_ptr<SpellEffector> self, Vec3 point, std::function<void()> callback) {
    float timer = self->Duration();
    self->isFinished = false;
    if (!self->fxKey.empty()) {
        if (const Ref<FxBase> fx = SpawnMaster::SpawnEffect<FxBase>(self->fxKey, point)) {
            SpellInvoker::ScaleFx(*self->refSpell, self->isFxScaleFromRange, *fx);
            fx->On(nullptr);
        }
    }
    while (true) {
        // Read anew for each wait, so a changed fast-forward factor counts from the next one; the
        // total duration is read only once.
        if (const float wait = self->Period(); wait > 0) {
            co_await Seconds(wait);
            timer -= wait;
        } else {
            co_await NextFrame();
            timer -= Clock::Delta();
        }
        // Applying before the time test gives even a stage of duration 0 one application. With
        // duration 6 and period 2 the timer goes 4, 2, 0, which makes three.
        self->Apply(point);
        if (timer <= 0) {
            // Set first, so that the callback already sees the stage as finished.
            self->isFinished = true;
            callback();
            co_return;
        }
    }
}

void SpellEffector::Apply(Vec3 point) {
    if (!refSpell) return;
    if (refSpell->IsClient()) {
        CameraShake::StartShake(shakeDuration, shakePower, 1, 0);
        if (shakePower > 0 && shakeDuration > 0) {
            if (const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch()) map->StartMapShake();
        }
    }
    for (const std::shared_ptr<SpellEffectModule>& module : seModules) {
        int findType = 0;
        switch (module->TargetType()) {
            case ESpellTargetType::ENEMY: findType = kEnemyFindType; break;
            case ESpellTargetType::ALLY: findType = kAllyFindType; break;
            default:
                Log::Error("{0} : ActivateModule, ESpellTargetType({1}) is not implemented.", "SpellEffector",
                           module->TargetType());
                // Skips this module only; the others still run.
                continue;
        }
        std::vector<Ref<Unit>> targets;
        Unit::TryFindUnitAtRangeFromSpell(*refSpell, point, range, targets, static_cast<EUnitFindType>(findType));
        // Without targets the module's own effect is not shown either.
        if (!targets.empty()) module->ApplyEffect(point, targets);
    }
}

}  // namespace duelgate
