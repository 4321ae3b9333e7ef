#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"

namespace duelgate::test {
namespace {

/// A spot of the north's own half for each hand card, moved on each standby so that earlier units are not in the way.
std::string NorthSpot(int card, int standby) {
    return Format("@{0},0,{1}", 4 * (card - 3), -14 - 3 * (standby % 3));
}

/// Does what the match's guides ask before anything else: taps their words away and touches what their hand points
/// at, until none waits for the player.
void FollowGuides(Client& player) {
    for (int steps = 0; steps < 40; ++steps) {
        if (!player.Refusal({"wait", "Guides/Series", "within", "0.1"})) {
            player.Tap("Guides/BackPannel");
        } else if (!player.Refusal({"wait", "Guides/Complete", "within", "0.1"}) ||
                   player.Refusal({"wait", "Guides/Pointer", "within", "3"})) {
            return;
        } else {
            const std::string tree = player.Do({"tree", "Guides/Pointer"});
            const size_t at = tree.find('@');
            player.Tap(tree.substr(at, tree.find_first_of(" \n", at) - at));
        }
        player.Pause(0.6);
    }
}

/// Plays the next phase as a new player would: in a standby, places what the hand allows, on the field or on a stone,
/// and completes it; in a battle, casts what the stones hold. False once the result shows.
bool PlayPhase(Client& player, int phase) {
    for (int polls = 0; !player.Shows("TurnBanner/Plate"); ++polls) {
        if (player.Shows("Result/Ok")) return false;
        if (polls == 480) throw std::runtime_error("No phase begins");
        player.Pause(0.5);
    }
    player.WaitGone("TurnBanner/Plate");
    // A standby's controls come once its opening is over, which in standby 12 holds the unlock lesson.
    bool isStandby = false;
    for (int polls = 0; polls < 16 && !isStandby; ++polls) {
        isStandby = player.Shows("BottomUI/Band/Complete");
        if (!isStandby) player.Pause(0.5);
    }
    if (isStandby) {
        player.Pause(5);
        FollowGuides(player);
        player.Shot(Format("2-standby-{0}", phase));
        for (int card = 1; card <= 5; ++card) {
            const std::string name = Format("Hand/Card{0}", card);
            if (!player.Shows(name)) continue;
            for (const std::string& place :
                 {NorthSpot(card, phase), std::string("RightStone"), std::string("LeftStone")}) {
                if (player.Refusal({"drag", name, place})) break;
                player.Pause(0.3);
                if (!player.Shows(name)) break;
            }
        }
        player.Shot(Format("3-placed-{0}", phase));
        (void)player.Refusal({"tap", "BottomUI/Band/Complete"});
    } else {
        player.Pause(1);
        FollowGuides(player);
        for (const char* stone : {"LeftSpell/Button", "RightSpell/Button"}) {
            if (player.Refusal({"tap", stone})) continue;
            (void)player.Refusal({"drag", "@0,0,12", "+0,20"});
        }
        player.Pause(1);
        player.Shot(Format("4-battle-{0}", phase));
    }
    return true;
}

// A new player's first start goes straight into the tutorial match, which the device hosts for itself: a scripted
// board at turn 10, a hand of the tutorial's cards, and a computer opponent whose nexus is almost down. The player
// plays it to its end; the win moves the tutorial on, and the lobby that follows offers the tutorial's first reward.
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

    int phase = 0;
    for (; PlayPhase(player, phase); ++phase) ASSERT_LT(phase, 30) << "The match does not end";
    player.Pause(1.5);
    player.Shot("5-result");
    EXPECT_EQ(CountLines(player.GetProcess(), "RpcGameEnd, Result(WIN), MatchType(TUTORIAL)"), 1);

    player.Tap("Result/Ok");
    player.Do({"wait", "scene", "LobbyMain", "within", "60"});
    player.Wait("TutorialMessage/~trophy");
    player.Pause(1);
    player.Shot("6-lobby");
    EXPECT_EQ(CountLines(player.GetProcess(), "slotTrophyItemNo : TRO_0001"), 1);

    // The lobby's first step goes on to the trophy that the reward put into the slot.
    player.Tap("TutorialBackPanel");
    player.Pause(2);
    player.Shot("7-reward");
}

}  // namespace
}  // namespace duelgate::test
