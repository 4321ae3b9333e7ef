// The guide script of the tutorial match: which sequence starts at which turn and phase, and what each shows, waits
// for, places and locks. The first tutorial match teaches step by step; later ones only teach reading a card.

#include <array>
#include <memory>
#include <optional>

#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/Unit.h"
#include "game/core/GameSetting.h"
#include "game/core/StorageMaster.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/DeckBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/tutorial/InGameManager_Tutorial.h"
#include "game/tutorial/TutorialMatchLookups.h"
#include "game/tutorial/UIManager_InGame_Tutorial.h"
#include "game/ui/deck/CardInfoPopUpUI.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_CardDeck.h"
#include "game/ui/match/InGameUI_HandCard.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Log.h"
#include "platform/object/UiRect.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

using tutorial::MatchUI;
using tutorial::NorthInfo;
using Lock = UIManager_InGame::ELockUIType;
using Stones = std::optional<std::array<Ref<SpellStone>, 2>>;

constexpr int kFirstTutorialTurn = 11;
constexpr int kSecondTutorialTurn = 12;
constexpr int kThirdTutorialTurn = 13;
constexpr int kOpponentSpellLevel = 11;
constexpr int kOpponentCharacterLevel = 11;
constexpr float kMonsterLessonHpRatio = 0.6f;
constexpr float kSpellPassPauseSeconds = 2;
constexpr int kBattleLessonCasts = 2;
constexpr float kCardInfoPointSeconds = 6;
constexpr float kPlacedBoxSeconds = 6;
/// Income after the first standby, so that the second can afford its five guided cards.
constexpr int kTutorialIncreaseCost = 20;
/// Far above any hand card, in tenths: the lesson card is pointed at whatever the player holds.
constexpr int kAnyCostTenths = 100;
constexpr std::string_view kLessonCard = "C0001";

const std::vector<ECardType> kAllPlaceableKinds{ECardType::Character, ECardType::BuildingCharacter, ECardType::Spell};

/// Locks the whole match display and sets the lock button's unlock floor below the player's unit limit.
void LockForStandby(const InGameManager_Tutorial& root, int floorBelowLimit) {
    // The display is locked before the overlay is checked, so it is locked even when there is no
    // overlay to show the notice.
    if (const Ref<UIManager_InGame> ui = MatchUI()) ui->LockUI(Lock::All);
    const Ref<UIManager_InGame_Tutorial> overlay = tutorial::GuideOverlay(root);
    const Ref<PlayerInfo> north = NorthInfo(root);
    if (!overlay) return;
    // With a unit limit of 8 and a floor of 2, the count is 6; with a floor of 0 it is the limit
    // itself.
    overlay->noticeUnlockedCount = (north ? north->MaxAllocateUnitCount.Get() : 0) - floorBelowLimit;
    overlay->showNoticeLockBtn = true;
}

void ArmOpponentStone(ESpellStonePosition position, const std::string& spellKey) {
    // The spell's data is needed for its range, so an unknown key is logged and the stone keeps
    // what it had. A missing stone is skipped without a log entry.
    const std::shared_ptr<const SpellData> spell = StorageMaster::TryGetSpellData(spellKey, kOpponentSpellLevel);
    if (!spell) {
        Log::Error("Spell({0}) Data Not Found.", spellKey);
        return;
    }
    if (const Ref<SpellStone> stone = SpellStone::GetSpellStone(FieldType::SOUTH, position)) {
        stone->SetSpell(spellKey, kOpponentSpellLevel, spell->MainRange());
    }
}

/// The opponent's two spells of the later standbys of the first match.
void ArmOpponentSpells() {
    ArmOpponentStone(ESpellStonePosition::Left, "S0003");
    ArmOpponentStone(ESpellStonePosition::Right, "S0004");
}

void SpawnOpponentCharacter(const std::string& unitKey, int gridX, int gridZ) {
    const Ref<PlayerField> field = IngameMapGroup::FieldOfMatchRoot(FieldType::SOUTH);
    // Without a south field the character is still spawned, just unrotated.
    const Quat rotation = field ? field->FieldRot : kNoRotation;
    NetworkSpawner::SpawnCharacter(FieldType::SOUTH, unitKey, kOpponentCharacterLevel,
                                   FieldArea::GetAllocatePosFromGridPos(gridX, gridZ, FieldType::SOUTH), rotation,
                                   EPositionState::Standby);
}

