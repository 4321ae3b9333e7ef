#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Animator;
class CustomButton;
class InGameUI_CardDeck;
class InGameUI_EmoticonDeck;
class InGameUI_MonsterRound;
class InGameUI_ResourceInfo;
class InGameUI_SpellButton;
class SliceSliderUI;
class SpriteButton;
class UIManager_InGame;

/// The lower band of the match screen: the hand, the emoticon picker, the complete button that ends the local side's
/// standby, the reroll button, the resources, the standby timer bar, the two spell buttons and the round strip. It
/// opens at each standby and closes when the player completes it or the phase ends.
class InGameUI_BottomUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// With `isTurnChangeOpen` it plays its opening.
    void Open(bool isTurnChangeOpen);
    void Open() override { Open(true); }
    void Close() override;
    bool IsOpened() const { return isOpened; }
    /// Open, with its opening played out: what stands on it is where the player sees it.
    bool IsOpenedAndStill() const;

    /// The hand tab: nothing in a battle.
    void OpenDeckTab(bool isTurnChangeOpen);
    void OpenEmoticonTab();

    /// Ends the local side's standby.
    void Complete();

    /// The reroll button's tap.
    void ResetHandCards();

    Ref<InGameUI_CardDeck> CardDeckUi() const { return cardDeckUI; }
    Ref<InGameUI_EmoticonDeck> EmoticonDeckUI() const { return emoticonDeckUI; }
    Ref<CustomButton> CompleteButton() const { return completeButton; }
    Ref<CustomButton> HandCardChangeBtn() const { return handCardChangeBtn; }
    Ref<SpriteButton> EmoticonTabBtn() const { return emoticonTabBtn; }
    Ref<InGameUI_ResourceInfo> ResourceInfo() const { return resourceInfo; }
    Ref<SliceSliderUI> TimerUI() const { return timerUI; }
    Ref<Animator> TimerBarIconAnimator() const { return timerBarIconAnimator; }
    Ref<InGameUI_SpellButton> LeftSpellBtn() const { return leftSpellBtn; }
    Ref<InGameUI_SpellButton> RightSpellBtn() const { return rightSpellBtn; }
    Ref<InGameUI_MonsterRound> MonsterRoundUI() const { return monsterRoundUI; }

protected:
    void OnWake() override;
    void Verify() const override;

private:
    void GreyReroll(bool isGrey) const;
    void CloseRoundAndDetail() const;

    Ref<UIManager_InGame> uiManager;
    Ref<Animator> animator;
    bool isOpened = false;
    Ref<InGameUI_CardDeck> cardDeckUI;
    Ref<InGameUI_EmoticonDeck> emoticonDeckUI;
    Ref<CustomButton> completeButton;
    Ref<CustomButton> handCardChangeBtn;
    Ref<SpriteButton> emoticonTabBtn;
    Ref<InGameUI_ResourceInfo> resourceInfo;
    Ref<SliceSliderUI> timerUI;
    Ref<Animator> timerBarIconAnimator;
    Ref<InGameUI_SpellButton> leftSpellBtn;
    Ref<InGameUI_SpellButton> rightSpellBtn;
    Ref<InGameUI_MonsterRound> monsterRoundUI;
};

}  // namespace duelgate
