#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/battle/skills/SpellData.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class FxBase;
class Spell;

/// What a spell waits for before its stages begin: a time, nothing, or the arrival of its effect.
class SpellInvoker {
public:
    using EType = ESpellInvokerType;

    explicit SpellInvoker(const SpellInvokerData& data);

    /// `waitSeconds` by the match's fast-forward factor, or 0 without one.
    float WaitSeconds() const;

    /// As the definition gives it, before the fast-forward factor.
    float RawWaitSeconds() const { return waitSeconds; }
    EType Type() const { return type; }

    /// Calls `callback` once the wait is over, as a routine of the spell.
    static Routine WaitForInvoking(std::shared_ptr<SpellInvoker> self, Ref<Spell> spell,
                                   std::function<void()> callback);

    /// A spell scaled to its range shows its effects as large as its area.
    static void ScaleFx(const Spell& spell, bool isFxScaleFromRange, FxBase& fx);

private:
    EType type = EType::INVOKE_AFTER_SECONDS;
    bool isFxScaleFromRange = false;
    std::string fxKey;
    float waitSeconds = 0;
    std::function<void()> callback;
};

}  // namespace duelgate