int CountNorthBattleUnits(bool livingOnly) {
    int count = 0;
    for (const Ref<Unit>& unit : Unit::GetAllUnits()) {
        if (!unit || unit->ownerFieldType.Get() != FieldType::NORTH || !unit->IsBattlePosState()) continue;
        // With livingOnly false, dead units that are still listed are counted too.
        // BattlePhaseTutorial2_new compares the two counts to notice a loss.
        if (livingOnly && (unit->isDie.Get() || unit->nowHp <= 0)) continue;
        ++count;
    }
    return count;
}

/// Holds or frees all damage: the root's hook takes every hit to nothing while it is a unit's last.
void HoldAllDamage(InGameManager_Tutorial& root, bool hold) {
    // Add and Remove name the same root and method, so a hold must be released through the same
    // root that made it.
    for (const Ref<Unit>& unit : Unit::GetAllUnits()) {
        if (!unit) continue;
        auto& hook = unit->skillEvents.OnSkillUpdateFromAttackedDamageBefore;
        if (hold) {
            hook.Add(&root, &InGameManager_Tutorial::OnAttacked);
        } else {
            hook.Remove(&root, &InGameManager_Tutorial::OnAttacked);
        }
    }
}

// True as soon as one stone is filled. An empty optional, a missing stone and a free stone all
// count as holding nothing.
bool HoldsSpell(const Stones& stones) {
    if (!stones) return false;
    for (const Ref<SpellStone>& stone : *stones) {
        if (stone && !stone->isAllocatable()) return true;
    }
    return false;
}

/// Whether the monster or battle phase that `fightPhaseEnds` counted as `phase` has ended.
bool PhaseEnded(const InGameManager_Tutorial& root, int phase) {
    // A sequence saves the counter when it starts and compares it later. If it saved 3, the end of
    // that phase makes the counter 4, and the sequence knows its phase is over however many more
    // follow.
    return root.fightPhaseEnds != phase;
}

/// Points at a filled stone's button until the player has cast a spell, with all damage held meanwhile, so that the
/// lesson's moment does not pass while the player reads. Still open when its phase ends, it closes with it: the
/// pointer and the words over the hand would otherwise stay into the standby that follows.
Routine SpellUseGuide(Ref<InGameManager_Tutorial> root, bool toMonster, Stones stones, int phase) {
    if (!root) co_return;
    HoldAllDamage(*root, true);
    // Cleared for every pass; otherwise the cast that ended the previous pass would end this one
    // at once. SpellLessonPasses reads the flag after the guide returns.
    root->usedSpell = false;
    using Listener = void (InGameManager_Tutorial::*)(Ref<SpellCaster>, bool);
    // Kept in a variable because the same listener must be added, called once and later removed.
    const Listener listener =
        toMonster ? &InGameManager_Tutorial::SetSpellCasterToMonster : &InGameManager_Tutorial::SetSpellCaster;
    // With no spell to cast the wait is skipped, since it could end only with the phase. The guide
    // then closes its boxes, frees the damage and returns with usedSpell still false.
    if (HoldsSpell(stones)) {
        root->onSpellUse.Add(root.Get(), &InGameManager_Tutorial::UsedSpell);
        // The listener is also called directly after subscribing, with isSet false, so the pointer
        // stands at the spell button before the player has picked anything.
        root->onSetSpellCaster.Add(root.Get(), listener);
        (root.Get()->*listener)(nullptr, false);
        while (root && !root->usedSpell && !PhaseEnded(*root, phase)) co_await NextFrame();
        // The match root can be gone after any wait. The loop ends on that too, and there is then
        // nothing left to unsubscribe from.
        if (!root) co_return;
        root->onSetSpellCaster.Remove(root.Get(), listener);
        root->onSpellUse.Remove(root.Get(), &InGameManager_Tutorial::UsedSpell);
    }
    if (const Ref<UIManager_InGame_Tutorial> overlay = tutorial::GuideOverlay(*root)) {
        if (overlay->Pointer()) overlay->Pointer()->Close();
        if (overlay->Msg11_L()) overlay->Msg11_L()->Close();
        if (overlay->Msg11_R()) overlay->Msg11_R()->Close();
    }
    // Must be reached on every path where the root still exists, or the units would go on taking
    // no damage after the lesson.
    HoldAllDamage(*root, false);
}

