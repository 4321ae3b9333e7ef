/*
 * Feeds the lobby's shared data store with replies and checks what it keeps, replaces, drops or
 * works out from them. The fixture stops the device's clock and gives the server's time to a
 * TimeManager on the store's own object, so that cool times and friends' absences can be counted
 * from a known `now`. Some tests take a pointer from the store before they feed it and then read
 * the new values through that pointer, which works because the store fills the same object again.
 * Problems reported on the way are collected by the stage and taken by the test that expects them.
 */
#include <gmock/gmock.h>

#include "game/core/GlobalGameData.h"
#include "game/core/XmlDataDic.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "platform/collections/Lists.h"
#include "platform/time/Clock.h"
#include "support/LoadedStage.h"

namespace duelgate::test {
namespace {

using enum ESlotTrophyType;
using enum ETrophyStatus;
using testing::ElementsAre;
using testing::HasSubstr;

class LobbyData : public testing::Test {
protected:
    /// The device's clock is an hour ahead of the backend's.
    LobbyData() {
        Clock::Stop(now.AddHours(1));
        // The device stands at 13:00 and the server at 12:00, so a calculation that used the
        // device's clock would be 60 minutes off in the tests below.
        store->GetObject()->AddComponent<TimeManager>()->SetServerTime(now.ToText());
    }

    // Declared first, so the stage is set up before the store is created and torn down after it.
    LoadedStage stage;
    const DateTime now{2021, 3, 4, 12};
    const Ref<LobbyDataManager> store = Object::Create("Store")->AddComponent<LobbyDataManager>();
};

TEST_F(LobbyData, TheFirstStoreHoldsTheTablesUntilItIsReleased) {
    const auto second = Object::Create("Second")->AddComponent<LobbyDataManager>();
    // After one frame the second component is gone and its Ref tests false, while Instance() still
    // gives the first.
    stage.Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(LobbyDataManager::Instance(), store);
    EXPECT_NE(store->TrophyDataDic()->FindData("TrophyID", "TRO_0003_13", "Inc_Gold"), "");
    // The tables give 4 here. The same call gives 1 after Release(), which shows that the tables
    // went with the store.
    EXPECT_EQ(GlobalGameData::GetCardUpgradePiece(ECardClass::ECardClass_Normal, 1), 4);

    store->bugCards = {"C0001"};
    store->EnqueueZirRewardWaitQueue({.prevCashAmount = 1});
    // Entries leave in the order they came. Taking out one leaves the second queued, so Release()
    // has something to clear.
    store->EnqueueZirRewardWaitQueue({.prevCashAmount = 2});
    EXPECT_EQ(store->DequeueZirRewardWaitQueue().value().prevCashAmount, 1);
    store->Release();
    EXPECT_FALSE(store->DequeueZirRewardWaitQueue());
    EXPECT_FALSE(store->isBugCard("C0001"));
    EXPECT_EQ(GlobalGameData::GetCardUpgradePiece(ECardClass::ECardClass_Normal, 1), 1);

    // Replies may still arrive.
    store->SetTimeQuestData({});
    store->SetAchievementData(AchievementQuestData());
    // After Release() this reply is dropped without a crash, and the calendar stays null.
    store->SetAttendCheckData(FromJson<AttendCheckData>(R"({"AttendList": [{"Day": 1}]})"));
    EXPECT_FALSE(store->GetAttendCheckData());
}

TEST_F(LobbyData, TheSlotsTileIsRebuiltOnlyForAnotherTrophy) {
    // Reads the flag and clears it in one step, so each call tells only of its own change.
    const auto rebuilds = [&](std::string userId, std::string guid) {
        UserInfo::Instance().SetUserID(std::move(userId));
        store->SetSlotTrophyData("TRO_0003", std::move(guid), OPEN_ONLY, SLOT_IN_COOLTIME, now);
        return std::exchange(store->isCreateSlotTrophyUI, false);
    };
    EXPECT_TRUE(rebuilds("ann", "a"));
    EXPECT_FALSE(rebuilds("ann", "a"));
    // The guid is the same, but another user's trophy counts as another trophy.
    EXPECT_TRUE(rebuilds("bob", "a"));
    EXPECT_TRUE(rebuilds("ann", "b"));
    EXPECT_EQ(store->GetSlotTrophyData()->Name(), "Silver Trophy");
    // The end is the given start plus the trophy's cool time, which is three hours for TRO_0003.
    EXPECT_EQ(store->GetSlotTrophyData()->EndTime(), now.AddHours(3));
}

TEST_F(LobbyData, ATrophyGetsCheaperAsItsCoolTimeRuns) {
    // No slot trophy has been set yet. The price is then 9999 and not 0, so a missing trophy does
    // not look free.
    EXPECT_EQ(TrophyDataHelper::ConvertSlotTrophyRemainCost(store->GetSlotTrophyData()), 9999);
    // TRO_0003 runs for 180 minutes and costs 36 gems in full, one for each 5 minutes, rounded up.
    // After 62 minutes 118 are left, and 118 / 5 = 23.6 gives 24; after 179 the last minute still
    // costs 1. A trophy that was not chosen yet keeps the full price however old its start is.
    const struct {
        const char* item;
        ESlotTrophyType type;
        ETrophyStatus status;
        // Minutes since the start; a negative number puts the start after `now`.
        int minutes;
        int gems;
    } cases[] = {
        {"TRO_0003", COOLTIME_ONLY, SLOT_IN_COOLTIME, 62, 24},   {"TRO_0003", COOLTIME_ONLY, SLOT_IN_COOLTIME, 179, 1},
        {"TRO_0003", COOLTIME_ONLY, SLOT_COOLTIME_DONE, 500, 0}, {"TRO_0003", COOLTIME_ONLY, SLOT_NOT_CHOOSED, 62, 36},
        {"TRO_0003", OPEN_OR_COOLTIME, SLOT_NOT_CHOOSED, 0, 0},  {"TRO_0001", COOLTIME_ONLY, SLOT_IN_COOLTIME, -60, 0},
        {"TRO_0099", COOLTIME_ONLY, SLOT_IN_COOLTIME, 0, 0},
    };
    for (const auto& [item, type, status, minutes, gems] : cases) {
        store->SetSlotTrophyData(item, "a", type, status, now.AddMinutes(-minutes));
        EXPECT_EQ(TrophyDataHelper::ConvertSlotTrophyRemainCost(store->GetSlotTrophyData()), gems)
            << item << " " << minutes;
    }
}

TEST_F(LobbyData, ChampionsAreRewardedByPlaceAndOthersByScore) {
    using enum ESeasonScoreType;
    // The bands are given out of order, and "top" has its places written from 100 down to 2. The
    // store sorts them with scores first, from low to high, and then places, from the last to the
    // first.
    const std::vector<SeasonRewardData> bands = {
        {Score, 500, 9999, "high"}, {Rank, 1, 1, "first"}, {Score, 0, 499, "low"}, {Rank, 100, 2, "top"}};
    store->SetSeasonData(CurrentSeasonInfo{.Season = 3}, bands);
    // Without rewards the whole call is ignored, so season 3 stays along with its bands.
    store->SetSeasonData(CurrentSeasonInfo{.Season = 4}, std::nullopt);
    EXPECT_EQ(store->CurrentSeasonInfoData()->Season, 3);
    EXPECT_THAT(Lists::Map(store->SeasonRewardDatas(), &SeasonRewardData::guid),
                ElementsAre("low", "high", "top", "first"));

    // value() throws when no band fits, so the last check below asks the store directly.
    const auto band = [&](int score, int rank) { return store->GetSeasonRewardData(score, rank).value().guid; };
    // Places count from a score of 3700 on. One point less, or place 101, falls back to the score
    // bands.
    EXPECT_EQ(band(3700, 100), "top");
    EXPECT_EQ(band(3700, 1), "first");
    EXPECT_EQ(band(3700, 101), "high");
    EXPECT_EQ(band(3699, 1), "high");
    EXPECT_EQ(band(499, 1), "low");
    EXPECT_FALSE(store->GetSeasonRewardData(-1, 500));
}

TEST_F(LobbyData, MissingDataKeepsTheCalendarButNotTheGrowthQuests) {
    const auto calendar = store->GetAttendCheckData();
    // The null entry is dropped on reading, so day 1 ends up at index 0.
    store->SetAttendCheckData(FromJson<AttendCheckData>(
        R"({"AttendList": [null, {"Day": 1, "Flag": 1}], "expireDate": "2021-04-01T00:00:00.000Z"})"));
    // An empty calendar is ignored and the earlier one stays.
    store->SetAttendCheckData(AttendCheckData());
    EXPECT_EQ(calendar->AttendList.at(0)->Flag, EAttendCheckState::COMPLETE);
    EXPECT_EQ(calendar->expireDate, DateTime(2021, 4, 1));

    const auto growth = store->GetAchievementQuestData();
    store->SetAchievementData(
        FromJson<AchievementQuestData>(R"({"questList": [{"score": 9}], "userMaxRankScore": 7})"));
    EXPECT_EQ(growth->questList.size(), 1u);
    // A missing reply is reported and empties the quest list, but the best rank score read before
    // is kept.
    store->SetAchievementData(std::nullopt);
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("AchievementQuestData is null")));
    EXPECT_TRUE(growth->questList.empty());
    EXPECT_EQ(growth->userMaxRankScore, 7);
}

