#include <cstdio>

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

/// Touches Complete while the guide still points at cards: the answer says what is left to do first.
void TryCompleteTooSoon(Client& player, std::string_view shot) {
    player.Tap("BottomUI/Band/Complete");
    player.Do({"wait", "Guides/Center", "within", "10"});
    player.Pause(0.3);
    player.Shot(shot);
    ExpectWords(player, "Guides/Center", "spend your cost on the cards that the hand shows");
    player.Do({"wait", "gone", "Guides/Center", "within", "20"});
}

/// Casts the guided spell on the guided target.
void CastGuidedSpell(Client& player, std::string_view shot) {
    ExpectSpellLesson(player);
    CastAsGuided(player, "", shot);
}

/// A new player's first start, into the tutorial match, played as its guides say up to the complete button of
/// standby 12: the standby's words, the spell on the monster, the pause on the units that were not kept, the five
/// guided cards.
void PlayToBattle12(Client& player) {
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
}

// A new player's first start goes straight into the tutorial match, which the device hosts for itself: a scripted
// board at turn 10, the tutorial's hand, and a computer opponent whose nexus is low. Doing what the guides say, the
// player reads each guide in turn: the standby's words, the spell on the monster of turn 11, the pause of standby 12 on
// the units that were not kept and on the cost that they give back, the five guided cards, the two casts of battle 12
// and the costliest cards of standby 13, where Complete touched too soon says to spend the cost first, and wins in
// battle 13. The win moves the tutorial on, and the lobby that follows goes on to the tutorial's first trophy in the
// slot on a touch on the guide's words.
TEST(journey, tutorial_match) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();

    Client player = journey.StartClient("player");
    PlayToBattle12(player);

    // Battle 12 teaches two casts once a unit is lost; the standbys after it guide to the costliest cards.
    int battleCasts = 0;
    int laterStandbys = 0;
    for (int polls = 0; polls < 480 && !ShowsNow(player, "Result/Ok"); ++polls) {
        if (ShowsNow(player, "Guides/Pointer")) {
            if (ShowsNow(player, "BottomUI/Band/Complete")) {
                EXPECT_EQ(battleCasts, 2) << "the standby after battle 12 came before its two casts";
                if (laterStandbys == 0) TryCompleteTooSoon(player, "7-standby-13-too-soon");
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

    // The lobby's first step goes on to the trophy that the reward put into the slot, on a touch anywhere: here on
    // the guide's words themselves.
    const auto [bubbleX, bubbleY] = PlaceOf(player, "TutorialMessage/Bubble");
    player.Tap(Format("@{0},{1}", bubbleX, bubbleY));
    EXPECT_FALSE(player.Refusal({"wait", "gone", "TutorialMessage/~Well fought"}, 10))
        << "a touch on the guide's words does not go on";
    player.Pause(2);
    player.Shot("10-reward");
}

// A slower new player reads each of battle 12's spell lessons for 30 s of game time before casting. While a lesson
// asks, all damage is held; if the battle ends meanwhile, the lesson closes with it, standby 13 shows only its own
// guides, with no words of the spell over the hand, and battle 13 asks again for the casts that are left. The player
// wins in battle 13.
TEST(journey, tutorial_match_at_a_slow_pace) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();

    Client player = journey.StartClient("player");
    PlayToBattle12(player);
    const auto inStandby = [&] { return ShowsNow(player, "BottomUI/Band/Complete"); };
    const auto spellWords = [&] {
        return ShowsNow(player, "Guides/SpellLeft") || ShowsNow(player, "Guides/SpellRight");
    };

    int castsIn12 = 0;
    bool closedWithItsBattle = false;
    for (int polls = 0; polls < 480 && !inStandby() && !ShowsNow(player, "Result/Ok"); ++polls) {
        if (!ShowsNow(player, "Guides/Pointer")) {
            player.Pause(0.5);
            continue;
        }
        ExpectSpellLesson(player);
        player.Shot(Format("6-battle-12-lesson-{0}", castsIn12 + 1));
        for (int half = 0; half < 60 && !inStandby(); ++half) player.Pause(0.5);
        if (inStandby()) {
            closedWithItsBattle = true;
            break;
        }
        CastGuidedSpell(player, Format("6-battle-12-cast-{0}", ++castsIn12));
    }
    std::printf("battle 12: %d casts, %s\n", castsIn12,
                closedWithItsBattle ? "ended while the player read" : "lasted until the casts");

    // Standby 13 guides to the costliest cards and then to the complete button, and to nothing else.
    player.Do({"wait", "BottomUI/Band/Complete", "within", "240"});
    player.Shot("7-standby-13-begins");
    EXPECT_FALSE(spellWords()) << "no spell lesson over standby 13";
    player.Do({"wait", "Guides/Pointer", "within", "60"});
    player.Pause(0.3);
    player.Shot("7-standby-13-card");
    EXPECT_FALSE(spellWords());
    PlayGuidedStandby(player, "7-standby-13");

    // Battle 13 asks again for the casts that battle 12 left, and the player casts as the hand shows.
    int castsIn13 = 0;
    for (int polls = 0; polls < 480 && !ShowsNow(player, "Result/Ok"); ++polls) {
        if (ShowsNow(player, "Guides/Pointer") && !inStandby()) {
            CastGuidedSpell(player, Format("8-battle-13-cast-{0}", ++castsIn13));
            continue;
        }
        player.Pause(0.5);
    }
    if (closedWithItsBattle) {
        EXPECT_GE(castsIn13, 1) << "battle 13 asked again";
    } else {
        EXPECT_EQ(castsIn13, 0) << "nothing was left to ask";
    }
    EXPECT_LE(castsIn12 + castsIn13, 2);
    player.Do({"wait", "Result/Ok", "within", "240"});
    player.Pause(1.5);
    player.Shot("9-result");
    EXPECT_EQ(CountLines(player.GetProcess(), "RpcGameEnd, Result(WIN), MatchType(TUTORIAL)"), 1);
    EXPECT_EQ(EndTurn(player.GetProcess().Errors()), 14) << "won in battle 13";
}

}  // namespace
}  // namespace duelgate::test
