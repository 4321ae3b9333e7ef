// The computer opponent's standby procedures and its spell casting.
#include <algorithm>
#include <cmath>

#include "game/battle/skills/AISpellCaster.h"
#include "game/battle/skills/SpellData.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/AllocatedGridPosInfo.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/ai/IngameAISimulator.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/log/Log.h"

namespace duelgate {
namespace {

constexpr std::string_view kClass = "IngameAISimulator";
using Action = NormalGameAIDataRecorder::AllocatedCardData;

Random& Dice() {
    return GameManagerBase::MatchRandom();
}

float StandbyLength() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    return root ? static_cast<float>(root->IngameSetting().AllocateTurnTimeLength) : 30.0f;
}

// A side's cost is held in tenths of a card's cost: a card of cost 3 takes 30 from HaveCost.
int CostTenths(const std::string& key) {
    return StorageMaster::GetCardCost(key) * 10;
}

Quat FieldRotation(FieldType side) {
    const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch();
    const Ref<PlayerField> field = map ? map->GetField(side) : Ref<PlayerField>();
    // Without a map or a field for the side, characters are spawned unrotated.
    return field ? field->FieldRot : Quat{kNoRotation};
}

// Finds the side's living, active characters in standby position. Spell stones are characters too
// and must be left out, or they would take up grid cells and be offered for locking.
std::vector<Ref<Character>> StandingCharacters(FieldType side) {
    return Unit::GetAllCharacters([side](const Character& character) {
        return character.isActive.Get() && !character.isDie.Get() && character.IsStandbyPosState() &&
               character.ownerFieldType.Get() == side && !character.IsSpellStone;
    });
}

// May be zero or below when the side is full; callers treat that as no lock left.
int RemainingLocks(const PlayerInfo& side, FieldType fieldType) {
    return side.MaxAllocateUnitCount.Get() - Character::GetAllocateCharacterCount(fieldType);
}

}  // namespace

