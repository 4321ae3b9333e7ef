#pragma once

#include <vector>

#include "game/ui/framework/UIBase.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class Animator;
class Image;
class UiRect;

/// The strip of turns above the hand: marks the turns played, and on the monster turns 1, 6 and 11 points at the
/// current one.
class InGameUI_MonsterRound : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetData(int newCurTurn) { curTurn = newCurTurn; }
    void Open() override;
    void Close() override;

    Ref<UiRect> Rtf() const { return rtf; }
    Ref<UiRect> ArrowRtf() const { return arrowRtf; }
    int CurTurn() const { return curTurn; }

    static bool IsMonsterTurn(int turn) { return turn == 1 || turn == 6 || turn == 11; }

private:
    Routine OpenSequence();
    Routine CloseSequence();
    Routine Slide(Vec3 to, float duration);
    Routine WipeIn(Ref<Image> mark);

    Ref<UiRect> rtf;
    Ref<Animator> animator;
    Ref<UiRect> arrowRtf;
    std::vector<Ref<Image>> roundImg;
    std::vector<Ref<Image>> roundPassedImg;
    Vec3 originPos{0, -125, 0};
    Vec3 closedPos{0, -400, 0};
    float openDuration = 2;
    float closeDuration = 2;
    int curTurn = 0;
    RoutineHandle sequence;
};

}  // namespace duelgate
