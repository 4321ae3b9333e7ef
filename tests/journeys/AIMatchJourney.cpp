#include <filesystem>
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

/// The lobby's record of the player, as the client last logged it.
Json LastUserRecord(const Process& client) {
    constexpr std::string_view kMark = "userInfoData : ";
    const std::string log = client.Errors();
    const size_t start = log.rfind(kMark);
    if (start == std::string::npos) throw std::runtime_error("The client logged no record of the player.");
    const size_t from = start + kMark.size();
    return Json::Parse(log.substr(from, log.find('\n', from) - from));
}

// A veteran presses the battle button. Nobody else searches, so the lone ticket ends in a match against the
// computer's opponent of the player's rank, whose name the loading screen shows and whose recorded play the server
// replays: it places, locks, and casts the spell that it set on a stone, and after its recorded turns it plays on by
// its own procedure. The player places what the hand allows in each standby, presses each unit's lock and casts what
// its stones hold; either side may win. The result screen shows the rank change that the backend settled, and the
// lobby that follows shows the new score and one more game, and after a win its trophy; so does the backend.
TEST(journey, ai_match) {
    Journey journey(3);
    LocalBackend backend(journey);
    const Process& server = backend.Start();
    std::optional<Client> player = EnterLobby(journey, "veteran");
    const std::string id = SignedInId(player->GetProcess());
    ASSERT_FALSE(id.empty());
    const Json before = LastUserRecord(player->GetProcess());
    const int scoreBefore = before.Get<int>("currentSeasonRankScore");
    EXPECT_EQ(player->Text("Home/UserInfo/RankMark/Score"), ToText(scoreBefore));
    EXPECT_TRUE(player->Shows("SlotTrophy/Empty"));
    player->Pause(1);
    player->Shot("1-lobby");

    player->Tap("Home/UserInfo/Battle");
    player->Pause(1);
    player->Shot("2-searching");
    player->Do({"wait", "scene", "LoadingScene", "within", "90"});
    player->Pause(0.5);
    player->Shot("3-loading");
    EXPECT_EQ(CountLines(player->GetProcess(), "Ticket Status(TIMED_OUT)"), 1);
    EXPECT_THAT(player->Text("BattleIntroUI"), testing::HasSubstr("Pebble"));
    player->Do({"wait", "scene", "InGameIntro", "within", "60"});

    for (int phase = 0; PlayPhase(*player, phase, {.pressesLocks = true, .shotPhases = 6}); ++phase)
        ASSERT_LT(phase, 80) << "The match does not end";
    player->Pause(1.5);
    player->Shot("6-result");
    const bool won = CountLines(player->GetProcess(), "RpcGameEnd, Result(WIN), MatchType(PERSONAL_AI)") == 1;
    ASSERT_TRUE(won || CountLines(player->GetProcess(), "RpcGameEnd, Result(LOSE), MatchType(PERSONAL_AI)") == 1);
    const std::string resultLine = player->Text("Result/Score/Value");
    EXPECT_EQ(player->Shows("Result/Reward/Trophy"), won);

    player->Tap("Result/Ok");
    player->WaitScene("LobbyMain");
    if (won) player->Wait("RankUpdatePopUp/Ok");
    player->Pause(1);
    if (player->Shows("RankUpdatePopUp/Ok")) {
        player->Shot("7-new-best-rank");
        player->Tap("RankUpdatePopUp/Ok");
        player->WaitGone("RankUpdatePopUp/Window");
        player->Pause(1);
    }
    player->Shot("8-lobby-after");
    const Json after = LastUserRecord(player->GetProcess());
    const int scoreAfter = after.Get<int>("currentSeasonRankScore");
    if (won) {
        EXPECT_GT(scoreAfter, scoreBefore);
        EXPECT_EQ(resultLine, Format("{0}(+{1})", scoreBefore, scoreAfter - scoreBefore));
    } else {
        EXPECT_LT(scoreAfter, scoreBefore);
        EXPECT_EQ(resultLine, Format("{0}({1})", scoreBefore, scoreAfter - scoreBefore));
    }
    EXPECT_EQ(player->Text("Home/UserInfo/RankMark/Score"), ToText(scoreAfter));
    EXPECT_EQ(after.Get<int>("totalGameCount"), before.Get<int>("totalGameCount") + 1);
    EXPECT_EQ(after.Get<int>("totalWinCount"), before.Get<int>("totalWinCount") + (won ? 1 : 0));
    EXPECT_EQ(player->Shows("SlotTrophy/Empty"), !won);
    player->Quit();

    // The opponent's recorded play, replayed by the match server, whose log the backend's carries.
    EXPECT_GE(CountLines(server, "Data Mode : C0003(Pos[5,3], IsLocked(False)) Allocate completed."), 1);
    EXPECT_GE(CountLines(server, "Change IsLocked(True)"), 1);
    EXPECT_GE(CountLines(server, "Data Mode : CardKey(S0001)"), 1);
    EXPECT_GE(CountLines(server, "AISpellCaster : Cycle, S0001 cast at"), 1);
    // After its recorded turns the opponent places by its own procedure; no turn goes by unplayed.
    EXPECT_EQ(CountLines(server, "No Allocate"), 0);
    EXPECT_GE(CountLines(server, ": DoAllocatingByAI, CardKey("), 1);
    EXPECT_EQ(CountLines(server, Format("settled for {0}", id)), 1);

    // What the lobby showed is what the backend holds.
    const std::string token = LogIn(journey, backend.Port(), id, "veteran").token;
    const Json record = Json::Parse(Command(backend.Port(), "RequestUserInfoData", {{"ID", id}, {"token", token}}));
    EXPECT_EQ(record.GetOr("currentSeasonRankScore", -1), scoreAfter);
    EXPECT_EQ(record.GetOr("totalGameCount", -1), after.Get<int>("totalGameCount"));
    EXPECT_EQ(record.GetOr("winningStreak", -1), won ? 1 : 0);
    const Json trophies = Json::Parse(Command(backend.Port(), "RequestUserTrophyData", {{"ID", id}, {"token", token}}));
    if (won) EXPECT_EQ(trophies.GetOr("slotTrophyItemNo", ""), "TRO_0002");
}

}  // namespace
}  // namespace duelgate::test