// Polls once a frame until the elapsed standby reaches `preDelayTime`, then runs a pass that plays
// at most one card and sets the next time. A pass that finds nothing to play, or the time limit,
// ends the loop. The lock step follows, and only then is `isEndProcess` set, so every way out must
// reach that flag or the standby guards would hold the phase.
Routine IngameAISimulator::DoAllocatingByAI(float rndPreDelayTime) {
    Log::Info("##### Do Allocating By AI ({0}) #####", rndPreDelayTime);
    const float totalTime = StandbyLength();
    bool canNextAllocate = true;
    float preDelayTime = rndPreDelayTime;
    const Ref<PlayerInfo> side = playerInfo;
    const Ref<PlayerInfo> user = PlayerInfo::GetPlayerInfo(~fieldType);
    // Without a side or a deck nothing can be placed, but the standby must still be released.
    if (!side || !deck) {
        co_await Seconds(1);
        isEndProcess = true;
        co_return;
    }
    // A user without player data is rated as having a score of 0.
    const ERankRating userRankRating =
        GlobalGameData::GetRankRating(user && user->playerData ? user->playerData->currentSeasonRankScore : 0, -1);
    // Taken once, with the characters that already stand from earlier turns or from a replay that
    // was broken off. Later spawns are added by hand.
    std::vector<Ref<Character>> allocatedAllCharacters = StandingCharacters(fieldType);

    int keepCost = 0;
    int keepRndCost = 0;
    // Against a user rated in bronze the opponent holds back part of its cost and so plays fewer
    // cards; against other ratings `keepCost` stays 0.
    if (userRankRating >= ERankRating::BRONZE_1 && userRankRating <= ERankRating::BRONZE_5) {
        // A fifth of the cost, rounded down to whole cost points: 80 gives 16 and then 10, while
        // 45 gives 9 and then 0.
        keepCost = std::max(0, (static_cast<int>(std::lround(side->HaveCost() * 0.2)) / 10) * 10);
        keepRndCost = Dice().Int(0, 4) * 10;
        // The larger of the two is kept. The random share is 0, 10, 20 or 30, so with 80 in hand
        // and a draw of 20 the reserve is 20.
        keepCost = std::max(keepCost, keepRndCost);
        Log::Info("##### AI CurHaveCost({0}) KeepCost({1}) keepRndCost({2}) userRank({3}) #####", side->HaveCost(),
                  keepCost, keepRndCost, NameOf(userRankRating));
    }

    float timer = 0;
    // The last six seconds are kept free for a pass still under way, the locks and the closing
    // wait: a standby of 30 places until 24.
    const float allocatingLimit = totalTime - 6;
    co_await CheckEndGameOrWaitOneFrame();
    while (true) {
        timer = ElapsedStandby(totalTime);
        if (timer >= preDelayTime) {
            // A pass.
            bool usedResetHandCards = false;
            Ref<SpellStone> freeStone;
            const bool hasFreeStone = SpellStone::TryGetAllocatableSpellStone(fieldType, freeStone);
            // With no free stone and no character in hand, no card could be played. The break
            // still leads to the lock step below.
            if (!hasFreeStone && !deck->HaveCardTypeInHandCards({ECardType::Character, ECardType::BuildingCharacter})) {
                Log::Info("AI Mode : Not found allcatable spell stone.");
                break;
            }
            const auto affordable = [&](int slot) {
                const HandCardData& card = deck->PeekHandCard(slot);
                // The reserve is never spent on cards: with 50 in hand and 20 kept back, a card of
                // cost 3 fits and one of cost 4 does not.
                return card.IsUsableCard() && CostTenths(card.cardKey) <= side->HaveCost() - keepCost;
            };
            std::vector<int> idxs;
            std::string logLine;
            // While this count is above 0 the pass looks for characters alone, and pays for a
            // reroll if it finds none. Spells are considered only in the other branch.
            if (side->GetRemainAllocateUnitCount() > 0) {
                const auto collect = [&] {
                    idxs.clear();
                    for (int slot = 0; slot < DeckBase::kHandSize; ++slot) {
                        const ECardType kind = GlobalGameData::GetCardType(deck->PeekHandCard(slot).cardKey);
                        // Building characters are a second choice here: they count only after a
                        // reroll in this pass.
                        if (affordable(slot) && (kind == ECardType::Character ||
                                                 (kind == ECardType::BuildingCharacter && usedResetHandCards))) {
                            idxs.push_back(slot);
                        }
                    }
                };
                collect();
                // The cost must cover the cheapest card in the deck as well as the reroll's price
                // of 10. With a cheapest cost of 2 it needs 30 above the reserve: 10 goes on the
                // reroll and 20 still buys that card.
                if (idxs.empty() && !usedResetHandCards && deck->DeckCardsCount() > 0 &&
                    side->HaveCost() - keepCost >= deck->GetMinCostOnDeckCards() * 10 + 10) {
                    usedResetHandCards = true;
                    side->SetHaveCost(side->HaveCost() - 10);
                    deck->ResetHandCards();
                    Log::Info("## Step 1 : Reset");
                    co_await Seconds(0.5f);
                    // Collected again because the slots now hold other cards and the cost has
                    // dropped; this time building characters are accepted.
                    collect();
                }
                logLine = "## Step 1_1 : ";
            } else {
                for (int slot = 0; slot < DeckBase::kHandSize; ++slot) {
                    const ECardType kind = GlobalGameData::GetCardType(deck->PeekHandCard(slot).cardKey);
                    if (affordable(slot) && (kind == ECardType::BuildingCharacter || kind == ECardType::Character ||
                                             (kind == ECardType::Spell && hasFreeStone))) {
                        idxs.push_back(slot);
                    }
                }
                logLine = "## Step 1_2 : ";
            }
            for (const int slot : idxs) logLine += Format(" {0}", slot);
            Log::Info("{0}", logLine);

            if (idxs.empty()) {
                Log::Info("## Step 2 : Selected HandCard(null) Idx({0})", -1);
                // Waiting would not help, since the hand changes only through the opponent's own
                // plays, so the placing ends here.
                canNextAllocate = false;
            } else {
                const int handCardIdx = Dice().Pick(idxs);
                // A copy, because UseCard refills the slot while the key is still needed for the
                // spell, the logs and the cost.
                const HandCardData handCard = deck->PeekHandCard(handCardIdx);
                Log::Info("## Step 2 : Selected HandCard({0}) Idx({1})", handCard.cardKey, handCardIdx);
                int cardLevel = 1;
                const ECardType cardType = GlobalGameData::GetCardType(handCard.cardKey);
                if (cardType == ECardType::Spell) {
                    Ref<SpellStone> spellStone;
                    // Needed even after the check at the top of the pass, because that one also
                    // lets a pass go on without a free stone when a character is in hand.
                    if (!SpellStone::TryGetAllocatableSpellStone(fieldType, spellStone) || !spellStone) {
                        Log::Info("{0} : DoAllocatingByAI, Allocatable SpellStone is not found.", kClass);
                        canNextAllocate = false;
                    } else if (const auto spellData = StorageMaster::TryGetSpellData(handCard.cardKey, 1)) {
                        deck->UseCard(handCardIdx, false);
                        // Lets a frame pass between the refilled slot and the spell on the stone,
                        // and stops here if the game has ended.
                        co_await CheckEndGameOrWaitOneFrame();
                        spellStone->SetSpell(handCard.cardKey, 1, spellData->MainRange());
                        side->SetHaveCost(side->HaveCost() - spellData->cost * 10);
                        Log::Info("{0} : DoAllocatingByAI, CardKey({1}) GridPos({2}) Allocate Completed.", kClass,
                                  handCard.cardKey, NameOf(spellStone->position.Get()));
                    } else {
                        // Reached when the key has no spell data: the card and the cost are
                        // untouched, and later passes may still follow.
                        Log::Info("{0} : DoAllocatingByAI, CardKey({1}) GridPos({2}) Already allocated.", kClass,
                                  handCard.cardKey, NameOf(spellStone->position.Get()));
                    }
                } else if (cardType == ECardType::Monster || cardType == ECardType::Error) {
                    Log::Error("{0} : DoAllocatingByAI, ECardType({1}) is not implemented.", kClass, NameOf(cardType));
                    // These kinds cannot be placed by the opponent, so it stops rather than
                    // picking the same card again.
                    canNextAllocate = false;
                } else {
                    const Ref<FieldArea> area = FieldArea::fieldArea();
                    const int xCount = area ? static_cast<int>(area->TileXCount()) : 12;
                    const int zCount = area ? static_cast<int>(area->TileZCount()) : 10;
                    // Built anew for each pass from where the characters stand, so cells filled by
                    // the last pass count as taken.
                    AllocatedGridPosInfo occupancy(xCount, zCount);
                    for (const Ref<Character> standing : allocatedAllCharacters) {
                        if (!standing) continue;
                        const IntVector2 cell = FieldArea::GetGridPosFromAllocatePos(standing->GetObject()->Position(),
                                                                                     standing->ownerFieldType.Get());
                        occupancy.SetAllocatedFlag(cell.x, cell.y, true);
                    }
                    if (!deck->TryGetCardLevelByCardKey(handCard.cardKey, cardLevel)) {
                        cardLevel = 1;
                        Log::Warning("{0} : DoAllocatingByAI, CardLevel({1}) not found.", kClass, handCard.cardKey);
                    }
                    // -1 means that no row was chosen yet. The row is a member and lasts over
                    // turns: in the Normal style later characters gather around the first one,
                    // while Easy follows the most forward unit each time.
                    if (aiStyle == EAIStyle::Easy || startPosZ == -1) {
                        Ref<Character> forward;
                        if (Unit::TryFindMostForwardUnitInUnits(fieldType, allocatedAllCharacters, forward) &&
                            forward) {
                            startPosZ =
                                FieldArea::GetGridPosFromAllocatePos(forward->GetObject()->Position(), fieldType).y;
                            Log::Info("First Start 1 Pos Z({0})", startPosZ);
                        } else {
                            // With no unit to follow, a board of 10 rows gives a row from 3 to 7.
                            startPosZ = Dice().Int(3, zCount - 2);
                            Log::Info("First Start 2 Pos Z({0})", startPosZ);
                        }
                    }
                    const auto characterData = StorageMaster::TryGetCharacterData(handCard.cardKey, cardLevel);
                    if (!characterData) {
                        Log::Error("{0} : DoAllocatingByAI, CharacterData({1}) is not fount.", kClass,
                                   handCard.cardKey);
                        canNextAllocate = false;
                    } else {
                        // Spreads the placing over two rows on either side: a start of 5 gives 3
                        // to 7. `startPosZ` itself is not moved.
                        const int row = startPosZ + Dice().Int(-2, 3);
                        const std::optional<IntVector2> cell =
                            FieldArea::TryGetRandomGridPos(row, *characterData, occupancy);
                        // No cell for this character near the chosen row ends the placing for this
                        // standby.
                        if (!cell) {
                            Log::Info("{0} : DoAllocatingByAI, GetRandomGridPos is failure.", kClass);
                            canNextAllocate = false;
                        } else {
                            const Vec3 position = FieldArea::GetAllocatePosFromGridPos(cell->x, cell->y, fieldType);
                            side->SetHaveCost(side->HaveCost() - CostTenths(handCard.cardKey));
                            const Ref<Character> spawned =
                                NetworkSpawner::SpawnCharacter(fieldType, handCard.cardKey, cardLevel, position,
                                                               FieldRotation(fieldType), EPositionState::Standby);
                            const std::string where =
                                Format("({0:F1}, {1:F1}, {2:F1})", position.x, position.y, position.z);
                            if (!spawned) {
                                Log::Info(
                                    "{0} : DoAllocatingByAI, CardKey({1}) GridPos({2},{3}) APos{4} Already "
                                    "allocated.",
                                    kClass, handCard.cardKey, cell->x, cell->y, where);
                            } else {
                                // Later passes must see its cell as taken, and the lock step must
                                // be able to choose it.
                                allocatedAllCharacters.push_back(spawned);
                                deck->UseCard(handCardIdx, false);
                                Log::Info(
                                    "{0} : DoAllocatingByAI, CardKey({1}) GridPos({2},{3}) APos{4} Allocate "
                                    "Completed.",
                                    kClass, handCard.cardKey, cell->x, cell->y, where);
                            }
                        }
                    }
                }
            }
            // Counted from the planned time, not from the clock, so a pass that ran late does not
            // push back the ones after it.
            preDelayTime = NextPreDelay(preDelayTime, allocatingLimit);
        }
        // Tested after the pass, with the time read before it. A pass planned for 23.5 under a
        // limit of 24 therefore still runs when the clock, which moves in whole seconds, reads 24.
        if (!canNextAllocate || timer >= allocatingLimit) break;
        co_await CheckEndGameOrWaitOneFrame();
    }

    // The lock step: the most expensive characters, as many as the side may still lock.
    Log::Info("## STEP 3");
    // Counted once before the first lock, so the locks made in the loop do not change how many
    // rounds it runs.
    const int remainAllocateUnitCount = RemainingLocks(*side, fieldType);
    for (int lock = 0; lock < remainAllocateUnitCount; ++lock) {
        Ref<Character> mostHighCostCharacter;
        int mostHighCost = 0;
        for (const Ref<Character> character : allocatedAllCharacters) {
            // Characters already locked are passed over, including those from earlier rounds of
            // this loop; that is how each round finds the next most expensive one.
            if (!character || character->isLocked.Get() || character->FreeLockCount() > 0) continue;
            // The null test lets a character of cost 0 be chosen, and of equal costs the first in
            // the list wins. Costs of 3, 5 and 5 with two locks left lock both fives.
            if (!mostHighCostCharacter || character->GetCost() > mostHighCost) {
                mostHighCostCharacter = character;
                mostHighCost = character->GetCost();
            }
        }
        // More locks than characters to put them on: the rest stay unused.
        if (!mostHighCostCharacter) break;
        mostHighCostCharacter->isLocked = true;
        Log::Info("AI Mode : Character({0}) isLock change to {1}", mostHighCostCharacter->unitKey, true);
    }
    co_await Seconds(1);
    // Set after the last change, because from here on the standby may end at any check.
    isEndProcess = true;
}

