#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Under the sanitizers the programs run several times slower, and keep up with a clock three times as fast.
#if defined(__has_feature) && __has_feature(address_sanitizer)
constexpr bool kIsUnderSanitizer = true;
#else
constexpr bool kIsUnderSanitizer = false;
#endif
constexpr double kManyMatchesClockSpeed = kIsUnderSanitizer ? 3 : 8;
// What a client may gain from its second computer match to its last. Measured over eighteen matches: 68 to 76 kB in
// use and 220 to 236 kB resident, some 4 kB a match. A profile of the heap does not place it in the game's own
// allocations, which held the same after the ninth match as after the third to within a kilobyte, and the sanitizer's
// allocator, which counts only what the program holds, saw 3 kB from the second match to the fourth; so it is taken
// for the system allocator's own caches, and for resident pages that fill and fragment. Anything that every match left
// behind would pass the allowance within twenty matches once it held some 7 kB; a leak of 120 kB a lobby visit fails
// the four matches.
constexpr long long kAllowedAllocatedGrowthBytes = 192 << 10;
constexpr long long kAllowedResidentGrowthKilobytes = 1 << 10;

/// A client's memory in the lobby: resident, from the system, and in use, as its allocator counts it.
struct Memory {
    long long residentKilobytes = 0;
    long long allocatedBytes = 0;
};

Memory MemoryOf(Client& player) {
    Memory memory;
    const std::string printed = player.Do({"memory"});
    memory.allocatedBytes = std::atoll(printed.substr(printed.find("allocated ") + 10).c_str());
    std::ifstream status(Format("/proc/{0}/status", player.GetProcess().Id()));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) memory.residentKilobytes = std::atoll(line.c_str() + 6);
    }
    return memory;
}

/// From the lobby's home: the battle button, a computer match played by pointer until the flag shows, the surrender,
/// the result, and the lobby's home again past what it has to say.
void PlayComputerMatch(Client& player) {
    player.Tap("Home/UserInfo/Battle");
    player.Do({"wait", "scene", "InGameIntro", "within", "90"});
    for (int phase = 0; PlayPhase(player, phase); ++phase) {
        if (phase == 80) throw std::runtime_error("The match does not end");
        if (!player.Shows("TopBar/Surrender")) continue;
        player.Tap("TopBar/Surrender");
        player.Tap("SurrenderPanel/Yes");
        break;
    }
    player.Do({"wait", "Result/Ok", "within", "60"});
    LeaveResult(player);
    player.Do({"wait", "tappable", "Home/UserInfo/Battle"});
}

/// Plays computer matches in one client, back to the lobby each time, and holds its memory after the last to what it
/// was after the second, when every kind of thing that a match and the lobby load has been loaded once and the pools
/// have their size.
void ExpectNoGrowth(int matches) {
    Journey journey(kManyMatchesClockSpeed);
    LocalBackend backend(journey);
    backend.Start();
    Client player = EnterLobby(journey, "veteran");
    std::vector<Memory> memories;
    for (int match = 1; match <= matches; ++match) {
        PlayComputerMatch(player);
        player.Pause(2);
        memories.push_back(MemoryOf(player));
        std::printf("after match %d: resident %lld kB, allocated %lld kB\n", match, memories.back().residentKilobytes,
                    memories.back().allocatedBytes / 1024);
        std::fflush(stdout);
    }

    player.Shot("lobby-after");
    const Memory& second = memories[1];
    const Memory& last = memories.back();
    EXPECT_LE(last.allocatedBytes - second.allocatedBytes, kAllowedAllocatedGrowthBytes);
    // The sanitizer's allocator holds freed memory back for a while.
    if (!kIsUnderSanitizer)
        EXPECT_LE(last.residentKilobytes - second.residentKilobytes, kAllowedResidentGrowthKilobytes);
    player.Quit();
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

    // A win takes the best rank score past a rating, a loss lowers only the current score.
    EXPECT_EQ(LeaveResult(*player, "7-new-best-rank"), won);
    player->Pause(1);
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

// Four computer matches in one client: after the fourth it holds little more memory than after the second.
TEST(journey, ai_matches_without_growth) {
    ExpectNoGrowth(4);
}

// The same over twenty matches.
TEST(journey, ai_matches_without_growth_Soak) {
    ExpectNoGrowth(20);
}

}  // namespace
}  // namespace duelgate::test
