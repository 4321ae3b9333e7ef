#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace duelgate::test {

class Client;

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
