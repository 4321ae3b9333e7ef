/*
 * Checks the match commands in both directions: the exact document each one sends, and what its
 * reply leaves in the user's dataDic. That dictionary is where outcomes are kept, under
 * "MatchingInfo", "PersonalAIMatchInfo" and "PersonalAIMatchingStatus", so the tests read it after
 * each exchange. Sent documents are mostly compared as written text, which makes the order of
 * their fields part of the check.
 */
#include "game/backend/BackendFixture.h"
#include "game/core/Crypto.h"
#include "game/lobby/data/GameRecordData.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/ai/IngameRecordData.h"
#include "game/match/net/LatencyInfo.h"
#include "game/match/net/MatchingInfo.h"
#include "game/match/net/PersonalAIMatchInfo.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"

namespace duelgate::test {
namespace {

class BackendMatch : public BackendTest {
protected:
    BackendMatch() {
        user.Id = "u1";
        // The user is shared between tests, so an entry left by an earlier one could pass for the
        // result of a reply.
        user.dataDic.Clear();
    }

    void Exchange(const std::string& answer, const std::function<void()>& send) {
        const size_t before = backend.Requests().size();
        backend.RespondAll(answer);
        send();
        Settle(before + 1);
    }

    // Reads the latest request, so it has to follow an Exchange; with no request recorded there is
    // no last element to read.
    std::string Sent() const { return backend.Requests().back().document.Write(); }

    UserInfo& user = UserInfo::Instance();
};

TEST_F(BackendMatch, TheMatchedSessionGoesWithItsPlayerIdsAsOneTextAndComesBackIntoTheUserData) {
    MatchingInfo info{.matchType = EMatchType::PERSONAL_AI,
                      .matchTicketId = "FriendMatchTicket",
                      .gameSessionId = "gs",
                      .serverIp = "127.0.0.1",
                      .serverPort = 7400};
    // Without players the ids travel as the text "[]" and not as a missing field. The match type
    // goes as its number, 6 for PERSONAL_AI.
    Exchange("SUCCEED", [&] { client->Ingame_InsertMatchingInfo("u1", info, false); });
    EXPECT_EQ(Sent(), R"({"ID":"u1","matchType":6,"matchTicketId":"FriendMatchTicket","gameSessionId":"gs",)"
                      R"("serverIp":"127.0.0.1","serverPort":7400,"playerIds":"[]","token":null})");
    info.AddPlayerId("u1");
    info.AddPlayerId("u2");
    Exchange("SUCCEED", [&] { client->Ingame_InsertMatchingInfo("u1", info, false); });
    // Reading the field as a string is part of the check: the two ids are one text that holds a
    // JSON array, not an array of the document.
    EXPECT_EQ(backend.Requests().back().document.Get<std::string>("playerIds"), R"(["u1","u2"])");

    // The stored form differs from the sent one: the ids come under matchedPlayerIds and as a real
    // array. The match type 1 is read back as PERSONAL.
    const Json stored = {{"matchType", 1},
                         {"matchTicketId", "t"},
                         {"gameSessionId", "gs"},
                         {"serverIp", "1.2.3.4"},
                         {"serverPort", 7401},
                         {"creationDate", "2026-01-01"},
                         {"matchedPlayerIds", Json::Array({"u1", "u2"})}};
    Exchange(BackendStub::Enciphered(stored), [&] { client->Ingame_GetMatchingInfo("u1", true); });
    const auto read = user.dataDic.TryGetValue<MatchingInfo>("MatchingInfo");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->matchType, EMatchType::PERSONAL);
    EXPECT_EQ(read->serverPort, 7401);
    EXPECT_EQ(read->matchedPlayerIds, (std::vector<std::string>{"u1", "u2"}));

