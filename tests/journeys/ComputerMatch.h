#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duelgate::test {

class Client;
class Process;

/// What a player does in a phase of a match against the computer, besides placing and casting.
struct PhasePlay {
    /// Presses each unit's lock before it completes a standby.
    bool pressesLocks = false;
    /// Pictures the phases below this one: "4-standby-N" and "5-battle-N".
    int shotPhases = 0;
};

/// Plays the next phase: in a standby, places what the hand allows, spells on the stones, and completes it; in a
/// battle, casts what the stones hold. False once the result shows.
bool PlayPhase(Client& player, int phase, PhasePlay play = {});

/// Once the standby is open, drags the cards of the hand, each to the place that `place` gives for its number (1 to
/// 5), until the sign shows; false if no card makes it show. A card whose place is empty is left in the hand. Each drag
/// waits for the game's answer to it: the toast of a card that the client refuses, or the card that the server takes
/// and replaces in the hand.
bool PlayCardsUntil(Client& player, const std::function<std::string(int)>& place, std::string_view sign);

/// The cards of the hand, slot by slot, as the game's log tells of it: the whole hand as it was last dealt, and each
/// card that has taken a slot since. Empty before a hand is dealt.
std::vector<std::string> HandOf(const Process& game);

/// What a card costs to play, in whole water, as the game's tables price it.
int CardCost(std::string_view cardNo);

/// Whether the card places a unit, which a lock can hold: a character, not a building ("C2…") nor a spell ("S…").
bool IsUnitCard(std::string_view cardNo);

/// What a new hand costs, in whole water.
constexpr int kRerollCost = 1;

/// Once the standby is open, the whole water that the player's side holds, as the band shows it. It is read before the
/// player spends any: the band may show a cost that the server has just taken a moment later.
int Water(Client& player);

/// Deals a new hand for its cost, and waits until the game has it in full; the costs alone may well be as before.
void Reroll(Client& player);

/// Once the standby is open, places a unit of the hand that the water pays for, the cheapest first, on the place that
/// `place` gives for its number (1 to 5), until the sign shows; a spell or a building stays in the hand, and keeps its
/// water for a unit. A hand without such a unit is rerolled, while a reroll leaves some water. `water` is what the side
/// holds before; answers what it holds after, or nothing if no unit was placed. Once a unit stands, the game's log
/// tells of the card that took its slot.
std::optional<int> PlaceUnit(Client& player, int water, const std::function<std::string(int)>& place,
                             std::string_view sign);

/// Waits until the player may first touch the standby's controls, and answers how much of the hourglass bar is lit
/// then, from 0 to 1, as its shot NAME shows it.
double FirstTouchTimerFill(Client& player, std::string_view name);

/// How much of the hourglass bar is lit now, from 0 to 1, as its shot NAME shows it.
double TimerFill(Client& player, std::string_view name);

/// Taps the result's OK and, back in the lobby, waits until the lobby has judged the player's best rank, as it does for
/// a player past the tutorials. The pop-up of a new best that it then opens is pictured as SHOT, when one is named, and
/// closed. True if it opened.
bool LeaveResult(Client& player, std::string_view shot = {});

/// The first surrenders; both see their result, LOSE and WIN, with shots "3-first-result" and "3-second-result",
/// and go back to the lobby's home, with shots "4-first-lobby" and "4-second-lobby".
void SurrenderAndGoBackToTheLobby(Client& first, Client& second);

}  // namespace duelgate::test
