/*
 * Turns touches on a placed character into two actions: a press released without a drag raises
 * `OnClickEvent`, and a drag asks the placement controller to relocate the character and then
 * feeds the input manager. `SetTarget` binds the character; after that the frame update keeps the
 * button over it, orders it among its siblings and hides it when it may not show. A tap sends its
 * command through the local player and changes no lock state here; `UpdateUI` reads the icon from
 * the character. `Close` undoes the binding and gives the object back to the pool.
 */
#include "game/ui/match/InGameUI_UnitLockBtn.h"

#include <optional>
#include <vector>

#include "game/assets/ObjectPool.h"
#include "game/battle/units/Character.h"
#include "game/match/AllocateHelper.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/InputManager.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/tutorial/UIManager_InGame_Tutorial.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/TouchArea.h"

namespace duelgate {

namespace {

constexpr std::string_view kPoolKey = "IngameUI_UnitLockBtn";

bool IsTutorial() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    return root && root->IncludedManagerType(EGameManagerType::InGameManager_Tutorial);
}

Ref<AllocateHelper> Placement() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    return root ? root->allcateHelper : nullptr;
}

}  // namespace

REGISTER_COMPONENT(InGameUI_UnitLockBtn);

void InGameUI_UnitLockBtn::Describe(Fields& fields) {
    InGameUI_UnitButton::Describe(fields);
    fields.Required("nonDrawingGraphic", nonDrawingGraphic);
    fields.Optional("notLockedSprite", notLockedSprite);
    fields.Optional("lockedSprite", lockedSprite);
    fields.Optional("unlockedSprite", unlockedSprite);
    fields.Optional("skillLockedSprite", skillLockedSprite);
    fields.Required("buttonGroup", buttonGroup);
    fields.Required("lockIcon", lockIcon);
    fields.Optional("animator", animator);
}

void InGameUI_UnitLockBtn::TakeManager() {
    // The entry points that need the manager call this themselves, so they do not depend on
    // `OnStart` having run.
    if (!uiManager) uiManager = UIManagerBase::GetManager<UIManager_InGame>();
}

void InGameUI_UnitLockBtn::OnStart() {
    TakeManager();
}

void InGameUI_UnitLockBtn::SetTarget(Ref<Character> character, std::function<void()> onClick) {
    TakeManager();
    Register();
    targetCharacter = character;
    if (character) character->SetLockButton(this);
    // The parent is set before `PlaceOver`, which writes a local position and so counts from the
    // parent.
    if (uiManager && uiManager->OffenceButtonLayer) GetObject()->SetParent(uiManager->OffenceButtonLayer);
    if (character) PlaceOver(*GetObject(), *character);
    GetObject()->SetLocalScale(1);
    GetObject()->SetLocalRotation(kNoRotation);
    // Without this, binding a reused button would add the tap handler a second time, and one tap
    // would run it twice.
    OnClickEvent.RemoveAll();
    OnClickEvent.Add(this, &InGameUI_UnitLockBtn::OnClickButton);
    extraAction = std::move(onClick);
    if (extraAction) OnClickEvent.Add(this, [this] { extraAction(); });
}

bool InGameUI_UnitLockBtn::IsTargetedThisCharacter(Ref<Character> character) const {
    return targetCharacter && character && targetCharacter->NetId() == character->NetId();
}

void InGameUI_UnitLockBtn::OnFrame() {
    if (!targetCharacter) {
        Hide();
        return;
    }
    // Hiding is one-way here: when the character can be followed again, the button stays hidden
    // until `Show` is called.
    if (!IsFollowable(*targetCharacter)) {
        Hide();
        return;
    }
    PlaceOver(*GetObject(), *targetCharacter);
    // Runs after `PlaceOver`, since it compares the height just set.
    KeepUnderFartherButtons();
}

