/*
 * Checks how ranking lists and match records are turned into places, rank changes and card
 * statistics, first by calling the calculations directly and then through backend replies. The
 * direct tests build small lists with Rows, Match and Round and compare exact results. The backend
 * tests register a page or a store with the hub under a name before sending, because the reply is
 * delivered to the object registered there. Exchange then waits for the request to settle, so the
 * receiver can be read straight after it.
 */
#include "game/backend/BackendFixture.h"
#include "game/backend/PlayerRecordResponses.h"
#include "game/lobby/data/UserInfo.h"
#include "game/lobby/data/UserMatchRecordDataManager_New.h"
#include "game/ui/profile/UserInfoPopUpUI_InfoPage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::Pair;

std::vector<UserRankingData> Rows(std::initializer_list<std::pair<const char*, int>> rows) {
    std::vector<UserRankingData> list;
    for (const auto& [id, score] : rows) list.push_back({.id = id, .rankScore = score});
    return list;
}

std::vector<int> Places(const std::vector<UserRankingData>& rows) {
    std::vector<int> places;
    for (const UserRankingData& row : rows) places.push_back(row.ranking);
    return places;
}

TEST(RankCommands, EqualScoresShareAPlaceInTheListsOwnOrder) {
    struct Case {
        std::vector<UserRankingData> rows;
        std::vector<int> places;
    };
    // Places follow the list as given, without sorting. In the first case c equals b and shares
    // place 2, and d takes its position, 4. In the second, d has 950 but stands after c with 700;
    // it is not lower than the row before, so it shares place 3 instead of moving to the top.
    const Case cases[] = {
        {Rows({{"a", 900}, {"b", 800}, {"c", 800}, {"d", 700}}), {1, 2, 2, 4}},
        {Rows({{"a", 900}, {"b", 800}, {"c", 700}, {"d", 950}}), {1, 2, 3, 3}},
        {Rows({{"a", 900}, {"b", 900}, {"c", 850}}), {1, 1, 3}},
    };
    for (const Case& each : cases) {
        CurrentUserRankingDataResponse lists{.CurrentUserRankingData = each.rows};
        // A place that is already filled in must be overwritten: the first row has to come out as
        // 1, not 77.
        lists.CurrentUserRankingData[0].ranking = 77;
        NodeJSRestfulManager::RankUserRankingDatas(lists);
        EXPECT_EQ(Places(lists.CurrentUserRankingData), each.places);
        // There is no previous list in these cases, so nobody has risen or fallen.
        for (const UserRankingData& row : lists.CurrentUserRankingData) EXPECT_EQ(row.changedRanking, 0);
    }
}

TEST(RankCommands, APlayerRisesByThePlacesGainedSinceThePreviousList) {
    CurrentUserRankingDataResponse lists{
        .CurrentUserRankingData = Rows({{"a", 900}, {"e", 850}, {"new", 800}}),
        .LastUserRankingData = Rows({{"a", 990}, {"b", 980}, {"c", 970}, {"d", 960}, {"e", 950}})};
    NodeJSRestfulManager::RankUserRankingDatas(lists);
    EXPECT_EQ(lists.CurrentUserRankingData[0].changedRanking, 0);
    // The player e was fifth and is now second, so the change is 5 - 2 = 3, positive for a rise.
    // The scores themselves do not count: e fell from 950 to 850. A player absent from the
    // previous list, like "new", gets 0.
    EXPECT_EQ(lists.CurrentUserRankingData[1].changedRanking, 3);
    EXPECT_EQ(lists.CurrentUserRankingData[2].changedRanking, 0);
}

// The winner defaults to "me"; the statistics test leaves it so, since it looks at cards and not
// at results.
PlayerRecordDatasResponseItem Match(std::vector<PlayerRoundStatus> rounds, std::string winner = "me") {
    PlayerRecordDatasResponseItem match{.WinnerID = std::move(winner)};
    match.playerData.statusByRound = std::move(rounds);
    return match;
}

