#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "journeys/TutorialSteps.h"
#include "platform/text/Format.h"

namespace duelgate::test {
namespace {

/// Reads a message series window by window, each with its words, shooting it and tapping it away.
void ReadSeries(Client& player, std::string_view shot, const std::vector<std::string_view>& windows) {
    for (size_t window = 0; window < windows.size(); ++window) {
        player.Do({"wait", "Guides/Series", "within", "60"});
        player.Pause(0.3);
        player.Shot(Format("{0}-{1}", shot, window + 1));
        ExpectWords(player, "Guides/Series", windows[window]);
        player.Tap("Guides/BackPannel");
        player.Do({"wait", "gone", "Guides/Series", "within", "10"});
    }
}

/// Plays a standby as its guides say: each guided card onto its target, then the complete button.
void PlayGuidedStandby(Client& player, std::string_view standby) {
    for (int card = 1; card <= 10; ++card) {
        player.Do({"wait", "Guides/Pointer", "within", "60"});
        player.Pause(0.3);
        if (ShowsNow(player, "Guides/Complete")) break;
        TapPointed(player);
        player.Pause(0.4);
        TapPointed(player);
        player.Pause(1.6);
    }
    player.Shot(Format("{0}-placed", standby));
    ExpectWords(player, "Guides/Complete", "Touch Complete to start the battle");
    player.Tap("BottomUI/Band/Complete");
}

/// Casts the guided spell on the guided target.
void CastGuidedSpell(Client& player, std::string_view shot) {
    ExpectSpellLesson(player);
    CastAsGuided(player, "", shot);
}

// A new player's first start goes straight into the tutorial match, which the device hosts for itself: a scripted
// board at turn 10, the tutorial's hand, and a computer opponent whose nexus is low. Doing what the guides say, the
// player reads each guide in turn: the standby's words, the spell on the monster of turn 11, the pause of standby 12 on
// the units that were not kept and on the cost that they give back, the five guided cards, the two casts of battle 12
// and the costliest cards of standby 13, and wins in battle 13. The win moves the tutorial on, and the lobby that
// follows has the tutorial's first trophy in the slot.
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

    ReadSeries(player, "2-standby-11", {"when the hourglass runs out"});
    player.Wait("Guides/Complete");
    ExpectWords(player, "Guides/Complete", "Touch Complete to start the battle");
    player.Tap("BottomUI/Band/Complete");
    player.Do({"wait", "Guides/SpellLeft", "within", "90"});
    player.Shot("3-monster");
    CastGuidedSpell(player, "3-monster-cast");

    ReadSeries(player, "4-standby-12-lesson", {"Units without a lock leave", "Their cost comes back to you"});
    PlayGuidedStandby(player, "5-standby-12");
    EXPECT_THAT(GuidedCardsPlayed(player.GetProcess().Errors()),
                testing::ElementsAre("C0013", "C0025", "C0025", "S1001", "S0001"));

    // Battle 12 teaches two casts once a unit is lost; the standbys after it guide to the costliest cards.
    int battleCasts = 0;
    int laterStandbys = 0;
    for (int polls = 0; polls < 480 && !ShowsNow(player, "Result/Ok"); ++polls) {
        if (ShowsNow(player, "Guides/Pointer")) {
            if (ShowsNow(player, "BottomUI/Band/Complete")) {
                EXPECT_EQ(battleCasts, 2) << "the standby after battle 12 came before its two casts";
                PlayGuidedStandby(player, Format("7-standby-{0}", 13 + laterStandbys++));
            } else {
                CastGuidedSpell(player, Format("6-battle-cast-{0}", ++battleCasts));
            }
            continue;
        }
        player.Pause(0.5);
    }
    EXPECT_EQ(battleCasts, 2);
    EXPECT_GE(laterStandbys, 1);
    player.Do({"wait", "Result/Ok", "within", "240"});
    player.Pause(1.5);
    player.Shot("8-result");
    EXPECT_EQ(CountLines(player.GetProcess(), "RpcGameEnd, Result(WIN), MatchType(TUTORIAL)"), 1);
    EXPECT_GE(EndTurn(player.GetProcess().Errors()), 14) << "the match lasts into battle 13";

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
