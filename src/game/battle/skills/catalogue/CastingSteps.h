#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "game/battle/skills/SkillComponent.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/Unit.h"
#include "game/match/GameTurnBase.h"
#include "platform/routine/Routine.h"
#include "platform/time/Clock.h"

namespace duelgate {

/// The steps that the unit skills of the catalogue share, over their base: the cast start, the countdown, the cast
/// wait, the retry end and the finish.
template <class Base>
class CastingSteps : public Base {
protected:
    /// Not broken, in a battle turn.
    bool IsLive() const { return !this->isBreakSkill && GameTurnBase::IsBattleTurn(); }

    /// The unit channels and stops, and the clients see the cast.
    void CastStart() {
        this->refUnit->SetChannelingSkill(true);
        if (const Ref<Movement> movement = this->refUnit->movement) movement->StopMove(false);
        this->CallRpcCastingSkill();
    }

    /// Counts `seconds` down once a frame while `keepGoing` holds: the first test comes a frame after the start, so a
    /// zero delay takes one frame. `passed` tells whether it ran to its end.
    static Routine Countdown(float seconds, std::function<bool()> keepGoing, std::shared_ptr<bool> passed) {
        *passed = false;
        while (true) {
            co_await NextFrame();
            if (!keepGoing()) co_return;
            seconds -= Clock::Delta();
            if (seconds <= 0) break;
        }
        *passed = true;
    }

    /// Counts `seconds` down as `Countdown` does; stopped before its end, the cast is cancelled and finished, and
    /// `passed` stays false.
    Routine CastWait(float seconds, std::function<bool()> keepGoing, std::shared_ptr<bool> passed) {
        co_await Countdown(seconds, std::move(keepGoing), passed);
        if (*passed) co_return;
        this->CallRpcCancelSkill();
        Finish();
    }

    /// The skill is reset and the unit channels no more.
    virtual void Finish() {
        this->Initialize();
        this->refUnit->SetChannelingSkill(false);
    }

    /// Nothing to act on: cancelled, free to be used again, and the unit channels for a short pause more. The charge
    /// stays as it is.
    Routine RetryEnd() {
        this->CallRpcCancelSkill();
        this->isUseSkill = false;
        co_await Seconds(SkillComponent::NotUseSkillDelay);
        this->refUnit->SetChannelingSkill(false);
    }
};

}  // namespace duelgate
