#include <gmock/gmock.h>

#include "journeys/BackendCalls.h"
#include "journeys/ComputerMatch.h"
#include "journeys/Friends.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "journeys/TutorialRoad.h"
#include "journeys/TutorialSteps.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"

namespace duelgate::test {
namespace {

class FirstStart {
public:
    FirstStart() : backend(journey) {
        journey.Set("devserver.developerCommands", "true");
        backend.Start();
        url = Format("http://127.0.0.1:{0}", backend.Port());
        developer = SignUpDeveloper(url);
    }

    void Develop(std::string_view name, Json request) {
        request.Set("ID", playerId);
        request.Set("token", developer.token);
        EXPECT_EQ(Command(backend.Port(), name, request),
                  name == "Dev/SetTutorialFlag" ? request["Flag"].Write() : "SUCCEED")
            << name;
    }

    /// The progress value that the backend holds for the player.
    int HeldStep() {
        const Json state =
            Json::Parse(Command(backend.Port(), "Dev/PlayerState", {{"ID", playerId}, {"token", developer.token}}));
        return state.Get<int>("tutorialFlag");
    }

    Journey journey{4};
    LocalBackend backend;
    std::string url;
    Session developer;
    std::string playerId;
};

/// The player's road, which may kill the client as soon as the backend holds one progress value and start it again.
struct Road {
    FirstStart& world;
    std::optional<Client> player;
    int killAt = -1;
    /// Taps controls that the guide does not point at before each guided touch.
    bool stray = false;

