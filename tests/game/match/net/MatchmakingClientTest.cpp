/*
 * Runs the matchmaking client against a stub backend and checks both what it sends and the state
 * it ends in. Two tests call its static helpers for the ticket id and the configuration name. The
 * others start a search or a rejoin, run frames until the client is back at None or an awaited
 * request has gone out, and then read the recorded requests and the logged problems. Player data
 * pass through the shared UserInfo instance, so a test sets them there before the call that
 * depends on them.
 */
#include "game/backend/BackendFixture.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"

namespace duelgate::test {
namespace {

using Client = NewGameLiftClientManager;

// The year is left out and no field is padded: "kim_7" on 7 March at 09:05:04 becomes "kim7"
// followed by 3, 7, 9, 5, 4.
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
    // A stored score of 249 gives the "-Bronze" ending and 250 does not, so these two rows fix the
    // boundary. LocalHost and DevServer share the prefix DEV, and a tutorial has no configuration,
    // hence the empty name.
    for (const Case& row : std::initializer_list<Case>{
             {EConnectTargetServer::QUIBRENNA_QAServer, EMatchType::PERSONAL, 249, "QAPersonalMatch-Bronze"},
             {EConnectTargetServer::QUIBRENNA_QAServer, EMatchType::PERSONAL, 250, "QAPersonalMatch"},
             {EConnectTargetServer::LocalHost, EMatchType::PERSONAL, 400, "DEVPersonalMatch"},
             {EConnectTargetServer::QUIBRENNA_REALServer_B, EMatchType::PERSONAL, 300, "REALBPersonalMatch"},
             // Only a ranked name is marked; the argument is not the score that counts.
             {EConnectTargetServer::DevServer, EMatchType::FRIENDSHIP, 0, "DEVPersonalMatch"},
             {EConnectTargetServer::DevServer, EMatchType::TUTORIAL, 400, ""}}) {
        UserInfo::Instance().SetUserInfoData({.ID = "u1", .currentSeasonRankScore = row.rankScore});
        // The same 999 goes in for each row. The 249 row still has to come out as Bronze, which it
        // can only do if the score is read from UserInfo.
        EXPECT_EQ(Client::GetMatchMakingConfigName(row.target, row.matchType, 999), row.name) << row.name;
    }
}

// Gives each test a freshly initialized client and a known user with an empty dataDic, so that no
// stored session id is there at the start.
class MatchmakingFlow : public BackendTest {
protected:
    MatchmakingFlow() {
        UserInfo::Instance().Id = "u1";
        UserInfo::Instance().dataDic.Clear();
        matchmaker = Client::CreateInstance();
        matchmaker->Initialize();
    }

    // Compares only the end of the path, so the backend's address prefix does not matter. Case
    // does matter: the computer match request is spelled "Gamelift/" and the others "GameLift/".
    // With the wrong spelling an EXPECT_FALSE on this would pass whatever was sent.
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
    // A player without any games is used to reach the computer match. The ranked tests below use
    // 20 games and a score of 400 instead.
    UserInfo::Instance().SetUserInfoData({.ID = "u1", .totalGameCount = 0});
    backend.RespondAll("SUCCEED");
    matchmaker->RequestPersonalMatchAsync();
    // No frame has run since the request, so the cancel that follows falls into the wait.
    ASSERT_EQ(matchmaker->CurState(), Client::State::Matching);
    matchmaker->StartRoutine(matchmaker->CancelMatchAsync());
    EXPECT_TRUE(FramesUntil([&] { return matchmaker->CurState() == Client::State::None; }));
    // Whatever was sent has been answered.
    EXPECT_TRUE(FramesUntil([&] { return client->PendingReplies() == 0; }));
    // Shows that the cancel itself reached the backend, so the missing computer match request
    // below is not just the result of a client that sent nothing.
    EXPECT_TRUE(Sent("GameLift/StopMatchmaking"));
    EXPECT_FALSE(Sent("Gamelift/RequestPersonalAIMatch"));
}

// A second search while one runs is refused as an error and sends nothing of its own.
TEST_F(MatchmakingFlow, ASecondSearchWhileOneRunsIsRefused) {
    UserInfo::Instance().SetUserInfoData({.ID = "u1", .currentSeasonRankScore = 400, .totalGameCount = 20});
    // The error answer lets the first search end by itself, which brings the state back to None
    // without a cancel.
    backend.RespondAll("ERR_BAD_LATENCY_TO_AI");
    matchmaker->RequestPersonalMatchAsync();
    matchmaker->RequestPersonalMatchAsync();
    // Read before any frame runs: the refusal is made inside the second call, not when an answer
    // comes in.
    EXPECT_THAT(stage.TakeProblems(), testing::ElementsAre(testing::HasSubstr("is requesting..")));
    EXPECT_TRUE(FramesUntil([&] { return matchmaker->CurState() == Client::State::None; }));
    EXPECT_EQ(backend.Requests().size(), 1);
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
    // The score of 400 is above the Bronze range, so the name carries no ending.
    EXPECT_EQ(request.Get<std::string>("ConfigurationName"), "DEVPersonalMatch");
    EXPECT_EQ(request.Get<std::string>("ID"), "u1");
    EXPECT_TRUE(request["Latency"].IsObject());
}

}  // namespace
}  // namespace duelgate::test

