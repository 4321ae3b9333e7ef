#include <optional>

#include <gmock/gmock.h>

#include "journeys/BackendCalls.h"
#include "journeys/ComputerMatch.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"

namespace duelgate::test {
namespace {

// A veteran's daily quests, growth rewards and attendance on the real backend. The first day's calendar is claimed;
// a match against the computer advances the daily quests and one is claimed; a developer counts more matches, and
// five claims open the daily box; a growth reward that the rank score reached is taken. A day later, by the player's
// clock on the backend, the calendar's second day is claimable and the daily quests are new.

constexpr std::string_view kHint = "TakeRewardUI/Hint";
constexpr std::string_view kAnywhere = "@540,420";
constexpr int kDaySeconds = 24 * 3600;

/// Waits for the reward screen and taps it through until it has closed, with a picture of its first step.
void TakeReward(Client& player, std::string_view shot) {
    player.Wait("TakeRewardUI");
    int taps = 0;
    for (; player.Shows("TakeRewardUI"); player.Pause(0.2)) {
        if (!player.Shows(kHint)) continue;
        ASSERT_LT(taps, 8) << shot;
        if (taps == 0) {
            player.Pause(0.8);
            player.Shot(shot);
        }
        ++taps;
        player.Tap(kAnywhere);
    }
    EXPECT_GT(taps, 0) << shot;
}

void Claim(Client& player, std::string_view shot) {
    player.Tap("DailyQuestPopUp/Row#1");
    TakeReward(player, shot);
}

TEST(journey, quests) {
    Journey journey(3);
    journey.Set("devserver.developerCommands", "true");
    KeepSeasonOpen(journey);
    LocalBackend backend(journey);
    backend.Start();
    const std::string developer = SignUpDeveloper(Format("http://127.0.0.1:{0}", backend.Port())).token;
    std::optional<Client> player = EnterLobby(journey, "veteran");
    const std::string id = SignedInId(player->GetProcess());
    ASSERT_FALSE(id.empty());
    const auto develop = [&](std::string_view name, Json request) {
        request.Set("ID", id);
        request.Set("token", developer);
        EXPECT_EQ(Command(backend.Port(), name, request), "SUCCEED") << name;
    };

    // The first day of the calendar.
    player->Tap("Home/UserInfo/Tile/Attend");
    player->Wait("AttendCheckPopUpUI/D1/Name/~100");
    player->Pause(0.8);
    player->Shot("1-attendance-day-1");
    EXPECT_TRUE(player->Shows("AttendCheckPopUpUI/D1/Frame"));
    player->Tap("AttendCheckPopUpUI/D1");
    TakeReward(*player, "1-attendance-reward");
    player->Wait("AttendCheckPopUpUI/D1/Check");
    player->Pause(0.5);
    player->Shot("1-attendance-claimed");
    player->Tap("AttendCheckPopUpUI/Window/Close");
    player->WaitGone("AttendCheckPopUpUI/Window");

    // Nothing is complete before a match.
    player->Tap("Home/Daily");
    player->Wait("DailyQuestPopUp/Row#1/~0 / 1");
    player->Pause(0.8);
    player->Shot("2-daily-before");
    player->Tap("DailyQuestPopUp/Window/Close");
    player->WaitGone("DailyQuestPopUp/Window");

    // A match against the computer.
    player->Tap("Home/UserInfo/Battle");
    player->Do({"wait", "scene", "InGameIntro", "within", "120"});
    for (int phase = 0; PlayPhase(*player, phase); ++phase) ASSERT_LT(phase, 80) << "The match does not end";
    // A win may be the player's best rank yet; any result counts as a match played.
    LeaveResult(*player);

    // The match completed the first quest, which is claimed.
    player->Tap("Home/Daily");
    player->Wait("DailyQuestPopUp/Row#1/~Ready!");
    player->Pause(0.8);
    player->Shot("3-daily-after-match");
    Claim(*player, "3-daily-reward");
    player->Pause(0.5);
    player->Shot("3-daily-claimed");
    player->Tap("DailyQuestPopUp/Window/Close");
    player->WaitGone("DailyQuestPopUp/Window");
    player->Quit();

    // Three more won matches complete the rest; five claims open the box.
    develop("Dev/CountMatches", {{"Matches", 3}, {"Won", true}});
    player.emplace(journey.StartClient("veteran"));
    player->WaitScene("LobbyMain");
    player->Wait("Home/UserInfo/Battle");
    player->Tap("Home/Daily");
    player->Wait("DailyQuestPopUp/Row#1/~Ready!");
    player->Tap("DailyQuestPopUp/Box");
    player->Wait("~Claim five quests");
    for (int claim = 2; claim <= 5; ++claim) Claim(*player, Format("4-claim-{0}", claim));
    player->Pause(0.5);
    player->Shot("4-box-ready");
    player->Tap("DailyQuestPopUp/Row#1");
    player->Wait("~Five quests claimed today");
    player->Tap("DailyQuestPopUp/Box");
    TakeReward(*player, "4-box-reward");
    player->Pause(0.5);
    player->Shot("4-box-opened");
    player->Tap("DailyQuestPopUp/Window/Close");
    player->WaitGone("DailyQuestPopUp/Window");

    // The veteran's best rank score, noted when the lobby first opened, has reached the first growth reward whether
    // the match was won or lost (a loss lowers only the current score); the lowest reward is taken first.
    player->Tap("Home/Growth");
    player->Wait("GrowthQuestPopUp/Row#1/Base/Glow");
    player->Pause(0.8);
    player->Shot("5-growth");
    player->Tap("GrowthQuestPopUp/Row#1");
    TakeReward(*player, "5-growth-reward");
    player->Wait("GrowthQuestPopUp/Row#1/Base/Check");
    player->Pause(0.5);
    player->Shot("5-growth-taken");
    player->Tap("GrowthQuestPopUp/Window/Close");
    player->WaitGone("GrowthQuestPopUp/Window");
    player->Quit();

    // The next day of the player's clock: the calendar's second day, and new daily quests.
    develop("RequestSetUserAddTime", {{"AddSecond", kDaySeconds}});
    player.emplace(journey.StartClient("veteran"));
    player->WaitScene("LobbyMain");
    player->Wait("Home/UserInfo/Battle");
    player->Tap("Home/UserInfo/Tile/Attend");
    player->Wait("AttendCheckPopUpUI/D2/Frame");
    EXPECT_TRUE(player->Shows("AttendCheckPopUpUI/D1/Check"));
    player->Pause(0.8);
    player->Shot("6-attendance-day-2");
    player->Tap("AttendCheckPopUpUI/D2");
    TakeReward(*player, "6-attendance-reward");
    player->Wait("AttendCheckPopUpUI/D2/Check");
    player->Tap("AttendCheckPopUpUI/Window/Close");
    player->WaitGone("AttendCheckPopUpUI/Window");

    player->Tap("Home/Daily");
    player->Wait("DailyQuestPopUp/Row#6/~0 / 3");
    player->Pause(0.8);
    player->Shot("7-daily-renewed");
    player->Quit();
}

}  // namespace
}  // namespace duelgate::test
