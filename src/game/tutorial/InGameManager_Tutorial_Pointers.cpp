// The guides that the tutorial's sequences wait on: the pointing hand, the complete-button guide and the three
// card-placement guides, which point again and again at the card to use and then at where it should go.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/AllocatedGridPosInfo.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/match/DeckBase.h"
#include "game/tutorial/TutorialMatchLookups.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_CardDeck.h"
#include "game/ui/match/InGameUI_HandCard.h"
#include "platform/log/Log.h"
#include "platform/object/UiRect.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

using Lock = UIManager_InGame::ELockUIType;
using tutorial::GuideOverlay;
using tutorial::MatchUI;
using tutorial::NorthInfo;

constexpr float kCompletePromptSeconds = 6;
constexpr float kAfterCharacterPlacedSeconds = 1;

/// How a card guide picks the cell for a selected character.
enum class CellChoice { RandomRaised, GivenCell, Random };

// Null when the match UI or its bottom bar is absent, so each caller tests the result before
// reaching for a card.
Ref<InGameUI_CardDeck> HandView() {
    const Ref<UIManager_InGame> ui = MatchUI();
    return ui && ui->BottomUI() ? ui->BottomUI()->CardDeckUi() : nullptr;
}

Ref<InGameUI_HandCard> SelectedCard() {
    const Ref<InGameUI_CardDeck> hand = HandView();
    return hand ? hand->CurrentSelectedCard : nullptr;
}

void HideGuideCell(const InGameManager_Tutorial& root) {
    const Ref<UIManager_InGame_Tutorial> overlay = GuideOverlay(root);
    if (overlay && overlay->TutorialGuideGridObj()) overlay->TutorialGuideGridObj()->SetActive(false);
}

// Does nothing without an overlay or a pointing hand, so the cleanup paths can call it whether or
// not a hand was shown.
void ClosePointer(const InGameManager_Tutorial& root) {
    const Ref<UIManager_InGame_Tutorial> overlay = GuideOverlay(root);
    if (overlay && overlay->Pointer()) overlay->Pointer()->Close();
}

/// The cells of the player's placed characters.
AllocatedGridPosInfo NorthOccupancy() {
    // Built anew for each call from where the characters stand at that moment. Without a field
    // area the grid is made with zero columns and zero rows.
    const Ref<FieldArea> area = FieldArea::fieldArea();
    const int xCount = area ? static_cast<int>(area->TileXCount()) : 0;
    const int zCount = area ? static_cast<int>(area->TileZCount()) : 0;
    AllocatedGridPosInfo occupancy(xCount, zCount);
    for (const Ref<Character>& character : Character::GetAllocatedCharacters(FieldType::NORTH)) {
        if (!character) continue;
        // A character is stored by its place in the world, so the cell is worked back from that
        // place and the side that owns the character.
        const IntVector2 cell =
            FieldArea::GetGridPosFromAllocatePos(character->GetObject()->Position(), character->ownerFieldType.Get());
        occupancy.SetAllocatedFlag(cell.x, cell.y, true);
    }
    return occupancy;
}

std::optional<IntVector2> RandomFreeCell(const CharacterData& data, const AllocatedGridPosInfo& occupancy) {
    const Ref<FieldArea> area = FieldArea::fieldArea();
    // The search gets half the row count as its starting row, with the fraction cut off: 8 rows
    // give 4, and 7 rows give 3.
    const int startRow = area ? static_cast<int>(area->TileZCount() * 0.5f) : 0;
    return FieldArea::TryGetRandomGridPos(startRow, data, occupancy);
}

/// The middle of a rectangle in the world, wherever its pivot lies; an object's position if it has none.
Vec3 CentreOf(const Ref<Object>& object) {
    const Ref<UiRect> rect = object->GetRect();
    if (!rect) return object->Position();
    const std::array<Vec3, 4> corners = rect->WorldCorners();
    // Corners 0 and 2 lie opposite each other, so their average is the middle whatever the pivot:
    // (0, 0) and (4, 2) give (2, 1).
    return (corners[0] + corners[2]) * 0.5f;
}

