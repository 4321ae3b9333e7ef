/*
 * Calls the tracking helper as the game would and checks what reaches the current profile's event
 * file. The fixture picks a connect target and a known player, a test makes its calls, and
 * Recorded() reads the file back as plain strings to compare in order. The helper keeps once-only
 * marks, counts and last values between calls, so the order of calls within a test decides what is
 * sent. The last fixture repeats some of the calls on a target without tracking and expects no
 * trace of them.
 */
#include <gmock/gmock.h>

#include "game/app/EventTrackingHelper.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "platform/device/Analytics.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Text.h"
#include "support/GameStage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The events in the profile's file, as "service event" without the time.
std::vector<std::string> Recorded() {
    // A file that does not exist reads as empty text and gives an empty list. In a line the first
    // tab-separated field is the time and is skipped, so "time, analytics, first" becomes
    // "analytics first". Further fields are joined with spaces, which is how the revenue line gets
    // its long form.
    std::vector<std::string> events;
    for (const std::string& line : Text::Split(ReadFile(Analytics::File()).value_or(""), "\n")) {
        if (line.empty()) continue;
        const std::vector<std::string> fields = Text::Split(line, "\t");
        std::string event = fields.at(1);
        for (size_t index = 2; index < fields.size(); ++index) event += " " + fields[index];
        events.push_back(event);
    }
    return events;
}

class Tracking : public testing::Test {
protected:
    // The stage is a member and so stands before this body runs. The ids matter to the tests: the
    // guid ends up in a preference key.
    explicit Tracking(EConnectTargetServer target = EConnectTargetServer::QUIBRENNA_QAServer) {
        NetworkManager::Create(target);
        user.SetUserID("P1");
        user.guid = "g-1";
        user.SetUserInfoData({});
    }

    GameStage stage;
    UserInfo& user = UserInfo::Instance();
};

// Several calls leave nothing behind: the two chest purchases together give one pair of midium
// events, a time quest count of 4 gives none, and of the two cards raised to level 5 the Legend
// one is absent. An unknown trophy id gives an error in the log instead of an event.
TEST_F(Tracking, EventsGoToTheProfilesFileInTheirOrder) {
    EventTrackingHelper::UpdateAppStartTracking();
    EventTrackingHelper::BuyChestsTracking("BOX_002");
    EventTrackingHelper::BuyChestsTracking("BOX_009");
    EventTrackingHelper::TimeQuestCompleteCountTracking(4);
    EventTrackingHelper::UpgradeCardTracking(ECardClass::ECardClass_Legend, "C0044", 5);
    EventTrackingHelper::UpgradeCardTracking(ECardClass::ECardClass_Normal, "C0003", 5);
    EventTrackingHelper::GetTrophyTracking("TRO_0001");
    EventTrackingHelper::BuyPackageTracking("lp002", "T-9");
    EXPECT_THAT(Recorded(),
                ElementsAre("attribution patch_start", "analytics patch_start", "analytics midium",
                            "attribution midium", "analytics Card_C0003_Lv5",
                            "attribution revenue KRW 4900 T-9 lp002 패키지 구매 1 4900", "analytics buy_package36"));
    EXPECT_TRUE(stage.log.Contains("[Error] Not extant trophy id = TRO_0001"));
}

TEST_F(Tracking, AFileCutShortIsSetAsideAndItsLastGoodCopyIsAddedTo) {
    Analytics::LogEvent("first");
    Analytics::LogEvent("second");
    const std::string held = ReadFile(Analytics::File()).value();
    // Cutting three characters damages the last line, "second". The good copy was made before that
    // line was added, so it holds "first" alone, and "third" is added to that. The damaged text is
    // kept unchanged beside the file.
    ASSERT_TRUE(SaveFile(Analytics::File(), held.substr(0, held.size() - 3)));
    Analytics::LogEvent("third");
    EXPECT_THAT(Recorded(), ElementsAre("analytics first", "analytics third"));
    EXPECT_EQ(ReadFile(Analytics::File().string() + ".damaged"), held.substr(0, held.size() - 3));
    stage.TakeProblems();
}

// The mark is a preference whose key ends in the guid. Two calls as g-1 give one event, and the
// change to g-2 gives the second.
TEST_F(Tracking, TheTutorialsBeginningIsSentOncePerAccount) {
    user.tutorialFlag = 1;
    EventTrackingHelper::RecordIngameTutorialBegin();
    EventTrackingHelper::RecordIngameTutorialBegin();
    user.guid = "g-2";
    EventTrackingHelper::RecordIngameTutorialBegin();
    EXPECT_THAT(Recorded(), ElementsAre("analytics tutorial_begin", "analytics tutorial_begin"));
    EXPECT_EQ(Preferences::GetInt("Tuto_Ingame1_begin_g-1"), 1);
}

