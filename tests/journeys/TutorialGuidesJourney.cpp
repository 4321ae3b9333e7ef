#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"

namespace duelgate::test {
namespace {

/// Where the pointing hand's fingertip is, as a place to touch: the hand itself takes no touches.
std::string PointedPlace(Client& player) {
    player.Wait("Guides/Pointer");
    const std::string tree = player.Do({"tree", "Guides/Pointer"});
    const size_t at = tree.find('@');
    if (at == std::string::npos) throw std::runtime_error("The hand has no place: " + tree);
    return tree.substr(at, tree.find_first_of(" \n", at) - at);
}

/// Touches what the hand points at.
void TapPointed(Client& player) {
    player.Tap(PointedPlace(player));
}

/// Whether the selector shows now, without waiting for it.
bool IsShown(Client& player, std::string_view selector) {
    return !player.Refusal({"wait", selector, "within", "0.1"});
}

/// Places what the card guides point at, a touch on the hand's card and a touch on its target each, until the guide
/// of the complete button takes over; then shoots that and completes the standby.
void FollowCardGuides(Client& player, std::string_view standby) {
    for (int card = 1; card <= 10; ++card) {
        player.Do({"wait", "Guides/Pointer", "within", "60"});
        player.Pause(0.3);
        if (IsShown(player, "Guides/Complete")) break;
        player.Shot(Format("{0}-card{1}", standby, card));
        TapPointed(player);
        player.Pause(0.4);
        player.Shot(Format("{0}-card{1}-target", standby, card));
        TapPointed(player);
        player.Pause(1.6);
    }
    player.Shot(Format("{0}-complete", standby));
    player.Tap("BottomUI/Band/Complete");
}

/// The spell lesson: the hand on a filled stone's button, then on the target that the armed spell should hit.
void FollowSpellGuide(Client& player, const std::string& lesson) {
    player.Shot(Format("{0}-spell", lesson));
    TapPointed(player);
    player.Pause(0.5);
    player.Shot(Format("{0}-target", lesson));
    TapPointed(player);
    player.Do({"wait", "gone", "Guides/Pointer", "within", "20"});
}

// A new player does only what the guides point at in the tutorial match, and every guide is shot with the hand on
// its target: the standby's words and the complete button, the spell on the monster, the guided cards of the second
// standby, the two spell lessons of its battle and the costliest-card guide of the next standby.
TEST(journey, tutorial_guides) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();

    Client player = journey.StartClient("player");
    player.Wait("MessagePopUp/~File Size");
    player.Tap("MessagePopUp/Yes");
    player.Do({"wait", "scene", "InGameIntro_Tutorial", "within", "90"});

    player.Do({"wait", "Guides/Series", "within", "60"});
    player.Shot("11-standby-words");
    player.Tap("Guides/BackPannel");
    player.Wait("Guides/Complete");
    player.Shot("11-complete");
    player.Tap("BottomUI/Band/Complete");

    player.Do({"wait", "Guides/SpellLeft", "within", "90"});
    FollowSpellGuide(player, "11-monster");
    player.Do({"wait", "gone", "Guides/Pointer", "within", "30"});

    // Standby 12 stops the match to say why the unkept units left, and what they gave back.
    for (const char* window : {"12-unlock-lesson", "12-cost-lesson"}) {
        player.Do({"wait", "Guides/Series", "within", "60"});
        player.Pause(0.3);
        player.Shot(window);
        player.Tap("Guides/BackPannel");
        player.Do({"wait", "gone", "Guides/Series", "within", "10"});
    }
    FollowCardGuides(player, "12");

    // The battle of 12 teaches two casts once a unit is lost, unless the match is won before; a standby after it
    // guides to the costliest cards.
    int casts = 0;
    for (int polls = 0; polls < 240 && !IsShown(player, "Result/Ok"); ++polls) {
        if (IsShown(player, "Guides/Pointer")) {
            if (IsShown(player, "BottomUI/Band/Complete")) {
                FollowCardGuides(player, "13");
            } else {
                FollowSpellGuide(player, Format("12-battle-{0}", ++casts));
            }
            continue;
        }
        player.Pause(0.5);
    }
    EXPECT_GE(casts, 1);
    player.Do({"wait", "Result/Ok", "within", "240"});
    player.Shot("result");
    EXPECT_EQ(CountLines(player.GetProcess(), "RpcGameEnd, Result(WIN), MatchType(TUTORIAL)"), 1);
}

}  // namespace
}  // namespace duelgate::test
