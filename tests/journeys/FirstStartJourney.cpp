#include <gmock/gmock.h>

#include "journeys/BackendCalls.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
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

    Journey journey{4};
    LocalBackend backend;
    std::string url;
    Session developer;
    std::string playerId;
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

/// Taps through the reward screen until it has closed, shooting each step that asks for a tap.
void TakeRewards(Client& player, std::string_view shot) {
    player.Wait("TakeRewardUI");
    for (int taps = 0; player.Shows("TakeRewardUI"); player.Pause(0.2)) {
        if (!player.Shows("TakeRewardUI/Hint")) continue;
        ASSERT_LT(++taps, 16) << shot;
        player.Pause(0.8);
        player.Shot(Format("{0}-{1}", shot, taps));
        player.Tap("@540,420");
    }
}

// A new player after the tutorial match, doing only what the lobby's guides point at: the first trophy, the upgrade of
// the fencer, the deck, the nickname and the end reward; the first match against the computer; then a normal and a
// chance trophy that later wins bring, and the shop's today products. Every guide is shot with its hand or tip.
TEST(journey, first_start) {
    FirstStart world;
    Journey& journey = world.journey;
    std::optional<Client> player = journey.StartClient("player");
    player->Wait("MessagePopUp/~File Size");
    player->Tap("MessagePopUp/Yes");
    player->WaitScene("InGameIntro_Tutorial");
    world.playerId = SignedInId(player->GetProcess());
    player->Quit();
    world.Develop("Dev/SetTutorialFlag", {{"Flag", 2}, {"IsSub", false}});
    player.emplace(journey.StartClient("player"));
    player->WaitScene("LobbyMain");

    // The first trophy.
    Message(*player, "Well fought", "1-trophy-welcome");
    Message(*player, "first trophy", "1-trophy-touch");
    Follow(*player, "Tip1", "SlotTrophy", "1-trophy-hand");
    player->Wait("SlotTrophyInfoPopUp/Window/Body/Open/LobbyHandUI");
    Follow(*player, "", "SlotTrophyInfoPopUp/Window/Body/Open", "1-trophy-popup");
    TakeRewards(*player, "1-trophy-reward");

    // The upgrade of the squire.
    player->Wait("TutorialTips/Tip2");
    player->Pause(0.8);
    player->Shot("2-upgrade-tip");
    player->Tap("TutorialTips/Background");
    Follow(*player, "Tip3", "BottomBar/Deck", "2-upgrade-deck-button");
    player->Wait(kCollectionHand);
    player->Pause(0.8);
    player->Shot("2-upgrade-collection");
    player->Tap(kSquireCell);
    player->Wait("MyCardInfoPopUp/Window");
    player->Pause(0.8);
    player->Shot("2-upgrade-popup");
    player->Tap("MyCardInfoPopUp/Window/Buttons/Upgrade");
    player->Wait("CardUpgradeUI/Notice/~Touch to close");
    player->Pause(0.5);
    player->Shot("2-upgrade-effect");
    player->Tap("CardUpgradeUI/Notice");

    // The deck: four squires by hand, the rest by the guide.
    Message(*player, "30 cards", "3-deck-intro");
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
    Message(*player, "deck is full", "3-deck-full");
    Follow(*player, "", "BottomBar/Return", "4-nickname-return");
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
    TakeRewards(*player, "5-reward");

    // The first match, against the computer, given up as soon as it may be.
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
    world.Develop("Dev/GiveTrophy", {{"ItemNo", "TRO_0002"}});
    world.Develop("Dev/GiveTrophy", {{"ItemNo", "TRO_0003"}});
    player.emplace(journey.StartClient("player"));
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
    TakeRewards(*player, "8-normal-reward");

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
    player->Quit();
}

}  // namespace
}  // namespace duelgate::test
