#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"

namespace duelgate::test {
namespace {

constexpr std::string_view kBackKey = "Escape";
constexpr std::string_view kHome = "Home/UserInfo/Battle";
constexpr std::string_view kOwnProfile = "Home/UserInfo/Tile/MainCard/Button";
constexpr std::string_view kRanking = "Home/UserInfo/Tile/RankMarkButton";
/// The ranking's row of the other player, wherever an equal score has put it.
constexpr std::string_view kOtherPlayersRow = "the other player's row";

/// A screen of the lobby to shoot: the steps from the home screen that open it (a place to tap, or the back key), what
/// shows once it is up, and the steps back home. Add a row for each new screen.
struct LobbyScreen {
    std::string_view name;
    std::vector<std::string_view> open;
    std::string_view shows;
    std::vector<std::string_view> close;
};

const std::vector<LobbyScreen> kLobbyScreens = {
    {"home", {}, kHome, {}},
    {"options", {"Home/Setting"}, "OptionPopUp/Top/Music/Switch", {kBackKey}},
    {"language", {"Home/Setting", "OptionPopUp/Language/Choose"}, "LanguagePopUp/English", {kBackKey, kBackKey}},
    {"credits-film", {"Home/Setting", "OptionPopUp/Buttons/Credits"}, "CrewInfoPopUp/Film", {kBackKey, kBackKey}},
    {"credits-team",
     {"Home/Setting", "OptionPopUp/Buttons/Credits"},
     "CrewInfoPopUp/Team/Testing",
     {kBackKey, kBackKey}},
    {"credits-libraries",
     {"Home/Setting", "OptionPopUp/Buttons/Credits"},
     "CrewInfoPopUp/Libraries/Basics",
     {kBackKey, kBackKey}},
    {"terms-page",
     {"Home/Setting", "OptionPopUp/Pages/Terms"},
     "TermsAndConditionsPopUpUI/Window/Body/Address",
     {kBackKey, kBackKey}},
    {"adventure", {"BottomBar/Adventure"}, "AdventureNotice/Title", {}},
    {"shop-page", {"BottomBar/Shop"}, "Shop/Package/I3/Amount", {kBackKey}},
    {"deck-page", {"BottomBar/Deck"}, "BottomBar/Return", {kBackKey}},
    {"community-page", {"BottomBar/Friends"}, "BottomBar/Return", {kBackKey}},
    {"profile-latest",
     {kOwnProfile, "MyInfoPopUpUI/Profile/Tabs/Latest"},
     "MyInfoPopUpUI/Profile/Current/Result",
     {kBackKey}},
    {"profile-season",
     {kOwnProfile, "MyInfoPopUpUI/Profile/Tabs/Season"},
     "MyInfoPopUpUI/Profile/SeasonAndTotal/Wins",
     {kBackKey}},
    {"profile-total",
     {kOwnProfile, "MyInfoPopUpUI/Profile/Tabs/Total"},
     "MyInfoPopUpUI/Profile/SeasonAndTotal/Wins",
     {kBackKey}},
    {"profile-records", {kOwnProfile, "MyInfoPopUpUI/Tabs/Records"}, "MyInfoPopUpUI/Records/List", {kBackKey}},
    {"ranking", {kRanking}, "RankPopUpUI/List/Row#2", {kBackKey}},
    {"other-profile", {kRanking, kOtherPlayersRow}, "InfoPopUp/Profile/SeasonAndTotal/Wins", {kBackKey, kBackKey}},
    {"season-rewards", {kRanking, "RankPopUpUI/Buttons/Rewards"}, "SeasonRewardPopup/Band", {kBackKey, kBackKey}},
    {"quit-question", {kBackKey}, "MessagePopUpUI/No", {"MessagePopUpUI/No"}},
};

void Step(Client& player, std::string_view step) {
    if (step == kBackKey) return player.Back();
    if (step == kOtherPlayersRow) {
        player.Wait("RankPopUpUI/List/Row#2");
        const bool firstIsMine = player.Text("RankPopUpUI/List/Row#1/Name") == player.Text("RankPopUpUI/Mine/Nickname");
        return player.Tap(firstIsMine ? "RankPopUpUI/List/Row#2" : "RankPopUpUI/List/Row#1");
    }
    player.Tap(step);
}

/// Shoots every lobby screen, each from the home screen and back to it.
void ShootLobbyScreens(Client& player, std::string_view language) {
    for (const LobbyScreen& screen : kLobbyScreens) {
        SCOPED_TRACE(screen.name);
        for (const std::string_view step : screen.open) Step(player, step);
        player.Wait(screen.shows);
        player.Pause(0.5);
        player.Shot(Format("{0}-{1}", language, screen.name));
        for (const std::string_view step : screen.close) Step(player, step);
        if (screen.shows != kHome) player.WaitGone(screen.shows);
        player.Wait(kHome);
        player.Pause(0.3);
    }
}

TEST(journey, options) {
    Journey journey;
    LocalBackend backend(journey);
    backend.Start();
    ASSERT_EQ(journey.Start("duelgate-devserver", {"veteran", "veteran"}).Wait(), 0);
    // A second player, for the ranking and another player's profile.
    EnterLobby(journey, "rival").Quit();

    Client player = journey.StartClient("veteran");
    EnterLobby(player, true);
    ShootLobbyScreens(player, "en");

    // Music and sound effects switch at once; being found by nickname once the backend has agreed.
    player.Tap("Home/Setting");
    player.Wait("OptionPopUp/Top/Searchable/Switch/~On");
    player.Tap("OptionPopUp/Top/Searchable/Switch");
    player.Wait("OptionPopUp/Top/Searchable/Switch/~Off");
    player.Wait("OptionPopUp/Top/Music/Switch/~On");
    player.Tap("OptionPopUp/Top/Music/Switch");
    player.Wait("OptionPopUp/Top/Music/Switch/~Off");
    player.Tap("OptionPopUp/Top/Effects/Switch");
    player.Wait("OptionPopUp/Top/Effects/Switch/~Off");
    player.Shot("en-options-off");

    // The credits play their film, the names and the thanks, and close by themselves.
    player.Tap("OptionPopUp/Buttons/Credits");
    player.Wait("CrewInfoPopUp/Film");
    player.Wait("CrewInfoPopUp/Team/Design/~Game design");
    player.Wait("CrewInfoPopUp/Libraries/Films/~libavcodec");
    player.Wait("CrewInfoPopUp/Thanks/~Thank you");
    player.Shot("en-credits-thanks");
    player.WaitGone("CrewInfoPopUp");

    // The language asks, and the game comes back in Korean.
    player.Tap("OptionPopUp/Language/Choose");
    player.Tap("LanguagePopUp/Korean");
    player.Wait("MessagePopUpUI/~restarts in the chosen language");
    player.Tap("MessagePopUpUI/Yes");
    player.WaitScene("LoginScene");
    player.WaitScene("LobbyMain");
    player.Wait("Home/UserInfo/Battle/~대전");
    player.Quit();

    // All four are kept by the next start, which this time opens with the logo film.
    Client again = journey.StartClient("veteran", {"--set", "client.firstScene=IntroScene"});
    again.Wait("Intro/Film");
    again.Pause(0.3);
    again.Shot("ko-intro-film");
    EnterLobby(again, false);
    again.Wait("BottomBar/Deck/Name/~덱");
    again.Tap("Home/Setting");
    again.Wait("OptionPopUp/Top/Searchable/Switch/~꺼짐");
    again.Wait("OptionPopUp/Top/Music/Switch/~꺼짐");
    again.Wait("OptionPopUp/Top/Effects/Switch/~꺼짐");
    again.Wait("OptionPopUp/Language/Choose/Label/~한국어");
    again.Back();
    again.WaitGone("OptionPopUp");
    ShootLobbyScreens(again, "ko");

    // The adventure notice opens once, with its toast, until it has closed. It only names the adventures: the toast
    // alone says that they open soon.
    again.Tap("BottomBar/Adventure");
    again.Wait("AdventureNotice/Title/~모험");
    again.Wait("LobbyMessageUI/~모험은 곧 열립니다");
    EXPECT_EQ(Text::Trim(again.Text("AdventureNotice")), "모험");
    again.WaitGone("AdventureNotice");
    again.Quit();
}

}  // namespace
}  // namespace duelgate::test
