// A whole match in one process on a stepped clock: the server's side of the match scene, and both sides played by
// the random policy.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/match/EGameResult.h"
#include "game/match/GameManagerBase.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "support/LoadedStage.h"
#include "support/RandomPlay.h"

namespace duelgate::test {

/// The server of one match: the match's resources loaded, the match root, turn notifier, sides, spawner and map of
/// the match scene, the templates of every card and monster registered from the tables, and a player object bound to
/// each side. Each side gets a deck drawn from the seed, and a policy of random play from it.
///
/// A test of some cards gives their keys: both decks then hold each of them and no other, so that a card added to the
/// tables changes nothing that the test sees. Without keys the decks draw from all the cards that a player can own.
class SeededMatch {
public:
    /// How a match ended.
    struct Outcome {
        bool ended = false;
        int turn = 0;
        EGameResult north = EGameResult::NONE;
        EGameResult south = EGameResult::NONE;
        int northHp = 0;
        int southHp = 0;
        bool surrendered = false;
        double seconds = 0;  ///< Game time.
    };

    explicit SeededMatch(uint64_t seed, std::vector<std::string> cards = {});
    ~SeededMatch();

    /// Plays until the end phase has sent both results, or the game time runs out; `eachStep` looks on after every
    /// step.
    Outcome Play(double limitSeconds, const std::function<void()>& eachStep = {});

    /// Steps the match once, with the policies' turn first.
    void Step();

    /// A deck of the given keys (by default the tables' characters, buildings and spells), at levels that the tables
    /// hold, with one to four copies of each key it holds. It draws a size of 20 to 30 cards: more keys than that fill
    /// it exactly, and fewer are each held once at least, in a deck that may be smaller (two keys make 2 to 8 cards).
    static std::vector<DeckData> DeckOf(Random& random, std::vector<std::string> keys = {});

    LoadedStage stage;
    Ref<GameNetworkManagerBase> manager;
    Ref<InGameManager> root;
    std::array<Ref<Player>, 2> players;  ///< North, south.
    std::vector<RandomPlay> policies;
    std::array<EGameResult, 2> results{EGameResult::NONE, EGameResult::NONE};
    std::array<std::vector<DeckData>, 2> decks;
};

}  // namespace duelgate::test
