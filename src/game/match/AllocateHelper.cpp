/*
 * Carries the local player's placements from start to command: a character card, a spell card, or
 * a placed character being moved. A reserve method starts one, pointer events then drive
 * `Relocate` while the pointer is down and `CompleteAllocate` on release, which sends a command or
 * cancels. What is going on is spread over the ghost, the spell key ("None" for no spell), the
 * character being moved and `isRequesting`. That last flag is set when a card is sent and cleared
 * by `AllocateEnd` or `CancelAllocate`. The rest manages the buttons over the units.
 */
#include "game/match/AllocateHelper.h"

#include "game/battle/skills/SkillComponent.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/GameHelper.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/match/AllocateDummy.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/InputManager.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/Selector.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/match/InGameUI_AllocInfo.h"
#include "game/ui/match/InGameUI_AllocatingSpellStone.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_CardDeck.h"
#include "game/ui/match/InGameUI_UnitButton.h"
#include "game/ui/match/InGameUI_UnitLockBtn.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace duelgate {

namespace {

// In tiles; `CheckAllocateable` multiplies it by the average tile size.
constexpr float kClearanceTiles = 1.415f;

/// What lies under a screen point for the placement: the object hit, with the origin as the point of a miss.
struct Target {
    Ref<Object> object;
    Vec3 point{0};
};

// A miss gives a null object, which `IsGrid` turns into false, so callers need no separate test
// for it.
Target CastPlacementRay(Vec3 screenPos) {
    const std::optional<RayHit> hit = Selector::CastFromMainCamera(Vec2(screenPos), Selector::AllButUnits());
    if (!hit) return {};
    return {hit->object, hit->point};
}

bool IsGrid(const Target& target) {
    return target.object && FieldArea::IsFieldArea(*target.object);
}

// Without an input manager the change is skipped silently.
void SetInputState(InputManager::EState state) {
    if (const Ref<InputManager> input = InputManager::Instance()) input->ChangeState(state);
}

// Null as soon as one link of the chain is missing, so callers test once.
Ref<InGameUI_CardDeck> HandOf(const Ref<UIManager_InGame>& ui) {
    if (!ui || !ui->BottomUI()) return nullptr;
    return ui->BottomUI()->CardDeckUi();
}

}  // namespace

REGISTER_COMPONENT(AllocateHelper);

void AllocateHelper::Describe(Fields& fields) {
    fields.Required("allocateDummy", allocateDummy);
}

// Dead and inactive characters do not block, and an empty field allows any point. With an average
// tile size of 2 the clearance is 2.83: a character 2.8 away blocks the point, one 2.9 away does
// not.
bool AllocateHelper::CheckAllocateable(Vec3 point) {
    const float clearance = FieldArea::tileSizeAvg * kClearanceTiles;
    for (const Ref<Character>& character : Unit::GetAllCharacters()) {
        if (!character || !character->isActive || character->isDie) continue;
        if (Distance(character->Position(), point) < clearance) return false;
    }
    return true;
}

void AllocateHelper::OnStart() {
    // The input manager of the scene may wake after this component; the listener is added once it is there.
    if (isInitialised) InputManager::RegistInputEvent(this, &AllocateHelper::InputRelocateCharacter);
}

void AllocateHelper::Init() {
    if (allocateDummy) allocateDummy->Init();
    // Taken off before it is added, so a repeated `Init` does not leave the listener in twice and
    // handle each event twice.
    InputManager::UnregistInputEvent(this, &AllocateHelper::InputRelocateCharacter);
    InputManager::RegistInputEvent(this, &AllocateHelper::InputRelocateCharacter);
    // Read by `OnStart`, which adds the listener only after an `Init`.
    isInitialised = true;
    ResetSpellData();
    ingameUiManager = UIManagerBase::GetManager<UIManager_InGame>();
}

// `isRequesting` covers the time after release, when a character's ghost is already parked but the
// placement has not been ended. Without it a second card could be reserved meanwhile.
bool AllocateHelper::isAllocating() const {
    return (allocateDummy && allocateDummy->IsUnitAllocating()) || allocateSpellData.spellKey != "None" || isRequesting;
}

// Null without a game manager; callers then skip the command.
Ref<Player> AllocateHelper::LocalPlayer() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    return root ? root->GetPlayer(PlayerInfo::GetMyFieldType()) : nullptr;
}