// Keeps the guide out of column 0: (0, 3) becomes (1, 3), while (2, 3) stays as it is.
IntVector2 RaisedX(IntVector2 cell) {
    return IntVector2(std::max(cell.x, 1), cell.y);
}

/// Points at a free spell stone for a selected spell, or at a free cell of the player's grid, lit, for any other
/// card. With no stone, cell or character data it shows nothing.
void PointAtSelectedTarget(InGameManager_Tutorial& root, CellChoice choice, IntVector2 givenCell) {
    const Ref<InGameUI_HandCard> selected = SelectedCard();
    if (!selected) return;
    const HandCardData& card = selected->handCardData;
    // Spells go on stones and not on the grid, so this branch returns before any cell is worked
    // out and leaves the lit cell alone.
    if (GlobalGameData::GetCardType(card.cardKey) == ECardType::Spell) {
        Ref<SpellStone> stone;
        if (SpellStone::TryGetAllocatableSpellStone(FieldType::NORTH, stone) && stone) {
            root.OpenPointerToTransform(stone->GetObject(), false);
        }
        return;
    }
    const AllocatedGridPosInfo occupancy = NorthOccupancy();
    const std::shared_ptr<const CharacterData> data = StorageMaster::TryGetCharacterData(card.cardKey, card.level);
    if (!data) return;
    std::optional<IntVector2> cell;
    switch (choice) {
        case CellChoice::RandomRaised:
            // An empty result must stay empty here, since the test after the switch relies on it
            // to show nothing.
            if (const auto found = RandomFreeCell(*data, occupancy)) cell = RaisedX(*found);
            break;
        case CellChoice::GivenCell: {
            cell = RaisedX(givenCell);
            // The given cell is tested after its column has been raised, so the test sees the very
            // cell that would be lit. If it cannot take a card, a random free cell replaces it;
            // when that search finds none either, the given cell stands.
            const Vec3 given = FieldArea::GetAllocatePosFromGridPos(cell->x, cell->y, FieldType::NORTH);
            if (!AllocateHelper::CheckAllocateable(given)) {
                if (const auto found = RandomFreeCell(*data, occupancy)) cell = RaisedX(*found);
            }
            break;
        }
        // Unlike the other two choices this one keeps the column as found, so column 0 can be
        // pointed at.
        case CellChoice::Random: cell = RandomFreeCell(*data, occupancy); break;
    }
    if (!cell) return;
    const Vec3 worldPos = FieldArea::GetAllocatePosFromGridPos(cell->x, cell->y, FieldType::NORTH);
    // The hand and the lit cell get the same world position, so they agree on where the card
    // should go.
    root.OpenPointerToTransformWorldPos(worldPos, false);
    const Ref<UIManager_InGame_Tutorial> overlay = GuideOverlay(root);
    if (overlay && overlay->TutorialGuideGridObj()) {
        overlay->TutorialGuideGridObj()->SetActive(true);
        overlay->TutorialGuideGridObj()->SetPosition(worldPos);
    }
}

