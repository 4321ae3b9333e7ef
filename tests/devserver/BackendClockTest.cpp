// The backend under a system clock that is moved: back across midnight, a day back while a trophy cools, a year ahead
// past the season's end. Nothing is given twice, no price rises, and one season ends at most.
#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"
#include "devserver/Trophies.h"
#include "platform/time/Clock.h"
#include "support/LogCapture.h"

namespace duelgate::test {
namespace {

using devserver::OpenKind;

const DateTime kBeforeMidnight{2027, 3, 10, 23, 59, 30};

class MovedClock : public LocalBackend {
protected:
    MovedClock() {
        Clock::Stop(kBeforeMidnight);
        StartWithDeveloperCommands();
        player = NewVeteran("veteran-device");
    }
    ~MovedClock() override { Clock::FollowSystem(); }

    devserver::HttpAnswer Ask(std::string_view command, Json keys = Json::Object()) {
        return AskAs(player, command, std::move(keys));
    }
    devserver::Account Account() { return *backend->Store().Find(player.id); }

    /// Asking for the calendar counts the day; the answer is that of claiming the day.
    std::string Attend(int day) {
        Opened(Ask("RequestMyAttendList"));
        const auto answer = Ask("RequestConfirmMyAttendQuest", {{"Day", day}});
        return answer.status == 200 && answer.body.starts_with("ERR") ? answer.body : "claimed";
    }
    std::string TakeFreeProduct() {
        Opened(Ask("RequestTodayProductData_NEW", {{"IsTest", false}}));
        const auto answer = Ask("RequestBuyTodayProduct", {{"SlotIndex", 0}});
        return answer.body.starts_with("ERR") ? answer.body : "taken";
    }
    /// The day's quests, by their guids.
    std::vector<std::string> DailyQuests() {
        std::vector<std::string> guids;
        const Json daily = Opened(Ask("RequestAllMyQuestInfos"));
        for (const Json& quest : daily["list"].Items()) {
            guids.push_back(quest["guid"].ToText());
        }
        return guids;
    }
    /// Plays three won matches and claims the quests that they complete, then opens the daily box.
    std::string EarnDailyBox() {
        for (int i = 0; i < 3; ++i) backend->QuestStore().CountMatch(player.id, true, backend->Store().Now(player.id));
        for (const std::string& guid : DailyQuests()) Ask("ConfirmCompletedMyQuest", {{"guid", guid}});
        const auto answer = Ask("ConfirmCompletedMyDailyQuest");
        return answer.body.starts_with("ERR") ? answer.body : "opened";
    }