    // No stored session leaves the entry absent, even when one was there before the request.
    Exchange("ERR_NO_DATA", [&] { client->Ingame_GetMatchingInfo("u1", true); });
    EXPECT_FALSE(user.dataDic.ContainsKey("MatchingInfo"));
}

TEST_F(BackendMatch, EveryFailureOfTheComputerMatchIsStoredAsAStatusAndASuccessAsTheOpponent) {
    struct Case {
        const char* reply;
        const char* status;
    };
    // The regions' probes go on while the frames run, so the request carries the latencies of the moment it is sent.
    std::vector<LatencyInfo> regions;
    // Five of the words collapse into the plain FAILED; only the two about the deck's cards keep a
    // status of their own. Each row overwrites the status of the row before, so a reply that
    // stored nothing would show up wherever the expected status changes.
    for (const Case& row :
         std::initializer_list<Case>{{"ERR_DB", "FAILED"},
                                     {"ERR_NO_DATA", "FAILED"},
                                     {"ERR_FAILED_PLACEMENT", "FAILED"},
                                     {"ERR_HIGH_SCORE", "FAILED"},
                                     {"ERR_CANNOT_MATCHING", "FAILED"},
                                     {"ERR_LACK_CARD", "FAILED_LACK_CARD"},
                                     {"ERR_UNAVAILABLE_CARD_IN_DECK", "FAILED_UNAVAILABLE_CARD_IN_DECK"}}) {
        Exchange(row.reply, [&] {
            // Taken inside the send step, directly before the request: no frame runs in between,
            // so both see the same latencies. A copy made before Exchange could be out of date.
            regions = UIManagerBase::GetManager<UIManager_ForwardCanvas>()->LatencyInfos();
            client->Gamelift_RequestPersonalAIMatch("u1", false);
        });
        EXPECT_EQ(user.dataDic.TryGetValue<std::string>("PersonalAIMatchingStatus"), row.status) << row.reply;
    }
    // One latency for each measured region, in the canvas's order.
    const Json sent = backend.Requests().back().document;
    EXPECT_EQ(sent.Get<std::string>("GameSessionQueueName"), "DEVQueueDefault");
    EXPECT_EQ(sent.Get<std::string>("GameSessionName"), "DEVPersonalAIMatch");
    // The count is asserted before the loop, so that no index goes past the end of the sent list.
    ASSERT_EQ(sent["PlayerLatencies"].Count(), regions.size());
    for (size_t index = 0; index < regions.size(); ++index) {
        // Both sides are compared as written text, so the region's name, its latency and the order
        // of the three fields all have to agree.
        EXPECT_EQ(sent["PlayerLatencies"][index].Write(), Json({{"LatencyInMilliseconds", regions[index].latencyMs},
                                                                {"PlayerId", "u1"},
                                                                {"RegionIdentifier", regions[index].regionName}})
                                                              .Write());
    }

    // The failures above have left a status in the dictionary, so this success also shows that the
    // opponent is stored beside it: a reader who looks only at the status would still see the last
    // failure.
    Exchange(BackendStub::Enciphered({{"AINick", "Rook"},
                                      {"AIMainCard", "C0005"},
                                      {"AIRankScore", 320},
                                      {"AIDataGUID", "g1"},
                                      {"PlacementID", "p1"},
                                      {"CreationDate", "d"}}),
             [&] { client->Gamelift_RequestPersonalAIMatch("u1", false); });
    const auto opponent = user.dataDic.TryGetValue<PersonalAIMatchInfo>("PersonalAIMatchInfo");
    ASSERT_TRUE(opponent);
    EXPECT_EQ(opponent->aiNickname, "Rook");
    EXPECT_EQ(opponent->aiRankScore, 320);
    EXPECT_EQ(opponent->placementID, "p1");
    // An earlier failure stays in place.
    EXPECT_TRUE(user.dataDic.ContainsKey("PersonalAIMatchingStatus"));
}

TEST_F(BackendMatch, SettlementRecordsTravelAsTextsAndTheTurnCountGoesLast) {
    Exchange("SUCCEED",
             [&] { client->Ingame_SendGameRecordData("b", "r", GameRecordData(), IngameRecordData(), false); });
    const Json sent = backend.Requests().back().document;
    // Each record is a text inside the document, so it takes a second parse to reach its object.
    // Default records are enough here, as only the form is checked and not the content.
    EXPECT_TRUE(sent["data"].IsText());
    EXPECT_TRUE(Json::Parse(sent.Get<std::string>("data")).IsObject());
    EXPECT_TRUE(sent["ingameRecordData"].IsText());

    Exchange("SUCCEED", [&] {
        // The numbers are all different so that a swap would show: 300, 2, 1, 3 become the score,
        // the left level, the streak and the right level. The turn count 7 is passed before the
        // match type but written after the result. The empty list leaves no field in the document.
        client->Ingame_ConfirmRewardData_New("u1", 300, 2, 1, 3, 7, EMatchType::PERSONAL, EGameResult::WIN, {}, false);
    });
    EXPECT_EQ(Sent(), R"({"lID":"u1","lRankScore":300,"lAvgLevel":2,"lWinningStreak":1,"rAvgLevel":3,"type":1,)"
                      R"("result":1,"endTurnCount":7,"token":null})");
    // This form names both players and sends no scores or levels, but keeps the same tail: type,
    // result, turn count, token. LOSE is written as 2, where WIN above was 1.
    Exchange(BackendStub::Enciphered(Json::Array()),
             [&] { client->Ingame_ConfirmRewardData("u1", "u2", 7, EMatchType::PERSONAL, EGameResult::LOSE, false); });
    EXPECT_EQ(Sent(), R"({"myID":"u1","opponentID":"u2","type":1,"result":2,"endTurnCount":7,"token":null})");
}

}  // namespace
}  // namespace duelgate::test
