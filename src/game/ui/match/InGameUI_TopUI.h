#pragma once

#include <array>
#include <string>

#include "game/ui/framework/UIBase.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class Animator;
class CustomButton;
class Image;
class InGameUI_SurrenderFlag;
class Label;
class Sprite;

/// The top bar of the match: the surrender button (the skip button in the tutorial), the sign that the opponent is
/// still placing, and the surrender flags.
class InGameUI_TopUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// After `delay` seconds of game time, shows the sign until the standby ends; a battle that begins first shows
    /// nothing.
    void OpenWaitingBattleReadyUI(float delay);
    void CloseWaitingBattleReadyUI();

    void OnClickSurrenderBtn();
    void OnClickTutorialSkipBtn();

    Ref<CustomButton> SurrenderBtn() const { return surrenderBtn; }
    Ref<Image> SurrenderBtnImg() const { return surrenderBtnImg; }
    Ref<Sprite> TutorialSkipBtnSprite() const { return tutorialSkipBtnSprite; }
    Ref<InGameUI_SurrenderFlag> SurrenderFlag() const { return surrenderFlag; }
    Ref<Object> OtherWaitingBattleReadyUI() const { return otherWaitingBattleReadyUI; }

protected:
    void OnStart() override;

private:
    Routine WaitingBattleReady(float delay);
    void SkipTutorial();

    Ref<CustomButton> surrenderBtn;
    Ref<Image> surrenderBtnImg;
    Ref<Sprite> tutorialSkipBtnSprite;
    Ref<InGameUI_SurrenderFlag> surrenderFlag;
    Ref<Object> otherWaitingBattleReadyUI;
    Ref<Label> otherWaitingBattleReadyUIText;
    Ref<Animator> otherWaitingBattleReadyUIAnimator;  // Held; the template drives it.
    RoutineHandle waiting;
};

}  // namespace duelgate