/// The guide for one key, by count or to a given cell: the hand card, then its target, until the count is used up
/// or the card is gone or too dear.
Routine KeyGuide(Ref<InGameManager_Tutorial> root, int count, std::string cardKey, std::optional<IntVector2> cell) {
    // A given cell changes two things: which cell is pointed at and what the second log line
    // reports. The loop and its cleanup are the same for both kinds of guide.
    const bool toCell = cell.has_value();
    Log::Info("######### OpenAllocateCardGuide Cnt({0}) CardKey({1})", count, cardKey);
    co_await NextFrame();
    // The root can go away while the routine is suspended, so it is tested again after a wait
    // before it is next used.
    if (!root) co_return;
    root->RegistAllocateCardEvent();
    // The count must be stored after the registration, which sets it to zero; the other way round
    // the guide would end at its first test.
    root->allocateCardGuideCount = count;
    if (const Ref<UIManager_InGame> ui = MatchUI()) ui->SetForcedUnlockCard(cardKey);
    Ref<SpellStone> freeStone;
    if (GlobalGameData::GetUnitType(cardKey) == EUnitType::Spell &&
        !SpellStone::TryGetAllocatableSpellStone(FieldType::NORTH, freeStone)) {
        // A spell with no free stone has nowhere to go. A zero count ends the loop below at its
        // first test, yet still runs the cleanup after it, which a plain return here would skip.
        root->allocateCardGuideCount = 0;
    }
    Log::Info("######### OpenAllocateCardGuide 2 Cnt({0}) CardKey({1})", toCell ? 1 : root->allocateCardGuideCount,
              cardKey);
    const CellChoice choice = toCell ? CellChoice::GivenCell : CellChoice::RandomRaised;
    const IntVector2 givenCell = cell.value_or(IntVector2(0, 0));
    while (root) {
        const Ref<PlayerInfo> north = NorthInfo(*root);
        const std::shared_ptr<DeckBase> deck = north ? north->Deck() : nullptr;
        HandCardData found;
        // The player, the deck and the slot are looked up afresh on each pass, because the hand
        // and the cost at hand change while the guide waits. No deck counts as no card.
        const int slot = deck ? deck->TryGetHandCardByKey(north->HaveCost(), cardKey, found) : -1;
        // The test is for less than one and not for zero, because the placement callbacks lower
        // the count without a floor.
        if (root->allocateCardGuideCount < 1 || slot < 0) break;
        const bool noneSelected = !SelectedCard();
        if (!toCell) {
            Log::Info("######### OpenAllocateCardGuide 2 Cnt({0}) CardKey({1}) SelectedCard({2})",
                      root->allocateCardGuideCount, cardKey, noneSelected);
        }
        // With no card selected the hand is placed again each frame, so it follows the card view
        // if that moves or changes slot.
        if (noneSelected) {
            HideGuideCell(*root);
            const Ref<InGameUI_CardDeck> hand = HandView();
            const Ref<InGameUI_HandCard> view = hand ? hand->GetHandCardUi(slot) : nullptr;
            if (view && MatchUI()) root->OpenPointerToRectTransform(view->GetObject(), *MatchUI(), false);
            co_await NextFrame();
            continue;
        }
        PointAtSelectedTarget(*root, choice, givenCell);
        co_await NextFrame();
        // Holds the hint on the target until something changes. It ends when a unit has been
        // placed, when the selection is gone or when the root is; the outer loop then decides
        // whether another round is due.
        while (root) {
            // AllocatedUnit fills this key, which is how a placement reaches the routine.
            // AllocatedSpell leaves it empty, so after a spell the loop ends by the loss of the
            // selection.
            if (!root->allocatedHandCardKey.empty()) {
                HideGuideCell(*root);
                ClosePointer(*root);
                // Cleared before the wait, or the next round would take the same placement for a
                // new one.
                root->allocatedHandCardKey.clear();
                co_await Seconds(kAfterCharacterPlacedSeconds);
                co_await NextFrame();
                break;
            }
            if (SelectedCard()) {
                co_await NextFrame();
                continue;
            }
            co_await NextFrame();
            break;
        }
    }
    if (!root) co_return;
    // Reached when the count is used up and when the card cannot be played, so the callbacks, the
    // lit cell, the hand and the forced card are released in both cases.
    root->UnregistAllocateCardEvent();
    HideGuideCell(*root);
    ClosePointer(*root);
    if (const Ref<UIManager_InGame> ui = MatchUI()) ui->SetForcedUnlockCard("");
}

}  // namespace