namespace duelgate::test {
namespace {

class MatchmakingRejoin : public MatchmakingFlow {
protected:
    /// Answers the session details and the player sessions of the stored match.
    void Answer(const Json& details, const Json& sessions) {
        // The lambda keeps its own copies of both answers, because the backend calls it after
        // Answer has returned and the caller's temporaries are gone.
        backend.Respond([details, sessions](const BackendStub::Request& request) {
            if (request.path.ends_with("GameLift/DescribeGameSessionDetails")) {
                return BackendStub::Reply{BackendStub::Enciphered(details)};
            }
            if (request.path.ends_with("GameLift/DescribePlayerSessions")) {
                return BackendStub::Reply{BackendStub::Enciphered(sessions)};
            }
            // Every other path fails, the lookup of a computer opponent included. The last test
            // relies on this to have an opponent that is not found.
            return BackendStub::Reply{"ERR_NO_DATA"};
        });
    }

    // Builds one entry for each status, in the order given; an empty list gives an empty array
    // rather than no field.
    static Json Details(std::initializer_list<const char*> statuses) {
        Json list = Json::Array();
        for (const char* status : statuses) list.Add({{"GameSession", {{"Status", status}}}});
        return {{"GameSessionDetails", std::move(list)}};
    }

    static Json Sessions(const char* playerId) {
        return {{"PlayerSessions", Json::Array({Json{{"PlayerId", playerId}, {"PlayerSessionId", "ps-own"}}})}};
    }

    MatchingInfo stored{
        .matchType = EMatchType::NONE, .gameSessionId = "gs", .serverIp = "1.2.3.4", .serverPort = 7400};
};

TEST_F(MatchmakingRejoin, OnlyAnActiveSessionThatHoldsThePlayerIsRejoined) {
    struct Case {
        Json details;
        const char* playerId;
        bool isActive;
        bool holdsPlayer;
    };
    // One ACTIVE entry is enough, even behind a TERMINATED one. The two checks do not depend on
    // each other: a session that has ended can still list the player, as the second row shows.
    for (const Case& row : std::initializer_list<Case>{{Details({"TERMINATED", "ACTIVE"}), "u1", true, true},
                                                       {Details({"TERMINATED"}), "u1", false, true},
                                                       {Details({}), "u1", false, true},
                                                       {Details({"ACTIVE"}), "u2", true, false}}) {
        Answer(row.details, Sessions(row.playerId));
        EXPECT_EQ(matchmaker->CheckGameSessionActive("gs"), row.isActive);
        // CheckMyPlayerSession stores the session id it finds in dataDic. Without this clearing,
        // "ps-own" from the third row would still be there in the "u2" row, where nothing may be
        // stored.
        UserInfo::Instance().dataDic.Clear();
        EXPECT_EQ(matchmaker->CheckMyPlayerSession("gs"), row.holdsPlayer);
        EXPECT_EQ(UserInfo::Instance().dataDic.TryGetValue<std::string>("PlayerSessionId"),
                  row.holdsPlayer ? std::optional<std::string>("ps-own") : std::nullopt);
    }
    // A match of a kind that is never stored starts nothing, so that the start-up goes on into the lobby.
    Answer(Details({"ACTIVE"}), Sessions("u1"));
    EXPECT_FALSE(matchmaker->ReconnectToNetServer(stored));
    EXPECT_THAT(stage.TakeProblems(), testing::ElementsAre(testing::HasSubstr("MatchType(NONE) is not implemented")));
}

// Without the opponent of a computer match the start-up does not hang: the match is forgotten and the lobby loads.
TEST_F(MatchmakingRejoin, AComputerMatchWhoseOpponentIsNotFoundIsForgottenAndTheLobbyLoads) {
    Answer(Details({"ACTIVE"}), Sessions("u1"));
    stored.matchType = EMatchType::PERSONAL_AI;
    // True means only that the rejoin has begun. The missing opponent shows up in later frames,
    // which is why the requests below are waited for.
    ASSERT_TRUE(matchmaker->ReconnectToNetServer(stored));
    EXPECT_EQ(UserInfo::Instance().inGameStartType, EInGameStart::Reconnect_NewStartApp);
    EXPECT_TRUE(FramesUntil([&] { return Sent("Ingame/RemoveMatchingInfo"); }));
    EXPECT_TRUE(Sent("Ingame/RequestGetCurMatchingAIInfo"));
    EXPECT_TRUE(FramesUntil([&] { return Sent("Ingame/GetMatchingInfo"); }));
    // Contains, not ElementsAre, since other problems may be logged on the way to the lobby.
    EXPECT_THAT(stage.TakeProblems(), testing::Contains(testing::HasSubstr("PersonalAIMatchInfo not found.")));
}

}  // namespace
}  // namespace duelgate::test
