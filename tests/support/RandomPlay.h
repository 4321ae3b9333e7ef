// Random legal play for one side of a match, through its player object alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/battle/skills/ESpellStonePosition.h"
#include "game/battle/units/FieldType.h"
#include "game/match/EStateType.h"
#include "platform/math/Random.h"
#include "platform/object/Ref.h"

namespace duelgate {
class Player;
}

namespace duelgate::test {

/// Plays one side from a seed, as a player who taps at random might: in each standby it places characters and
/// buildings of its hand on free cells of its own grid, moves and locks some of its standby characters, sets spells on
/// its free stones, now and then rerolls, and sometimes presses complete; in battle it casts the spells of its stones;
/// rarely it surrenders. Everything goes through the side's `Player` commands, and it reads only what that side's
/// client knows: the turn's state, its own hand, cost and stones, and the units on the field. So the same policy plays
/// in the server's process (the commands run at once) and in a client's (they are sent).
///
/// The same seed gives the same choices for the same sequence of what it sees.
class RandomPlay {
public:
    /// What it has asked for so far; the server may still have refused some of it.
    struct Counts {
        int characters = 0;
        int spells = 0;
        int relocations = 0;
        int locks = 0;
        int casts = 0;
        int rerolls = 0;
        int standbyEnds = 0;
        int surrenders = 0;
    };

    /// `player` is the side's own player object: on a client the local player's, in the server's process the one
    /// bound to the side.
    RandomPlay(Ref<Player> player, uint64_t seed);

    /// Looks at the match and acts when its moment has come; call it once a frame.
    void Frame();

    FieldType Side() const;
    const Counts& Sent() const { return counts; }

private:
    void BeginPhase(EStateType state, int turn);
    void ActInStandby();
    void ActInBattle();

    bool PlaceCharacter();
    bool PlaceSpell();
    bool Relocate();
    bool Lock();
    bool Reroll();

    /// A tile centre of the own grid that the placement rule accepts, after a few tries.
    bool TryFreeCell(Vec3& cell);

    /// Where a spell goes: at a unit on the field, or at a point of the field.
    Vec3 SpellTarget();

    Ref<Player> player;
    Random random;
    Counts counts;
    int surrenderTurn = 0;

    EStateType phase = EStateType::None;
    int phaseTurn = -1;
    float wait = 0;  ///< Seconds until the next action.
    int actionsLeft = 0;
    bool rerolled = false;
    bool pressedEnd = false;
    std::array<bool, 2> castFrom{};  ///< Left and right, in this battle.
};

}  // namespace duelgate::test
