/*
 * Turns touches on the hand into a selected card and then into a placement request. SelectCard
 * stores CurrentSelectedCard and moves the shared InputManager to SELECTED_CARD; InputListener
 * needs both before it passes the card to AllocateHelper as a character or spell reservation.
 * Opening the hand for a known local player, or putting new records into it, drops the selection
 * and sets the state back to NONE. OnWake gives each card a reference to this deck. A reroll marks
 * the cards and sends a command, while new records enter through SetHandCard or SetAllHandCard.
 */
#include "game/ui/match/InGameUI_CardDeck.h"

#include "game/battle/skills/SpellStone.h"
#include "game/core/GlobalGameData.h"
#include "game/match/AllocateHelper.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/InputManager.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/Selector.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/match/InGameUI_HandCard.h"
#include "game/ui/match/InGameUI_TurnChangeIntro.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/ui/Canvas.h"

namespace duelgate {

namespace {

constexpr float kToastSeconds = 1;
// Held cost is compared in tenths of a card's cost: a card of cost 3 needs HeldCost() to be at
// least 30.
constexpr int kCostTenths = 10;

// Null when there is no game manager or it has no helper, so callers test the result.
Ref<AllocateHelper> Placement() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    return root ? root->allcateHelper : nullptr;
}

bool IsPlacing() {
    const Ref<AllocateHelper> placement = Placement();
    return placement && placement->isAllocating();
}

// Without an input manager the state reads NONE, which makes every test for SELECTED_CARD fail.
InputManager::EState InputState() {
    const Ref<InputManager> input = InputManager::Instance();
    return input ? input->State() : InputManager::EState::NONE;
}

void SetInputState(InputManager::EState state) {
    if (const Ref<InputManager> input = InputManager::Instance()) input->ChangeState(state);
}

// Without local player info nothing is held, so any card with a cost above zero is unaffordable.
int HeldCost() {
    const Ref<PlayerInfo> side = PlayerInfo::GetMyPlayerInfoAtClient();
    return side ? side->HaveCost() : 0;
}

bool IsStandby() {
    return GameTurnBase::EqualsTurnState(EStateType::Allocateable);
}

/// The lock bit of a card's kind; kinds without one are never locked.
int32_t LockBitOf(std::string_view cardKey) {
    switch (GlobalGameData::GetCardType(cardKey)) {
        case ECardType::BuildingCharacter: return UIManager_InGame::ELockUIType::BuildingCardUI;
        case ECardType::Character: return UIManager_InGame::ELockUIType::CharacterCardUI;
        case ECardType::Spell: return UIManager_InGame::ELockUIType::SpellCardUI;
        default: return UIManager_InGame::ELockUIType::None;
    }
}

}  // namespace

REGISTER_COMPONENT(InGameUI_CardDeck);

void InGameUI_CardDeck::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("handCardList", handCardList);
    fields.Optional("viewport", viewport);
    fields.Required("unselectCardLayer", unselectCardLayer);
    fields.Required("selectCardLayer", selectCardLayer);
    fields.Optional("noCardNotice", noCardNotice);
    fields.Optional("handCardResetButton", handCardResetButton);
}

void InGameUI_CardDeck::OnWake() {
    for (const Ref<InGameUI_HandCard>& card : handCardList) {
        if (card) card->SetCardDeckReference(this);
    }
    InputManager::RegistInputEvent(this, &InGameUI_CardDeck::InputListener);
}

void InGameUI_CardDeck::OnStart() {
    // The input manager may come after the hand; registering twice would raise each touch twice.
    InputManager::UnregistInputEvent(this, &InGameUI_CardDeck::InputListener);
    InputManager::RegistInputEvent(this, &InGameUI_CardDeck::InputListener);
}

// A refill cut short here is not resumed by Open; the slots it had not reached keep their cards.
void InGameUI_CardDeck::OnDisable() {
    refilling.Stop();
}

// Unit buttons come back with the hand, as SelectCard hides them. Before the local player's info
// exists the panel opens, but cards, selection and reset button are left alone.
void InGameUI_CardDeck::Open() {
    UIBase::Open();
    if (const Ref<AllocateHelper> placement = Placement()) placement->ShowAllUnitBtns();
    if (PlayerInfo::GetMyPlayerInfoAtClient()) {
        if (handCardResetButton) handCardResetButton->SetActive(true);
        InitDeckState(true);
        InitSelect(true);
    }
}

void InGameUI_CardDeck::Close() {
    DisableResetHandCardButton();
    UIBase::Close();
}

void InGameUI_CardDeck::DisableResetHandCardButton() {
    if (handCardResetButton) handCardResetButton->SetActive(false);
}

