/*
 * Takes ZirChatDataManager through its round trip: notices are added to a list in memory, saved to
 * the user's file and read back by a second manager. Guids shows the list and Stored shows the
 * file, and comparing them tells which calls write: adding alone does not, while removing a notice
 * does. The clock stands still unless a test steps it, so send and expiry dates are exact.
 * Problems logged while reading damaged data are collected by the stage and matched by their text.
 */
#include <gmock/gmock.h>

#include "game/core/XmlDataManager.h"
#include "game/lobby/data/ZirChatDataManager.h"
#include "platform/collections/Lists.h"
#include "platform/storage/Files.h"
#include "platform/storage/Profile.h"
#include "platform/time/Clock.h"
#include "support/GameStage.h"

namespace duelgate::test {
namespace {

using enum EZirNoticationType;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

using Notice = ZirChatDataManager::Notice;

const DateTime kStart{2021, 6, 1, 12};

/// Sent n minutes after the start, and lapsing a day later.
Notice Make(std::string guid, int minute = 0, EZirNoticationType type = TYPE1) {
    auto notice = std::make_shared<ZirNotificationData>();
    notice->guid = std::move(guid);
    notice->dataType = type;
    notice->msgData = ZirNotificationMessage{.title = notice->guid};
    notice->sendDate = kStart.AddMinutes(minute).ToText();
    notice->ExpiredDate = kStart.AddMinutes(minute).AddDays(1).ToText();
    return notice;
}

std::vector<std::string> Guids(const ZirChatDataManager& inbox) {
    return Lists::Map(inbox.ZirChatGroup()->chatDatas, [](const Notice& notice) { return notice->guid; });
}

class ZirInbox : public testing::Test {
protected:
    ZirInbox() { Clock::Stop(kStart); }

    /// The inbox as the next start of the lobby finds it.
    std::vector<std::string> Stored() const {
        // A second manager has to read the file, so changes that the fixture's inbox has not saved
        // do not show up here.
        ZirChatDataManager reloaded;
        reloaded.Initialize("me");
        return Guids(reloaded);
    }

