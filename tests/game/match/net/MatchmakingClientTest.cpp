#include "game/backend/BackendFixture.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"

namespace duelgate::test {
namespace {

using Client = NewGameLiftClientManager;

TEST(MatchmakingClient, TheTicketIdIsTheUserAndTheUnpaddedLocalTimeWithoutUnderscores) {
    struct Case {
        const char* user;
        DateTime time;
        const char* id;
    };
    for (const Case& row : std::initializer_list<Case>{{"kim_7", {2026, 3, 7, 9, 5, 4}, "kim737954"},
                                                       {"a_b_", {2026, 12, 31, 23, 59, 58}, "ab1231235958"},
                                                       // Two dates with the same digits give the same id.
                                                       {"u", {2026, 1, 11, 0, 0, 0}, "u111000"},
                                                       {"u", {2026, 11, 1, 0, 0, 0}, "u111000"}}) {
        EXPECT_EQ(Client::CreateMatchMakingTicketId(row.user, row.time), row.id) << row.user;
    }
}

TEST(MatchmakingClient, TheConfigurationNameFollowsTheTargetAndMarksABronzeRankedPlayer) {
    struct Case {
        EConnectTargetServer target;
        EMatchType matchType;
        int rankScore;
        const char* name;
    };
    for (const Case& row : std::initializer_list<Case>{
             {EConnectTargetServer::QUIBRENNA_QAServer, EMatchType::PERSONAL, 249, "QAPersonalMatch-Bronze"},
             {EConnectTargetServer::QUIBRENNA_QAServer, EMatchType::PERSONAL, 250, "QAPersonalMatch"},
             {EConnectTargetServer::LocalHost, EMatchType::PERSONAL, 400, "DEVPersonalMatch"},
             {EConnectTargetServer::QUIBRENNA_REALServer_B, EMatchType::PERSONAL, 300, "REALBPersonalMatch"},
             // Only a ranked name is marked; the argument is not the score that counts.
             {EConnectTargetServer::DevServer, EMatchType::FRIENDSHIP, 0, "DEVPersonalMatch"},
             {EConnectTargetServer::DevServer, EMatchType::TUTORIAL, 400, ""}}) {
        UserInfo::Instance().SetUserInfoData({.ID = "u1", .currentSeasonRankScore = row.rankScore});
        EXPECT_EQ(Client::GetMatchMakingConfigName(row.target, row.matchType, 999), row.name) << row.name;
    }
}

class MatchmakingFlow : public BackendTest {
protected:
    MatchmakingFlow() {
        UserInfo::Instance().Id = "u1";
        UserInfo::Instance().dataDic.Clear();
        matchmaker = Client::CreateInstance();
        matchmaker->Initialize();
    }

    bool Sent(std::string_view path) const {
        for (const BackendStub::Request& request : backend.Requests()) {
            if (request.path.ends_with(path)) return true;
        }
        return false;
    }

    Ref<Client> matchmaker;
};

// A cancel pressed during the random wait before a match against the computer ends the attempt there: no match is
// placed for a player who has left.
TEST_F(MatchmakingFlow, ACancelDuringTheWaitSendsNoComputerMatchRequest) {
    UserInfo::Instance().SetUserInfoData({.ID = "u1", .totalGameCount = 0});
    backend.RespondAll("SUCCEED");
    matchmaker->RequestPersonalMatchAsync();
    ASSERT_EQ(matchmaker->CurState(), Client::State::Matching);
    matchmaker->StartRoutine(matchmaker->CancelMatchAsync());
    EXPECT_TRUE(FramesUntil([&] { return matchmaker->CurState() == Client::State::None; }));
    // Whatever was sent has been answered.
    EXPECT_TRUE(FramesUntil([&] { return client->PendingReplies() == 0; }));
    EXPECT_TRUE(Sent("GameLift/StopMatchmaking"));
    EXPECT_FALSE(Sent("Gamelift/RequestPersonalAIMatch"));
}

TEST_F(MatchmakingFlow, ARankedStartThatIsRefusedEndsTheAttemptWithANewTicket) {
    UserInfo::Instance().SetUserInfoData({.ID = "u1", .currentSeasonRankScore = 400, .totalGameCount = 20});
    backend.RespondAll("ERR_BAD_LATENCY_TO_AI");
    matchmaker->RequestPersonalMatchAsync();
    EXPECT_TRUE(FramesUntil([&] { return matchmaker->CurState() == Client::State::None; }));
    EXPECT_TRUE(Sent("GameLift/StartMatchmaking"));
    // It does not turn into a match against the computer.
    EXPECT_FALSE(Sent("Gamelift/RequestPersonalAIMatch"));
    const Json request = backend.Requests().front().document;
    EXPECT_EQ(request.Get<std::string>("ConfigurationName"), "DEVPersonalMatch");
    EXPECT_EQ(request.Get<std::string>("ID"), "u1");
    EXPECT_TRUE(request["Latency"].IsObject());
}

}  // namespace
}  // namespace duelgate::test