// For targets on the canvas: the middle of the target is turned into a point local to the main
// canvas and set as the hand's local position. If any of the objects needed is missing, the hand
// stays as it was.
void InGameManager_Tutorial::OpenPointerToRectTransform(Ref<Object> rtf, UIManager_InGame& uiManager,
                                                        bool isPushPointer) {
    const Ref<UIManager_InGame_Tutorial> overlay = GuideOverlay(*this);
    const Ref<Camera> camera = Camera::Main();
    if (!overlay || !overlay->Pointer() || !rtf || !camera || !uiManager.MainCanvasRtf()) return;
    const Ref<InGameTutorialUI_Pointer> hand = overlay->Pointer();
    hand->Rtf()->GetObject()->SetLocalPosition(
        UIHelper::WorldToScreenLocalPoint(camera, uiManager.MainCanvasRtf(), CentreOf(rtf)));
    // Set before Open, so the hand already has its mode as it opens.
    hand->SetIsPushPointer(isPushPointer);
    hand->Open();
}

void InGameManager_Tutorial::OpenPointerToTransform(Ref<Object> tf, bool isPushPointer) {
    if (!tf) return;
    OpenPointerToTransformWorldPos(tf->Position(), isPushPointer);
}

// For targets in the match world: the camera projects the point to the screen, and the hand gets
// that as its position, not as a local one as in OpenPointerToRectTransform.
void InGameManager_Tutorial::OpenPointerToTransformWorldPos(Vec3 worldPos, bool isPushPointer) {
    const Ref<UIManager_InGame_Tutorial> overlay = GuideOverlay(*this);
    const Ref<Camera> camera = Camera::Main();
    if (!overlay || !overlay->Pointer() || !camera) return;
    const Ref<InGameTutorialUI_Pointer> hand = overlay->Pointer();
    const Vec3 screen = camera->WorldToScreen(worldPos);
    // The projected depth is dropped, since the hand lies flat on the overlay.
    hand->Rtf()->GetObject()->SetPosition(Vec3(screen.x, screen.y, 0));
    hand->SetIsPushPointer(isPushPointer);
    hand->Open();
}

// Unlocks the complete button, listens for its click and points at it, then stays in the overlay's
// prompt, so a caller that awaits this goes on when the prompt is over. Without a match UI it ends
// at once and nothing is unlocked.
Routine InGameManager_Tutorial::OpenClickToCompleteGuide() {
    const Ref<UIManager_InGame> ui = MatchUI();
    const Ref<UIManager_InGame_Tutorial> overlay = GuideOverlay(*this);
    if (!ui) co_return;
    ui->UnlockUI(Lock::CompleteUI);
    const Ref<CustomButton> complete = ui->BottomUI() ? ui->BottomUI()->CompleteButton() : nullptr;
    if (complete) {
        complete->OnClickEvent.Add(this, &InGameManager_Tutorial::OnClickCompleteBtn);
        OpenPointerToRectTransform(complete->GetObject(), *ui, false);
    }
    if (overlay) co_await overlay->ShowCompleteBtnUI(kCompletePromptSeconds);
}

// Passing no cell makes the shared routine pick a random free one for each of the placements
// counted.
Routine InGameManager_Tutorial::OpenAllocateCardGuide(int count, std::string cardKey) {
    co_await KeyGuide(this, count, std::move(cardKey), std::nullopt);
}

// A given cell is good for one placement, hence the fixed count of 1.
Routine InGameManager_Tutorial::OpenAllocateCardGuide(std::string cardKey, IntVector2 allocatePos) {
    co_await KeyGuide(this, 1, std::move(cardKey), allocatePos);
}

