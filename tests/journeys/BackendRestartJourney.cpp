// A backend that crashes in the middle of a ranked match and is started again: the match server that its fleet started
// goes on with the match, the restarted backend knows it by its secret, and the match ends and is settled once, as if
// nothing had happened.
#include <csignal>
#include <tuple>

#include <gmock/gmock.h>

#include "journeys/ComputerMatch.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;

/// The change of the player's rank score that the backend's log tells, from its only settlement for the player.
int SettledChange(const std::vector<const Process*>& backends, const std::string& playerId) {
    const std::string mark = Format("settled for {0}, rank score moved by ", playerId);
    std::vector<int> changes;
    for (const Process* backend : backends) {
        const std::string log = backend->Errors();
        for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
            changes.push_back(std::stoi(log.substr(at + mark.size())));
        }
    }
    EXPECT_EQ(changes.size(), 1u) << playerId;
    return changes.empty() ? 0 : changes.front();
}

enum class Moment { Standby, Battle };

/// Two veterans enter a ranked match; at the moment, the backend ends as a crash would, leaving its match server
/// running, and starts again on its store. The match is played to its end; each player's record and rank score move
/// once, by what the restarted backend settled.
void RestartDuringMatch(Moment moment) {
    TwoInLobby players("first", "second", 2);
    auto& [journey, backend, server, first, second] = players;
    const std::string firstId = SignedInId(first.GetProcess());
    const std::string secondId = SignedInId(second.GetProcess());
    const Json firstBefore = LastUserRecord(first.GetProcess());
    const Json secondBefore = LastUserRecord(second.GetProcess());

    EnterRankedMatch(first, second);
    const std::vector<int> matchServers = MatchServerIds(server);
    ASSERT_EQ(matchServers.size(), 1u);
    if (moment == Moment::Battle) {
        // Both complete the first standby, and the battle begins once the band has gone down.
        for (Client* player : {&first, &second}) player->Do({"wait", "BottomUI/Band/Complete", "within", "60"});
        for (Client* player : {&first, &second}) (void)player->Refusal({"tap", "BottomUI/Band/Complete"});
        first.Do({"wait", "gone", "BottomUI/Band/Complete", "within", "60"});
        first.Shot("1-battle");
    } else {
        first.Shot("1-standby");
    }

    // Only the backend's own process: its match server, in the same group, lives on.
    kill(server.Id(), SIGKILL);
    ASSERT_TRUE(server.Wait(10s));
    Process& restarted = backend.Start();
    // The restarted backend knows its server again, and the server signs in to it for its match once more.
    ASSERT_TRUE(restarted.WaitForError("a match server signed in for \"fleet-session-", 60s)) << restarted.Errors();
    EXPECT_EQ(kill(matchServers.front(), 0), 0);
    first.Shot("2-restarted");

    SurrenderAndGoBackToTheLobby(first, second);

    const std::vector<const Process*> backends = {&server, &restarted};
    EXPECT_EQ(CountLines(server, "settled for"), 0);
    const int firstChange = SettledChange(backends, firstId);
    const int secondChange = SettledChange(backends, secondId);
    EXPECT_LT(firstChange, 0);
    EXPECT_GT(secondChange, 0);
    const Json firstAfter = LastUserRecord(first.GetProcess());
    const Json secondAfter = LastUserRecord(second.GetProcess());
    EXPECT_EQ(firstAfter.Get<int>("currentSeasonRankScore"),
              firstBefore.Get<int>("currentSeasonRankScore") + firstChange);
    EXPECT_EQ(secondAfter.Get<int>("currentSeasonRankScore"),
              secondBefore.Get<int>("currentSeasonRankScore") + secondChange);
    EXPECT_EQ(first.Text("RankMark/Score"), std::to_string(firstAfter.Get<int>("currentSeasonRankScore")));
    for (const auto& [before, after, won] :
         {std::tuple{&firstBefore, &firstAfter, false}, std::tuple{&secondBefore, &secondAfter, true}}) {
        EXPECT_EQ(after->Get<int>("totalGameCount"), before->Get<int>("totalGameCount") + 1);
        EXPECT_EQ(after->Get<int>("totalWinCount"), before->Get<int>("totalWinCount") + (won ? 1 : 0));
    }
    // The server ended with its match, and the restarted backend forgot that match.
    EXPECT_TRUE(restarted.WaitForError("ends, and its match is forgotten", 30s));
    EXPECT_TRUE(WaitFor([&] { return kill(matchServers.front(), 0) != 0; }, 30s));
    for (Client* player : {&first, &second}) player->Quit();
}

TEST(journey, ranked_backend_restart_in_standby) {
    RestartDuringMatch(Moment::Standby);
}

TEST(journey, ranked_backend_restart_in_battle) {
    RestartDuringMatch(Moment::Battle);
}

// The backend crashes in the first standby and is started again; then the first player's game is killed too. Started
// again, that game goes from its loading straight back into the match, with what it stored for the way back before the
// restart, and the two play the match to its end, settled once.
TEST(journey, ranked_backend_restart_then_rejoin) {
    TwoInLobby players("first", "second", 2);
    auto& [journey, backend, server, first, second] = players;
    const std::string firstId = SignedInId(first.GetProcess());
    const std::string secondId = SignedInId(second.GetProcess());
    EnterRankedMatch(first, second);
    const std::string opponent = first.Text("TopBar/Nexus/OtherName");
    first.Shot("1-standby");

    kill(server.Id(), SIGKILL);
    ASSERT_TRUE(server.Wait(10s));
    Process& restarted = backend.Start();
    ASSERT_TRUE(restarted.WaitForError("a match server signed in for \"fleet-session-", 60s)) << restarted.Errors();

    StartTheFirstAgainIntoTheMatch(players, opponent);
    SurrenderAfterComingBack(first, second);
    const std::vector<const Process*> backends = {&server, &restarted};
    EXPECT_LT(SettledChange(backends, firstId), 0);
    EXPECT_GT(SettledChange(backends, secondId), 0);
    EXPECT_TRUE(restarted.WaitForError("ends, and its match is forgotten", 30s));
    for (Client* player : {&first, &second}) player->Quit();
}

}  // namespace
}  // namespace duelgate::test
