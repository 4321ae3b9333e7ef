#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/skills/SpellData.h"
#include "platform/math/Vector.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class Spell;
class SpellEffectModule;

/// One stage of a spell: every period until its duration is over it hands the units in its circle to its modules.
class SpellEffector {
public:
    SpellEffector(Ref<Spell> spell, const SpellEffectorData& data, bool isFxScaleFromRange);

    /// The period and the duration by the match's fast-forward factor, or 0 without one.
    float Period() const;
    float Duration() const;

    /// The radius in world units.
    float Range() const { return range; }
    bool IsFinished() const { return isFinished; }
    const std::vector<std::shared_ptr<SpellEffectModule>>& Modules() const { return seModules; }

    /// Runs the stage at `point`, as a routine of the spell, and calls back when it is over.
    static Routine ActivateModule(std::shared_ptr<SpellEffector> self, Vec3 point, std::function<void()> callback);

private:
    void Apply(Vec3 point);

    Ref<Spell> refSpell;
    bool isFinished = false;
    bool isFxScaleFromRange = false;
    std::vector<std::shared_ptr<SpellEffectModule>> seModules;
    std::string fxKey;
    float range = 0;
    float period = 0;
    float duration = 0;
    float shakePower = 0;
    float shakeDuration = 0;
    float shakeStartDelay = 0;
};

}  // namespace duelgate
