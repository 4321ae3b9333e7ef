/*
 * Checks how a player's match history is stored in a file and read back. Records go in through one
 * manager and are mostly checked through a second one that loads the same file, so the tests cover
 * the stored form and not just memory. In memory position 0 is the newest match, while the helper
 * below turns the list round to oldest first. The other tests damage the file or a row of it, and
 * check the columns a record writes.
 */
#include <gmock/gmock.h>

#include "game/core/XmlDataManager.h"
#include "game/lobby/data/UserMatchRecordDataManager_New.h"
#include "platform/collections/Lists.h"
#include "platform/storage/Files.h"
#include "platform/storage/Profile.h"
#include "support/GameStage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Match n was played n minutes into 2021.
PersonalMatchRecordData Match(int n) {
    PersonalMatchRecordData record;
    record.date = DateTime(2021, 1, 1).AddMinutes(n).ToText();
    record.gameResult = EGameResult::WIN;
    // The gold doubles as the match's number, so a test can tell from it which records were kept.
    record.goldReward = n;
    // The space, the quotes, the markup signs and the Korean letter must all come back unchanged
    // from the XML file.
    record.redUserInfo = {
        .userID = "ri val", .userNickname = "적 \"<&>\"", .csRankScore = 800, .deckDatas = {{"C0001", 2, 1}}};
    return record;
}

std::vector<PersonalMatchRecordData> Matches(int first, int count) {
    std::vector<PersonalMatchRecordData> records;
    for (int n = first; n < first + count; ++n) records.push_back(Match(n));
    return records;
}

class MatchHistory : public testing::Test {
protected:
    /// The gold of every stored match, oldest first, as a new store reads the file.
    std::vector<int> Stored() const {
        // This manager starts with nothing in memory, so what it holds after Initialize() was read
        // from the file.
        UserMatchRecordDataManager_New reloaded;
        reloaded.Initialize("me");
        std::vector<int> gold;
        // Positions run from the newest on, so putting each record at the front ends with the
        // oldest first.
        for (const auto& [position, record] : reloaded.PersonalMatchRecordDatas())
            gold.insert(gold.begin(), record.goldReward);
        return gold;
    }

    GameStage stage;
    UserMatchRecordDataManager_New history;
};

TEST_F(MatchHistory, KeepsTheNewestFortyAndShowsTheNewestFirst) {
    history.Initialize("me");
    EXPECT_TRUE(history.IsLoaded());
    EXPECT_EQ(history.GetLastDataRecvedTime(), "");

    history.AddUserMatchRecordDatas(Matches(0, 38));
    // 38 + 5 = 43 records are 3 over the limit of 40. Matches 0 to 2 go, 3 is the oldest left and
    // 42 the newest.
    history.AddUserMatchRecordDatas(Matches(38, 5));
    EXPECT_EQ(Lists::Count(Stored()), 40);
    EXPECT_EQ(Stored().front(), 3);
    EXPECT_EQ(history.PersonalMatchRecordDatas().At(0).goldReward, 42);
    EXPECT_EQ(history.GetLastDataRecvedTime(), Match(42).date);

    const PersonalMatchRecordData newest = history.PersonalMatchRecordDatas().At(0);
    EXPECT_EQ(newest.redUserInfo.deckDatas.at(0).cardCount, 2);
    EXPECT_EQ(newest.redUserInfo.userNickname, "적 \"<&>\"");
    EXPECT_EQ(newest.gameResult, EGameResult::WIN);

    // A batch larger than the limit is kept whole, and the next one trims the file first.
    history.AddUserMatchRecordDatas(Matches(100, 45));
    // The 40 records stored before have all made room for the 45 new ones.
    EXPECT_EQ(Lists::Count(Stored()), 45);
    // The 45 are first cut by 5 to matches 105 to 144. The new record then pushes out 105, which
    // leaves 106 to 144 and 200, again 40.
    history.AddUserMatchRecordDatas(Matches(200, 1));
    EXPECT_TRUE(stage.log.Contains("5개의 데이터를 삭제하였습니다."));
    const std::vector<int> kept = Stored();
    EXPECT_EQ(Lists::Count(kept), 40);
    EXPECT_EQ(kept.front(), 106);
    EXPECT_EQ(kept.back(), 200);

    // An empty batch is no problem and stays silent, while a missing one is reported. Neither
    // changes the file.
    history.AddUserMatchRecordDatas(std::vector<PersonalMatchRecordData>());
    history.AddUserMatchRecordDatas(std::nullopt);
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("UserMatchRecordDataManager")));
    EXPECT_EQ(Lists::Count(Stored()), 40);
}

TEST_F(MatchHistory, ADamagedFileOrRowStartsAfresh) {
    const auto folder = Profile::DataFolder() / "a_lib";
    std::filesystem::create_directories(folder);
    // The file's name is a fixed prefix followed by the user id given to Initialize().
    ASSERT_TRUE(SaveFile(folder / "c0002me.txt", "rubbish"));
    history.Initialize("me");
    EXPECT_TRUE(history.PersonalMatchRecordDatas().IsEmpty());
    EXPECT_THAT(stage.TakeProblems(), testing::SizeIs(1));
    history.AddUserMatchRecordDatas(Matches(0, 2));
    // Adding records writes a new file under the old name, so the unreadable one must have been
    // put aside first.
    EXPECT_EQ(ReadFile(folder / "c0002me.txt.damaged"), "rubbish") << "the damaged file was written over";

    auto table = XmlDataManager::LoadXmlData("c0002me", XmlDataDic::EType::USER_DIRECTORY);
    // Breaks the record in the row of match 1 but leaves the row's date alone.
    table->ChangeData("Date", Match(1).date, "MatchData", "{broken");
    ASSERT_TRUE(XmlDataManager::SaveXmlData(table));
    UserMatchRecordDataManager_New reloaded;
    reloaded.Initialize("me");
    // Match 1 is the newest and so has position 0. Its position stays empty, and match 0 is not
    // moved up into it.
    EXPECT_FALSE(reloaded.PersonalMatchRecordDatas().Contains(0));
    EXPECT_EQ(reloaded.PersonalMatchRecordDatas().At(1).goldReward, 0);
    // The time comes from the date column, so the broken row still counts as received.
    EXPECT_EQ(reloaded.GetLastDataRecvedTime(), Match(1).date);
}

TEST(MatchRecord, ItsOwnRowNamesTheTiersAndResults) {
    PersonalMatchRecordData record = Match(3);
    record.matchType = EMatchType::PERSONAL;
    record.myUserInfo = {.userID = "me", .userNickname = "Ann", .csRankScore = 1600, .mainCardNo = "C0002"};
    // The columns are checked by position, so moving one in CreateXmlDatas() fails here. The row
    // holds the tier's name and not the score: 1600 becomes PLATINUM and 800 becomes GOLD.
    const auto columns = record.CreateXmlDatas();
    EXPECT_EQ(columns.at(0), (XmlData{"MatchType", "1"}));
    EXPECT_EQ(columns.at(3), (XmlData{"Blue_CSRRating", "PLATINUM"}));
    EXPECT_EQ(columns.at(8), (XmlData{"Red_CSRRating", "GOLD"}));
    EXPECT_EQ(columns.at(13), (XmlData{"GameResult", "WIN"}));
    EXPECT_EQ(columns.back(), (XmlData{"RankOrLeagueScore", "0"}));
}

}  // namespace
}  // namespace duelgate::test