Ref<Character> FindLivingPlacedLessonCard() {
    for (const Ref<Character>& character : Character::GetAllocatedCharacters(FieldType::NORTH)) {
        // A placed card that is inactive or has died doesn't count, so the caller can point at the
        // result on the field.
        if (character && character->isActive.Get() && !character->isDie.Get() && character->unitKey == kLessonCard) {
            return character;
        }
    }
    return nullptr;
}

}  // namespace

void InGameManager_Tutorial::ChangedTurnForTutorial1_new(const TurnData& data) {
    if (data.transitionType != EStateTransitionType::Begin) {
        // Counted on the closing event rather than the next beginning, so guides still waiting see
        // the end of their phase before another one starts.
        if (data.turnState == EStateType::MonsterPhase || data.turnState == EStateType::Battleable) ++fightPhaseEnds;
        return;
    }
    switch (data.turnState) {
        case EStateType::Allocateable:
            if (data.turn == kFirstTutorialTurn) {
                StartRoutine(StandbyPhaseTutorial1_new());
            } else if (data.turn == kSecondTutorialTurn) {
                StartRoutine(StandbyPhaseTutorial2_new());
            } else {
                // Every standby apart from those of turns 11 and 12 comes here, not just that of
                // turn 13.
                StartRoutine(StandbyPhaseTutorial3_new());
            }
            break;
        case EStateType::MonsterPhase:
            if (data.turn == kFirstTutorialTurn) StartRoutine(MonsterPhaseTutorial1_new());
            break;
        case EStateType::Battleable:
            if (data.turn == kSecondTutorialTurn) {
                StartRoutine(BattlePhaseTutorial2_new());
            } else if (data.turn > kSecondTutorialTurn && spellLessonCastsLeft > 0) {
                StartRoutine(BattlePhaseSpellLessonAgain());
            } else if (data.turn == kThirdTutorialTurn) {
                StartRoutine(BattlePhaseTutorial3_new());
            }
            break;
        default: break;
    }
}

void InGameManager_Tutorial::ChangedTurnForTutorial2(const TurnData& data) {
    // Runs before the filter, so the end of a phase also clears the pointer and the grid left by a
    // guide.
    CloseAllGuideUI();
    if (data.transitionType != EStateTransitionType::Begin || data.turnState != EStateType::Allocateable) return;
    // The card lesson returns at each standby until it sets passedTutorial7; after that the
    // shorter sequence runs.
    StartRoutine(passedTutorial7 ? StandbyPhaseTutorial6() : StandbyPhaseTutorial7());
}

Routine InGameManager_Tutorial::StandbyPhaseTutorial1_new() {
    LockForStandby(*this, 0);
    co_await Seconds(cachedWaitForTurnChangeUIOfEnd);
    for (const Ref<Character>& character : Character::GetAllCharacters()) {
        if (!character || character->ownerFieldType.Get() != FieldType::NORTH) continue;
        // Only the player's C0016 units still in standby are released; other units keep their lock
        // state.
        if (character->IsStandbyPosState() && character->unitKey == "C0016") character->isLocked = false;
    }
    if (const Ref<UIManager_InGame_Tutorial> overlay = tutorial::GuideOverlay(*this)) {
        co_await overlay->ShowMessageUI(std::vector<std::string>{"00050"});
    }
    co_await OpenClickToCompleteGuide();
    // The shared record stays as the tables gave it: the lobby and later matches read it too.
    const Ref<GameSetting> setting = GameSetting::GetGameSetting();
    if (setting && setting->data) {
        auto raised = std::make_shared<GameSettingData>(*setting->data);
        raised->IncreaseCost = kTutorialIncreaseCost;
        setting->Initialize(std::move(raised));
    }
}