TEST_F(Tracking, TheDaysShopOpeningsAreCountedUpToTenAndThenOnce) {
    for (int opening = 0; opening < 12; ++opening) EventTrackingHelper::OpenShopPageTracking();
    std::vector<std::string> analytics;
    int attributions = 0;
    for (const std::string& event : Recorded()) {
        if (event == "attribution shop_open") ++attributions;
        // The prefix "analytics " is ten characters long. Twelve openings give twelve attribution
        // events but eleven analytics ones: ten numbered, then 10plus for the eleventh and nothing
        // for the twelfth.
        if (event.starts_with("analytics ")) analytics.push_back(event.substr(10));
    }
    EXPECT_EQ(attributions, 12);
    EXPECT_THAT(analytics, ElementsAre("shop_open", "shop_open_2nd", "shop_open_3rd", "shop_open_4th", "shop_open_5th",
                                       "shop_open_6th", "shop_open_7th", "shop_open_8th", "shop_open_9th",
                                       "shop_open_10th", "shop_open_10plus"));
}

TEST_F(Tracking, ARankIsSentWhenItsBucketChanges) {
    // Scores 9, 10 and 49 share a bucket and give one event, and 5200 stays in the bucket of 5199.
    // The final 10 sends Rank_bronze_49 again, because a score is compared with the last bucket
    // and not with those seen before.
    for (const int score : {9, 10, 49, 50, 749, 750, 3700, 5199, 5200, 10})
        EventTrackingHelper::UserRankTracking(score);
    EXPECT_THAT(Recorded(),
                ElementsAre("analytics Rank_bronze_49", "analytics Rank_bronze_99", "analytics Rank_Silver_749",
                            "analytics Rank_Gold_824", "analytics Rank_Champion_3999", "analytics Rank_Champion_5199",
                            "analytics Rank_bronze_49"));
}

TEST_F(Tracking, TheDaysMatchesAndStreaksAreReportedAtTheirSteps) {
    EventTrackingHelper::RecordTodayMatchEnd();  // The day's first lobby start.
    EventTrackingHelper::RecordTodayMatchStart(EMatchType::PERSONAL);
    EventTrackingHelper::RecordTodayMatchResult(EMatchType::PERSONAL, EGameResult::WIN);
    EventTrackingHelper::RecordTodayMatchEnd();
    EventTrackingHelper::RecordTodayMatchStart(EMatchType::PERSONAL);
    UserInfoData record;
    record.winningStreak = 2;
    user.SetUserInfoData(record);
    EventTrackingHelper::RecordTodayMatchEnd();
    // No match has started since the last end, so no further game is counted and the new streak
    // alone is reported.
    record.winningStreak = 5;
    user.SetUserInfoData(record);
    EventTrackingHelper::RecordTodayMatchEnd();
    EventTrackingHelper::RecordTodayMatchEnd();  // The "th" step goes once a day.
    EXPECT_THAT(
        Recorded(),
        ElementsAre("analytics Daily_zero_game", "analytics battle_real", "attribution Daily_First_battle_Start",
                    "analytics Daily_First_battle", "analytics Daily_1st_game", "analytics Play_1st_3rd",
                    "attribution Daily_First_battle_Finish", "analytics battle_real", "analytics battle_real_go",
                    "analytics battle_win_go", "analytics Daily_2nd_game", "analytics Play_Win_2nd",
                    "analytics Play_Win_5th"));
}

// The target goes through the base constructor, so the rest of the setup is the same as for the
// tracked tests.
class UntrackedTarget : public Tracking {
protected:
    UntrackedTarget() : Tracking(EConnectTargetServer::DevServer) {}
};

TEST_F(UntrackedTarget, NothingIsSentOrStored) {
    user.tutorialFlag = 1;
    EventTrackingHelper::RecordIngameTutorialBegin();
    EventTrackingHelper::OpenShopPageTracking();
    EventTrackingHelper::UserRankTracking(100);
    EventTrackingHelper::RecordTodayMatchStart(EMatchType::PERSONAL);
    EventTrackingHelper::BuyCashTracking("g0001", "T-1");
    // The file must not even be created, and no once-only mark may be set, or a later tracked run
    // would find its first event already used up.
    EXPECT_FALSE(std::filesystem::exists(Analytics::File()));
    EXPECT_FALSE(Preferences::Has("Tuto_Ingame1_begin_g-1"));
    EXPECT_FALSE(Preferences::Has("P1"));
}

}  // namespace
}  // namespace duelgate::test
