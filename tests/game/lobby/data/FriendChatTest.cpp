/*
 * Checks how friend conversations are merged, dated, counted, trimmed and stored.
 * `FriendChatDataManager` keeps the groups in memory and writes a list, "c0003" plus the user's
 * id, and one file per conversation. What was pushed or is still unread stays in memory, so the
 * tests compare the groups at hand with those that a fresh manager loads. `Initialize` comes
 * before any other use of a manager, and `Save` before the files are read. The clock stands still,
 * which makes every age exact.
 */
#include <gmock/gmock.h>

#include "game/core/XmlDataManager.h"
#include "game/lobby/data/FriendChatDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "platform/collections/Lists.h"
#include "platform/storage/Files.h"
#include "platform/storage/Profile.h"
#include "platform/time/Clock.h"
#include "support/GameStage.h"

namespace duelgate::test {
namespace {

using enum EChatDataType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Noon, so 11 hours later is still the same day and 12 hours later is the next.
const DateTime kStart{2021, 3, 4, 12};

/// From the friend to the player.
FriendChatData From(const std::string& friendId, DateTime sent, EChatDataType type = OtherChattingMsg,
                    std::string msg = "hi") {
    return {.senderId = friendId,
            .senderNickname = friendId + "'s",
            .recverId = "me",
            .recverNickname = "Me",
            .dataType = type,
            .msgJson = std::move(msg),
            .sendDate = sent.ToText()};
}

/// Each entry of a conversation, as its kind and the minutes since the start.
std::vector<std::string> Entries(const FriendChatDataManager::Group& group) {
    // A conversation that does not exist gives an empty list, like one without entries.
    if (!group) return {};
    return Lists::Map(group->chatDatas, [](const ChatGroupData::Entry& entry) {
        const auto sent = DateTime::TryParseExact(entry->sendDate, DateTime::kIsoFormat);
        // An entry five minutes after the start reads "OtherChattingMsg@5", one sent a day before
        // it "@-1440". A date that can't be parsed gives -1.
        return Format("{0}@{1}", entry->dataType, sent ? (*sent - kStart).TotalMinutes() : -1.0);
    });
}

// The clock and the user are set here, but `chats` is left uninitialized: many tests must first
// write the files that its `Initialize` reads.
class FriendChat : public testing::Test {
protected:
    FriendChat() {
        Clock::Stop(kStart);
        UserInfo::Instance().SetUserID("me");
    }

    /// What the next visit of the lobby loads.
    FriendChatDataManager Reloaded() const {
        FriendChatDataManager reloaded;
        reloaded.Initialize("me");
        return reloaded;
    }

    std::vector<std::string> Listed() const {
        const auto list = XmlDataManager::LoadXmlData("c0003me", XmlDataDic::EType::USER_DIRECTORY);
        if (!list) return {};
        // Despite its name, `SenderId` holds the name of the conversation, such as "c0005-me-bob",
        // and not the friend's id.
        return Lists::Map(list->Rows(), [](const XmlElement& row) { return row.Attribute("SenderId"); });
    }

    /// Writes one read conversation for each friend, whose entry was sent so many minutes after the start.
    void Write(const std::vector<std::pair<std::string, double>>& conversations) {
        // A manager of its own does the writing, so `chats` knows nothing of the conversations
        // until it loads them.
        FriendChatDataManager writer;
        writer.Initialize("me");
        for (const auto& [friendId, minutes] : conversations)
            writer.AppendData(From(friendId, kStart.AddMinutes(minutes)), true);
        writer.Save();
    }