Routine InGameManager_Tutorial::MonsterPhaseTutorial1_new() {
    // Saved before the first wait. Read after the banner, it could already include this phase's
    // end, and the guide would take a finished phase for the running one.
    const int phase = fightPhaseEnds;
    // A copy, not a reference, because the list is used again after a wait and may have changed by
    // then.
    const std::vector<Ref<Monster>> monsters = Unit::GetAllMonsters();
    co_await Seconds(cachedWaitForTurnChangeUIOfEnd);
    if (monsters.empty()) co_return;
    const Ref<Monster> monster = monsters.front();
    if (!monster) co_return;
    // A monster with 1000 maximum health gives a threshold of 600, and the lesson starts once its
    // health is 600 or less. The loop also ends if the monster itself is gone.
    const float threshold = static_cast<float>(monster->GetMaxHp()) * kMonsterLessonHpRatio;
    while (monster && static_cast<float>(monster->nowHp) > threshold) {
        if (PhaseEnded(*this, phase)) co_return;
        co_await NextFrame();
    }
    // Needed besides the check in the loop: when health is already at or below the threshold after
    // the banner, the loop body never runs.
    if (PhaseEnded(*this, phase)) co_return;
    co_await SpellUseGuide(this, true, SpellStone::GetSpellStones(FieldType::NORTH), phase);
}

Routine InGameManager_Tutorial::StandbyPhaseTutorial2_new() {
    LockForStandby(*this, 2);
    co_await Seconds(cachedWaitForTurnChangeUIOfEnd);
    ArmOpponentSpells();
    SpawnOpponentCharacter("C0003", 1, 7);
    SpawnOpponentCharacter("C0003", 11, 7);
    // Each guide is awaited, so the cards are asked for one at a time in this order. The three C
    // cards name a grid cell; the two S cards pass a count of 1 and no cell.
    co_await OpenAllocateCardGuide("C0013", IntVector2(5, 3));
    co_await OpenAllocateCardGuide("C0025", IntVector2(1, 9));
    co_await OpenAllocateCardGuide("C0025", IntVector2(11, 9));
    co_await OpenAllocateCardGuide(1, "S1001");
    co_await OpenAllocateCardGuide(1, "S0001");
    co_await OpenClickToCompleteGuide();
}

Routine InGameManager_Tutorial::BattlePhaseTutorial2_new() {
    const int phase = fightPhaseEnds;
    // Set before the banner, so a battle that ends early still leaves both casts owing to the next
    // one.
    spellLessonCastsLeft = kBattleLessonCasts;
    co_await Seconds(cachedWaitForTurnChangeUIOfEnd);
    // Starting with 5 units, the wait ends when 4 are living. A unit that is already dead but
    // still listed is in this count, so the lesson then starts right after the next frame. With 0
    // units, the wait lasts until the phase ends.
    const int startCount = CountNorthBattleUnits(false);
    co_await NextFrame();
    // A battle that ends before the player loses a unit leaves the lesson to the next battle.
    while (CountNorthBattleUnits(true) >= startCount) {
        if (PhaseEnded(*this, phase)) co_return;
        co_await NextFrame();
    }
    co_await SpellLessonPasses(phase);
}

Routine InGameManager_Tutorial::BattlePhaseSpellLessonAgain() {
    const int phase = fightPhaseEnds;
    co_await Seconds(cachedWaitForTurnChangeUIOfEnd);
    // The battle may be over by the time the banner is, in which case the owed casts stay for a
    // later one.
    if (PhaseEnded(*this, phase)) co_return;
    co_await SpellLessonPasses(phase);
}