void AllocateHelper::CloseAllocInfo() const {
    if (ingameUiManager && ingameUiManager->AllocObjInfo()) ingameUiManager->AllocObjInfo()->Close();
}

void AllocateHelper::CloseSpellStoneMarker() const {
    if (ingameUiManager && ingameUiManager->AllocatingSpellStoneUI())
        ingameUiManager->AllocatingSpellStoneUI()->Close();
}

// False means that nothing was changed: all refusals come before the ghost, the info tag and the
// input state are touched.
bool AllocateHelper::ReserveAllocateCharacter(const HandCardData& allocateUnitData, Vec3 allocatePos, int handIdx) {
    if (isAllocating() || isMyAllocateComplete || isAllocatedCharacterRelocating()) return false;
    if (!allocateDummy) return false;
    allocateDummy->ReserverDummy(allocateUnitData, allocatePos, spawnRotation, handIdx);
    if (ingameUiManager && ingameUiManager->AllocObjInfo()) {
        ingameUiManager->AllocObjInfo()->Set(allocateUnitData.cardKey, allocatePos, true);
    }
    // This state lets `InputRelocateCharacter` accept the pointer events that follow.
    SetInputState(InputManager::EState::ALLOCATING_CARD);
    return true;
}

// Only the ghost moves during the drag. The character itself is left where it stands, and its new
// place goes out as a command on release.
bool AllocateHelper::ReserveAllocatedCharacterRelocate(Ref<Character> character) {
    if (isAllocating() || isMyAllocateComplete || isAllocatedCharacterRelocating()) return false;
    if (!character || !allocateDummy) return false;
    allocateDummy->ReserverCharacter(character, character->Position());
    if (ingameUiManager && ingameUiManager->AllocObjInfo()) {
        ingameUiManager->AllocObjInfo()->Set(character->unitKey, character->Position(), false);
    }
    // Kept because `CompleteAllocate` needs its net id and treats the release as a move.
    allocatedCharacterRelocate = character;
    SetInputState(InputManager::EState::RELOCATING_CHARACTER);
    return true;
}

// Unlike the two character reservations, this one insists that a card is already selected, and it
// refuses before changing anything.
bool AllocateHelper::ReserveAllocateSpell(const std::string& spellKey, Ref<SpellStone> stone, int handIdx) {
    if (isAllocating() || isMyAllocateComplete) return false;
    const Ref<InputManager> input = InputManager::Instance();
    const InputManager::EState state = input ? input->State() : InputManager::EState::NONE;
    if (state != InputManager::EState::SELECTED_CARD) {
        Log::Error(
            "{0} : ReserveAllocateSpell, InputManagetState{1}가 SELECTED_CARD가 아닙니다. 카드를 선택하고 "
            "InputManagerState를 바꾸지 않았는지 확인해주세요. ",
            "AllocateHelper", state);
        return false;
    }
    if (!stone) return false;
    SetInputState(InputManager::EState::ALLOCATING_CARD);
    // Holds the stone's position and not the stone; `IsChosenStoneFree` looks the stone up again
    // from it.
    allocateSpellData = {spellKey, stone->position.Get(), handIdx};
    // Lets `Relocate` skip its work while the pointer stays on this stone.
    nowPickObject = stone->GetObject();
    if (ingameUiManager && ingameUiManager->AllocatingSpellStoneUI()) {
        ingameUiManager->AllocatingSpellStoneUI()->Open(stone);
    }
    return true;
}

void AllocateHelper::InputRelocateCharacter(InputData& inputData, EInputType type) {
    const Ref<InputManager> input = InputManager::Instance();
    const InputManager::EState state = input ? input->State() : InputManager::EState::NONE;
    // A placement already begun goes on receiving events even when the turn state is no longer
    // `Allocateable`.
    const bool isItsTurn = GameTurnBase::EqualsTurnState(EStateType::Allocateable) ||
                           state == InputManager::EState::ALLOCATING_CARD ||
                           state == InputManager::EState::RELOCATING_CHARACTER;
    const bool isPlacing = (allocateDummy && allocateDummy->IsUnitAllocating()) ||
                           allocateSpellData.spellKey != "None" || isAllocatedCharacterRelocating();
    if (!isItsTurn || !isPlacing) return;
    switch (type) {
        case EInputType::PointDown:
        case EInputType::Drag: Relocate(inputData.screenPos); break;
        case EInputType::PointUp:
            CompleteAllocate(inputData.screenPos);
            // Has to follow `CompleteAllocate`, which reads the ghost's key, position and
            // rotation; parking drops the ghost.
            if (allocateDummy) allocateDummy->AllocateEnd();
            CloseAllocInfo();
            break;
    }
}

