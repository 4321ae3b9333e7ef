#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "journeys/Client.h"
#include "platform/text/Text.h"

// What a player of the tutorial match does and reads, for the journeys that play it as the guides say.
namespace duelgate::test {

/// Whether the selector shows now, without waiting for it.
inline bool ShowsNow(Client& player, std::string_view selector) {
    return !player.Refusal({"wait", selector, "within", "0.1"});
}

/// Where the pointing hand's fingertip is, as a place to touch: the hand itself takes no touches.
inline std::string PointedPlace(Client& player) {
    player.Wait("Guides/Pointer");
    const std::string tree = player.Do({"tree", "Guides/Pointer"});
    const size_t at = tree.find('@');
    if (at == std::string::npos) throw std::runtime_error("The hand has no place: " + tree);
    return tree.substr(at, tree.find_first_of(" \n", at) - at);
}

/// Where the object shows, in canvas units from the lower left.
inline std::pair<float, float> PlaceOf(Client& player, std::string_view selector) {
    const std::string tree = player.Do({"tree", selector});
    const size_t at = tree.find('@');
    if (at == std::string::npos) throw std::runtime_error(std::string(selector) + " does not show: " + tree);
    const size_t comma = tree.find(',', at);
    return {std::stof(tree.substr(at + 1, comma - at - 1)), std::stof(tree.substr(comma + 1))};
}

/// Touches what the hand points at.
inline void TapPointed(Client& player) {
    player.Tap(PointedPlace(player));
}

/// The guided cast: a touch on the stone's button that the hand points at, then on the target that the armed spell
/// should hit. Each touch is shot first under its name, unless that is empty.
inline void CastAsGuided(Client& player, std::string_view armShot, std::string_view targetShot) {
    if (!armShot.empty()) player.Shot(armShot);
    TapPointed(player);
    player.Pause(0.5);
    if (!targetShot.empty()) player.Shot(targetShot);
    TapPointed(player);
    player.Do({"wait", "gone", "Guides/Pointer", "within", "20"});
}

/// The guide's box shows these words now.
inline void ExpectWords(Client& player, std::string_view box, std::string_view words) {
    EXPECT_THAT(player.Text(box), testing::HasSubstr(std::string(words))) << box;
}

/// The spell lesson's box, on the side of the stone that the hand points at.
inline void ExpectSpellLesson(Client& player) {
    const bool left = ShowsNow(player, "Guides/SpellLeft");
    EXPECT_TRUE(left || ShowsNow(player, "Guides/SpellRight"));
    ExpectWords(player, left ? "Guides/SpellLeft" : "Guides/SpellRight", "Touch your spell");
}

/// The cards that the guides for one named card pointed at and that then left the hand, in order: a guide whose card
/// was not in the hand ends before any card is played.
inline std::vector<std::string> GuidedCardsPlayed(const std::string& log) {
    std::vector<std::string> played;
    std::string pending;
    for (const std::string& line : Text::Split(log, '\n')) {
        constexpr std::string_view kGuide = "OpenAllocateCardGuide Cnt(";
        if (const size_t at = line.find(kGuide); at != std::string::npos) {
            const size_t key = line.find("CardKey(", at);
            pending = key == std::string::npos ? "" : line.substr(key + 8, line.find(')', key) - key - 8);
        } else if (!pending.empty() && line.find("RpcSetHandCard") != std::string::npos) {
            played.push_back(pending);
            pending.clear();
        }
    }
    return played;
}

/// The turn number with which the match ended: a win in battle N ends it in N + 1; 0 if it has not ended.
inline int EndTurn(const std::string& log) {
    constexpr std::string_view kEnd = "#### EndGame ";
    const size_t at = log.find(kEnd);
    return at == std::string::npos ? 0 : std::stoi(log.substr(at + kEnd.size()));
}

}  // namespace duelgate::test