    // Members are built in this order: the stage stands before the inbox and before the data
    // folder is asked for, and it goes last.
    GameStage stage;
    ZirChatDataManager inbox;
    const std::filesystem::path file = Profile::DataFolder() / "a_lib/c0004meZir.txt";
};

TEST_F(ZirInbox, NoticesAreKeptInTheirOrderOnceSaved) {
    inbox.Initialize("me");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_THAT(Guids(inbox), SizeIs(0));

    Notice gift = Make("9f1c-20aa-4e", 1, TYPE3);
    // The quotes, angle brackets and Korean text must survive both the JSON of the message and the
    // XML around it.
    gift->msgData =
        ZirNotificationMessage{"Hi", "선물 \"<&>\"", std::nullopt, CS_Reward::RewardData{ERewardType::CASH, "5"}};
    gift->IsConfirmed = true;
    gift->approveStatus = EApproveStatus::APPROVED;
    inbox.AddData({Make("a", 0), gift});
    EXPECT_THAT(Stored(), SizeIs(0));

    inbox.Save();
    EXPECT_THAT(Stored(), ElementsAre("a", "9f1c-20aa-4e"));
    // The file puts a "G" before the guid, and reading takes it off again. Row 1 is the second
    // notice.
    EXPECT_EQ(inbox.ZirChatXml()->GetData(1, "Guid"), "G9f1c-20aa-4e");
    EXPECT_EQ(inbox.ZirChatXml()->GetData(1, "IsConfirmed"), "True");

    ZirChatDataManager reloaded;
    reloaded.Initialize("me");
    const ZirNotificationData& back = *reloaded.ZirChatGroup()->chatDatas.at(1);
    EXPECT_EQ(back.dataType, TYPE3);
    EXPECT_EQ(back.msgData->rewardData->contents, "5");
    EXPECT_EQ(back.msgData->body, "선물 \"<&>\"");
    EXPECT_FALSE(back.msgData->img);
    EXPECT_TRUE(back.IsConfirmed);
    EXPECT_FALSE(back.IsApprove);
    // The approval status does not come back from the file: APPROVED in memory is APPROVING after
    // a reload.
    EXPECT_EQ(back.approveStatus, EApproveStatus::APPROVING);
    EXPECT_EQ(back.ExpiredDate, gift->ExpiredDate);

    // A removal is written at once, and takes that very notice from the list.
    inbox.RemoveZirData(gift);
    EXPECT_THAT(Stored(), ElementsAre("a"));
    // This is another object with the same guid. The file's row is found by guid and goes, but the
    // list looks for the very object, so "a" stays in memory.
    inbox.RemoveZirData(Make("a"));
    EXPECT_THAT(Stored(), SizeIs(0));
    EXPECT_THAT(Guids(inbox), ElementsAre("a"));
}

TEST_F(ZirInbox, AnOlderPageGoesInFrontOnlyOfANotice) {
    inbox.Initialize("me");
    // With no notice in the list there is nothing to go in front of, so the page is dropped.
    inbox.AddData_First({Make("x"), Make("y")});
    EXPECT_THAT(Guids(inbox), SizeIs(0));

    inbox.AddData({Make("d", 10)});
    inbox.AddData_First({Make("a", 1), Make("b", 2), Make("c", 3)});
    EXPECT_THAT(Guids(inbox), ElementsAre("a", "b", "c", "d"));
    inbox.Save();
    EXPECT_THAT(Stored(), ElementsAre("a", "b", "c", "d"));
}

TEST_F(ZirInbox, ReturnedNoticesLeaveListAndFile) {
    inbox.Initialize("me");
    inbox.AddData({Make("a"), Make("b"), Make("c")});
    inbox.Save();
    // The second argument names returned guids, and unknown ones are skipped. Dropping "c" and "a"
    // writes the file, which takes the new "d" along without a call to Save.
    inbox.AddData({Make("d")}, {{"c"}, {"a"}, {"nowhere"}});
    EXPECT_THAT(Guids(inbox), ElementsAre("b", "d"));
    EXPECT_THAT(Stored(), ElementsAre("b", "d"));

    stage.log.Clear();
    // No guid matches, so nothing is written. The log was cleared first because the earlier saves
    // would show in it too.
    inbox.AddData({}, {{"nowhere"}});
    EXPECT_THAT(Guids(inbox), ElementsAre("b", "d"));
    EXPECT_FALSE(stage.log.Contains("Try Save Xml"));
}

TEST_F(ZirInbox, CountsWhatCameAfterTheLastSeenNotice) {
    inbox.Initialize("me");
    inbox.AddData({Make("a", 1), Make("b", 2), Make("c", 3)});
    const ZirChatGroupData& group = *inbox.ZirChatGroup();
    EXPECT_EQ(group.TryGetFirstData()->guid, "a");
    EXPECT_EQ(group.TryGetLastData()->guid, "c");
    // Only notices sent strictly after the seen time count: seen at minute 2 leaves "c" alone, and
    // seen at minute 3 leaves none. An empty or unreadable time counts all three.
    const struct {
        std::string seen;
        int count;
    } cases[] = {{"", 3},
                 {kStart.ToText(), 3},
                 {kStart.AddMinutes(2).ToText(), 1},
                 {kStart.AddMinutes(3).ToText(), 0},
                 {"rubbish", 3}};
    for (const auto& [seen, count] : cases) EXPECT_EQ(group.GetUpdatedCount(seen), count) << seen;
}

TEST_F(ZirInbox, OnlyGiftsLapse) {
    const Notice gift = Make("g", 0, TYPE3);
    const Notice gems = Make("s", 0, SHOP_CASH);
    EXPECT_FALSE(gift->IsRemoveItem());
    // Exactly one day on, the time equals the expiry date, and that already counts as expired.
    Clock::Step(TimeSpan::FromDays(1).TotalSeconds());
    EXPECT_TRUE(gift->IsExpired());
    EXPECT_TRUE(gift->IsRemoveItem());
    EXPECT_TRUE(gems->IsExpired());
    EXPECT_FALSE(gems->IsRemoveItem());
    EXPECT_TRUE(Make("5", 0, TYPE5)->IsRemoveItem());
}

TEST_F(ZirInbox, ADamagedFileOrRowKeepsWhatCanBeRead) {
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(SaveFile(file, "rubbish"));
    inbox.Initialize("me");
    EXPECT_THAT(Guids(inbox), SizeIs(0));
    EXPECT_THAT(stage.TakeProblems(), SizeIs(1));

    // Rows appended straight to the XML can hold values that a notice could not. Each bad cell
    // falls back by itself: "two" gives TYPE1 and "{" gives no message, while "TRUE" is read
    // whatever its case.
    inbox.ZirChatXml()->AppendData(
        {{"Guid", "Gbad"}, {"DataType", "two"}, {"MsgData", "{"}, {"IsConfirmed", "TRUE"}, {"IsApprove", "maybe"}});
    inbox.ZirChatXml()->AppendData({{"Guid", ""},
                                    {"DataType", "5"},
                                    {"MsgData", R"({"title": "t"})"},
                                    {"IsConfirmed", "false"},
                                    {"IsApprove", "false"}});
    // The list in memory is still empty here, yet Save must keep both appended rows.
    inbox.Save();
    ZirChatDataManager reloaded;
    reloaded.Initialize("me");
    EXPECT_THAT(stage.TakeProblems(),
                ElementsAre(HasSubstr("DataType(two)"), HasSubstr("MsgData"), HasSubstr("IsApprove(maybe)")));
    const auto& notices = reloaded.ZirChatGroup()->chatDatas;
    ASSERT_THAT(notices, SizeIs(2));
    EXPECT_EQ(notices[0]->guid, "bad");
    EXPECT_EQ(notices[0]->dataType, TYPE1);
    EXPECT_FALSE(notices[0]->msgData);
    EXPECT_TRUE(notices[0]->IsConfirmed);
    EXPECT_EQ(notices[1]->guid, "");
    EXPECT_EQ(notices[1]->dataType, TYPE5);
    EXPECT_EQ(notices[1]->msgData->title, "t");
}

TEST_F(ZirInbox, BackendListsSetTheFlagsInMemory) {
    inbox.Initialize("me");
    inbox.AddData({Make("a"), Make("b")});
    // The list names what is not confirmed, so "b" becomes confirmed by its absence. The empty
    // guid is logged and skipped.
    inbox.UpdateNotConfirmedList({"a", ""});
    EXPECT_FALSE(inbox.ZirChatGroup()->chatDatas[0]->IsConfirmed);
    EXPECT_TRUE(inbox.ZirChatGroup()->chatDatas[1]->IsConfirmed);
    inbox.UpdateApproveItemList({{"b", EApproveStatus::APPROVED}});
    EXPECT_FALSE(inbox.ZirChatGroup()->chatDatas[0]->IsApprove);
    EXPECT_TRUE(inbox.ZirChatGroup()->chatDatas[1]->IsApprove);
    EXPECT_EQ(inbox.ZirChatGroup()->chatDatas[1]->approveStatus, EApproveStatus::APPROVED);
    // A list without one usable guid must not confirm the rest: "a" stays unconfirmed although it
    // is not named.
    inbox.UpdateNotConfirmedList({""});
    EXPECT_FALSE(inbox.ZirChatGroup()->chatDatas[0]->IsConfirmed);
    EXPECT_THAT(stage.TakeProblems(), Each(HasSubstr("List Guid is empty")));
}

}  // namespace
}  // namespace duelgate::test
