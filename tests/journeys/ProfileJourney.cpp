#include <optional>

#include <gmock/gmock.h>

#include "journeys/BackendCalls.h"
#include "journeys/ComputerMatch.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "platform/time/Clock.h"

namespace duelgate::test {
namespace {

/// A match against the computer from the battle button, in which the player only ends each standby, back to the
/// lobby.
void PlayComputerMatch(Client& player) {
    player.Tap("Home/UserInfo/Battle");
    player.Do({"wait", "scene", "LoadingScene", "within", "90"});
    player.Do({"wait", "scene", "InGameIntro", "within", "60"});
    for (int polls = 0; !player.Shows("Result/Ok"); ++polls) {
        ASSERT_LT(polls, 2000) << "The match does not end";
        if (!player.Refusal({"tap", "BottomUI/Band/Complete"})) continue;
        player.Pause(0.5);
    }
    player.Pause(1);
    LeaveResult(player);
    player.Wait("Home/UserInfo/Battle");
}

// After two computer matches the own profile shows them: the latest results, the season's figures and two rows of
// records, one of which opens to both decks. The ranking lists both players, and its other row opens that player's
// profile on the season tab. Then the backend's clock passes the season's end: the next lobby shows the season end
// with the earned reward, which is claimed once; a second claim of it is refused.
TEST(journey, profile) {
    Journey journey(4);
    journey.Set("devserver.developerCommands", "true");
    // The season ends in two days; the next one lasts four weeks.
    journey.Set("devserver.season.end", Clock::UtcNow().AddDays(2).ToText());
    LocalBackend backend(journey);
    backend.Start();
    std::string rivalId;
    {
        Client rival = EnterLobby(journey, "rival");
        rivalId = SignedInId(rival.GetProcess());
        rival.Quit();
    }
    Client player = EnterLobby(journey, "player");
    const std::string id = SignedInId(player.GetProcess());
    ASSERT_FALSE(id.empty());

    PlayComputerMatch(player);
    PlayComputerMatch(player);
    player.Pause(1);
    player.Shot("1-lobby");

    player.Tap("Home/UserInfo/Tile/MainCard/Button");
    player.Wait("MyInfoPopUpUI/Profile/Current/Result");
    player.Pause(2.5);
    player.Shot("2-own-latest");
    const std::string result = player.Text("MyInfoPopUpUI/Profile/Current/Result");
    EXPECT_THAT(result, testing::HasSubstr("2")) << result;
    player.Tap("MyInfoPopUpUI/Profile/Tabs/Season");
    player.Pause(0.5);
    player.Shot("3-own-season");
    player.Tap("MyInfoPopUpUI/Profile/Tabs/Total");
    player.Pause(0.5);
    player.Shot("4-own-total");

    player.Tap("MyInfoPopUpUI/Tabs/Records");
    player.Wait("MyInfoPopUpUI/Records/Row");
    player.Pause(0.5);
    player.Shot("5-records");
    EXPECT_TRUE(player.Shows("MyInfoPopUpUI/Records/Row#2"));
    EXPECT_FALSE(player.Shows("MyInfoPopUpUI/Records/Row#3"));
    player.Tap("MyInfoPopUpUI/Records/Row");
    player.Wait("MyInfoPopUpUI/Records/Row/Decks/Mine");
    player.Pause(0.5);
    player.Shot("6-record-open");
    player.Tap("MyInfoPopUpUI/Window/Close");
    player.WaitGone("MyInfoPopUpUI/Window");

    player.Tap("Home/UserInfo/Tile/RankMarkButton");
    player.Wait("RankPopUpUI/List/Row#2");
    player.Pause(1);
    player.Shot("7-ranking");
    const std::string mine = player.Text("RankPopUpUI/Mine/Nickname");
    const std::string first = player.Text("RankPopUpUI/List/Row#1/Name");
    player.Tap(first == mine ? "RankPopUpUI/List/Row#2" : "RankPopUpUI/List/Row#1");
    player.Wait("InfoPopUp/Profile/SeasonAndTotal/Wins");
    player.Pause(1);
    player.Shot("8-other-profile");
    EXPECT_FALSE(player.Shows("InfoPopUp/Profile/Current"));
    player.Tap("InfoPopUp/Window/Close");
    player.WaitGone("InfoPopUp/Window");
    player.Tap("RankPopUpUI/Buttons/Rewards");
    player.Wait("SeasonRewardPopup/Band");
    player.Pause(1);
    player.Shot("9-season-rewards");
    player.Tap("SeasonRewardPopup/Buttons/Ok");
    player.Tap("RankPopUpUI/Window/Close");

    // Five days on, as the backend's clock sees this player; a developer's session of the rival moves it, so that the
    // player's own session goes on.
    const std::string token = LogIn(journey, backend.Port(), rivalId, "rival").token;
    EXPECT_EQ(
        Command(backend.Port(), "RequestSetUserAddTime", {{"ID", id}, {"AddSecond", 5 * 24 * 3600}, {"token", token}}),
        "SUCCEED");
    PlayComputerMatch(player);
    player.Wait("SeasonEndPopupUI/Claim");
    player.Pause(1);
    player.Shot("10-season-end");
    player.Tap("SeasonEndPopupUI/Claim");
    player.Wait("TakeRewardUI");
    player.Pause(2);
    player.Shot("11-season-reward");
    const Json seasonReward = [&] {
        const std::string log = player.GetProcess().Errors();
        constexpr std::string_view kMark = "mySeasonReward : ";
        const size_t start = log.rfind(kMark);
        EXPECT_NE(start, std::string::npos);
        const size_t from = start + kMark.size();
        return Json::Parse(log.substr(from, log.find('\n', from) - from));
    }();
    // The claim again, in a session of the player's own, which ends the game's.
    const std::string again = Command(backend.Port(), "ConfirmSeasonReward",
                                      {{"ID", id},
                                       {"guid", seasonReward.GetOr("guid", "")},
                                       {"token", LogIn(journey, backend.Port(), id, "player").token}});
    EXPECT_EQ(again, "ERR_APPROVED_RETURN");
}

}  // namespace
}  // namespace duelgate::test