void InGameUI_CardDeck::SetAllHandCard(const std::vector<HandCardData>& records) {
    // Stops a refill still under way, so that two routines do not write into the same slots in
    // turn.
    refilling.Stop();
    refilling = StartRoutine(Refill(records));
}

// Takes the records by value because the routine outlives the caller's vector across its waits.
// The selection goes first, then each slot is filled after its own pause of kRefillStepSeconds.
// Records beyond the last slot are ignored, and with fewer records than slots the remaining slots
// are not touched: 3 records for 5 slots change slots 0 to 2.
Routine InGameUI_CardDeck::Refill(std::vector<HandCardData> records) {
    InitSelect(false);
    for (int i = 0; i < static_cast<int>(records.size()) && i < static_cast<int>(handCardList.size()); ++i) {
        co_await Seconds(kRefillStepSeconds);
        const Ref<InGameUI_HandCard> card = handCardList[static_cast<size_t>(i)];
        if (!card) continue;
        card->GetObject()->SetActive(true);
        // The index is sent along with a reservation later, so it has to match the slot.
        card->cardIdx = i;
        const HandCardData& record = records[static_cast<size_t>(i)];
        card->SetCard(record.cardKey, record.level, record.cost, record.cardClass);
        SetInputState(InputManager::EState::NONE);
    }
}

// Replaces one slot at once; a slot out of range changes nothing, not even the selection. The
// selection is dropped whichever slot is replaced, so no selected card can have its record
// exchanged under it.
void InGameUI_CardDeck::SetHandCard(int slot, const HandCardData& record) {
    if (slot < 0 || slot >= static_cast<int>(handCardList.size())) return;
    InitSelect(false);
    const Ref<InGameUI_HandCard> card = handCardList[static_cast<size_t>(slot)];
    if (card) {
        card->GetObject()->SetActive(true);
        card->cardIdx = slot;
        card->SetCard(record);
    }
    SetInputState(InputManager::EState::NONE);
    // Counted after the card is set, so the new card is included.
    if (noCardNotice) noCardNotice->SetActive(ClientIsNotHaveAnyCards());
}

void InGameUI_CardDeck::InitDeckState(bool refresh) {
    for (const Ref<InGameUI_HandCard>& card : handCardList) {
        if (card) card->InitCardState(refresh);
    }
    SetInputState(InputManager::EState::NONE);
}

// Returns the card that was selected, or null, so a caller can still use it after the selection is
// gone. Calling it with nothing selected only resets the input state.
Ref<InGameUI_HandCard> InGameUI_CardDeck::InitSelect(bool playAnimation) {
    SetInputState(InputManager::EState::NONE);
    const Ref<InGameUI_HandCard> selected = CurrentSelectedCard;
    if (selected) selected->UnSelect(playAnimation);
    CurrentSelectedCard = nullptr;
    return selected;
}

void InGameUI_CardDeck::ReadyToConsumeCard() {
    if (CurrentSelectedCard) CurrentSelectedCard->ReadyToConsume();
}

// Returns false and leaves the current selection as it is when the card cannot be taken: outside
// standby, during a placement, for an empty slot or for a locked kind. An empty slot has an empty
// key or the text "None".
bool InGameUI_CardDeck::SelectCard(Ref<InGameUI_HandCard> view) {
    if (!view || !IsStandby() || IsPlacing()) return false;
    const std::string& key = view->handCardData.cardKey;
    if (key.empty() || key == "None") return false;
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    // The one card key that is unlocked by force passes even while its kind is locked. Without a
    // UI manager no lock applies.
    if (ui && key != ui->ForcedUnlockedCardKey()) {
        const int32_t bit = LockBitOf(key);
        if (bit != UIManager_InGame::ELockUIType::None && ui->IsLockedUI(bit)) {
            const Ref<GameManagerBase> root = GameManagerBase::Instance();
            if (root && root->IncludedManagerType(EGameManagerType::InGameManager_Tutorial)) {
                ForwardCanvasHelper::ShowMessageByTextNo("00163", kToastSeconds);
            }
            return false;
        }
    }
    // Tapping the selected card again skips the unselect, so it is not lowered and raised in one
    // go.
    if (CurrentSelectedCard && CurrentSelectedCard != view) CurrentSelectedCard->UnSelect(true);
    CurrentSelectedCard = view;
    view->Select();
    SetInputState(InputManager::EState::SELECTED_CARD);
    if (const Ref<AllocateHelper> placement = Placement()) placement->HideAllUnitBtns();
    return true;
}