// Replays a recorded turn action by action, in order, with random pauses between them. A card
// missing from the hand skips its action, but a board that no longer fits the recording hands the
// standby over to DoAllocatingByAI. The list is taken by value, since the routine lives on after
// its caller has returned.
Routine IngameAISimulator::DoAllocatingByData(std::vector<Action> allocatedCardDatas, float rndPreDelayTime) {
    Log::Info("##### Do Allocating By Data({0}, {1}) #####", allocatedCardDatas.size(), rndPreDelayTime);
    const float totalTime = StandbyLength();
    size_t idx = 0;
    float timer = 0;
    float preDelayTime = rndPreDelayTime;
    // Two seconds later than the limit of DoAllocatingByAI: a standby of 30 replays until 26, and
    // actions still left then are dropped.
    const float allocatingLimit = totalTime - 4;
    const Ref<PlayerInfo> side = playerInfo;
    bool handOver = false;
    // A missing side or deck skips the loop and still reaches the closing lines, which release the
    // standby.
    while (side && deck && idx < allocatedCardDatas.size() && timer < allocatingLimit) {
        co_await CheckEndGameOrWaitOneFrame();
        timer = ElapsedStandby(totalTime);
        // Going back to the top is enough, as the loop waits a frame before it reads the clock
        // again.
        if (timer < preDelayTime) continue;
        // Refers into the routine's own copy of the list, which does not change, so it stays valid
        // across the waits below.
        const Action& curData = allocatedCardDatas[idx];
        const ECardType cardType = GlobalGameData::GetCardType(curData.cardKey);
        // Looked up just before use, because each played card refills its slot and may move later
        // cards to other places. Below 0 means that the card is not in hand.
        const int handCardIdx = deck->GetHandCardIdx(curData.cardKey);
        int cardLevel = 1;
        if (!deck->TryGetCardLevelByCardKey(curData.cardKey, cardLevel)) {
            cardLevel = 1;
            Log::Warning("{0} : DoAllocatingByData, CardLevel({1}) not found.", kClass, curData.cardKey);
        }
        const std::string recordedPos = curData.allocatedPos.ToText();
        bool wasLock = false;
        if (cardType == ECardType::Spell) {
            if (handCardIdx < 0) {
                Log::Info("Data Mode : handCard({0}, {1}) not found.", curData.cardKey, recordedPos);
            } else {
                deck->UseCard(handCardIdx, false);
                co_await CheckEndGameOrWaitOneFrame();
                const Vec2 grid{curData.allocatedPos.x, curData.allocatedPos.y};
                const ESpellStonePosition allocatePos = SpellStone::GetAllocatePosFromGridPos(grid);
                if (allocatePos == ESpellStonePosition::None) {
                    // A position of (0, 0) is not logged as an error, but like any other position
                    // without a stone it ends the replay below.
                    if (grid != Vec2{0, 0}) {
                        Log::Error("SpellStone : {0}, GridPos({1}) is not implemented.", curData.cardKey, recordedPos);
                    }
                }
                Ref<SpellStone> spellStone;
                if (allocatePos != ESpellStonePosition::None &&
                    SpellStone::TryGetSpellStone(fieldType, allocatePos, spellStone) && spellStone) {
                    const auto spellData = StorageMaster::TryGetSpellData(curData.cardKey, cardLevel);
                    // The stone must still be empty and the spell known before cost is taken;
                    // otherwise the opponent's own procedure takes over.
                    if (spellStone->isAllocatable() && spellData) {
                        side->SetHaveCost(side->HaveCost() - spellData->cost * 10);
                        spellStone->SetSpell(curData.cardKey, cardLevel, spellData->MainRange());
                        Log::Info("Data Mode : CardKey({0}) GridPos({1}) Allocate Completed.", curData.cardKey,
                                  recordedPos);
                    } else {
                        Log::Info("Data Mode : CardKey({0}) GridPos({1}) Already allocated.", curData.cardKey,
                                  recordedPos);
                        handOver = true;
                    }
                } else {
                    Log::Info("Data Mode : {0} can't allocated spell(Field : {1}, Pos : {2})", curData.cardKey,
                              NameOf(fieldType), NameOf(allocatePos));
                    handOver = true;
                }
            }
        } else if (cardType == ECardType::Monster || cardType == ECardType::Error) {
            Log::Info("Data Mode : ECardType({0}) is not implemented.", NameOf(cardType));
            handOver = true;
        } else {
            const int gx = static_cast<int>(curData.allocatedPos.x);
            const int gy = static_cast<int>(curData.allocatedPos.y);
            const Vec3 apos = FieldArea::GetAllocatePosFromGridPos(gx, gy, fieldType);
            // Read in two ways: a lock action needs the recorded character to stand here, while a
            // placement needs the cell to be empty.
            const Ref<Character> character = Character::GetCharacterFromPos(apos);
            if (curData.IsLocked()) {
                wasLock = true;
                const int remainAllocateUnitCount = RemainingLocks(*side, fieldType);
                // Another character here, or none, means that the match has drifted from the
                // recording, so its later actions would not fit either.
                if (character && character->unitKey == curData.cardKey) {
                    // Checked anew for each lock action, since the replay may have placed
                    // characters in between.
                    if (remainAllocateUnitCount > 0) {
                        character->isLocked = curData.IsLocked();
                        Log::Info("Data Mode : {0}(APos[{1},{2}]) Change IsLocked({3})", curData.cardKey, apos.x,
                                  apos.z, curData.IsLocked());
                    } else {
                        Log::Info(
                            "Data Mode : {0}(APos[{1},{2}]) can't change to lock state(Not remained "
                            "allocateUnitCount",
                            curData.cardKey, apos.x, apos.z);
                        handOver = true;
                    }
                } else {
                    Log::Info("Data Mode : {0}(APos[{1},{2}]) can't change to lock state", curData.cardKey, apos.x,
                              apos.z);
                    handOver = true;
                }
            } else if (handCardIdx < 0) {
                // Only this action is lost. The replay goes on with the next one, after the usual
                // pause.
                Log::Info("Data Mode : handCard({0}, {1}) not found.", curData.cardKey, recordedPos);
            } else if (character) {
                Log::Info("Data Mode : {0}(Pos[{1},{2}]) Already allocated.", curData.cardKey, gx, gy);
                handOver = true;
            } else {
                deck->UseCard(handCardIdx, false);
                // The new hand card goes out a frame before the character appears, and the wait
                // also ends the replay if the game is over.
                co_await CheckEndGameOrWaitOneFrame();
                side->SetHaveCost(side->HaveCost() - CostTenths(curData.cardKey));
                const Ref<Character> spawned = NetworkSpawner::SpawnCharacter(
                    fieldType, curData.cardKey, cardLevel, apos, FieldRotation(fieldType), EPositionState::Standby);
                if (!spawned) {
                    Log::Info("Data Mode : {0}(GPos[{1},{2}], APos[{3},{4}]) can't spawn character", curData.cardKey,
                              gx, gy, apos.x, apos.z);
                    handOver = true;
                } else {
                    Log::Info("Data Mode : {0}(Pos[{1},{2}], IsLocked({3})) Allocate completed.", curData.cardKey, gx,
                              gy, curData.IsLocked());
                }
            }
        }
        // Leaves before the index and the next time are moved on; neither is used again after a
        // hand-over.
        if (handOver) break;
        ++idx;
        // `preDelayTime` stays as it was after a lock, so the next action is already due and a row
        // of locks runs within a few frames. Any other action, even a skipped one, is followed by
        // a pause.
        if (wasLock) {
            co_await CheckEndGameOrWaitOneFrame();
        } else {
            preDelayTime = NextPreDelay(preDelayTime, allocatingLimit);
        }
    }
    if (handOver) {
        // One failed step ends the replay for the rest of the match.
        OnAIMode = true;
        // The new delay is measured from the start of the standby, not from now. After a hand-over
        // at 15 seconds, a draw of 6 is already due, and several passes may follow each other
        // until the planned times catch up. DoAllocatingByAI sets `isEndProcess` itself, hence the
        // return.
        co_await DoAllocatingByAI(RandomPreDelayTime());
        co_return;
    }
    co_await Seconds(1);
    isEndProcess = true;
}

