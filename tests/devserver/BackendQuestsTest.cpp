/*
 * Puts daily quests, the daily box, growth rewards and the attendance calendar through a local
 * backend as one veteran player. The fixture sends commands with Ask and opens sealed documents
 * with Opened, while a refusal is compared as the bare word in the body. Matches are counted
 * straight in the quest store, and days pass by moving the player's clock. A claim names a quest
 * by the guid of its present listing, so the list is read before the claim.
 */
#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"

namespace duelgate::test {
namespace {

// In seconds, as AddSecond takes them: 86,400. A whole day changes the date at whatever hour the
// test runs.
constexpr int kDay = 24 * 60 * 60;

class Quests : public LocalBackend {
protected:
    // The player is made in the body, not in an initialiser, because the backend has first to be
    // started with developer commands.
    Quests() {
        StartWithDeveloperCommands();
        player = NewVeteran("veteran-device");
    }

    devserver::HttpAnswer Ask(std::string_view command, Json keys = Json::Object()) {
        return AskAs(player, command, std::move(keys));
    }
    Json Daily() { return Opened(Ask("RequestAllMyQuestInfos")); }
    // Counts matches without playing any, at the time on the player's own clock, so that after
    // Wait they fall on the later day.
    void Play(int matches, bool won) {
        for (int i = 0; i < matches; ++i) {
            backend->QuestStore().CountMatch(player.id, won, backend->Store().Now(player.id));
        }
    }
    // No real time passes. The helper returns nothing because ASSERT_EQ can stand only in a void
    // function.
    void Wait(int seconds) { ASSERT_EQ(Ask("RequestSetUserAddTime", {{"AddSecond", seconds}}).body, "SUCCEED"); }
    /// The guid of the listed quest.
    std::string Guid(const std::string& questNo) {
        const Json daily = Daily();
        for (const Json& quest : daily["list"].Items()) {
            if (quest["questNo"].ToText() == questNo) return quest["guid"].ToText();
        }
        // A claimed quest is off the list, so Claim would send an empty guid for it. A test of a
        // second claim keeps the guid from before the first.
        return "";
    }
    devserver::HttpAnswer Claim(const std::string& questNo) {
        return Ask("ConfirmCompletedMyQuest", {{"guid", Guid(questNo)}});
    }
    devserver::Account Account() { return *backend->Store().Find(player.id); }