    /// The road has just moved the progress value to `step`. Answers whether the client was killed there and started
    /// again: then what the killed client would still have shown is gone.
    bool Held(int step) {
        if (step != killAt) return false;
        for (int polls = 0; world.HeldStep() != step; ++polls) {
            if (polls > 300) throw std::runtime_error(Format("The backend never holds {0}", step));
            player->Pause(0.1);
        }
        player->GetProcess().Kill();
        player.emplace(world.journey.StartClient("player"));
        killAt = -1;
        return true;
    }
};

constexpr std::string_view kMessage = "TutorialMessage";
constexpr std::string_view kBackPanel = "TutorialBackPanel";
constexpr std::string_view kHand = "LobbyHandUI";
constexpr std::string_view kCollectionHand = "DeckPage/Deck/Collection/Grid/Viewport/Hand";
// The squire's cell: the collection lists the dearest cards first.
constexpr std::string_view kSquireCell = "DeckPage/Deck/Collection/Grid/Viewport/Content/Card#5";

/// Waits for the guide's message, shoots it and taps it away.
void Message(Client& player, std::string_view words, std::string_view shot) {
    player.Wait(Format("{0}/~{1}", kMessage, words));
    player.Pause(1.2);
    player.Shot(shot);
    player.Tap(kBackPanel);
    player.WaitGone(Format("{0}/~{1}", kMessage, words));
}

/// Waits for the hand and the tip, shoots them, and taps what the hand points at; or, without a hand, what the tip
/// names.
void Follow(Client& player, std::string_view tip, std::string_view target, std::string_view shot,
            bool withHand = true) {
    if (withHand) player.Wait(kHand);
    if (!tip.empty()) player.Wait(Format("TutorialTips/{0}", tip));
    player.Pause(0.8);
    player.Shot(shot);
    player.Tap(target);
}

/// Taps through the reward screen until it has closed, shooting each step that asks for a tap. No guide's tip may
/// stand over it.
void TakeRewards(Client& player, std::string_view shot) {
    player.Wait("TakeRewardUI");
    for (int taps = 0; player.Shows("TakeRewardUI"); player.Pause(0.2)) {
        EXPECT_FALSE(ShowsNow(player, "TutorialTips/Background")) << shot << ": a tip covers the reward screen";
        if (!player.Shows("TakeRewardUI/Hint")) continue;
        ASSERT_LT(++taps, 16) << shot;
        player.Pause(0.8);
        player.Shot(Format("{0}-{1}", shot, taps));
        player.Tap("@540,420");
    }
}

/// Taps what a guide does not point at: refused pages and pop-ups, and the empty floor of the lobby. None of it may
/// move the road off its way; a control that is covered is left alone.
void TapStray(Road& road) {
    if (!road.stray) return;
    for (const char* place : {"BottomBar/Shop", "BottomBar/Community", "Home/UserInfo/Battle", "@540,1500", "@80,80"}) {
        (void)road.player->Refusal({"tap", place});
    }
    road.player->Pause(1.5);
}

/// Starts the game for the first time, or again, until the tutorial match shows.
void EnterTutorialMatch(Road& road) {
    for (int polls = 0; !ShowsNow(*road.player, "BattleIntroUI"); ++polls) {
        ASSERT_LT(polls, 900) << "the tutorial match does not start";
        if (ShowsNow(*road.player, "MessagePopUp/~File Size")) road.player->Tap("MessagePopUp/Yes");
        road.player->Pause(0.2);
    }
    if (road.world.playerId.empty()) road.world.playerId = SignedInId(road.player->GetProcess());
}

/// The whole road of a new player, from the first start to the shop's guide, doing only what the guides point at.
void PlayRoad(Road& road, bool skipMatch = false) {
    road.player.emplace(road.world.journey.StartClient("player"));
    road.player->Wait("MessagePopUp/~File Size");
    if (road.killAt == 0) {
        // Before the account has taken its first step.
        road.player->GetProcess().Kill();
        road.player.emplace(road.world.journey.StartClient("player"));
        road.killAt = -1;
    }
    EnterTutorialMatch(road);
    if (road.Held(1)) EnterTutorialMatch(road);
    Client* player = &*road.player;
    if (skipMatch) {
        // The skip flag in the top bar asks first, then wins the match.
        player->Tap("TopBar/Surrender");
        player->Wait("MessagePopUpUI/Buttons/Yes");
        player->Pause(0.5);
        player->Shot("0-skip-ask");
        player->Tap("MessagePopUpUI/Buttons/Yes");
        player->Do({"wait", "Result/Ok", "within", "120"});
        player->Pause(1);
        player->Shot("0-skip-result");
    } else {
        WinTutorialMatchByGuides(*player, "0-match");
    }
    EXPECT_EQ(CountLines(player->GetProcess(), "RpcGameEnd, Result(WIN), MatchType(TUTORIAL)"), 1);
    if (!road.Held(2)) player->Tap("Result/Ok");
    player = &*road.player;
    player->Do({"wait", "scene", "LobbyMain", "within", "60"});

    // The first trophy.
    Message(*player, "Well fought", "1-trophy-welcome");
    Message(*player, "first trophy", "1-trophy-touch");
    TapStray(road);
    Follow(*player, "Tip1", "SlotTrophy", "1-trophy-hand");
    player->Wait("SlotTrophyInfoPopUp/Window/Body/Open/LobbyHandUI");
    Follow(*player, "", "SlotTrophyInfoPopUp/Window/Body/Open", "1-trophy-popup");
    if (road.Held(3)) {
        player = &*road.player;
        player->WaitScene("LobbyMain");
    } else {
        TakeRewards(*player, "1-trophy-reward");
    }

    // The upgrade of the squire.
    player->Wait("TutorialTips/Tip2");
    player->Pause(0.8);
    player->Shot("2-upgrade-tip");
    player->Tap("TutorialTips/Background");
    TapStray(road);
    Follow(*player, "Tip3", "BottomBar/Deck", "2-upgrade-deck-button");
    player->Wait(kCollectionHand);
    player->Pause(0.8);
    player->Shot("2-upgrade-collection");
    player->Tap(kSquireCell);
    player->Wait("MyCardInfoPopUp/Window");
    player->Pause(0.8);
    player->Shot("2-upgrade-popup");
    player->Tap("MyCardInfoPopUp/Window/Buttons/Upgrade");
    const bool killedAtDeck = road.Held(4);
    player = &*road.player;
    if (killedAtDeck) {
        player->WaitScene("LobbyMain");
    } else {
        player->Wait("CardUpgradeUI/Notice/~Tap to continue");
        player->Pause(0.5);
        player->Shot("2-upgrade-effect");
        player->Tap("CardUpgradeUI/Notice");
    }

    // The deck: four squires by hand, the rest by the guide.
    Message(*player, "30 cards", "3-deck-intro");
    if (killedAtDeck) {
        // Started again on the home screen: the hand leads back to the deck page and to the squire.
        Follow(*player, "", "BottomBar/Deck", "3-deck-again");
        player->Wait(kCollectionHand);
        player->Tap(kSquireCell);
    }
    Follow(*player, "", "MyCardInfoPopUp/Window/Buttons/Use", "3-deck-use");
    player->Wait("DeckSliderPopUp/Window/Body/Count/~1");
    Follow(*player, "", "DeckSliderPopUp/Window/Body/Plus", "3-deck-plus");
    player->Tap("DeckSliderPopUp/Window/Body/Plus");
    player->Tap("DeckSliderPopUp/Window/Body/Plus");
    // The guide's count is reached: on to apply, and the plus button adds no more.
    player->Tap("DeckSliderPopUp/Window/Body/Plus");
    player->Wait("DeckSliderPopUp/Window/Body/Count/~4");
    Follow(*player, "", "DeckSliderPopUp/Window/Buttons/Apply", "3-deck-apply");
    Message(*player, "Four Fencers", "3-deck-guide-1");
    Message(*player, "fill the rest", "3-deck-guide-2");
    if (road.Held(5)) {
        player = &*road.player;
        player->WaitScene("LobbyMain");
    } else {
        Message(*player, "deck is full", "3-deck-full");
        TapStray(road);
        Follow(*player, "", "BottomBar/Return", "4-nickname-return");
    }
    Message(*player, "call you", "4-nickname-ask");
    player->Wait("EditUserNicknamePopUp/Window");
    player->Tap("EditUserNicknamePopUp/Window/Body/Field");
    player->Type("Rookie7");
    player->Tap("EditUserNicknamePopUp/Window/Body/Check");
    player->Pause(1);
    player->Shot("4-nickname-popup");
    player->Tap("EditUserNicknamePopUp/Window/Buttons/Ok");

    // The end of the basic tutorial, and its reward.
    Message(*player, "Welcome, Rookie7", "5-welcome");
    if (road.Held(100)) {
        player = &*road.player;
        player->WaitScene("LobbyMain");
    } else {
        TakeRewards(*player, "5-reward");
    }

    // The first match, against the computer, given up as soon as it may be.
    player->Wait("Home/UserInfo/Battle");
    player->Pause(1);
    player->Shot("5-lobby");
    player->Tap("Home/UserInfo/Battle");
    player->Do({"wait", "scene", "InGameIntro", "within", "120"});
    for (int tries = 0; !player->Shows("TopBar/Surrender"); ++tries) {
        ASSERT_LT(tries, 300) << "the flag does not show";
        (void)player->Refusal({"tap", "BottomUI/Band/Complete"});
        player->Pause(1);
    }
    player->Tap("TopBar/Surrender");
    player->Tap("SurrenderPanel/Yes");
    player->Do({"wait", "Result/Ok", "within", "60"});
    player->Tap("Result/Ok");
    player->Do({"wait", "scene", "LobbyMain", "within", "60"});
    player->Pause(2);
    player->Shot("6-lobby");
    player->Quit();

    // Later wins bring the normal trophy into the slot and a chance trophy beside it.
    road.world.Develop("Dev/GiveTrophy", {{"ItemNo", "TRO_0002"}});
    road.world.Develop("Dev/GiveTrophy", {{"ItemNo", "TRO_0003"}});
    road.player.emplace(road.world.journey.StartClient("player"));
    player = &*road.player;
    player->WaitScene("LobbyMain");
    player->Wait("TutorialTips/Tip9/~Silver Trophy");
    player->Pause(0.8);
    player->Shot("7-chance-won");
    player->Tap("@540,960");
    for (const char* tip : {"Tip10", "Tip11", "Tip12", "Tip13"}) {
        player->Wait(Format("TutorialTips/{0}", tip));
        player->Pause(0.6);
        player->Shot(Format("7-chance-{0}", tip));
        player->Tap("TutorialTips/Background");
    }
    player->Wait("TutorialTips/Tip14");
    player->Pause(0.6);
    player->Shot("7-chance-free");
    player->Tap("ChanceTrophyPopUp/Window/Buttons/Open");
    TakeRewards(*player, "7-chance-reward");
    if (road.Held(110)) {
        player = &*road.player;
        player->WaitScene("LobbyMain");
    }
    Follow(*player, "Tip5", "SlotTrophy", "8-normal-tile");
    player->Wait("TutorialTips/Tip6");
    player->Pause(0.8);
    player->Shot("8-normal-Tip6");
    player->Tap("TutorialTips/Background");
    Follow(*player, "Tip7", "SlotTrophyInfoPopUp/Window/Body/Wait", "8-normal-wait");
    Follow(*player, "", "SlotTrophyInfoPopUp/Window/Body/Start", "8-normal-start");
    player->Wait("TutorialTips/Tip8");
    player->Pause(0.8);
    player->Shot("8-normal-Tip8");
    player->Tap("TutorialTips/Background");
    Follow(*player, "Tip20", "SlotTrophyInfoPopUp/Window/Body/Open", "8-normal-open", false);
    if (road.Held(111)) {
        player = &*road.player;
        player->WaitScene("LobbyMain");
    } else {
        TakeRewards(*player, "8-normal-reward");
    }

    // Every guide is done; the shop's waits for the first visit.
    player->Pause(1);
    player->Shot("9-lobby");
    player->Tap("BottomBar/Shop");
    for (const char* tip : {"Tip15", "Tip16"}) {
        player->Wait(Format("TutorialTips/{0}", tip));
        player->Pause(0.6);
        player->Shot(Format("9-shop-{0}", tip));
        player->Tap("TutorialTips/Background");
    }
    // The hand goes from product to product as each is revealed.
    for (int slot = 0; slot < 4; ++slot) {
        const std::string cell = Format("Today/Slots/S{0}", slot);
        player->Wait(cell + "/LobbyHandUI");
        player->Pause(0.6);
        player->Shot(Format("9-shop-reveal-{0}", slot));
        player->Tap(cell);
    }
    player->Wait("Today/Slots/S0/LobbyHandUI");
    player->Wait("TutorialTips/Tip17");
    player->Pause(0.6);
    player->Shot("9-shop-free");
    player->Tap("Today/Slots/S0");
    player->Tap("MessagePopUp/Yes");
    TakeRewards(*player, "9-shop-reward");
    // The last tips, each tapped away, and the guide is recorded as done.
    for (int tries = 0; CountLines(player->GetProcess(), "subTutorialFlag : 1") == 0; ++tries) {
        ASSERT_LT(tries, 60) << "the shop's guide does not end";
        if (player->Shows("TutorialTips/Background")) {
            player->Pause(0.6);
            player->Shot(Format("9-shop-tip-{0}", tries));
            player->Tap("TutorialTips/Background");
        }
        player->Pause(0.5);
    }
    player->Pause(1);
    player->Shot("9-shop-done");
    EXPECT_EQ(CountLines(player->GetProcess(), "subTutorialFlag : 1"), 1);
    EXPECT_EQ(road.world.HeldStep(), 111);
}

// A new player from an empty profile, doing only what the guides point at: the tutorial match won by its guides, the
// first trophy, the upgrade of the squire, the deck, the nickname and the end reward; the first match against the
// computer; then a normal and a chance trophy that later wins bring, and the shop's today products. Every guide is
// shot with its hand or tip.
TEST(journey, first_start) {
    FirstStart world;
    Road road{world};
    PlayRoad(road);
    road.player->Quit();
}

// The same new player, at the end of the road and in the same run of the game, makes a friend and plays a friend
// match from the chat: its first standby begins with its whole time for both.
TEST(journey, first_start_then_friend_match) {
    FirstStart world;
    Road road{world};
    PlayRoad(road);
    Client& player = *road.player;
    Client friendly = EnterLobby(world.journey, "friend");
    const std::string friendName = NicknameOf(friendly);
    BecomeFriends(player, "Rookie7", friendly, friendName);
    OpenChat(friendly, "Rookie7");
    OpenChat(player, friendName);
    FriendMatchFromChat(player, friendly);
    EXPECT_GT(FirstTouchTimerFill(player, "10-friend-match-first-touch"), 0.85);
    EXPECT_GT(FirstTouchTimerFill(friendly, "10-friend-match-first-touch-friend"), 0.85);
    friendly.Quit();
    player.Quit();
}

// The same road with the tutorial match skipped from the top bar, and with taps on what the guides do not point at.
TEST(journey, first_start_skips_and_stray_taps_Soak) {
    FirstStart world;
    Road road{world};
    road.stray = true;
    PlayRoad(road, true);
    road.player->Quit();
}

// The client is killed as soon as the backend holds each progress value in turn, and started again: the road goes on
// from there to its end.
class first_start_restart_Soak : public testing::TestWithParam<int> {};

TEST_P(first_start_restart_Soak, at) {
    FirstStart world;
    Road road{world};
    road.killAt = GetParam();
    PlayRoad(road, GetParam() > 2);
    road.player->Quit();
    EXPECT_EQ(road.killAt, -1) << "the road never held the value";
}

INSTANTIATE_TEST_SUITE_P(journey, first_start_restart_Soak, testing::Values(0, 1, 2, 3, 4, 5, 100, 110, 111));

}  // namespace
}  // namespace duelgate::test