// The state goes back to SELECTED_CARD, not NONE, so the player can try another spot with the same
// card. Code that relies on this state must still test CurrentSelectedCard, since the state alone
// does not prove a selection.
void InGameUI_CardDeck::CancelAllocate(bool isInitCardSelect) {
    if (const Ref<AllocateHelper> placement = Placement()) placement->CancelAllocate(false, isInitCardSelect);
    SetInputState(InputManager::EState::SELECTED_CARD);
}

int InGameUI_CardDeck::ClientHandCardsCount() const {
    int count = 0;
    for (const Ref<InGameUI_HandCard>& card : handCardList) {
        if (card && !card->handCardData.cardKey.empty() && card->handCardData.cardKey != "None") ++count;
    }
    return count;
}

// True only when both the deck and the hand are empty; without local player info the answer is
// false, so the notice stays hidden.
bool InGameUI_CardDeck::ClientIsNotHaveAnyCards() const {
    const Ref<PlayerInfo> side = PlayerInfo::GetMyPlayerInfoAtClient();
    return side && side->deckCardCount.Get() < 1 && ClientHandCardsCount() < 1;
}

Ref<InGameUI_HandCard> InGameUI_CardDeck::GetHandCardUi(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(handCardList.size())) return nullptr;
    return handCardList[static_cast<size_t>(slot)];
}

std::string InGameUI_CardDeck::GetCurrentSelectCard() const {
    return CurrentSelectedCard ? CurrentSelectedCard->handCardData.cardKey : std::string("None");
}

// Dividing by the canvas scale brings the screen height into the units of touchStartPos. At scale
// 2, a touch at 600 with a start of 200 gives 300 - 200 = 100; a negative result means below the
// start.
float InGameUI_CardDeck::DragDistance(Vec3 screenPos) const {
    if (!CurrentSelectedCard) return 0;
    return screenPos.y / Canvas::Scale() - CurrentSelectedCard->touchStartPos.y;
}

float InGameUI_CardDeck::DragDistance(const PointerEvent& event) const {
    return DragDistance(Vec3(event.position, 0));
}

void InGameUI_CardDeck::OnDrag(const PointerEvent& event) {
    if (InputState() == InputManager::EState::SELECTED_CARD && CurrentSelectedCard) {
        CurrentSelectedCard->DragCard(DragDistance(event));
    }
}

// A card that is being dragged, is no longer pressed and has left the dead zone goes to the limit
// on the side it was moved to. In any other case its drag is reset.
void InGameUI_CardDeck::OnPointerExit(const PointerEvent& event) {
    if (InputState() != InputManager::EState::SELECTED_CARD || !CurrentSelectedCard) return;
    const float d = DragDistance(event);
    if (!CurrentSelectedCard->isPressed && std::abs(d) >= InGameUI_HandCard::kDragDeadZone &&
        CurrentSelectedCard->isDragging) {
        CurrentSelectedCard->DragCard(d > 0 ? InGameUI_HandCard::topLimitDragPosY
                                            : InGameUI_HandCard::bottomLimitDragPosY);
    } else {
        CurrentSelectedCard->InitDrag();
    }
}

void InGameUI_CardDeck::OnPointerEnter(const PointerEvent& event) {
    // Dragging a card back into the hand takes its placement back.
    if (InputState() == InputManager::EState::ALLOCATING_CARD) CancelAllocate(false);
    // Runs after the cancel above, so a card returning to the hand follows the pointer again at
    // once.
    if (CurrentSelectedCard && CurrentSelectedCard->isDragging) CurrentSelectedCard->DragCard(DragDistance(event));
}

void InGameUI_CardDeck::OnPointerUp(const PointerEvent& /*event*/) {
    if (CurrentSelectedCard) CurrentSelectedCard->InitDrag();
}

// A refused reservation leaves the card where it is. With dragOnAccept an accepted one lifts it to
// the top limit, which a press needs because, unlike a drag, it has not moved the card yet.
void InGameUI_CardDeck::ReserveSpell(Ref<SpellStone> stone, bool dragOnAccept) {
    const Ref<AllocateHelper> placement = Placement();
    if (!placement || !CurrentSelectedCard) return;
    const bool accepted =
        placement->ReserveAllocateSpell(CurrentSelectedCard->handCardData.cardKey, stone, CurrentSelectedCard->cardIdx);
    if (accepted && dragOnAccept) CurrentSelectedCard->DragCard(InGameUI_HandCard::topLimitDragPosY);
}

