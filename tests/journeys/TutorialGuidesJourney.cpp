#include <gmock/gmock.h>

#include "journeys/BackendCalls.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "journeys/TutorialSteps.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"

namespace duelgate::test {
namespace {

/// Places what the card guides point at, a touch on the hand's card and a touch on its target each, until the guide
/// of the complete button takes over; then shoots that and completes the standby.
void FollowCardGuides(Client& player, std::string_view standby) {
    for (int card = 1; card <= 10; ++card) {
        player.Do({"wait", "Guides/Pointer", "within", "60"});
        player.Pause(0.3);
        if (ShowsNow(player, "Guides/Complete")) break;
        player.Shot(Format("{0}-card{1}", standby, card));
        TapPointed(player);
        player.Pause(0.4);
        player.Shot(Format("{0}-card{1}-target", standby, card));
        TapPointed(player);
        player.Pause(1.6);
    }
    player.Shot(Format("{0}-complete", standby));
    ExpectWords(player, "Guides/Complete", "Touch Complete to start the battle");
    player.Tap("BottomUI/Band/Complete");
}

/// The spell lesson: the hand on a filled stone's button, then on the target that the armed spell should hit.
void FollowSpellGuide(Client& player, const std::string& lesson) {
    ExpectSpellLesson(player);
    CastAsGuided(player, Format("{0}-spell", lesson), Format("{0}-target", lesson));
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
    ExpectWords(player, "Guides/Series", "when the hourglass runs out");
    // After its first second the tap hint fades in just below the words.
    player.Pause(1.6);
    player.Shot("11-standby-words-hint");
    player.Tap("Guides/BackPannel");
    player.Wait("Guides/Complete");
    player.Shot("11-complete");
    player.Tap("BottomUI/Band/Complete");

    player.Do({"wait", "Guides/SpellLeft", "within", "90"});
    FollowSpellGuide(player, "11-monster");
    player.Do({"wait", "gone", "Guides/Pointer", "within", "30"});

    // Standby 12 stops the match to say why the unkept units left, and what they gave back.
    for (const auto& [window, words] : {std::pair{"12-unlock-lesson", "Units without a lock leave"},
                                        std::pair{"12-cost-lesson", "Their cost comes back to you"}}) {
        player.Do({"wait", "Guides/Series", "within", "60"});
        player.Pause(0.3);
        player.Shot(window);
        ExpectWords(player, "Guides/Series", words);
        if (std::string_view(window) == "12-cost-lesson") {
            // The window frames the cost icon where it stands, on the bottom panel that has come up: the icon lies
            // inside its 220 × 170.
            const auto [windowX, windowY] = PlaceOf(player, "Guides/Window");
            const auto [iconX, iconY] = PlaceOf(player, "BottomUI/Resources/Cost/Icon");
            EXPECT_NEAR(windowX, iconX, 110 - 32);
            EXPECT_NEAR(windowY, iconY, 85 - 32);
        }
        player.Tap("Guides/BackPannel");
        player.Do({"wait", "gone", "Guides/Series", "within", "10"});
    }
    FollowCardGuides(player, "12");
    EXPECT_THAT(GuidedCardsPlayed(player.GetProcess().Errors()),
                testing::ElementsAre("C0013", "C0025", "C0025", "S1001", "S0001"));

    // The battle of 12 teaches two casts once a unit is lost, unless the match is won before; a standby after it
    // guides to the costliest cards.
    int casts = 0;
    int laterStandbys = 0;
    for (int polls = 0; polls < 480 && !ShowsNow(player, "Result/Ok"); ++polls) {
        if (ShowsNow(player, "Guides/Pointer")) {
            if (ShowsNow(player, "BottomUI/Band/Complete")) {
                FollowCardGuides(player, Format("{0}", 13 + laterStandbys++));
            } else {
                FollowSpellGuide(player, Format("12-battle-{0}", ++casts));
            }
            continue;
        }
        player.Pause(0.5);
    }
    EXPECT_EQ(casts, 2);
    EXPECT_GE(laterStandbys, 1);
    player.Do({"wait", "Result/Ok", "within", "240"});
    player.Shot("result");
    EXPECT_EQ(CountLines(player.GetProcess(), "RpcGameEnd, Result(WIN), MatchType(TUTORIAL)"), 1);
}

// A player whom the backend has moved on to a later tutorial match starts it from the battle button; the device hosts
// it for itself. Its first standby teaches the card information: the words of the standby, one card where the hand
// points, then the hand on the lesson's card, which the player holds to read it, then places; the boxes tell what the
// new unit does and how to keep it. Every later standby guides to the costliest cards. The match ends with a result
// that the backend keeps.
TEST(journey, tutorial_later_match) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();