// Spells

void IngameAISimulator::OnBattlePhase(const TurnData& /*turnData*/) {
    std::shared_ptr<AISpellCaster> left;
    Ref<SpellStone> stone;
    // A stone that is not allocatable holds a spell to cast. The caster is remembered because the
    // right stone's delay is built on it.
    if (SpellStone::TryGetSpellStone(fieldType, ESpellStonePosition::Left, stone) && stone && !stone->isAllocatable()) {
        left = CreateSpellCaster(stone);
        if (left) StartRoutine(DoSpellCasting(stone, left));
    }
    if (SpellStone::TryGetSpellStone(fieldType, ESpellStonePosition::Right, stone) && stone &&
        !stone->isAllocatable()) {
        if (const std::shared_ptr<AISpellCaster> right = CreateSpellCaster(stone)) {
            // Replaces the delay drawn for the right stone so that the two spells never start
            // together: a left delay of 7 puts the right one between 8 and 11. It must be set
            // before the routine starts; with no left caster the drawn delay stands.
            if (left) right->delay = left->delay + Dice().Float(1, 4);
            StartRoutine(DoSpellCasting(stone, right));
        }
    }
}

// Builds the caster for the spell on a stone, with a random delay from the spell's row. Answers
// null for a spell without a row, which the caller takes as nothing to cast.
std::shared_ptr<AISpellCaster> IngameAISimulator::CreateSpellCaster(Ref<SpellStone> spellStone) {
    // `from` and `to` bound the delay in whole numbers and `to` is left out: 5 and 10 give 5 to 9.
    // A new spell needs a row here, or the opponent will not cast it.
    struct Row {
        std::string_view key;
        int from;
        int to;
        AISpellCaster (*build)(const AISpellCaster::Configure&);
    };
    static constexpr Row kRows[] = {
        {"S0001", 5, 10, &AISpellCasterFactory::CreateSpellCaster_S0001},
        {"S0002", 3, 14, &AISpellCasterFactory::CreateSpellCaster_S0002},
        {"S0003", 3, 14, &AISpellCasterFactory::CreateSpellCaster_S0003},
        {"S0004", 5, 10, &AISpellCasterFactory::CreateSpellCaster_S0004},
        {"S0005", 5, 10, &AISpellCasterFactory::CreateSpellCaster_S0005},
        {"S0006", 5, 10, &AISpellCasterFactory::CreateSpellCaster_S0006},
        {"S0007", 5, 10, &AISpellCasterFactory::CreateSpellCaster_S0007},
        {"S1001", 4, 12, &AISpellCasterFactory::CreateSpellCaster_S1001},
    };
    // A null stone yields a key that no row matches, so the stone is used below only when there is
    // one.
    const std::string key = spellStone ? spellStone->spellKey.Get() : std::string();
    for (const Row& row : kRows) {
        if (row.key != key) continue;
        const AISpellCaster::Configure configure{spellStone->ownerField.Get(), key, spellStone->level.Get(),
                                                 static_cast<float>(Dice().Int(row.from, row.to)), spellStone};
        return std::make_shared<AISpellCaster>(row.build(configure));
    }
    Log::Error("{0} : {1}, Spell({2}) is not implemented.", kClass, "CreateSpellCaster", key);
    return nullptr;
}

// The routine holds its own share of the caster, which keeps it alive until the cycle is over,
// after OnBattlePhase has let go of it.
Routine IngameAISimulator::DoSpellCasting(Ref<SpellStone> /*spellStone*/, std::shared_ptr<AISpellCaster> caster) {
    if (caster) co_await caster->Cycle();
}

}  // namespace duelgate