// The cancel does not set the input state itself, so each caller does so afterwards:
// `SELECTED_CARD` for a card, `NONE` for a move.
void AllocateHelper::CancelWithToast(std::string_view textNo) {
    CancelAllocate(false, true);
    ForwardCanvasHelper::ShowMessageByTextNo(textNo, kToastSeconds);
}

// A ghost or a moved character follows the pointer freely. A spell instead jumps between the
// player's own stones, and only the info tag follows the pointer.
void AllocateHelper::Relocate(Vec3 screenPos) {
    const Target target = CastPlacementRay(screenPos);
    const Ref<InGameUI_AllocInfo> tag = ingameUiManager ? ingameUiManager->AllocObjInfo() : nullptr;
    if ((allocateDummy && allocateDummy->IsUnitAllocating()) || isAllocatedCharacterRelocating()) {
        if (!allocateDummy) return;
        if (IsGrid(target)) {
            // Snapped here because the ghost takes the point as given; the 2 is the same footprint
            // in tiles as `kGhostTiles`.
            const Vec3 cell = FieldArea::GetAllocatePositionFromInputPos(PlayerInfo::GetMyFieldType(), target.point, 2);
            allocateDummy->Relocate(cell, true);
            if (tag) tag->ChangePos(cell);
        } else {
            // Off the grid the ghost follows the bare point, and the false keeps a release there
            // from being allocatable.
            allocateDummy->Relocate(target.point, false);
            if (tag) tag->ChangePos(target.point);
        }
        return;
    }
    if (allocateSpellData.spellKey == "None") {
        CancelWithToast("00156");
        SetInputState(InputManager::EState::SELECTED_CARD);
        return;
    }
    const Ref<InGameUI_AllocatingSpellStone> marker =
        ingameUiManager ? ingameUiManager->AllocatingSpellStoneUI() : nullptr;
    if (!SpellStone::IsMySpellStone(target.object)) {
        Ref<SpellStone> free;
        // With the pointer away from the player's stones, the spell goes to one that can take it,
        // so there is a target wherever the card is dragged. If none can, the placement is
        // cancelled.
        if (!SpellStone::TryGetAllocatableSpellStone(PlayerInfo::GetMyFieldType(), free) || !free) {
            CancelWithToast("00157");
            SetInputState(InputManager::EState::SELECTED_CARD);
            return;
        }
        allocateSpellData.pos = free->position.Get();
        if (marker) marker->SetTargetSpellStone(free);
        nowPickObject = free->GetObject();
    } else if (target.object != nowPickObject) {
        nowPickObject = target.object;
        if (const Ref<SpellStone> stone = target.object->FindComponent<SpellStone>()) {
            allocateSpellData.pos = stone->position.Get();
            if (marker) marker->SetTargetSpellStone(stone);
        }
    }
    if (tag) {
        // `ReserveAllocateSpell` does not fill the tag, so the first move does, and later moves
        // only shift it.
        if (!tag->IsOpen()) {
            tag->Set(allocateSpellData.spellKey, target.point, true);
        } else {
            tag->ChangePos(target.point);
        }
    }
}

// Looks the stone up afresh, since it may have been taken after it was chosen. Without a spell the
// answer is false, which `CompleteAllocate` uses to turn away character cards that could not be
// placed.
bool AllocateHelper::IsChosenStoneFree() const {
    if (allocateSpellData.spellKey == "None") return false;
    const Ref<SpellStone> stone = SpellStone::GetMySpellStoneAtClient(allocateSpellData.pos);
    return stone && stone->isAllocatable();
}