// Guides the player to any affordable card of the given types. Hints wait for a spell of idleness:
// the timer must run out before the hand appears, and selecting, unselecting, resetting or
// dragging fills it again and hides what is shown.
Routine InGameManager_Tutorial::OpenAllocateCardGuide(int count, bool useLockUI, float delayTime,
                                                      std::vector<ECardType> cardTypes) {
    Log::Info("######### OpenAllocateCardGuide Cnt({0}) ECardTypes({1})", count, cardTypes.size());
    co_await NextFrame();
    if (useLockUI) {
        if (const Ref<UIManager_InGame> ui = MatchUI()) ui->UnlockUI(Lock::CardUI);
    }
    // Each handler added here is removed after the loop. Leaving the loop by a return would keep
    // them attached and the timer being reset.
    InputManager::RegistInputEvent(this, &InGameManager_Tutorial::OnInputEvent);
    onSelectHandCard.Add(this, &InGameManager_Tutorial::OnSelectCard);
    onUnselectHandCard.Add(this, &InGameManager_Tutorial::OnUnSelectCard);
    onTouchResetHandCardButton.Add(this, &InGameManager_Tutorial::ResetAllHandCards);
    RegistAllocateCardEvent();
    // Stored after RegistAllocateCardEvent, which zeroes it.
    allocateCardGuideCount = count;
    allocatedCardGuidDelayTime = delayTime;
    // The timer starts full, so the first hint waits as long as the later ones.
    allocatedCardGuidTimer = delayTime;

    while (true) {
        const Ref<PlayerInfo> north = NorthInfo(*this);
        const std::shared_ptr<DeckBase> deck = north ? north->Deck() : nullptr;
        HandCardData found;
        const int slot = deck ? deck->TryGetMaxCostHandCard(north->HaveCost(), found, cardTypes) : -1;
        if (allocateCardGuideCount < 1 || slot < 0) break;
        // Counts down one frame's time per pass: a delay of 3 seconds at 0.5 seconds a frame takes
        // six frames. The card test above runs on each of them, so the guide can end in
        // mid-countdown.
        if (allocatedCardGuidTimer > 0) {
            allocatedCardGuidTimer -= Clock::Delta();
            co_await NextFrame();
            continue;
        }
        const bool placing = allcateHelper && allcateHelper->isAllocating();
        if (!SelectedCard()) {
            // While a card is being placed no hand card is pointed at. The timer is left run out,
            // so the hint can come on the first frame after the placing ends.
            if (!placing) {
                HideGuideCell(*this);
                const Ref<InGameUI_CardDeck> hand = HandView();
                const Ref<InGameUI_HandCard> view = hand ? hand->GetHandCardUi(slot) : nullptr;
                if (view && MatchUI()) OpenPointerToRectTransform(view->GetObject(), *MatchUI(), false);
                // Filling the timer again spaces the hints out, so the hand is placed anew once
                // per delay and not each frame.
                allocatedCardGuidTimer = allocatedCardGuidDelayTime;
            }
            co_await NextFrame();
            continue;
        }
        PointAtSelectedTarget(*this, CellChoice::Random, IntVector2(0, 0));
        // Remembered so that the loop below can tell a switch to another card. Two cards with the
        // same key count as the same selection.
        const std::string pointedKey = SelectedCard()->handCardData.cardKey;
        co_await NextFrame();
        // The idle timer does not run down in here. Each way out refills it, so a full delay
        // passes before the next hint.
        while (true) {
            if (!allocatedHandCardKey.empty()) {
                HideGuideCell(*this);
                ClosePointer(*this);
                allocatedHandCardKey.clear();
                co_await Seconds(cachedWaitForHalfSeconds);
                allocatedCardGuidTimer = allocatedCardGuidDelayTime;
                co_await NextFrame();
                break;
            }
            const Ref<InGameUI_HandCard> selected = SelectedCard();
            // The hint belongs to the card selected before, and a spell and a unit have different
            // targets, so it is taken down and worked out again.
            if (selected && selected->handCardData.cardKey != pointedKey) {
                HideGuideCell(*this);
                ClosePointer(*this);
                allocatedCardGuidTimer = allocatedCardGuidDelayTime;
                co_await NextFrame();
                break;
            }
            if (selected) {
                co_await NextFrame();
                continue;
            }
            allocatedCardGuidTimer = allocatedCardGuidDelayTime;
            co_await NextFrame();
            break;
        }
    }

    UnregistAllocateCardEvent();
    onTouchResetHandCardButton.Remove(this, &InGameManager_Tutorial::ResetAllHandCards);
    onUnselectHandCard.Remove(this, &InGameManager_Tutorial::OnUnSelectCard);
    onSelectHandCard.Remove(this, &InGameManager_Tutorial::OnSelectCard);
    InputManager::UnregistInputEvent(this, &InGameManager_Tutorial::OnInputEvent);
    // Locks the card UI again only if this call was the one asked to unlock it.
    if (useLockUI) {
        if (const Ref<UIManager_InGame> ui = MatchUI()) ui->LockUI(Lock::CardUI);
    }
    HideGuideCell(*this);
    ClosePointer(*this);
}