// Moves this button past neighbours until lower ones come before it and higher ones after. With
// heights 10, 40, 20, 30 and this button being the 40 at place 1, it passes 20 and 30 and takes
// place 3. Equal heights stop the search, so two buttons level with each other do not keep
// swapping.
void InGameUI_UnitLockBtn::KeepUnderFartherButtons() {
    const Ref<Object> self = GetObject();
    const Ref<Object> layer = self->Parent();
    if (!layer) return;
    const std::vector<Ref<Object>> siblings = layer->Children();
    const auto heightOf = [&](size_t index) -> std::optional<float> {
        const Ref<Object> sibling = siblings[index];
        // A sibling that is no lock button has no height. `value_or` then puts in this button's
        // own, neither strict comparison holds, and the search stops there.
        if (!sibling->FindComponent<InGameUI_UnitLockBtn>()) return std::nullopt;
        return sibling->LocalPosition().y;
    };
    const float height = self->LocalPosition().y;
    const auto place = static_cast<size_t>(self->SiblingPlace());
    size_t wanted = place;
    while (wanted + 1 < siblings.size() && heightOf(wanted + 1).value_or(height) < height) ++wanted;
    // The way back is searched only if no step forward was found, so a button moves in one
    // direction per frame.
    if (wanted == place) {
        while (wanted > 0 && heightOf(wanted - 1).value_or(height) > height) --wanted;
    }
    if (wanted != place) self->SetSiblingPlace(static_cast<int>(wanted));
}

void InGameUI_UnitLockBtn::Show() {
    const bool shows =
        targetCharacter && GameTurnBase::IsStandbyTurn() && targetCharacter->EqualPosState(EPositionState::Standby);
    buttonGroup->SetActive(shows);
    // The touch area is switched along with the picture; otherwise a hidden button would still
    // catch touches.
    nonDrawingGraphic->SetTouchTarget(shows);
    if (shows) UpdateUI();
}

void InGameUI_UnitLockBtn::Hide() {
    buttonGroup->SetActive(false);
    nonDrawingGraphic->SetTouchTarget(false);
}

void InGameUI_UnitLockBtn::UpdateUI() {
    if (!targetCharacter) return;
    Ref<Sprite> icon = notLockedSprite;
    // A free lock outranks the character's own lock state, and a character that is not lockable
    // keeps the first icon. The sprites are optional: if the chosen one is absent, the image keeps
    // what it shows.
    if (targetCharacter->FreeLockCount() >= 1) {
        icon = skillLockedSprite;
    } else if (targetCharacter->isLockable.Get()) {
        icon = targetCharacter->isLocked.Get() ? lockedSprite : unlockedSprite;
    }
    if (icon) lockIcon->SetSprite(icon);
}

void InGameUI_UnitLockBtn::Close() {
    Hide();
    preStatus = EStatus::None;
    curStatus = EStatus::None;
    // The character may have been bound to another button since, so its link is cleared only while
    // it still points here. This has to happen before the target is dropped.
    if (targetCharacter && targetCharacter->LockButton().Get() == this) targetCharacter->SetLockButton(nullptr);
    targetCharacter = nullptr;
    ObjectPool::Destroy(GetObject(), kPoolKey);
}

// Reads the icon at both ends of the wait, so a count that changes during it is shown too. If the
// button was closed meanwhile, `UpdateUI` finds no target and does nothing.
Routine InGameUI_UnitLockBtn::ShowFreeLockUpdateAnimation() {
    UpdateUI();
    if (animator) animator->Trigger("Skill");
    co_await Seconds(kFreeLockIconSeconds);
    UpdateUI();
}

void InGameUI_UnitLockBtn::OnPointerDown(const PointerEvent& /*event*/) {
    preStatus = curStatus;
    curStatus = EStatus::PointerDown;
}

