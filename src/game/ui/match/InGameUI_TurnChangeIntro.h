#pragma once

#include <string>

#include "game/match/EStateType.h"
#include "game/ui/framework/UIBase.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class Animator;
class Label;

/// The banner of each phase: READY with the coming income, BATTLE (maybe with sudden death) or MONSTER, with the turn
/// number. When its animation has played it hides itself and tells the server that the player has seen it.
class InGameUI_TurnChangeIntro : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open(EStateType type, bool isSuddenDeath);
    /// Does nothing: the banner needs its phase.
    void Open() override {}
    void FinalOffence();
    /// Hides the banner and marks it finished.
    void Close() override;

    bool IsIntroEnd() const { return isIntroEnd; }
    void SetIntroEnd(bool end) { isIntroEnd = end; }

    /// The texts `Open` shows; the turn is at least 1, the income in tenths.
    static std::string TitleText(EStateType type, bool isSuddenDeath, int turn);
    static std::string IncomeText(int income);

protected:
    void OnStart() override;

private:
    void FindAnimator();
    void Show(const std::string& trigger);
    Routine WatchEnd(std::string stateName);

    Ref<Label> TurnText;
    Ref<Label> descriptText;
    Ref<Animator> animator;
    bool isIntroEnd = false;
    std::string readyTurnSfxKey;
    std::string waveTurnSfxKey;
    RoutineHandle endWatch;
};

}  // namespace duelgate
