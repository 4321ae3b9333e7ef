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

/// The bottom panel: hand, timer bar, reroll, emoticon tab, complete button, spell buttons and the round strip.
// PENDING: the bottom panel; only what the match and the interface manager call is declared.
class InGameUI_BottomUI : public UIBase {
public:
    /// With `isTurnChangeOpen` it plays its opening.
    void Open(bool isTurnChangeOpen);
    void Open() override { Open(true); }
    bool IsOpened() const { return isOpened; }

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