// Handles touches for the selected card. The guards let it act only in standby, with the turn
// intro over and no placement running, so one card cannot be reserved twice by the events that
// follow the first.
void InGameUI_CardDeck::InputListener(InputData& input, EInputType type) {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    if (!ui || !root || !InputManager::Instance()) return;
    if (InputState() != InputManager::EState::SELECTED_CARD || !IsStandby() || IsPlacing()) return;
    if (!ui->TurnChangeIntro() || !ui->TurnChangeIntro()->IsIntroEnd() || !CurrentSelectedCard) return;
    const Ref<InGameUI_HandCard> card = CurrentSelectedCard;
    // A copy, so the reservation works with the values read here even if the slot gets another
    // card meanwhile.
    const HandCardData record = card->handCardData;
    const bool isAffordable = HeldCost() >= record.cost * kCostTenths;
    const Ref<AllocateHelper> placement = root->allcateHelper;
    const FieldType mine = PlayerInfo::GetMyFieldType();
    switch (type) {
        case EInputType::PointUp: return;
        case EInputType::Drag: {
            // The card snaps to a limit before the cost is checked, so one that is too dear still
            // moves. A distance of exactly 0 counts as downward.
            card->DragCard(DragDistance(input.screenPos) > 0 ? InGameUI_HandCard::topLimitDragPosY
                                                             : InGameUI_HandCard::bottomLimitDragPosY);
            if (!isAffordable) {
                ForwardCanvasHelper::ShowMessageByTextNo("00143", kToastSeconds);
                return;
            }
            // Units are left out of the ray, so a unit standing on the field does not hide the
            // area or stone behind it.
            const std::optional<RayHit> hit =
                Selector::CastFromMainCamera(Vec2(input.screenPos), Selector::AllButUnits());
            if (!hit || !hit->object) return;
            // A character needs a hit on the field area; any other hit is ignored without a
            // message, and the next drag event tries again.
            if (!card->IsSpell()) {
                if (placement && hit->object->Tag() == "InGameFieldArea") {
                    placement->ReserveAllocateCharacter(record, hit->point, card->cardIdx);
                }
                return;
            }
            if (SpellStone::IsMySpellStone(hit->object)) {
                if (const Ref<SpellStone> stone = hit->object->FindComponent<SpellStone>()) {
                    ReserveSpell(stone, false);
                } else {
                    Log::Error("{0} : {1}, SpellStone is null reference.", "InGameUI_CardDeck", "InputListener");
                }
                return;
            }
            Ref<SpellStone> free;
            // A spell dropped anywhere but on an own stone takes a free stone of the local side.
            // With none free, the placement is cancelled and the player is told.
            if (SpellStone::TryGetAllocatableSpellStone(mine, free) && free) {
                ReserveSpell(free, false);
            } else {
                CancelAllocate(true);
                ForwardCanvasHelper::ShowMessageByTextNo("00157", kToastSeconds);
            }
            return;
        }
        case EInputType::PointDown: {
            // A press that hit no object ends here, before the cost check, so it raises no
            // message.
            if (!input.clickObj) return;
            if (!isAffordable) {
                CancelAllocate(true);
                ForwardCanvasHelper::ShowMessageByTextNo("00143", kToastSeconds);
                return;
            }
            if (card->IsSpell()) {
                Ref<SpellStone> stone;
                if (SpellStone::IsMySpellStone(input.clickObj)) stone = input.clickObj->FindComponent<SpellStone>();
                // The pressed stone comes first. If the press was elsewhere, or the object has no
                // SpellStone component, a free one is looked up.
                if (!stone) SpellStone::TryGetAllocatableSpellStone(mine, stone);
                if (!stone) {
                    CancelAllocate(true);
                    ForwardCanvasHelper::ShowMessageByTextNo("00157", kToastSeconds);
                    return;
                }
                ReserveSpell(stone, true);
                return;
            }
            // The card rises only once the helper accepts the spot; a refused press leaves it
            // selected and in place.
            if (placement && placement->ReserveAllocateCharacter(record, input.clickPos, card->cardIdx)) {
                card->DragCard(InGameUI_HandCard::topLimitDragPosY);
            }
            return;
        }
    }
}

void InGameUI_CardDeck::ResetHandCard() {
    // A reroll needs one whole unit of cost, 10 tenths: with 9 held it is refused and the cards
    // stay untouched.
    if (HeldCost() < kCostTenths) {
        ForwardCanvasHelper::ShowMessageByTextNo("00143", kToastSeconds);
        return;
    }
    // All cards are marked before the command goes out. Their records are not changed here.
    for (const Ref<InGameUI_HandCard>& card : handCardList) {
        if (card) card->ReadyToConsume();
    }
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (!root) return;
    root->OnTouchResetHandCardButton();
    if (const Ref<Player> player = root->GetPlayer(PlayerInfo::GetMyFieldType())) player->CallCmdResetHandCards();
}

}  // namespace duelgate
