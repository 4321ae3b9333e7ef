/*
 * Turns one stream of random draws into commands of one player. Frame drives it: it notices a new
 * phase, lets BeginPhase draw that phase's budget, counts the pause down and hands over to
 * ActInStandby or ActInBattle, which send at most one command per wake. Each action checks what
 * the side can see, counts the request, then runs the Cmd method on the spot or sends it through
 * its CallCmd twin. A draw added, dropped or moved changes the rest of the play for a given seed.
 */
#include "RandomPlay.h"

#include <vector>

#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/PlayerField.h"
#include "game/core/GlobalGameData.h"
#include "game/match/AllocateHelper.h"
#include "game/match/DeckBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "platform/replication/Replication.h"
#include "platform/time/Clock.h"

namespace duelgate::test {
namespace {

constexpr ESpellStonePosition kStones[] = {ESpellStonePosition::Left, ESpellStonePosition::Right};

/// In the server's own process nobody sends: the command runs there and then. A host's senders run at once too.
bool RunsHere() {
    return !Replication::IsClientActive();
}

bool IsCharacterCard(const std::string& key) {
    const ECardType type = GlobalGameData::GetCardType(key);
    return type == ECardType::Character || type == ECardType::BuildingCharacter;
}

/// The side's characters that stand in standby, as its client sees them.
std::vector<Ref<Character>> StandingCharacters(FieldType side) {
    std::vector<Ref<Character>> standing;
    for (const Ref<Character> character : Unit::GetAllCharacters()) {
        const Character* each = character.Get();
        if (!each || !each->isActive || each->isDie || each->ownerFieldType != side) continue;
        // Buildings are left out, so Relocate and Lock never pick one, although PlaceCharacter may
        // have set it.
        if (each->positionState == EPositionState::Standby && !each->IsBuilding) standing.push_back(character);
    }
    return standing;
}

}  // namespace

RandomPlay::RandomPlay(Ref<Player> player, uint64_t seed) : player(player), random(seed) {
    // About one side in thirty gives up, in a standby of its own choosing once the flag shows.
    if (random.Float() < 1.0f / 30) surrenderTurn = random.Int(NetworkGameTurnNotifier::kSurrenderFromTurn, 16);
}

FieldType RandomPlay::Side() const {
    const Player* own = player.Get();
    return own ? own->fieldType.Get() : FieldType::NONE;
}

void RandomPlay::Frame() {
    Player* own = player.Get();
    if (!own || !own->IsBound()) return;
    const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(Side());
    // The own count matters beside the flag: a sent surrender may take some frames to show in
    // IsSurrender, and nothing more may go out in between.
    if (!side || side->IsSurrender() || counts.surrenders > 0) return;

    const EStateType state = GameTurnBase::CurrentState();
    const int turn = GameTurnBase::NowTurn();
    if (state != phase || turn != phaseTurn) BeginPhase(state, turn);

    wait -= Clock::Delta();
    if (wait > 0) return;
    if (state == EStateType::Allocateable) {
        ActInStandby();
    } else if (GameTurnBase::IsBattleTurn() && state != EStateType::EndGame) {
        ActInBattle();
    }
}

// Runs at each change of state or turn, so the limits of one reroll, one press of the end and one
// cast per stone hold for one phase.
void RandomPlay::BeginPhase(EStateType state, int turn) {
    phase = state;
    phaseTurn = turn;
    wait = random.Float(0.5f, 6);
    actionsLeft = random.Int(0, 7);
    rerolled = false;
    pressedEnd = false;
    castFrom = {};
}

void RandomPlay::ActInStandby() {
    wait = random.Float(0.2f, 2.5f);
    // At or after, not equal: with a surrenderTurn of 9 and no standby in turn 9, the side gives
    // up at its first action in the next standby.
    if (surrenderTurn > 0 && phaseTurn >= surrenderTurn) {
        ++counts.surrenders;
        if (RunsHere()) {
            player->CmdSurrender();
        } else {
            player->CallCmdSurrender();
        }
        return;
    }
    if (actionsLeft > 0) {
        --actionsLeft;
        // The bands are 4.5, 2.5, 1.2, 1.2 and 0.6 wide: a pick of 8.0 is past 4.5 and 7 but under
        // 8.2, so it relocates. A pick of 9.4 or more after a reroll leaves acted false and may
        // become a placement.
        const float pick = random.Float(0, 10);
        bool acted = false;
        if (pick < 4.5f) {
            acted = PlaceCharacter();
        } else if (pick < 7) {
            acted = PlaceSpell();
        } else if (pick < 8.2f) {
            acted = Relocate();
        } else if (pick < 9.4f) {
            acted = Lock();
        } else if (!rerolled) {
            acted = Reroll();
        }
        // Nothing to do of that kind: try a placement instead.
        if (!acted && random.Float() < 0.5f) PlaceCharacter();
        return;
    }
    // Reached once the tries are used up, and then once per phase: the wait of 1e9 seconds set
    // below lasts until BeginPhase replaces it, so a side that does not press here gets no second
    // draw.
    if (!pressedEnd && random.Float() < 0.6f) {
        pressedEnd = true;
        ++counts.standbyEnds;
        if (RunsHere()) {
            player->CmdStandbyEnd();
        } else {
            player->CallCmdStandbyEnd();
        }
    }
    // Otherwise it lets the time run out.
    wait = 1e9f;
}

// Sends one cast per wake and looks at the left stone first. A stone held back by the 0.3 draw is
// drawn for again at a later wake, so it stays unused through three draws in about 3 of 100 cases.
void RandomPlay::ActInBattle() {
    wait = random.Float(0.5f, 4);
    for (size_t i = 0; i < std::size(kStones); ++i) {
        if (castFrom[i]) continue;
        Ref<SpellStone> stone;
        if (!SpellStone::TryGetSpellStone(Side(), kStones[i], stone) || stone->isAllocatable()) continue;
        // Some spells are kept for a later battle.
        if (random.Float() < 0.3f) continue;
        // Marked here rather than read back from the stone, which on a client may look unchanged
        // until the server's answer arrives; without the mark the same spell could be asked for
        // twice.
        castFrom[i] = true;
        const std::string key = stone->spellKey.Get();
        const Vec3 target = SpellTarget();
        ++counts.casts;
        if (RunsHere()) {
            player->CmdUseSpell(key, kStones[i], target);
        } else {
            player->CallCmdUseSpell(key, kStones[i], target);
        }
        return;
    }
}

bool RandomPlay::PlaceCharacter() {
    const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(Side());
    const std::shared_ptr<DeckBase> deck = DeckBase::GetDeck(Side());
    if (!side || !deck) return false;
    std::vector<int> slots;
    for (int i = 0; i < DeckBase::kHandSize; ++i) {
        const HandCardData& card = deck->PeekHandCard(i);
        // HaveCost counts in tenths of a card's cost: a card of cost 3 needs a HaveCost of 30 or
        // more.
        if (card.IsUsableCard() && IsCharacterCard(card.cardKey) && card.cost * 10 <= side->HaveCost()) {
            slots.push_back(i);
        }
    }
    Vec3 cell;
    if (slots.empty() || !TryFreeCell(cell)) return false;
    const int slot = random.Pick(slots);
    // A copy, not a reference into the hand: where the command runs at once, it may change that
    // slot while the key is still in use.
    const std::string key = deck->PeekHandCard(slot).cardKey;
    const Ref<PlayerField> field = side->Field();
    const Quat rotation = field ? field->FieldRot : Quat{kNoRotation};
    ++counts.characters;
    if (RunsHere()) {
        player->CmdAllocateCharacter(EPositionState::Standby, key, cell, rotation, slot);
    } else {
        player->CallCmdAllocateCharacter(EPositionState::Standby, key, cell, rotation, slot);
    }
    return true;
}

bool RandomPlay::PlaceSpell() {
    const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(Side());
    const std::shared_ptr<DeckBase> deck = DeckBase::GetDeck(Side());
    if (!side || !deck) return false;
    std::vector<ESpellStonePosition> free;
    for (const ESpellStonePosition pos : kStones) {
        Ref<SpellStone> stone;
        if (SpellStone::TryGetSpellStone(Side(), pos, stone) && stone->isAllocatable()) free.push_back(pos);
    }
    std::vector<int> slots;
    for (int i = 0; i < DeckBase::kHandSize; ++i) {
        const HandCardData& card = deck->PeekHandCard(i);
        if (card.IsUsableCard() && GlobalGameData::IsSpellCard(card.cardKey) && card.cost * 10 <= side->HaveCost()) {
            slots.push_back(i);
        }
    }
    if (free.empty() || slots.empty()) return false;
    const int slot = random.Pick(slots);
    const std::string key = deck->PeekHandCard(slot).cardKey;
    const ESpellStonePosition pos = random.Pick(free);
    ++counts.spells;
    if (RunsHere()) {
        player->CmdAllocateSpell(key, pos, slot);
    } else {
        player->CallCmdAllocateSpell(key, pos, slot);
    }
    return true;
}

bool RandomPlay::Relocate() {
    const std::vector<Ref<Character>> standing = StandingCharacters(Side());
    Vec3 cell;
    if (standing.empty() || !TryFreeCell(cell)) return false;
    const uint32_t id = random.Pick(standing)->NetId();
    ++counts.relocations;
    if (RunsHere()) {
        player->CmdAllocatedCharacterRelocate(id, SyncPos(cell));
    } else {
        player->CallCmdAllocatedCharacterRelocate(id, SyncPos(cell));
    }
    return true;
}

bool RandomPlay::Lock() {
    const std::vector<Ref<Character>> standing = StandingCharacters(Side());
    if (standing.empty()) return false;
    const Ref<Character> character = random.Pick(standing);
    const uint32_t id = character->NetId();
    // Asks for the opposite of what is shown, so repeated picks lock and unlock the same
    // character.
    const bool lock = !character->isLocked.Get();
    ++counts.locks;
    if (RunsHere()) {
        player->CmdLockCharacter(id, lock);
    } else {
        player->CallCmdLockCharacter(id, lock);
    }
    return true;
}

bool RandomPlay::Reroll() {
    const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(Side());
    if (!side || side->HaveCost() < 10 || side->deckCardCount.Get() < 1) return false;
    // Set only when the request is about to go out, so a reroll that the cost or an empty deck
    // ruled out can be tried again in the same phase.
    rerolled = true;
    ++counts.rerolls;
    if (RunsHere()) {
        player->CmdResetHandCards();
    } else {
        player->CallCmdResetHandCards();
    }
    return true;
}

// Snaps random touches to tiles, as a tap would be, until one passes both checks. Eight tries keep
// a full grid from looping forever; on false, cell is unchanged.
bool RandomPlay::TryFreeCell(Vec3& cell) {
    const Ref<FieldArea> area = FieldArea::fieldArea();
    if (!area) return false;
    const int columns = static_cast<int>(area->TileXCount());
    const int rows = static_cast<int>(area->TileZCount());
    // The back corner of the half: cell (0, 0) of NORTH, and of SOUTH the far end of its mirrored numbering.
    const Vec3 corner = Side() == FieldType::NORTH ? FieldArea::GetAllocatePosFromGridPos(0, 0, FieldType::NORTH)
                                                   : FieldArea::GetAllocatePosFromGridPos(columns, rows, Side());
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The offsets are never negative, so corner must be the low end of both axes for either
        // side. The braces fix the order of the two draws, x before z; as plain function arguments
        // their order could differ between compilers and break the seed.
        const Vec3 touch = corner + Vec3{random.Float(0, static_cast<float>(columns) * FieldArea::tileSizeX), 0,
                                         random.Float(0, static_cast<float>(rows) * FieldArea::tileSizeZ)};
        const Vec3 snapped = FieldArea::GetAllocatePositionFromInputPos(Side(), touch, 1);
        if (FieldArea::IsOnOwnGrid(Side(), snapped) && AllocateHelper::CheckAllocateable(snapped)) {
            cell = snapped;
            return true;
        }
    }
    return false;
}

Vec3 RandomPlay::SpellTarget() {
    std::vector<Vec3> places;
    for (const Ref<Unit> unit : Unit::GetAllUnits()) {
        const Unit* each = unit.Get();
        if (each && each->isActive && !each->isDie && each->InCludedPosState(EPositionState::Battle)) {
            places.push_back(each->Position());
        }
    }
    // With no unit in battle the 0.8 draw is skipped and the point comes from a field of 24 by 56
    // around the origin. A unit's height is dropped, so both kinds of target lie at y 0.
    if (!places.empty() && random.Float() < 0.8f) {
        const Vec3 at = random.Pick(places);
        return {at.x, 0, at.z};
    }
    return {random.Float(-12, 12), 0, random.Float(-28, 28)};
}

}  // namespace duelgate::test