PlayerRoundStatus Round(std::vector<std::string> units, std::vector<std::string> spells = {},
                        std::vector<std::pair<std::string, bool>> locks = {}) {
    PlayerRoundStatus round;
    for (std::string& unit : units) round.unitAllocateInfos.push_back({.key = std::move(unit)});
    for (std::string& spell : spells) round.spellAllocateInfos.push_back({.key = std::move(spell)});
    for (auto& [key, locked] : locks) round.unitLockInfos.push_back({.key = key, .isLocked = locked});
    return round;
}

// C2... cards are buildings and S... cards spells, which are never counted as locked.
TEST(RankCommands, TheStatisticsCountCostPlacementsAndLocksOfKnownCards) {
    const std::vector<CardCostDicItem> cards = {{"C0001", 4}, {"C0002", 2}, {"C2001", 3}, {"S0001", 5}, {"C0003", 1}};
    const std::vector<PlayerRecordDatasResponseItem> list = {
        Match({Round({"C0001", "C9999"}, {"S0001"}, {{"C0001", true}, {"C2001", true}, {"S0001", true}}),
               Round({"C0001", "C0002"}, {}, {{"C0002", false}, {"C0003", true}})}),
        Match({Round({"C0002", "C0003", "C2001"})}),
    };
    const ProcessedPlayerRecordData figures = NodeJSRestfulManager::ProcessPlayerRecordData(list, cards);
    // Each cost is placements times card cost: C0001 2 x 4 = 8, S0001 1 x 5 = 5, C0002 2 x 2 = 4.
    // C2001 with 3 and C0003 with 1 fall outside the top three, and C9999 has no known cost, so it
    // is left out.
    EXPECT_THAT(figures.costDic, ElementsAre(Pair("C0001", 8), Pair("S0001", 5), Pair("C0002", 4)));
    // Equal counts keep the order in which the cards were first placed.
    EXPECT_THAT(figures.dropDic, ElementsAre(Pair("C0001", 2), Pair("C0002", 2), Pair("S0001", 1)));
    // C0002 is listed with false and does not count. Two entries remain, and the calculation
    // itself does not fill up the third.
    EXPECT_THAT(figures.lockDic, ElementsAre(Pair("C0001", 1), Pair("C0003", 1)));
}

class BackendRank : public BackendTest {
protected:
    BackendRank() { UserInfo::Instance().Id = "me"; }

    void Exchange(const std::string& answer, const std::function<void()>& send) {
        const size_t before = backend.Requests().size();
        backend.RespondAll(answer);
        send();
        Settle(before + 1);
    }

    // A bare object is enough here: the tests read the records the page stores, not its labels.
    const Ref<UserInfoPopUpUI_InfoPage> page = Object::Create("Page")->AddComponent<UserInfoPopUpUI_InfoPage>();
};