// Sorts the release by what lies under it: the grid, one of the player's stones, or anything else.
// A spell may be released on any of these, because it goes to the stone chosen during the drag and
// not to the release point.
void AllocateHelper::CompleteAllocate(Vec3 screenPos) {
    const Target target = CastPlacementRay(screenPos);
    CloseSpellStoneMarker();
    if (IsGrid(target)) {
        if (isAllocatedCharacterRelocating()) {
            // The ghost's place comes from the last `Relocate`, so the character goes where the
            // player saw the ghost.
            const Vec3 to = allocateDummy ? allocateDummy->DummyPosition() : target.point;
            if (CheckAllocateable(to)) {
                if (const Ref<Player> player = LocalPlayer()) {
                    player->CallCmdAllocatedCharacterRelocate(allocatedCharacterRelocate->NetId(), SyncPos(to));
                }
                // Cleared only after the command has read its net id.
                allocatedCharacterRelocate = nullptr;
                CloseAllocInfo();
                ShowAllUnitBtns();
            } else {
                // The character's own spot blocks a move of less than the clearance; such a move is dropped quietly.
                CancelAllocate(false, true);
            }
            // Both outcomes of a move end here. A move used no card, so there is none to go back
            // to and no wait for an answer.
            SetInputState(InputManager::EState::NONE);
            return;
        }
        // Uses the verdict of the last `Relocate`, covering both the clearance and being on the
        // grid.
        if (allocateDummy && allocateDummy->IsUnitAllocating() && allocateDummy->IsAllocatable()) {
            // Set before the pointer handler parks the ghost, so `isAllocating` does not turn
            // false in between.
            isRequesting = true;
            const std::string key = allocateDummy->ReserveUnitKey();
            // Read now, while the ghost is still shown; afterwards this would be the parking
            // point.
            const Vec3 at = allocateDummy->DummyPosition();
            if (const Ref<Player> player = LocalPlayer()) {
                player->CallCmdAllocateCharacter(EPositionState::Standby, key, at, allocateDummy->DummyRotation(),
                                                 allocateDummy->HandIdx());
            }
            if (const Ref<InGameUI_CardDeck> hand = HandOf(ingameUiManager)) hand->ReadyToConsumeCard();
            SetInputState(InputManager::EState::WAITING_FOR_ALLOCATE);
            if (OnAllocatedUnit) OnAllocatedUnit(key, at);
            return;
        }
        // A character card on a forbidden spot falls through to here as well. It has no spell, so
        // it is cancelled with the same message.
        if (!IsChosenStoneFree()) {
            CancelWithToast("00158");
            SetInputState(InputManager::EState::SELECTED_CARD);
            return;
        }
        SendSpell();
        return;
    }
    if (SpellStone::IsMySpellStone(target.object)) {
        if (!IsChosenStoneFree()) {
            CancelWithToast("00157");
            SetInputState(InputManager::EState::SELECTED_CARD);
            return;
        }
        SendSpell();
        return;
    }
    // A move released off the grid is given up, and the character stays where it is.
    if (isAllocatedCharacterRelocating()) {
        CancelWithToast("00156");
        SetInputState(InputManager::EState::NONE);
        return;
    }
    // Neither grid nor stone: a spell still goes to its chosen stone, while a character card is
    // cancelled.
    if (!IsChosenStoneFree()) {
        CancelWithToast("00156");
        SetInputState(InputManager::EState::SELECTED_CARD);
        return;
    }
    SendSpell();
}

// Callers check `IsChosenStoneFree` first. The spell data is not cleared here, as the listener
// below gets it too; `AllocateEnd` or `CancelAllocate` resets it.
void AllocateHelper::SendSpell() {
    isRequesting = true;
    if (const Ref<Player> player = LocalPlayer()) {
        player->CallCmdAllocateSpell(allocateSpellData.spellKey, allocateSpellData.pos, allocateSpellData.handIdx);
    }
    if (const Ref<InGameUI_CardDeck> hand = HandOf(ingameUiManager)) hand->ReadyToConsumeCard();
    SetInputState(InputManager::EState::WAITING_FOR_ALLOCATE);
    if (OnAllocatedSpell) OnAllocatedSpell(allocateSpellData);
}