TEST_F(LobbyData, FriendsAreTimedByTheBackendsClock) {
    const auto people = FromJson<std::vector<FriendData::S2CData>>(R"([
        {"id": "ann", "mainCard": "C0001", "lastConnectDate": "2021-03-04T10:30:00.000Z"}, null, {"id": "bob"}])");
    store->SetFriendData({people[0]});
    // From 10:30 to the server's 12:00 is 90 minutes; the device's clock would give 150.
    EXPECT_EQ(store->friendListDatas.at(0)->remainDate, TimeSpan::FromMinutes(90));
    EXPECT_TRUE(store->IsStillFriend("ann"));
    EXPECT_FALSE(store->IsStillFriend("bob"));

    // The null between the two people is skipped.
    store->SetRequestedFriendData(people);
    store->RemoveRequestedFriendData("ann");
    EXPECT_THAT(Lists::Map(store->requestedDatas, &RequestedFriendData::id), ElementsAre("bob"));

    store->SetMainCardList(people);
    // An unknown id gives an empty string and a report, so the sum is ann's card alone.
    EXPECT_EQ(store->GetMainCard("ann") + store->GetMainCard("cat"), "C0001");
    EXPECT_THAT(stage.TakeProblems(), ElementsAre("Not have id cat"));
}

}  // namespace
}  // namespace duelgate::test