Routine InGameManager_Tutorial::SpellLessonPasses(int phase) {
    // The passes of one battle use the stones as the first found them.
    const Stones stones = SpellStone::GetSpellStones(FieldType::NORTH);
    while (spellLessonCastsLeft > 0) {
        co_await SpellUseGuide(this, false, stones, phase);
        // A phase that ends without a cast leaves the count untouched. A cast made just as the
        // phase ends still counts, which is why both conditions are tested.
        if (PhaseEnded(*this, phase) && !usedSpell) co_return;
        // From 2, the first cast leaves 1 and, after the pause, the second leaves 0 and ends the
        // lesson. If the battle ends after the first, the 1 stays for the next battle. A pass that
        // finds no filled stone also lowers the count.
        --spellLessonCastsLeft;
        if (spellLessonCastsLeft == 0 || PhaseEnded(*this, phase)) co_return;
        // The guide has already lifted its damage hold, so the fight goes on during this pause and
        // may end in it.
        co_await Seconds(kSpellPassPauseSeconds);
        if (PhaseEnded(*this, phase)) co_return;
    }
}

Routine InGameManager_Tutorial::StandbyPhaseTutorial3_new() {
    LockForStandby(*this, 2);
    co_await Seconds(cachedWaitForTurnChangeUIOfEnd);
    ArmOpponentSpells();
    co_await OpenAllocateCardGuide(99, true, 0, kAllPlaceableKinds);
    co_await OpenClickToCompleteGuide();
}

Routine InGameManager_Tutorial::BattlePhaseTutorial3_new() {
    co_await Seconds(cachedWaitForTurnChangeUIOfEnd);
}

