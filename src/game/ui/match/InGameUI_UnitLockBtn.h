#pragma once

#include "game/ui/match/InGameUI_UnitButton.h"
#include "platform/routine/Event.h"
#include "platform/routine/Routine.h"
#include "platform/text/NamedEnum.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Animator;
class Image;
class Sprite;
class TouchArea;
class UIManager_InGame;

/// The lock button over a placed character of the own side: a tap keeps or frees the character for the next turn, a
/// drag that starts on it moves the character to another free spot.
class InGameUI_UnitLockBtn : public InGameUI_UnitButton,
                             public PointerDownHandler,
                             public DragHandler,
                             public PointerUpHandler {
public:
    NAMED_MEMBER_ENUM(EStatus, None = 0, PointerDown = 1, PointerUp = 2, Dragging = 3);

    static constexpr float kToastSeconds = 1;
    static constexpr float kFreeLockIconSeconds = 0.5f;

    void Describe(Fields& fields) override;

    EUnitButtonType unitBtnType() const override { return EUnitButtonType::Lock; }
    void SetTarget(Ref<Character> character, std::function<void()> onClick) override;
    void Hide() override;
    void Show() override;
    void UpdateUI() override;
    void Close() override;

    /// The icon changes to the new free-lock count half a second after the animation starts.
    Routine ShowFreeLockUpdateAnimation();
    void StartFreeLockUpdateAnimation() { StartRoutine(ShowFreeLockUpdateAnimation()); }
    bool IsTargetedThisCharacter(Ref<Character> character) const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    /// The tap: keep or free the character.
    void OnClickButton();

    Ref<Character> Target() const { return targetCharacter; }
    EStatus CurStatus() const { return curStatus; }
    Ref<Object> ButtonGroup() const { return buttonGroup; }
    Ref<Image> LockIcon() const { return lockIcon; }

    Event<> OnClickEvent;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void TakeManager();
    /// A bead stands over the tiles ahead of its character's, whose buttons take touches as well: the buttons of
    /// characters farther up the screen lie over those of characters lower on it, so that every tile keeps the whole of
    /// its own touches, its character's body among them, and a bead takes the touches where it is drawn over no tile.
    void KeepUnderFartherButtons();

    EStatus preStatus = EStatus::None;
    EStatus curStatus = EStatus::None;
    Ref<UIManager_InGame> uiManager;
    Ref<TouchArea> nonDrawingGraphic;
    Ref<Sprite> notLockedSprite;
    Ref<Sprite> lockedSprite;
    Ref<Sprite> unlockedSprite;
    Ref<Sprite> skillLockedSprite;
    Ref<Object> buttonGroup;
    Ref<Image> lockIcon;
    Ref<Animator> animator;
    Ref<Character> targetCharacter;
    std::function<void()> extraAction;
};

}  // namespace duelgate