// Starts a guide from a clean state and takes over the helper's two callbacks. They are assigned,
// not added, so one guide at a time can listen. The count and key are reset even when there is no
// helper.
void InGameManager_Tutorial::RegistAllocateCardEvent() {
    allocateCardGuideCount = 0;
    allocatedHandCardKey.clear();
    if (!allcateHelper) return;
    const Ref<InGameManager_Tutorial> self = this;
    allcateHelper->OnAllocatedUnit = [self](const std::string& unitKey, Vec3 position) {
        // The helper may call after the root is gone, so the captured reference is tested first.
        if (self) self->AllocatedUnit(unitKey, position);
    };
    allcateHelper->OnAllocatedSpell = [self](const AllocateHelper::AllocatingSpellData& data) {
        if (self) self->AllocatedSpell(data);
    };
}

// Undoes RegistAllocateCardEvent. The count ends at zero, so a guide loop still running would stop
// at its next test.
void InGameManager_Tutorial::UnregistAllocateCardEvent() {
    allocateCardGuideCount = 0;
    allocatedHandCardKey.clear();
    if (!allcateHelper) return;
    allcateHelper->OnAllocatedUnit = nullptr;
    allcateHelper->OnAllocatedSpell = nullptr;
}

// Runs from the helper's callback, outside the guide routines. They notice the placement by
// polling the key, and the count tells them whether another round is due.
void InGameManager_Tutorial::AllocatedUnit(const std::string& unitKey, Vec3 /*position*/) {
    allocatedHandCardKey = unitKey;
    allocatedCardGuidTimer = allocatedCardGuidDelayTime;
    --allocateCardGuideCount;
}

void InGameManager_Tutorial::AllocatedSpell(const AllocateHelper::AllocatingSpellData& /*data*/) {
    --allocateCardGuideCount;
}

// The player has acted, so the hint goes and the idle time starts over; the guide routine brings
// the hand back later.
void InGameManager_Tutorial::OnSelectCard(const std::string& /*cardKey*/) {
    allocatedCardGuidTimer = allocatedCardGuidDelayTime;
    HideGuideCell(*this);
    ClosePointer(*this);
}

void InGameManager_Tutorial::OnUnSelectCard(const std::string& /*cardKey*/) {
    allocatedCardGuidTimer = allocatedCardGuidDelayTime;
    HideGuideCell(*this);
    ClosePointer(*this);
}

void InGameManager_Tutorial::ResetAllHandCards() {
    allocatedCardGuidTimer = allocatedCardGuidDelayTime;
    HideGuideCell(*this);
    ClosePointer(*this);
}

void InGameManager_Tutorial::OnInputEvent(const InputData& /*input*/, EInputType type) {
    // Other kinds of input leave the hint and the timer alone; a tap that changes the selection is
    // handled by the selection events.
    if (type != EInputType::Drag) return;
    allocatedCardGuidTimer = allocatedCardGuidDelayTime;
    HideGuideCell(*this);
    ClosePointer(*this);
}

}  // namespace duelgate
