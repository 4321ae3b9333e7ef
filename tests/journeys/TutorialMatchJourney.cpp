#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"

namespace duelgate::test {
namespace {

/// Whether the selector shows now, without waiting for it.
bool IsShown(Client& player, std::string_view selector) {
    return !player.Refusal({"wait", selector, "within", "0.1"});
}

/// Touches where the pointing hand's fingertip is: the hand itself takes no touches.
void TapPointed(Client& player) {
    player.Wait("Guides/Pointer");
    const std::string tree = player.Do({"tree", "Guides/Pointer"});
    const size_t at = tree.find('@');
    if (at == std::string::npos) throw std::runtime_error("The hand has no place: " + tree);
    player.Tap(tree.substr(at, tree.find_first_of(" \n", at) - at));
}

/// Taps a message series away, window by window, shooting each.
void ReadSeries(Client& player, std::string_view shot, int windows) {
    for (int window = 1; window <= windows; ++window) {
        player.Do({"wait", "Guides/Series", "within", "60"});
        player.Pause(0.3);
        player.Shot(Format("{0}-{1}", shot, window));
        player.Tap("Guides/BackPannel");
        player.Do({"wait", "gone", "Guides/Series", "within", "10"});
    }
}

/// Plays a standby as its guides say: each guided card onto its target, then the complete button.
void PlayGuidedStandby(Client& player, std::string_view standby) {
    for (int card = 1; card <= 10; ++card) {
        player.Do({"wait", "Guides/Pointer", "within", "60"});
        player.Pause(0.3);
        if (IsShown(player, "Guides/Complete")) break;
        TapPointed(player);
        player.Pause(0.4);
        TapPointed(player);
        player.Pause(1.6);
    }
    player.Shot(Format("{0}-placed", standby));
    player.Tap("BottomUI/Band/Complete");
}

/// Casts the guided spell on the guided target.
void CastGuidedSpell(Client& player, std::string_view shot) {
    TapPointed(player);
    player.Pause(0.5);
    player.Shot(shot);
    TapPointed(player);
    player.Do({"wait", "gone", "Guides/Pointer", "within", "20"});
}

// A new player's first start goes straight into the tutorial match, which the device hosts for itself: a scripted
// board at turn 10, the tutorial's hand, and a computer opponent whose nexus is almost down. Doing what the guides
// say, the player meets the monster of turn 11, the pause of standby 12 on the units that were not kept, and wins;
// the win moves the tutorial on, and the lobby that follows has the tutorial's first trophy in the slot.
TEST(journey, tutorial_match) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();

    Client player = journey.StartClient("player");
    player.Wait("MessagePopUp/~File Size");
    player.Tap("MessagePopUp/Yes");
    player.Do({"wait", "scene", "InGameIntro_Tutorial", "within", "90"});
    player.Wait("BattleIntroUI");
    player.Shot("1-intro");

    ReadSeries(player, "2-standby-11", 1);
    player.Wait("Guides/Complete");
    player.Tap("BottomUI/Band/Complete");
    player.Do({"wait", "Guides/SpellLeft", "within", "90"});
    player.Shot("3-monster");
    CastGuidedSpell(player, "3-monster-cast");

    ReadSeries(player, "4-standby-12-lesson", 2);
    PlayGuidedStandby(player, "5-standby-12");

    for (int polls = 0; polls < 240 && !IsShown(player, "Result/Ok"); ++polls) {
        if (IsShown(player, "Guides/Pointer")) {
            if (IsShown(player, "BottomUI/Band/Complete")) {
                PlayGuidedStandby(player, "7-standby-13");
            } else {
                CastGuidedSpell(player, Format("6-battle-cast-{0}", polls));
            }
            continue;
        }
        player.Pause(0.5);
    }
    player.Do({"wait", "Result/Ok", "within", "240"});
    player.Pause(1.5);
    player.Shot("8-result");
    EXPECT_EQ(CountLines(player.GetProcess(), "RpcGameEnd, Result(WIN), MatchType(TUTORIAL)"), 1);

    player.Tap("Result/Ok");
    player.Do({"wait", "scene", "LobbyMain", "within", "60"});
    player.Wait("TutorialMessage/~trophy");
    player.Pause(1);
    player.Shot("9-lobby");
    EXPECT_EQ(CountLines(player.GetProcess(), "slotTrophyItemNo : TRO_0001"), 1);

    // The lobby's first step goes on to the trophy that the reward put into the slot.
    player.Tap("TutorialBackPanel");
    player.Pause(2);
    player.Shot("10-reward");
}

}  // namespace
}  // namespace duelgate::test