Routine InGameManager_Tutorial::StandbyPhaseTutorial7() {
    co_await Seconds(cachedWaitForTurnChangeUIOfEnd);
    if (const Ref<UIManager_InGame_Tutorial> overlay = tutorial::GuideOverlay(*this)) {
        co_await overlay->ShowMessageUI(std::vector<std::string>{"00049"});
    }
    // The display is opened for one guided placement and locked again after it, so that the lesson
    // that follows can free just its own card.
    if (const Ref<UIManager_InGame> ui = MatchUI()) ui->UnlockUI(Lock::All);
    co_await OpenAllocateCardGuide(1, false, kCardInfoPointSeconds, kAllPlaceableKinds);
    if (const Ref<UIManager_InGame> ui = MatchUI()) ui->LockUI(Lock::All);
    co_await Seconds(cachedWaitForOneSeconds);

    // Paired with the removal after the loop. The loop is left by break and never by returning, so
    // the listeners don't outlive the lesson.
    RegistAllocateCardEvent();
    bool lessonHeld = false;
    while (true) {
        // Points at the lesson card, with its box; missing, the lesson is left for the next standby.
        const Ref<UIManager_InGame> ui = MatchUI();
        const Ref<UIManager_InGame_Tutorial> overlay = tutorial::GuideOverlay(*this);
        const Ref<PlayerInfo> north = NorthInfo(*this);
        const std::shared_ptr<DeckBase> deck = north ? north->Deck() : nullptr;
        HandCardData lessonCard;
        const int slot = deck ? deck->TryGetHandCardByKey(kAnyCostTenths, std::string(kLessonCard), lessonCard) : -1;
        // Leaves lessonHeld false, so passedTutorial7 isn't set and the lesson runs again at the
        // next standby. The rest of this standby still goes on, with the display unlocked.
        if (slot < 0 || !ui || !overlay) break;
        // The whole display was locked above, so the lesson card needs this exception to be
        // usable.
        ui->SetForcedUnlockCard(std::string(kLessonCard));
        const Ref<InGameUI_CardDeck> hand = ui->BottomUI() ? ui->BottomUI()->CardDeckUi() : nullptr;
        const Ref<InGameUI_HandCard> cardView = hand ? hand->GetHandCardUi(slot) : nullptr;
        if (cardView && cardView->GetObject()->GetRect()) {
            OpenPointerToRectTransform(cardView->GetObject(), *ui, true);
            const Ref<InGameTutorialUI_Message> box = overlay->Msg15();
            const Ref<Camera> camera = Camera::Main();
            if (box && camera && ui->MainCanvasRtf()) {
                // The card's world position is turned into a point local to the main canvas, and
                // the box is adjusted to the overlay's canvas before it opens.
                box->GetObject()->SetLocalPosition(
                    UIHelper::WorldToScreenLocalPoint(camera, ui->MainCanvasRtf(), cardView->GetObject()->Position()));
                box->UpdateMsgPos(overlay->MainCanvas());
                box->Open();
            }
        }
        const Ref<CardInfoPopUpUI> cardInfo = ForwardCanvasHelper::GetCardInfoUI();
        float timer = kCardInfoPointSeconds;
        // The only wait on the path where the card isn't selected: the inner loop then asks to
        // point again without waiting, and the outer loop would spin within a single frame.
        co_await NextFrame();

        bool pointAgain = false;
        while (!pointAgain) {
            const Ref<UIManager_InGame> nowUi = MatchUI();
            const Ref<InGameUI_CardDeck> nowHand =
                nowUi && nowUi->BottomUI() ? nowUi->BottomUI()->CardDeckUi() : nullptr;
            if (cardInfo && cardInfo->GetObject()->IsActiveInHierarchy()) {
                while (cardInfo && cardInfo->GetObject()->IsActiveInHierarchy()) co_await NextFrame();
                // The display is fetched again because any number of frames may have passed while
                // the card's information was open.
                if (const Ref<UIManager_InGame> after = MatchUI()) after->SetForcedUnlockCard(std::string(kLessonCard));
                co_await OpenAllocateCardGuide(1, std::string(kLessonCard));
                lessonHeld = true;
                break;
            }
            // Placing the card directly also completes this part, even if its information was
            // never opened.
            if (allocatedHandCardKey == kLessonCard) {
                lessonHeld = true;
                break;
            }
            if (!nowHand || nowHand->GetCurrentSelectCard() != kLessonCard) {
                // Starts the outer loop over, which looks the card up again, since its slot in the
                // hand may have changed, and refills the timer.
                pointAgain = true;
                continue;
            }
            if (const Ref<UIManager_InGame_Tutorial> nowOverlay = tutorial::GuideOverlay(*this)) {
                if (nowOverlay->Pointer()) nowOverlay->Pointer()->Close();
                if (nowOverlay->Msg15()) nowOverlay->Msg15()->Close();
            }
            // The timer runs only while the card stays selected. At 0.02 seconds a frame, 6
            // seconds last about 300 frames before the pointer and box are shown again.
            if (timer <= 0) {
                pointAgain = true;
                continue;
            }
            timer -= Clock::Delta();
            co_await NextFrame();
        }
        if (lessonHeld) break;
    }

    if (lessonHeld) {
        // Holding the lesson isn't enough to pass it: the card must also stand alive on the field.
        // Otherwise the flag stays false and the next standby repeats the lesson.
        if (const Ref<Character> placed = FindLivingPlacedLessonCard()) {
            passedTutorial7 = true;
            // Taken once, so both boxes appear at the same point, with the depth dropped to 0. The
            // second opens after the first has been awaited.
            const Vec3 screen = placed->UnitPosToScreenPos();
            const Vec3 at(screen.x, screen.y, 0);
            if (const Ref<UIManager_InGame_Tutorial> overlay = tutorial::GuideOverlay(*this)) {
                co_await overlay->ShowMessageUI(overlay->Msg16(), at, true, kPlacedBoxSeconds);
                co_await overlay->ShowMessageUI(overlay->Msg17(), at, true, kPlacedBoxSeconds);
            }
        }
    }
    UnregistAllocateCardEvent();
    if (const Ref<UIManager_InGame> ui = MatchUI()) ui->UnlockUI(Lock::All);
    co_await OpenAllocateCardGuide(99, false, kCardInfoPointSeconds, kAllPlaceableKinds);
    co_await OpenClickToCompleteGuide();
}

Routine InGameManager_Tutorial::StandbyPhaseTutorial6() {
    // Unlocked before the banner rather than after it, since this sequence has no lesson that
    // needs the display locked.
    if (const Ref<UIManager_InGame> ui = MatchUI()) ui->UnlockUI(Lock::All);
    co_await Seconds(cachedWaitForTurnChangeUIOfEnd);
    co_await Seconds(cachedWaitForOneSeconds);
    co_await OpenAllocateCardGuide(99, false, kCardInfoPointSeconds, kAllPlaceableKinds);
    co_await OpenClickToCompleteGuide();
}

}  // namespace duelgate
