/*
 * Checks the figures, texts and lists of the profile, ranking and season screens. Most of it calls
 * static functions with plain values and needs no stage. Two tests do build one, because they need
 * live components: one turns a page from one player to the next, the other lets a scroll list make
 * its rows from ranking data.
 */
#include <gmock/gmock.h>

#include "game/ui/InterfaceStage.h"
#include "game/ui/profile/MyGameRecordUI_New.h"
#include "game/ui/profile/RankPopUpUI.h"
#include "game/ui/profile/RankPopUpUI_Personal.h"
#include "game/ui/profile/SeasonPopUps.h"
#include "game/ui/profile/UserInfoPopUpUI_InfoPage.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::Pair;
using Page = UserInfoPopUpUI_InfoPage;
using Word = std::pair<std::string, std::string>;

TEST(ProfileScreens, TheDonutShowsTheLeadingShareInItsColour) {
    // The three fill amounts are running totals, so that the arcs can lie on top of one another: 3
    // wins, 3 losses and 4 draws give 0.3, 0.3 + 0.3 = 0.6 and 1. The percentage is the largest
    // single share, here 4 of 10, and the colour tells whose share it is.
    struct Case {
        int wins, losses, draws;
        float win, lose, draw;
        int percent;
        const char* color;
    };
    // With no games all figures are 0 and the colour is that of the wins. The wins also keep their
    // colour when they tie with the losses at 50.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0, "61E732FF"},           {3, 3, 4, 0.3f, 0.6f, 1, 40, "FFFFFFFF"},
        {2, 5, 1, 0.25f, 0.875f, 1, 62, "F23838FF"},  // 62.5 goes to the even neighbour.
        {1, 1, 0, 0.5f, 1, 1, 50, "61E732FF"},       {1, 3, 2, 1 / 6.0f, 4 / 6.0f, 1, 50, "F23838FF"},
    };
    for (const Case& each : cases) {
        const Page::Donut donut = Page::ComputeDonut(each.wins, each.losses, each.draws);
        EXPECT_NEAR(donut.winGraphFillAmount, each.win, 1e-5) << each.wins << each.losses << each.draws;
        EXPECT_NEAR(donut.loseGraphFillAmount, each.lose, 1e-5);
        EXPECT_NEAR(donut.drawGraphFillAmount, each.draw, 1e-5);
        EXPECT_EQ(donut.targetPercentAmount, each.percent) << each.wins << each.losses << each.draws;
        EXPECT_EQ(donut.targetPercentTextColor, each.color);
    }
}

TEST(ProfileScreens, FiguresOfThePage) {
    EXPECT_EQ(Page::TopPercent(500, 1000), 50);
    // Place 1 of 1000 would be 0.1 percent and is raised to 1. A total of 0 gives 1 as well
    // instead of a division by zero, and a place beyond the total stops at 100.
    EXPECT_EQ(Page::TopPercent(1, 1000), 1);
    EXPECT_EQ(Page::TopPercent(3, 0), 1);
    EXPECT_EQ(Page::TopPercent(20, 10), 100);
    EXPECT_EQ(Page::ScoreChangeText(12), "+12");
    EXPECT_EQ(Page::ScoreChangeText(-7), "-7");
    // Only a gain gets a sign of its own; zero stays bare.
    EXPECT_EQ(Page::ScoreChangeText(0), "0");
    // Slots without data are filled up to three with the slot's index as the key and a count of 0,
    // so one entry is followed by "1" and "2". A full list passes unchanged. The two calls also
    // cover both kinds of input.
    EXPECT_THAT(Page::FillSlots(std::vector<Tope3DataItem>{{"C0001", 4}}),
                ElementsAre(Pair("C0001", 4), Pair("1", 0), Pair("2", 0)));
    EXPECT_THAT(Page::FillSlots(Page::SlotData{{"C0001", 4}, {"C0002", 3}, {"C0003", 2}}),
                ElementsAre(Pair("C0001", 4), Pair("C0002", 3), Pair("C0003", 2)));
}

// A failed reply for the next player must not leave the previous player's figures on the page.
TEST(ProfileScreens, APageForgetsThePreviousPlayersRecords) {
    InterfaceStage stage;
    const Ref<Page> page = Object::Create("Page")->AddComponent<Page>();
    page->SetData("first");
    page->SetSeasonRecordData("first", "First", "C0001", 2, 900, 10, 1, 5);
    page->SetUserData({.ID = "first", .currentSeasonRankScore = 900});
    // Makes sure that a record was held, since the checks at the end would otherwise pass on a
    // page that never had one.
    EXPECT_TRUE(page->SeasonRecord());
    page->SetData("second");
    // Asking needs the hub, which this stage lacks; the page forgets as it asks.
    page->Open();
    EXPECT_FALSE(page->SeasonRecord());
    EXPECT_FALSE(page->RefData());
}