    Client player = EnterLobby(journey, "player");
    const std::string id = SignedInId(player.GetProcess());
    player.Quit();
    const int port = backend.Port();
    const Session session = LogIn(journey, port, id, "player");
    const Json flag{{"ID", id}, {"Flag", 9997}, {"IsSub", false}, {"token", session.token}};
    ASSERT_EQ(Command(port, "RequestSetTutorialFlag", flag), "9997");

    player = journey.StartClient("player");
    player.Do({"wait", "Home/UserInfo/Battle", "within", "90"});
    player.Tap("Home/UserInfo/Battle");
    player.Do({"wait", "scene", "InGameIntro_Tutorial", "within", "90"});

    player.Do({"wait", "Guides/Series", "within", "90"});
    player.Pause(0.3);
    player.Shot("11-standby-words");
    ExpectWords(player, "Guides/Series", "The standby is the time to plan");
    player.Tap("Guides/BackPannel");

    // One card of the player's choice, where the hand points once the player has waited.
    player.Do({"wait", "Guides/Pointer", "within", "60"});
    player.Pause(0.3);
    player.Shot("11-first-card");
    TapPointed(player);
    player.Pause(0.4);
    TapPointed(player);

    // The lesson's card: held, it shows what it does; closed, the hand leads on to placing it.
    player.Do({"wait", "Guides/CardInfo", "within", "60"});
    player.Pause(0.3);
    player.Shot("11-card-info-lesson");
    ExpectWords(player, "Guides/CardInfo", "Touch and hold this card");
    player.Hold(PointedPlace(player), 1.2);
    player.Do({"wait", "CardInfoPopUp/Window", "within", "10"});
    player.Pause(0.5);
    player.Shot("11-card-info");
    player.Tap("CardInfoPopUp/Window/Close");
    player.Do({"wait", "gone", "CardInfoPopUp/Window", "within", "10"});
    player.Do({"wait", "Guides/Pointer", "within", "30"});
    player.Pause(0.3);
    player.Shot("11-lesson-card");
    TapPointed(player);
    player.Pause(0.4);
    player.Shot("11-lesson-card-target");
    TapPointed(player);
    player.Do({"wait", "Guides/Placed", "within", "20"});
    player.Pause(0.3);
    player.Shot("11-placed");
    ExpectWords(player, "Guides/Placed", "Here it stands");
    player.Do({"wait", "Guides/Lock", "within", "30"});
    player.Pause(0.3);
    player.Shot("11-lock");
    ExpectWords(player, "Guides/Lock", "Touch the lock above a unit");
    FollowCardGuides(player, "11-after");

    // The later standbys guide to the costliest cards, then to the complete button; standby 12 stops first, as in
    // every tutorial match, on the units that were not kept.
    int standbys = 0;
    int windows = 0;
    for (int polls = 0; polls < 300 && !ShowsNow(player, "Result/Ok"); ++polls) {
        if (ShowsNow(player, "Guides/Series")) {
            player.Pause(0.3);
            player.Shot(Format("12-lesson-{0}", ++windows));
            player.Tap("Guides/BackPannel");
            player.Do({"wait", "gone", "Guides/Series", "within", "10"});
            continue;
        }
        if (ShowsNow(player, "Guides/Pointer") && ShowsNow(player, "BottomUI/Band/Complete")) {
            FollowCardGuides(player, Format("{0}", 12 + standbys++));
            continue;
        }
        player.Pause(0.5);
    }
    EXPECT_GE(standbys, 1);
    EXPECT_EQ(windows, 2);
    player.Do({"wait", "Result/Ok", "within", "240"});
    player.Shot("result");
    const bool won = CountLines(player.GetProcess(), "RpcGameEnd, Result(WIN), MatchType(TUTORIAL)") == 1;
    EXPECT_EQ(CountLines(player.GetProcess(), "RpcGameEnd, Result("), 1);
    player.Quit();
    // The result of a later tutorial match is what the backend keeps as the player's step.
    const Session again = LogIn(journey, port, id, "player");
    EXPECT_EQ(Command(port, "RequestGetTutorialFlag", {{"ID", id}, {"IsSub", false}, {"token", again.token}}),
              won ? "9999" : "9998");
}

}  // namespace
}  // namespace duelgate::test