    GameStage stage;
    FriendChatDataManager chats;
};

TEST_F(FriendChat, AnEmptyListLoadsAndWritesNothing) {
    chats.Initialize("me");
    EXPECT_TRUE(chats.GetGroupDataEtor().IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(Profile::DataFolder() / "a_lib/c0003me.txt"));
    // With no entries at hand the date is seven days before now.
    EXPECT_EQ(chats.GetLastDataRecvedTime(), kStart.AddDays(-7).ToText());
}

TEST_F(FriendChat, TheMergeWritesWhatWasReadAndKeepsTheRestInMemory) {
    chats.Initialize("me");
    // Bob was read up to minute 60 and cat up to minute 0. So bob's entry at 120 and cat's at 5
    // are unread, while bob's at 0 and cat's of the day before are read.
    const OrderedMap<std::string, std::string> lastRead = {{"bob", kStart.AddHours(1).ToText()},
                                                           {"cat", kStart.ToText()}};
    // The entries come unsorted. The last argument names the friends: dan is not among them, and
    // his entry is dropped.
    chats.AddDatas(
        lastRead,
        {From("bob", kStart.AddHours(2)), From("cat", kStart.AddMinutes(5)),
         From("bob", kStart, OtherChattingMsg, "안녕 \"<&>\"\n"), From("dan", kStart), From("cat", kStart.AddDays(-1))},
        {"bob", "cat"});
    // Sorted by date, with a separator carrying the date of the first entry of each day. Bob's two
    // entries share a day and one separator; cat's lie on two days and get two.
    EXPECT_THAT(Entries(chats.TryGetGroupData("c0005-me-bob")),
                ElementsAre("TimeLine@0", "OtherChattingMsg@0", "OtherChattingMsg@120"));
    EXPECT_THAT(Entries(chats.TryGetGroupData("c0005-me-cat")),
                ElementsAre("TimeLine@-1440", "OtherChattingMsg@-1440", "TimeLine@5", "OtherChattingMsg@5"));
    EXPECT_FALSE(chats.TryGetGroupData("c0005-me-dan"));
    EXPECT_EQ(chats.TryGetGroupData("c0005-me-bob")->GetUpdatedCount(), 1);
    chats.Save();

    const FriendChatDataManager next = Reloaded();
    // Cat's last written entry is a day older than bob's, and cat stands first in the list.
    EXPECT_THAT(Listed(), ElementsAre("c0005-me-cat", "c0005-me-bob"));
    // The unread entry at minute 120 did not get into the file. The last date given for bob is
    // therefore that of the read entry, minute 0.
    EXPECT_THAT(Entries(next.TryGetGroupData("c0005-me-bob")), ElementsAre("TimeLine@0", "OtherChattingMsg@0"));
    EXPECT_THAT(Entries(next.TryGetGroupData("c0005-me-cat")), ElementsAre("TimeLine@-1440", "OtherChattingMsg@-1440"));
    EXPECT_EQ(next.FriendLastDate().ValueOr("bob"), kStart.ToText());
    EXPECT_EQ(next.FriendLastDate().ValueOr("cat"), kStart.AddDays(-1).ToText());
    const FriendChatData& back = *next.TryGetGroupData("c0005-me-bob")->chatDatas.back();
    EXPECT_EQ(back.senderNickname, "bob's");
    // Quotes, angle brackets, an ampersand, Hangul and a line break all have to survive the XML.
    EXPECT_EQ(back.msgJson, "안녕 \"<&>\"\n");
    EXPECT_EQ(back.GetFriendId(), "bob");
    EXPECT_EQ(back.GetMyNickname(), "Me");
    EXPECT_FALSE(back.isRead);
}

TEST_F(FriendChat, AConversationLapsesThirtyDaysAfterItsLastEntry) {
    // One sixtieth of a minute is one second. On the clock set below, bob's entry is exactly 30
    // days old and stays, while cat's is a second older and lapses.
    Write({{"bob", 1.0 / 60}, {"cat", 0}});
    Clock::Stop(kStart.AddDays(30).AddSeconds(1));
    chats.Initialize("me");
    EXPECT_THAT(Entries(chats.TryGetGroupData("c0005-me-bob")), SizeIs(2));
    EXPECT_FALSE(chats.TryGetGroupData("c0005-me-cat"));
    EXPECT_THAT(Listed(), ElementsAre("c0005-me-bob"));
    // The lapsed conversation's file can still be loaded, but has no rows left.
    EXPECT_EQ(XmlDataManager::LoadXmlData("c0005-me-cat", XmlDataDic::EType::USER_DIRECTORY)->Count(), 0);
    // Although the entry kept is 30 days old, the date goes back no further than seven days.
    EXPECT_EQ(chats.GetLastDataRecvedTime(), Clock::UtcNow().AddDays(-7).ToText());
}

TEST_F(FriendChat, BeyondAHundredTheOldestConversationsLeaveTheFiles) {
    std::vector<std::pair<std::string, double>> conversations;
    // f0 is sent at minute 100 and f100 at minute 0, which makes f100 the oldest and the one to
    // go.
    for (int n = 0; n < 101; ++n) conversations.emplace_back(Format("f{0}", n), 100 - n);
    Write(conversations);
    chats.Initialize("me");
    EXPECT_THAT(Listed(), SizeIs(100));
    EXPECT_FALSE(Lists::Contains(Listed(), "c0005-me-f100"));
    // The limit holds for the files only; in memory all 101 conversations remain for this visit.
    EXPECT_EQ(chats.GetGroupDataEtor().Count(), 101);
    EXPECT_EQ(XmlDataManager::LoadXmlData("c0005-me-f100", XmlDataDic::EType::USER_DIRECTORY)->Count(), 0);
}

TEST_F(FriendChat, TheSurplusIsCountedAfterTheExpiredAreGone) {
    std::vector<std::pair<std::string, double>> conversations;
    // The first ten are 31 days old and lapse, which leaves 95, below the limit. A surplus of 5
    // counted from all 105 and then taken from the live ones would cost f10, the oldest of them,
    // so f10 is looked for below.
    for (int n = 0; n < 105; ++n) conversations.emplace_back(Format("f{0}", n), n < 10 ? -31 * 24 * 60 : n);
    Write(conversations);
    chats.Initialize("me");
    EXPECT_THAT(Listed(), SizeIs(95));
    EXPECT_EQ(chats.GetGroupDataEtor().Count(), 95);
    EXPECT_TRUE(Lists::Contains(Listed(), "c0005-me-f10"));
}

TEST_F(FriendChat, OnlyLiveInvitationsSurviveTheLoad) {
    FriendChatDataManager writer;
    writer.Initialize("me");
    // At the load the clock is one second past the start: bob's invitation is 1 s old and lives,
    // cat's is 60 s old and is gone, and her conversation with it. Dan's invitation goes together
    // with the separator of its day, but his text of the day before that stays.
    writer.AppendData(From("bob", kStart, MatchRequesting, "guid-1"), true);
    writer.AppendData(From("cat", kStart.AddSeconds(-59), MatchRequesting, "guid-2"), true);
    writer.AppendData(From("dan", kStart.AddDays(-2)), true);
    writer.AppendData(From("dan", kStart.AddDays(-1).AddSeconds(-1), MatchRequesting, "guid-3"), true);
    writer.Save();

    Clock::Stop(kStart.AddSeconds(1));
    chats.Initialize("me");
    EXPECT_THAT(Entries(chats.TryGetGroupData("c0005-me-bob")), ElementsAre("TimeLine@0", "MatchRequesting@0"));
    EXPECT_FALSE(chats.TryGetGroupData("c0005-me-cat"));
    EXPECT_THAT(Entries(chats.TryGetGroupData("c0005-me-dan")),
                ElementsAre("TimeLine@-2880", "OtherChattingMsg@-2880"));
    EXPECT_EQ(XmlDataManager::LoadXmlData("c0005-me-cat", XmlDataDic::EType::USER_DIRECTORY)->Count(), 0);
    // The removal reaches the file as well: the separator and the text are the two rows left.
    EXPECT_EQ(XmlDataManager::LoadXmlData("c0005-me-dan", XmlDataDic::EType::USER_DIRECTORY)->Count(), 2);
}

TEST_F(FriendChat, ADaySeparatorStandsBeforeTheFirstEntryOfADay) {
    chats.Initialize("me");
    const struct {
        DateTime sent;
        bool separated;
    } cases[] = {{kStart, true},
                 {kStart.AddHours(11), false},
                 {kStart.AddHours(12), true},
                 {kStart.AddDays(31), true},
                 {kStart.AddDays(31 + 365), false}};
    // The cases build on each other in one conversation, each compared with the entry before it.
    // The last falls on the same day and month as the one before, a year later, and gets no
    // separator.
    for (const auto& [sent, separated] : cases) {
        const auto group = chats.TryGetGroupData("c0005-me-bob");
        // Before the first entry there is no group, which counts as zero. An entry adds 1, or 2
        // with its separator.
        const int before = group ? Lists::Count(group->chatDatas) : 0;
        chats.AddData(From("bob", sent));
        EXPECT_EQ(Lists::Count(chats.TryGetGroupData("c0005-me-bob")->chatDatas) - before, separated ? 2 : 1)
            << sent.ToText();
    }
    FriendChatData undated = From("bob", kStart);
    undated.sendDate = "soon";
    chats.AddData(undated);
    EXPECT_EQ(chats.TryGetGroupData("c0005-me-bob")->chatDatas.back()->dataType, OtherChattingMsg);
    // The entry next to last is the one from the final case, so the undated entry was added
    // without a separator.
    EXPECT_EQ(chats.TryGetGroupData("c0005-me-bob")->chatDatas.end()[-2]->dataType, OtherChattingMsg);
}

TEST_F(FriendChat, APushStaysInMemoryUntilTheConversationIsMade) {
    chats.Initialize("me");
    // `AddData` is the way of a push: the entry is in memory at once, but neither it nor its
    // conversation is written by `Save`.
    chats.AddData(From("bob", kStart));
    EXPECT_THAT(Entries(chats.TryGetGroupData("c0005-me-bob")), SizeIs(2));
    chats.Save();
    EXPECT_THAT(Listed(), IsEmpty());
    EXPECT_TRUE(Reloaded().GetGroupDataEtor().IsEmpty());

    // Making the conversation puts it on the list. The entry pushed before is still not written,
    // so a reload finds no conversation to show.
    ASSERT_TRUE(chats.TryCreateChatGroup("bob"));
    chats.Save();
    EXPECT_THAT(Listed(), ElementsAre("c0005-me-bob"));
    EXPECT_TRUE(Reloaded().GetGroupDataEtor().IsEmpty());

    // The day's separator came with the push, so the file has none.
    chats.AppendData(From("bob", kStart.AddMinutes(1)), true);
    chats.Save();
    EXPECT_THAT(Entries(Reloaded().TryGetGroupData("c0005-me-bob")), ElementsAre("OtherChattingMsg@1"));

    // Removes the group from memory right away and from the list with the next `Save`.
    chats.DeleteChatGroup("bob");
    chats.Save();
    EXPECT_THAT(Listed(), IsEmpty());
    EXPECT_FALSE(chats.TryGetGroupData("c0005-me-bob"));
}

TEST_F(FriendChat, NewEntriesAreCountedFromTheLastSeenDate) {
    // The friend's id is taken from the conversation's name. A name without a friend's part gives
    // an empty id.
    ChatGroupData group("c0005-me-bob", FriendChatDataManager::GetFriendIdXmlName("c0005-me-bob"));
    EXPECT_EQ(group.friendId, "bob");
    EXPECT_EQ(FriendChatDataManager::GetFriendIdXmlName("c0005-me"), "");
    group.chatDatas.push_back(std::make_shared<FriendChatData>(From("bob", kStart, TimeLine, "")));
    // A separator is no chat, so the last chat date is still empty, while `TryGetLastChatData`
    // does return the separator.
    EXPECT_EQ(group.GetLastChatDate(), "");
    EXPECT_EQ(group.TryGetLastChatData()->dataType, TimeLine);
    for (int minute : {1, 2, 3})
        group.chatDatas.push_back(std::make_shared<FriendChatData>(From("bob", kStart.AddMinutes(minute))));
    // Index 0 is the separator, so this is the entry of minute 1.
    group.chatDatas[1]->isRead = true;

    // Without a date the unread entries count, minutes 2 and 3. With one only the dates matter:
    // from the start on all three count, the read one too. Seen at minute 2, only minute 3 is
    // left, since an entry of the same date is not new.
    const struct {
        std::string seen;
        int count;
    } cases[] = {{"", 2}, {kStart.ToText(), 3}, {kStart.AddMinutes(2).ToText(), 1}, {kStart.AddHours(1).ToText(), 0}};
    for (const auto& [seen, count] : cases) EXPECT_EQ(group.GetUpdatedCount(seen), count) << seen;
    EXPECT_EQ(group.GetLastChatDate(), kStart.AddMinutes(3).ToText());
    // This gives the friend's nickname, although the friend is the sender of these entries.
    EXPECT_EQ(group.GetRecverNickname(), "bob's");
}

TEST_F(FriendChat, TheListDropsRowsWithoutAConversation) {
    Write({{"bob", 0}});
    auto list = XmlDataManager::LoadXmlData("c0003me", XmlDataDic::EType::USER_DIRECTORY);
    // Three rows that must go: one without a name, a repeat of bob, and one whose conversation has
    // no file.
    list->AppendData({{"SenderId", ""}});
    list->AppendData({{"SenderId", "c0005-me-bob"}});
    list->AppendData({{"SenderId", "c0005-me-ghost"}});
    ASSERT_TRUE(XmlDataManager::SaveXmlData(list));
    auto bob = XmlDataManager::LoadXmlData("c0005-me-bob", XmlDataDic::EType::USER_DIRECTORY);
    // A kind that can't be parsed does not cost the entry: it is reported and loaded with the
    // value 0, shown as "0@0" below.
    bob->AppendData({{"SendId", "bob"}, {"RecvId", "me"}, {"DataType", "text"}, {"SendDate", kStart.ToText()}});
    ASSERT_TRUE(XmlDataManager::SaveXmlData(bob));

    chats.Initialize("me");
    EXPECT_THAT(Listed(), ElementsAre("c0005-me-bob"));
    EXPECT_THAT(Entries(chats.TryGetGroupData("c0005-me-bob")), ElementsAre("TimeLine@0", "OtherChattingMsg@0", "0@0"));
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("DataType(text) can't parse to EChatDataType")));

    // A damaged list is set aside, and without a last good copy the list starts empty.
    const auto file = Profile::DataFolder() / "a_lib/c0003me.txt";
    std::filesystem::remove(LastCopyOf(file));
    ASSERT_TRUE(SaveFile(file, "rubbish"));
    EXPECT_TRUE(Reloaded().GetGroupDataEtor().IsEmpty());
    EXPECT_EQ(ReadFile(file.string() + ".damaged"), "rubbish");
    // Takes the problems raised by the damaged list; their text is not checked here.
    stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