TEST(ProfileScreens, TheOlderRankingListShowsAtMostFiftyCurrentRowsAndSaysWhichSeasonIsMissing) {
    InterfaceStage stage;
    // The row is an inactive model for the copies, and the creator is set to 2 items. The fifty
    // rows found later prove that the list sets the number from its data.
    const auto list = stage.Place<RankPopUpUI_Personal>(R"(List: {size: [600, 500],
        children: {Content: {components: {GridLayout: {spacing: 10}}},
                   Row: {active: false, size: [500, 100], components: {CurrentSeasonUserRankingInfoUI: {userName: Name}},
                         children: {Name: {components: {Label: }}}},
                   NoCurrent: {components: {Label: }}, NoLast: {components: {Label: }}},
        components: {ScrollView: {content: Content}, CustomScrollItemCreator: {itemTemplate: Row, itemCount: 2},
                     CustomScroll: {scrollType: VARIABLE_VERTICAL},
                     RankPopUpUI_Personal: {itemCreator: ., notCSUserrankingLabel: NoCurrent, notLSUserRankingLabel: NoLast}}})");
    std::vector<UserRankingData> current;
    // Two players more than the list may show, so that the cut can be seen. The last row must be
    // P50, which means the surplus is dropped from the end.
    for (int place = 1; place <= 52; ++place)
        current.push_back({.nickname = "P" + std::to_string(place), .ranking = place});
    list->SetRankingDatas(current, {});
    list->UpdateView();
    stage.Frames(2);
    const auto rows = list->GetObject()->FindChild("Content")->FindAllInChildren<CurrentSeasonUserRankingInfoUI>();
    // Stops the test on a wrong count, because back() on an empty list is undefined.
    ASSERT_EQ(rows.size(), RankPopUpUI_Personal::maxPersonalCSRanking);
    EXPECT_EQ(rows.back()->FindInChildren<Label>()->Text(), "P50");
    EXPECT_FALSE(list->GetObject()->FindChild("NoCurrent")->IsActive());
    // Last season's list was given empty, so its notice shows while the one for the current season
    // stays hidden.
    EXPECT_TRUE(list->GetObject()->FindChild("NoLast")->IsActive());

    using enum RankPopUpUI_Personal::ESeason;
    EXPECT_EQ(list->GetItemData(static_cast<int>(Current), 1).nickname, "P2");
    EXPECT_EQ(list->GetItemData(static_cast<int>(Last), 0).nickname, "");
    // An index beyond the list and an unknown season both give an empty row, but only the season
    // is reported: exactly one problem is expected, and it names 7.
    EXPECT_EQ(list->GetItemData(7, 0).nickname, "");
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(testing::HasSubstr("ESeason(7) not implemented")));
}

TEST(ProfileScreens, BandsWriteTheirRanges) {
    const auto band = [](ESeasonScoreType type, int lowest, int highest) {
        return SeasonRewardItemUI::SelectScoreText(
            type, SeasonRewardData{.scoreType = type, .lowestScore = lowest, .highestScore = highest});
    };
    // An upper bound above 5700 is written as 5700 with a plus sign, while exactly 5700 stays
    // plain.
    EXPECT_EQ(band(ESeasonScoreType::Score, 5000, 9999), "5000 ~ 5700+");
    EXPECT_EQ(band(ESeasonScoreType::Score, 0, 5700), "0 ~ 5700");
    EXPECT_EQ(band(ESeasonScoreType::Rank, 1, 1), "1");
    // The smaller place comes first whichever field holds it, and a band of one place is written
    // as a single number.
    EXPECT_EQ(band(ESeasonScoreType::Rank, 11, 2), "2 ~ 11");
    EXPECT_EQ(SeasonRewardItemUI::SelectScoreText(ESeasonScoreType::Rank, std::nullopt), "");
}

TEST(ProfileScreens, RecordsAndTheRankingDay) {
    EXPECT_EQ(PersonalMatchRecordItemUI_New::ResultWord(EGameResult::WIN), Word("WIN", "58F52EFF"));
    EXPECT_EQ(PersonalMatchRecordItemUI_New::ResultWord(EGameResult::DRAW).second, "B4B4B4FF");
    // A match without a result gives an empty word and an empty colour.
    EXPECT_EQ(PersonalMatchRecordItemUI_New::ResultWord(EGameResult::NONE), Word());
    // The key joins the user and the day without leading zeros and drops the time, so it stays the
    // same for later moments of that day. An unreadable date gives an empty key.
    EXPECT_EQ(RankPopUpUI_Total::DayKey("u1", "2026-03-04T05:06:07.000Z"), "u1_rank_2026/3/4");
    EXPECT_EQ(RankPopUpUI_Total::DayKey("u1", "not a date"), "");
}

}  // namespace
}  // namespace duelgate::test