TEST_F(BackendRank, TheLatestRecordsCountAWinOnlyForTheExactId) {
    hub->AddObjForRequestProcessing("UserInfoPopUpUI_InfoPage", page);
    // The four winners give one draw, one win and two losses. "ME" differs from "me" in case, so
    // it counts as a loss like "other".
    const Json reply = {{"ID", "me"},
                        {"oldRankScore", 1200},
                        {"list", Json::Array({Json{{"WinnerID", "DRAW"}}, Json{{"WinnerID", "me"}},
                                              Json{{"WinnerID", "other"}}, Json{{"WinnerID", "ME"}}})},
                        {"cardCollectionData", Json::Array()}};
    Exchange(BackendStub::Enciphered(reply), [&] { client->RequestLastPlayerRecordDatas("me"); });
    ASSERT_TRUE(page->LastRecord());
    EXPECT_EQ(page->LastRecord()->winCount, 1);
    EXPECT_EQ(page->LastRecord()->loseCount, 2);
    EXPECT_EQ(page->LastRecord()->drawCount, 1);
    EXPECT_EQ(page->LastRecord()->oldRankScore, 1200);
    // No card was placed: every slot falls back to its index.
    EXPECT_THAT(page->LastRecord()->processRecordData.costDic, ElementsAre(Pair("0", 0), Pair("1", 0), Pair("2", 0)));

    // The registry empties once the reply is handled: the page registers for each request.
    hub->AddObjForRequestProcessing("UserInfoPopUpUI_InfoPage", page);
    Exchange("ERR_DB", [&] { client->RequestSeasonPlayerRecordDatas("me"); });
    EXPECT_FALSE(page->SeasonRecord());
    const Json season = {{"ID", "me"},
                         {"Nickname", "Me"},
                         {"Rank", 3},
                         {"UserCount", 10},
                         {"top3Info", {{"costarr", Json::Array({Json{{"CardNo", "C0001"}, {"Value", 9}}})}}}};
    hub->AddObjForRequestProcessing("UserInfoPopUpUI_InfoPage", page);
    Exchange(BackendStub::Enciphered(season), [&] { client->RequestSeasonPlayerRecordDatas("me"); });
    ASSERT_TRUE(page->SeasonRecord());
    EXPECT_EQ(page->SeasonRecord()->Rank, 3);
    // The reply has one cost entry, which takes slot 0. The empty slots are named by their own
    // index, so they are "1" and "2" and do not start again from "0".
    EXPECT_THAT(page->SeasonRecord()->processRecordData.costDic,
                ElementsAre(Pair("C0001", 9), Pair("1", 0), Pair("2", 0)));
}

PersonalMatchRecordData Record(std::string date) {
    PersonalMatchRecordData record;
    record.date = std::move(date);
    return record;
}

// The first exchange gets a readable reply while the store is not registered, so its count stays
// 0. The same reply fills it once it is registered.
TEST_F(BackendRank, TheHistoryGoesToTheRegisteredStoreOnly) {
    const auto store = std::make_shared<UserMatchRecordDataManager_New>();
    store->Initialize("me");
    const Json reply = {{"personalArr", Json::Array({Json::Parse(ToJson(Record("2026-01-01T00:00:00.000Z"))),
                                                     Json::Parse(ToJson(Record("2026-01-02T00:00:00.000Z")))})}};
    Exchange(BackendStub::Enciphered(reply), [&] { client->RequestAllMyMatchRecordDatas("me"); });
    EXPECT_EQ(store->PersonalMatchRecordDatas().Count(), 0);

    hub->AddObjForRequestProcessing("UserMatchRecordDataManager_New", store);
    Exchange(BackendStub::Enciphered(reply), [&] { client->RequestAllMyMatchRecordDatas("me"); });
    ASSERT_EQ(store->PersonalMatchRecordDatas().Count(), 2);
    EXPECT_EQ(store->GetLastDataRecvedTime(), "2026-01-02T00:00:00.000Z");
    // The reply lists the older match first, yet the newest stands at index 0, and its date is the
    // last received time.
    EXPECT_EQ(store->PersonalMatchRecordDatas().At(0).date, "2026-01-02T00:00:00.000Z");
    hub->AddObjForRequestProcessing("UserMatchRecordDataManager_New", store);
    Exchange(BackendStub::Enciphered({{"personalArr", Json::Array()}}),
             [&] { client->RequestStackedMyMatchRecordDatas("me", store->GetLastDataRecvedTime()); });
    // An empty reply adds nothing and must not clear the two records already held. The stored time
    // travels in the request as lastRecordDate.
    EXPECT_EQ(store->PersonalMatchRecordDatas().Count(), 2);
    EXPECT_EQ(backend.Requests().back().document.GetOr("lastRecordDate", ""), "2026-01-02T00:00:00.000Z");
}

}  // namespace
}  // namespace duelgate::test