    Player player;
};

TEST_F(Quests, APlayedMatchCompletesADailyQuestWhichIsClaimedOnceForItsReward) {
    Play(1, false);
    Json daily = Daily();
    ASSERT_EQ(daily["list"].Items().size(), 6u);
    EXPECT_EQ(daily["list"][0]["curValue"].As<int>(), 1);
    EXPECT_EQ(daily["list"][1]["curValue"].As<int>(), 0) << "a lost match counts for no win";
    EXPECT_EQ(Claim("DQ_0002").body, "ERR_NOT_ENOUGH_VALUE");

    // magicInk is what the documents call Gold. Keeping the sum from before checks the gain of
    // 100, whatever the veteran starts with.
    const int gold = Account().magicInk;
    const std::string guid = Guid("DQ_0001");
    const Json claimed = Opened(Ask("ConfirmCompletedMyQuest", {{"guid", guid}}));
    EXPECT_EQ(claimed["rewardData"]["contents"].ToText(), "100");
    EXPECT_EQ(claimed["updatedObject"]["Gold"].As<int>(), gold + 100);
    EXPECT_EQ(claimed["questData"]["dailyQuestClearCount"].As<int>(), 1);
    EXPECT_EQ(claimed["questData"]["list"].Items().size(), 5u);
    EXPECT_EQ(Account().magicInk, gold + 100);

    EXPECT_EQ(Ask("ConfirmCompletedMyQuest", {{"guid", guid}}).body, "ERR_MISMATCH_KEY");
    EXPECT_EQ(Account().magicInk, gold + 100);
}

TEST_F(Quests, TheDailyBoxOpensOnceAfterFiveClaimsAndASixthClaimWaitsForTheNextDay) {
    Play(3, true);
    // Won matches alone do not open the box; it takes the five claims below.
    EXPECT_EQ(Ask("ConfirmCompletedMyDailyQuest").body, "ERR_NOT_ENOUGH_VALUE");
    for (const char* quest : {"DQ_0001", "DQ_0002", "DQ_0003", "DQ_0004", "DQ_0005"}) {
        ASSERT_EQ(Claim(quest).status, 200) << quest;
    }
    // Asked while the count of claims stands at five, since opening the box sets it back to 0.
    EXPECT_EQ(Claim("DQ_0006").body, "ERR_NOT_ENOUGH_VALUE");

    const int gems = Account().cash;
    const Json box = Opened(Ask("ConfirmCompletedMyDailyQuest"));
    EXPECT_EQ(box["getCash"].As<int>(), 50);
    EXPECT_EQ(box["updatedObject"]["Cash"].As<int>(), gems + 50);
    EXPECT_EQ(box["ConfirmCount"].As<int>(), 1);
    EXPECT_EQ(box["questData"]["dailyQuestClearCount"].As<int>(), 0);
    EXPECT_EQ(Ask("ConfirmCompletedMyDailyQuest").body, "ERR_NOT_ENOUGH_VALUE");
    EXPECT_EQ(Account().cash, gems + 50);
}

TEST_F(Quests, TheNextDayOfThePlayersClockRenewsTheQuests) {
    Play(1, true);
    ASSERT_EQ(Claim("DQ_0001").status, 200);
    const Json before = Daily();
    const std::string oldGuid = before["list"][0]["guid"].ToText();

    Wait(kDay);
    const Json after = Daily();
    EXPECT_EQ(after["dailyQuestClearCount"].As<int>(), 0);
    EXPECT_EQ(after["list"].Items().size(), 6u);
    EXPECT_EQ(after["list"][0]["curValue"].As<int>(), 0);
    // The claim left five entries, so the first of them before is the second of the six after, as
    // long as the list keeps its order. Both indexes mean the same quest, under a new guid.
    EXPECT_NE(after["list"][1]["guid"].ToText(), oldGuid);
    EXPECT_GT(after["endDate"].ToText(), before["endDate"].ToText());
    EXPECT_EQ(Ask("ConfirmCompletedMyQuest", {{"guid", oldGuid}}).body, "ERR_MISMATCH_KEY");
}

// The veteran starts at a rank score of 40.
TEST_F(Quests, AGrowthRewardIsTakenOnceWhenTheBestRankScoreHasReachedIt) {
    const int gold = Account().magicInk;
    EXPECT_EQ(Ask("ConfirmCompletedAchievementQuest", {{"QuestNo", "AQ_0002"}}).body, "ERR_NOT_ENOUGH_VALUE");
    EXPECT_EQ(Ask("ConfirmCompletedAchievementQuest", {{"QuestNo", "AQ_9999"}}).body, "ERR_MISMATCH_KEY");
    const Json taken = Opened(Ask("ConfirmCompletedAchievementQuest", {{"QuestNo", "AQ_0001"}}));
    EXPECT_EQ(taken["updatedObject"]["Gold"].As<int>(), gold + 300);
    EXPECT_TRUE(taken["achievementQuestData"]["questList"][0]["isConfirmed"].As<bool>());
    EXPECT_EQ(Ask("ConfirmCompletedAchievementQuest", {{"QuestNo", "AQ_0001"}}).body, "ERR_ALREADY_CLEAR");
    EXPECT_EQ(Account().magicInk, gold + 300);

    // A best score once reached stays, though the rank score falls again.
    backend->QuestStore().NoteRankScore(player.id, 70);
    const Json list = Opened(Ask("RequestAchievementQuestData"));
    EXPECT_EQ(list["userMaxRankScore"].As<int>(), 70);
    EXPECT_EQ(Opened(Ask("ConfirmCompletedAchievementQuest", {{"QuestNo", "AQ_0002"}}))["rewardData"]["type"].As<int>(),
              1);
}

TEST_F(Quests, EachAttendedDayIsClaimedOnceAndTheNextDayBringsTheNextReward) {
    // A day's Flag is 0 until it is attended, 1 while its reward waits and 2 once that is claimed.
    const auto flags = [&] {
        std::vector<int> list;
        const Json calendar = Opened(Ask("RequestMyAttendList"));
        for (const Json& day : calendar["AttendList"].Items()) {
            list.push_back(day["Flag"].As<int>());
        }
        return list;
    };
    EXPECT_THAT(flags(), testing::ElementsAre(1, 0, 0, 0, 0, 0, 0));
    // A day still to come is refused with the same word as a day already claimed.
    EXPECT_EQ(Ask("RequestConfirmMyAttendQuest", {{"Day", 2}}).body, "ERR_MISMATCH_KEY");
    const int gold = Account().magicInk;
    EXPECT_EQ(Opened(Ask("RequestConfirmMyAttendQuest", {{"Day", 1}}))["updatedObject"]["Gold"].As<int>(), gold + 100);
    EXPECT_EQ(Ask("RequestConfirmMyAttendQuest", {{"Day", 1}}).body, "ERR_MISMATCH_KEY");
    EXPECT_THAT(flags(), testing::ElementsAre(2, 0, 0, 0, 0, 0, 0));

    Wait(kDay);
    EXPECT_THAT(flags(), testing::ElementsAre(2, 1, 0, 0, 0, 0, 0));
    const int gems = Account().cash;
    EXPECT_EQ(Opened(Ask("RequestConfirmMyAttendQuest", {{"Day", 2}}))["updatedObject"]["Cash"].As<int>(), gems + 10);
    EXPECT_EQ(Account().magicInk, gold + 100);
}

}  // namespace
}  // namespace duelgate::test