    Player player;
};

// One minute back across midnight, then on again: the day that came is not given a second time.
TEST_F(MovedClock, ADayThatTheClockGoesBackAcrossCountsOnce) {
    EXPECT_EQ(Attend(1), "claimed");
    EXPECT_EQ(TakeFreeProduct(), "taken");
    Clock::Step(60);
    EXPECT_EQ(Attend(2), "claimed");
    EXPECT_EQ(TakeFreeProduct(), "taken");
    EXPECT_EQ(EarnDailyBox(), "opened");
    const std::vector<std::string> quests = DailyQuests();

    const LogCapture log;
    for (const DateTime swing : {kBeforeMidnight, kBeforeMidnight.AddSeconds(90), kBeforeMidnight.AddDays(-1),
                                 kBeforeMidnight.AddSeconds(120)}) {
        SCOPED_TRACE(swing.ToText());
        Clock::Stop(swing);
        EXPECT_EQ(Attend(3), "ERR_MISMATCH_KEY");
        EXPECT_EQ(TakeFreeProduct(), "ERR_ALREADY_BOUGHT");
        EXPECT_EQ(DailyQuests(), quests);
        EXPECT_EQ(Ask("ConfirmCompletedMyDailyQuest").body, "ERR_NOT_ENOUGH_VALUE");
    }
    EXPECT_TRUE(log.Contains("the clock went back 60 s for the account " + player.id));

    // The next day, once the clock has caught up, is given.
    Clock::Stop(kBeforeMidnight.AddDays(1).AddSeconds(60));
    EXPECT_EQ(Attend(3), "claimed");
    EXPECT_EQ(TakeFreeProduct(), "taken");
}

// A day claimed half a second before midnight, the next one just after it, and a start again between: a minute back
// and on to five seconds past midnight gives no third day, and the quests renew once.
TEST_F(MovedClock, ADayClaimedJustAfterMidnightCountsOnceAfterAStartAndAMinuteBack) {
    const DateTime midnight = kBeforeMidnight.AddSeconds(30);
    Clock::Stop(midnight.AddSeconds(-0.5));
    EXPECT_EQ(Attend(1), "claimed");
    Clock::Stop(midnight.AddSeconds(0.3));
    EXPECT_EQ(Attend(2), "claimed");
    const std::vector<std::string> quests = DailyQuests();

    Start(Choices());
    for (const DateTime swing : {midnight.AddSeconds(-60), midnight.AddSeconds(5)}) {
        SCOPED_TRACE(swing.ToText());
        Clock::Stop(swing);
        EXPECT_EQ(Attend(3), "ERR_MISMATCH_KEY");
        EXPECT_EQ(DailyQuests(), quests);
    }
}

// A clock that ran a year ahead and was put right: what was counted ahead stays counted, and the account's days
// and the season go on from the clock again, each logged.
TEST_F(MovedClock, AClockPutRightAfterAYearAheadHoldsNobodyForAYear) {
    const auto lobby = [&] { return Opened(Ask("RequestMainLobbyPackedData", {{"DeckIndex", 0}})); };
    lobby();
    EXPECT_EQ(Attend(1), "claimed");
    const LogCapture log;
    Clock::Stop(kBeforeMidnight.AddDays(365));
    EXPECT_EQ(Attend(1), "claimed");
    lobby();
    const std::vector<std::string> quests = DailyQuests();

    // Put right on the same day: that day stays counted.
    Clock::Stop(kBeforeMidnight.AddSeconds(10));
    EXPECT_EQ(Attend(1), "ERR_MISMATCH_KEY");
    EXPECT_TRUE(log.Contains("so it was put right after running ahead"));
    // The next day comes on the next day, not a year later.
    Clock::Stop(kBeforeMidnight.AddDays(1));
    EXPECT_EQ(Attend(2), "claimed");
    EXPECT_NE(DailyQuests(), quests);

    // Season 1 ended on 1 April at the visit a year ahead; season 2 runs a month from there, not to next April.
    const Json season = lobby()["currentSeasonInfo"];
    EXPECT_EQ(season["Season"].As<int>() + 1, 2);
    EXPECT_EQ(DateTime::TryParse(season["EndDate"].ToText()), DateTime(2027, 5, 1));
    EXPECT_TRUE(log.Contains("more than a season after the clock"));
}

// The golden trophy costs 72 gems at the start of its wait, and a gem less each five minutes of it.
TEST_F(MovedClock, ATrophyOpenedWithTheClockADayBehindCostsNoMoreThanItsPrice) {
    ASSERT_EQ(Ask("Dev/GiveTrophy", {{"ItemNo", "TRO_0004"}}).body, "SUCCEED");
    // Enough for the price that a clock a day behind would ask, so that the answer shows the price.
    devserver::Account rich = Account();
    rich.cash = 1000;
    backend->Store().Save(rich);
    const std::string guid = Opened(Ask("RequestUserTrophyData"))["slotTrophyGUID"].ToText();
    Opened(Ask("RequestStartTrophyCoolTime", {{"guid", guid}}));

    Clock::Stop(kBeforeMidnight.AddDays(-1));
    const int gems = Account().cash;
    const Json opened =
        Opened(Ask("RequestOpenTrophy",
                   {{"guid", guid}, {"type", static_cast<int>(OpenKind::SlotInCoolTime)}, {"tutorialFlag", 0}}));
    EXPECT_EQ(opened["updatedObject"]["Cash"].As<int>(), gems - 72);
    EXPECT_EQ(Account().cash, gems - 72);
}

// A year ahead for one lobby visit: season 1 ends once, with one reward, and the season stays at 2.
TEST_F(MovedClock, AClockAYearAheadEndsOneSeason) {
    ASSERT_EQ(Ask("Dev/SetRankScore", {{"RankScore", 3000}}).body, "SUCCEED");
    // The lobby sends the season less one, and the game adds it back.
    const auto season = [&] {
        return Opened(Ask("RequestMainLobbyPackedData", {{"DeckIndex", 0}}))["currentSeasonInfo"]["Season"].As<int>() +
               1;
    };
    EXPECT_EQ(season(), 1);

    const LogCapture log;
    Clock::Stop(kBeforeMidnight.AddDays(365));
    EXPECT_EQ(season(), 2);
    EXPECT_EQ(season(), 2);
    EXPECT_EQ(Account().rankScore, 2000);
    EXPECT_FALSE(backend->SeasonStore().PendingReward(player.id).IsNull());
    EXPECT_TRUE(log.Contains("is past the end of season 1 and of 11 seasons after it"));

    Clock::Stop(kBeforeMidnight.AddSeconds(60));
    EXPECT_EQ(season(), 2);
    EXPECT_EQ(Account().rankScore, 2000);
}

}  // namespace
}  // namespace duelgate::test