void InGameUI_UnitLockBtn::OnDrag(const PointerEvent& /*event*/) {
    preStatus = curStatus;
    curStatus = EStatus::Dragging;
    TakeManager();
    if (uiManager && uiManager->IsLockedUI(UIManager_InGame::ELockUIType::RelocateUI)) return;
    if (IsTutorial()) return;
    const Ref<AllocateHelper> placement = Placement();
    if (!placement) return;
    // Once a relocation is under way, further drags only feed the input manager.
    if (placement->isAllocatedCharacterRelocating()) {
        if (const Ref<InputManager> input = InputManager::Instance()) input->UpdateDrag();
        return;
    }
    // Only the first drag after a press gets past this: it finds PointerDown as the earlier
    // status, the next one finds Dragging. A refused relocation therefore shows its message once
    // per press.
    if (preStatus != EStatus::PointerDown) return;
    if (!placement->ReserveAllocatedCharacterRelocate(targetCharacter)) {
        ForwardCanvasHelper::ShowMessageByString("이미 재배치 중..", kToastSeconds);
    }
}

void InGameUI_UnitLockBtn::OnPointerUp(const PointerEvent& /*event*/) {
    // Read before it is overwritten, because it tells a tap from the end of a drag. Press and
    // release leaves PointerDown and raises the click; press, drag and release leaves Dragging and
    // goes to the input manager.
    const EStatus before = curStatus;
    preStatus = before;
    curStatus = EStatus::PointerUp;
    const Ref<AllocateHelper> placement = Placement();
    if (before != EStatus::PointerDown || (placement && placement->isAllocatedCharacterRelocating())) {
        if (const Ref<InputManager> input = InputManager::Instance()) input->UpdatePointerUp();
        return;
    }
    OnClickEvent.Raise();
}

void InGameUI_UnitLockBtn::OnClickButton() {
    if (!targetCharacter) return;
    TakeManager();
    const bool isTutorial = IsTutorial();
    const FieldType side = PlayerInfo::GetMyFieldType();
    if (uiManager && uiManager->IsLockedUI(UIManager_InGame::ELockUIType::LockUI)) {
        if (isTutorial) ForwardCanvasHelper::ShowMessageByTextNo(targetCharacter->isLocked ? "00166" : "00165");
        return;
    }
    // While a free lock counts, a tap changes nothing, whether the character is locked or not.
    if (targetCharacter->FreeLockCount() >= 1) {
        ForwardCanvasHelper::ShowMessageByTextNo("00171", kToastSeconds);
        return;
    }
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    const Ref<Player> player = root ? root->GetPlayer(side) : nullptr;
    if (targetCharacter->isLocked.Get()) {
        // The tutorial keeps the player from thinning the line below the floor that its guides set.
        Ref<UIManager_InGame_Tutorial> guide;
        // Compared before the command goes out: with a floor of 2, a count of 2 refuses the tap,
        // while 3 lets it through.
        if (isTutorial && UIManagerBase::TryGetManager(guide) && guide->showNoticeLockBtn &&
            Character::GetLockedAllocatedCharacters(FieldType::NORTH, true) <= guide->noticeUnlockedCount) {
            guide->ShowCenterMessage(UIManager_InGame_Tutorial::kUnlockFloorTextNo);
            return;
        }
        // Hiding also ends the touch target, so this button takes no second tap until it is shown
        // again.
        Hide();
        if (player) player->CallCmdLockCharacter(targetCharacter->NetId(), false);
        return;
    }
    if (targetCharacter->isLockable.Get()) {
        // The side's limit matters only for locking; freeing a character above does not ask for
        // it.
        if (PlayerInfo::IsCanLock(side)) {
            Hide();
            if (player) player->CallCmdLockCharacter(targetCharacter->NetId(), true);
        } else {
            ForwardCanvasHelper::ShowMessageByTextNo("00172", kToastSeconds);
        }
        return;
    }
    // Reached when the character is neither locked nor lockable.
    ForwardCanvasHelper::ShowMessageByTextNo("00184", kToastSeconds);
}

}  // namespace duelgate