// Can be called with nothing under way. It clears the local state only and does not take back a
// command already sent. `isInitCardSelect` also resets the selection in the hand, and the input
// state is left to the caller.
void AllocateHelper::CancelAllocate(bool isTurnEndCancel, bool isInitCardSelect) {
    if (allocateDummy && allocateDummy->IsUnitAllocating()) allocateDummy->CancelAllocate();
    allocatedCharacterRelocate = nullptr;
    isRequesting = false;
    ResetSpellData();
    CloseAllocInfo();
    if (isInitCardSelect) {
        if (const Ref<InGameUI_CardDeck> hand = HandOf(ingameUiManager)) hand->InitSelect(true);
    }
    CloseSpellStoneMarker();
    if (isTurnEndCancel) {
        // At the end of the turn the buttons are closed and the list emptied; after any other
        // cancel they are offered again.
        CloseAllUnitBtns();
    } else {
        ShowAllUnitBtns();
    }
}

// Ends the wait that sending a card began, so the next reservation can pass. Unlike
// `CancelAllocate` it leaves the hand's selection alone.
void AllocateHelper::AllocateEnd() {
    isRequesting = false;
    if (allocateDummy) allocateDummy->AllocateEnd();
    CloseAllocInfo();
    ResetSpellData();
    ShowAllUnitBtns();
}

void AllocateHelper::ShowAllUnitBtns() {
    if (!IsGuardOpen()) return;
    // Goes over a copy, so a button that changes the list during the call does not upset the loop.
    // The two similar loops below do the same.
    for (const Ref<InGameUI_UnitButton>& button : std::vector(unitBtns)) {
        if (button) button->Show();
    }
}

// Needs no open guard, so buttons can be hidden at times when `ShowAllUnitBtns` would do nothing.
void AllocateHelper::HideAllUnitBtns() {
    for (const Ref<InGameUI_UnitButton>& button : std::vector(unitBtns)) {
        if (button) button->Hide();
    }
}

void AllocateHelper::CloseAllUnitBtns() {
    // The list is moved out before anything is closed, so a button that takes itself off the list
    // meets an empty one. The `clear` makes that certain, since a moved-from vector has no
    // promised content.
    const std::vector<Ref<InGameUI_UnitButton>> buttons = std::move(unitBtns);
    unitBtns.clear();
    for (const Ref<InGameUI_UnitButton>& button : buttons) {
        if (button) button->Close();
    }
}

void AllocateHelper::UpdateAllUnitBtns() {
    for (const Ref<InGameUI_UnitButton>& button : std::vector(unitBtns)) {
        if (button) button->UpdateUI();
    }
}

// Outside the standby turn it does nothing. It picks the player's own living characters on
// standby; `AddOffenceUI` sorts out the rest.
void AllocateHelper::OpenOffenceUI() {
    if (!GameTurnBase::IsStandbyTurn()) return;
    const FieldType mine = PlayerInfo::GetMyFieldType();
    for (const Ref<Character>& character : std::vector(Unit::GetAllCharacters())) {
        if (!character || !character->isActive || character->isDie) continue;
        if (character->ownerFieldType.Get() != mine || !character->IsStandbyPosState()) continue;
        AddOffenceUI(character, true);
    }
}

// Buildings, spell stones, characters off standby and those that already have a lock button are
// passed over, so a character with a button does not get a second one.
void AllocateHelper::AddOffenceUI(Ref<Character> character, bool isOpen) {
    if (!character || character->IsBuilding || character->IsSpellStone) return;
    if (!character->IsStandbyPosState() || character->LockButton()) return;
    const Ref<InGameUI_UnitLockBtn> button =
        SpawnMaster::SpawnUi<InGameUI_UnitLockBtn>("IngameUI_UnitLockBtn", Vec3(0));
    if (!button) return;
    button->SetTarget(character, nullptr);
    // Starts hidden, so with the guard closed the button exists but is not seen.
    button->Hide();
    if (isOpen && IsGuardOpen()) button->Show();
}

// Decides by the components the unit carries and not by its `IsBuilding` flag. The cast also
// accepts types derived from `BuildingSkill`, and a null unit gives false.
bool AllocateHelper::CheckBuildingUnit(Ref<Character> unit) const {
    if (!unit) return false;
    for (const Ref<Component>& component : unit->GetObject()->FindComponents<Component>()) {
        if (dynamic_cast<BuildingSkill*>(component.Get())) return true;
    }
    return false;
}

}  // namespace duelgate
