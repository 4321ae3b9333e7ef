/*
 * Checks the badges of the lobby: what a player has already seen is recorded per area, and
 * `GetAllUpdateInfo` compares that record with the present data. `UpdateUserInfo` marks an area as
 * seen, in the file too when its flag is true. The data itself comes from `UserInfo` and
 * `LobbyDataManager`, which the tests change between the checks. Unloading and loading again shows
 * what the file kept. `LoadUserClientInfo` has to come first, and it needs a user id.
 */
#include <gmock/gmock.h>

#include "game/core/XmlDataManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserClientInfo.h"
#include "game/lobby/data/UserInfo.h"
#include "platform/collections/Lists.h"
#include "platform/storage/Files.h"
#include "platform/storage/Profile.h"
#include "platform/time/Clock.h"
#include "support/LoadedStage.h"

namespace duelgate::test {
namespace {

using enum EUserInfoType;
using testing::ElementsAre;
using testing::IsEmpty;

// Keeps the announced areas in the order of the calls, repeats included. Tests clear `heard` where
// the announcements of the load would get in the way.
struct Ear : Tracked, IListener<EUserInfoType> {
    void Listen(EUserInfoType area) override { heard.push_back(area); }
    std::vector<EUserInfoType> heard;
};

// Members are made in the order of their declaration and before the constructor's body: the stage
// comes first, and `badges` refers into `store`, which therefore has to stand above it.
class Badges : public testing::Test {
protected:
    Badges() {
        // With the clock stopped, dates written during a test can be compared as exact text.
        Clock::Stop(now);
        user.SetUserID("me");
        // C0003 is listed with no copies. It does not count as owned, so it is absent from the
        // first file and can turn up later as a new card.
        user.inventory.SetInventory({{.cardNo = "C0001", .haveCardCount = 2},
                                     {.cardNo = "C0002", .haveCardCount = 1},
                                     {.cardNo = "C0003", .haveCardCount = 0}});
        // Only E1, added with true, gets into the file of the first visit; E2 does not.
        user.emoticonInventory.AddEmoticons("E2", false);
        user.emoticonInventory.AddEmoticons("E1", true);
        user.emoticonInventory.SortEmoticons();
        // Registered before any load, so the announcements of the load itself are heard as well.
        badges.RegistListener(&ear);
    }

    /// The rows of the file, each as its attributes in order.
    std::vector<std::vector<XmlData>> File() const {
        // The file is named after the user, "c0001me" for the id "me". Without a table the result
        // is an empty list.
        const auto table = XmlDataManager::LoadXmlData("c0001" + user.Id, XmlDataDic::EType::USER_DIRECTORY);
        if (!table) return {};
        return Lists::Map(table->Rows(), &XmlElement::attributes);
    }

    bool HasNew(EUserInfoType area) const { return badges.GetAllUpdateInfo(area).hasNew; }

    LoadedStage stage;
    const DateTime now{2021, 3, 4, 12};
    UserInfo& user = UserInfo::Instance();
    const Ref<LobbyDataManager> store = Object::Create("Store")->AddComponent<LobbyDataManager>();
    UserClientInfo& badges = store->UserClientInfos();
    Ear ear;
};

TEST_F(Badges, AFirstVisitCountsWhatThePlayerOwnsAsSeen) {
    badges.LoadUserClientInfo();
    // Each row starts with its `DataType`, followed by one attribute per item. For cards the value
    // is the number of copies seen.
    EXPECT_THAT(File(),
                ElementsAre(ElementsAre(XmlData{"DataType", "CardInfo"}, XmlData{"C0001", "2"}, XmlData{"C0002", "1"}),
                            ElementsAre(XmlData{"DataType", "EmoticonInfo"}, XmlData{"E1", "1"})));
    EXPECT_FALSE(HasNew(CARD_INFO));
    EXPECT_FALSE(HasNew(EMOTICON_INFO));
    // The first visit takes cards and emoticons as seen but not the shop, which has no row in the
    // file and shows as new.
    EXPECT_TRUE(HasNew(SHOP_INFO));
    EXPECT_FALSE(badges.IsConfirmedShop());
    // This is the number of calls, not of different areas.
    EXPECT_EQ(ear.heard.size(), 9u);

    // More copies of a seen card are nothing new; a first copy is.
    user.inventory.IncludeCard({.cardNo = "C0002", .haveCardCount = 2}, false);
    EXPECT_FALSE(HasNew(CARD_INFO));
    user.inventory.IncludeCard({.cardNo = "C0003", .haveCardCount = 1}, false);
    EXPECT_TRUE(HasNew(CARD_INFO));
    EXPECT_THAT(badges.GetAllNewCardNos(), ElementsAre("C0003"));
    EXPECT_TRUE(badges.GetUpdateInfoByKey(CARD_INFO, "C0003"));
    // This check does look at the copies: C0002 was recorded with 1 and now has more, so it is
    // updated although its area showed nothing new for it.
    EXPECT_TRUE(badges.isCardUpdated("C0002"));

    // Unsaved, the change is gone at the next visit; the area updated last comes last in the file.
    badges.UpdateUserInfo(CARD_INFO, false);
    badges.UnloadUserClientInfo();
    badges.LoadUserClientInfo();
    EXPECT_TRUE(HasNew(CARD_INFO));
    badges.UpdateUserInfo(CARD_INFO, true);
    badges.UnloadUserClientInfo();
    badges.LoadUserClientInfo();
    EXPECT_FALSE(HasNew(CARD_INFO));
    EXPECT_EQ(File().back().front().value, "CardInfo");
    EXPECT_EQ(badges.GetAllUpdateInfo(EConfirmDateType::SHOP_PAGE), UpdateInfo());
}

TEST_F(Badges, ADamagedFileStartsAfresh) {
    // The file must lie there before the first load, so its folder is made by hand.
    std::filesystem::create_directories(Profile::DataFolder() / "a_lib");
    ASSERT_TRUE(SaveFile(Profile::DataFolder() / "a_lib/c0001me.txt", "rubbish"));
    badges.LoadUserClientInfo();
    // The same two rows as on a first visit, cards and emoticons: the rubbish is replaced by what
    // the player owns now.
    EXPECT_EQ(File().size(), 2u);
    EXPECT_FALSE(HasNew(CARD_INFO));
    // The damaged file is kept beside the new one.
    EXPECT_EQ(ReadFile(Profile::DataFolder() / "a_lib/c0001me.txt.damaged"), "rubbish");
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(testing::HasSubstr("has been set aside")));

    // Without a user id there is no file to name. The load gives up with a problem and leaves the
    // object unloaded. A separate object is used, so the one in `store` keeps its state.
    UserInfo::Instance().SetUserID("");
    UserClientInfo nobody;
    nobody.LoadUserClientInfo();
    EXPECT_FALSE(nobody.isLoaded());
    EXPECT_THAT(stage.TakeProblems(), ElementsAre("UserClientInfo : UserID를 찾을 수 없습니다."));
}

TEST_F(Badges, IdsThatAreNoXmlNamesAreEscapedBothWays) {
    // A character that a name may not hold becomes `_xHHHH_` with its code in four hex digits: a
    // space is 0020, a quote 0022, an @ 0040. A digit is escaped only in first place, as in "1st".
    // Hyphens, dots and Hangul stay as they are.
    const struct {
        const char* name;
        const char* stored;
    } names[] = {{"G9f1c20aa", "G9f1c20aa"}, {"Gann bob", "Gann_x0020_bob"}, {"G\"q\"@x", "G_x0022_q_x0022__x0040_x"},
                 {"G한글", "G한글"},         {"1st", "_x0031_st"},           {"c0005-me-a.b", "c0005-me-a.b"}};
    for (const auto& [name, stored] : names) EXPECT_EQ(UserClientInfo::ToXmlName(name), stored) << name;
    // The hyphens of the id are dropped and a G is put in front, which also keeps a leading digit
    // out of first place.
    EXPECT_EQ(UserClientInfo::CreateGiftXmlAttributeName("9f1c-20aa-4e"), "G9f1c20aa4e");

    // The user's id has such characters too, so the name of the file is put to the test along with
    // the keys inside it.
    user.SetUserID("ann @\"x");
    badges.LoadUserClientInfo();
    store->SetRequestedFriendData(FromJson<std::vector<FriendData::S2CData>>(
        R"([{"id": "bo b", "nickname": "Bob"}, {"id": "c@t\"s", "nickname": "Cat"}])"));
    EXPECT_TRUE(HasNew(FRIEND_REQUESTED_INFO));
    badges.UpdateUserInfo(FRIEND_REQUESTED_INFO, true);
    EXPECT_FALSE(HasNew(FRIEND_REQUESTED_INFO));

    badges.UnloadUserClientInfo();
    badges.LoadUserClientInfo();
    EXPECT_FALSE(HasNew(FRIEND_REQUESTED_INFO));
    std::string nickname;
    // The key is G and the plain id, not the escaped form. False means nothing new, yet the
    // nickname is filled in all the same.
    EXPECT_FALSE(badges.TryUpdateInfoByKey(FRIEND_REQUESTED_INFO, "Gc@t\"s", nickname));
    EXPECT_EQ(nickname, "Cat");
    // Replaces the requests by one from an id that is not in the record, which is enough for a
    // badge.
    store->SetRequestedFriendData(FromJson<std::vector<FriendData::S2CData>>(R"([{"id": "d- og"}])"));
    EXPECT_TRUE(HasNew(FRIEND_REQUESTED_INFO));
}

TEST_F(Badges, FileNamesWithIdsThatAreNoXmlNamesAreSeenBothWays) {
    user.SetUserID("ann @\"x");
    badges.LoadUserClientInfo();
    FriendChatDataManager& chats = store->MyFriendChatDataMg();
    chats.Initialize(user.Id);
    FriendChatData entry{.senderId = "b o", .recverId = user.Id, .dataType = EChatDataType::OtherChattingMsg};
    entry.sendDate = now.ToText();
    chats.AddData(entry);
    ZirChatDataManager& inbox = store->ZirChatDataMg();
    inbox.Initialize(user.Id);
    auto notice = std::make_shared<ZirNotificationData>();
    notice->sendDate = now.ToText();
    inbox.AddData({notice});

    // The name joins both ids, each with characters that need escaping, and serves as the key for
    // marking the conversation and for finding its date after the reload.
    const std::string conversation = FriendChatDataManager::CreateXmlName(user.Id, "b o");
    badges.UpdateOneFriendChatInfo(conversation, true);
    badges.UpdateUserInfo(ZIR_NOTICE_INFO, true);
    badges.UnloadUserClientInfo();
    badges.LoadUserClientInfo();
    EXPECT_EQ(badges.GetFriendChatUpdatedDate(conversation), now.ToText());
    EXPECT_EQ(badges.GetZirChatUpdatedDate(ZirChatDataManager::CreateXmlName(user.Id)), now.ToText());
    // Only the badges were reloaded; the chat and the inbox still hold their entries. That nothing
    // is new shows that the saved dates were found under their keys.
    EXPECT_FALSE(HasNew(FRIEND_CHAT_INFO));
    EXPECT_FALSE(HasNew(ZIR_NOTICE_INFO));
    EXPECT_THAT(stage.TakeProblems(), IsEmpty());
}

TEST_F(Badges, AreasWithoutSaveCountAsNeverSeen) {
    badges.LoadUserClientInfo();
    // The shop's record includes the time of its next change of items. Moving that time, as done
    // below, makes the shop new again, and so does a new package.
    store->nextTodayItemUpdateTime = now.AddHours(3).ToText();
    badges.UpdateUserInfo(SHOP_INFO, true);
    EXPECT_FALSE(HasNew(SHOP_INFO));
    EXPECT_TRUE(badges.IsConfirmedShop());
    store->SetShopPackageData("LP1", "g", now.AddDays(2).ToText(), "", 0, {});
    EXPECT_TRUE(HasNew(SHOP_INFO));
    badges.UpdateUserInfo(SHOP_INFO, true);
    EXPECT_FALSE(HasNew(SHOP_INFO));
    store->nextTodayItemUpdateTime = now.AddDays(1).ToText();
    EXPECT_TRUE(HasNew(SHOP_INFO));

    // The day and month count, not the year or the time.
    Clock::Stop(now.AddHours(11));
    EXPECT_TRUE(badges.IsConfirmedShop());
    Clock::Stop(now.AddHours(12));
    EXPECT_FALSE(badges.IsConfirmedShop());
    Clock::Stop(now.AddDays(365));
    EXPECT_TRUE(badges.IsConfirmedShop());

    // For the shop, false takes back the mark: the area is new again and the day's confirmation is
    // gone.
    badges.UpdateUserInfo(SHOP_INFO, false);
    EXPECT_TRUE(HasNew(SHOP_INFO));
    EXPECT_FALSE(badges.IsConfirmedShop());
}

TEST_F(Badges, QuestsAndAttendance) {
    badges.LoadUserClientInfo();
    // Each quest is complete at 3, so `cur` decides whether it counts as finished.
    const auto quest = [](std::string no, std::string guid, float cur) {
        return UserQuestInfo::S2CData{
            .questNo = std::move(no), .guid = std::move(guid), .compValue = 3, .curValue = cur};
    };

    // Without a daily quest, closing the page changes nothing.
    ear.heard.clear();
    badges.UpdateUserInfo(QUEST_INFO, true);
    EXPECT_THAT(ear.heard, IsEmpty());

    store->myQuest.SetUserQuestInfoS2CDatas({quest("Q1", "a-1", 0), quest("NO_QUEST", "b-2", 0)});
    EXPECT_TRUE(HasNew(QUEST_INFO));
    badges.UpdateUserInfo(QUEST_INFO, true);
    EXPECT_THAT(ear.heard, ElementsAre(QUEST_INFO));
    EXPECT_FALSE(HasNew(QUEST_INFO));
    // The row updated last is the last in the file. Behind its `DataType` stands the guid without
    // hyphens and with a G in front, "a-1" as "Ga1", with the quest's number as value.
    EXPECT_EQ(File().back().at(1), (XmlData{"Ga1", "Q1"}));
    // The quest was already seen, but its progress reached 3 of 3, and that alone brings the badge
    // back.
    store->myQuest.SetUserQuestInfoS2CDatas({quest("Q1", "a-1", 3), quest("NO_QUEST", "b-2", 0)});
    EXPECT_TRUE(HasNew(QUEST_INFO));
    // Puts the progress back to 0, so the next badge can come only from the changed
    // `questCompleteCount`.
    store->myQuest.SetUserQuestInfoS2CDatas({quest("Q1", "a-1", 0), quest("NO_QUEST", "b-2", 0)});
    store->questCompleteCount = 5;
    EXPECT_TRUE(HasNew(QUEST_INFO));

    EXPECT_FALSE(HasNew(ATTEND_CHECK_INFO));
    // An entry with flag 2 gives no badge, the same entry with flag 1 does.
    store->SetAttendCheckData(FromJson<AttendCheckData>(R"({"AttendList": [{"Day": 1, "Flag": 2}]})"));
    EXPECT_FALSE(HasNew(ATTEND_CHECK_INFO));
    store->SetAttendCheckData(FromJson<AttendCheckData>(R"({"AttendList": [{"Day": 1, "Flag": 1}]})"));
    EXPECT_TRUE(HasNew(ATTEND_CHECK_INFO));
}

TEST_F(Badges, TheInboxCountsWhatCameSinceItWasSeen) {
    badges.LoadUserClientInfo();
    ZirChatDataManager& inbox = store->ZirChatDataMg();
    inbox.Initialize("me");
    // An empty inbox gives a default `UpdateInfo`, with no count and nothing new.
    EXPECT_EQ(badges.GetAllUpdateInfo(ZIR_NOTICE_INFO), UpdateInfo());

    const auto notice = [&](std::string guid, int minute) {
        auto made = std::make_shared<ZirNotificationData>();
        made->guid = std::move(guid);
        made->sendDate = now.AddMinutes(minute).ToText();
        return made;
    };
    inbox.AddData({notice("a", 1), notice("b", 2)});
    EXPECT_EQ(badges.GetAllUpdateInfo(ZIR_NOTICE_INFO), (UpdateInfo{2, true}));
    badges.UpdateUserInfo(ZIR_NOTICE_INFO, true);
    // The date kept is that of the latest notice, two minutes after `now`, and not the time of
    // looking, which on the stopped clock would be `now` itself.
    EXPECT_EQ(badges.GetZirChatUpdatedDate("c0004meZir"), now.AddMinutes(2).ToText());
    EXPECT_EQ(badges.GetAllUpdateInfo(ZIR_NOTICE_INFO), UpdateInfo());
    ear.heard.clear();
    inbox.AddData({notice("c", 3)});
    // A notice that arrives is announced once, without any call to the badges in between.
    EXPECT_THAT(ear.heard, ElementsAre(ZIR_NOTICE_INFO));
    // Only "c", sent at minute 3, is later than the kept date of minute 2; "a" and "b" are not
    // counted again.
    EXPECT_EQ(badges.GetAllUpdateInfo(ZIR_NOTICE_INFO), (UpdateInfo{1, true}));
}

TEST_F(Badges, FriendsAndConversations) {
    badges.LoadUserClientInfo();
    EXPECT_FALSE(HasNew(FRIEND_COUNT_CHANGE));
    store->SetFriendData(FromJson<std::vector<FriendData::S2CData>>(R"([{"id": "bob", "nickname": "Bob"}])"));
    EXPECT_TRUE(HasNew(FRIEND_COUNT_CHANGE));

    FriendChatDataManager& chats = store->MyFriendChatDataMg();
    chats.Initialize("me");
    FriendChatData entry{.senderId = "bob", .recverId = "me", .dataType = EChatDataType::OtherChattingMsg};
    entry.sendDate = now.ToText();
    chats.AddData(entry);
    EXPECT_TRUE(HasNew(FRIEND_CHAT_INFO));

    // Marks a single conversation, with the date of its last entry. An entry one minute later is
    // past that date and brings the badge back.
    badges.UpdateOneFriendChatInfo("c0005-me-bob", true);
    EXPECT_EQ(badges.GetFriendChatUpdatedDate("c0005-me-bob"), now.ToText());
    EXPECT_FALSE(HasNew(FRIEND_CHAT_INFO));
    entry.sendDate = now.AddMinutes(1).ToText();
    chats.AddData(entry);
    EXPECT_TRUE(HasNew(FRIEND_CHAT_INFO));
    // Marking the whole area covers the conversation too, without naming it.
    badges.UpdateUserInfo(FRIEND_CHAT_INFO, true);
    EXPECT_FALSE(HasNew(FRIEND_CHAT_INFO));

    // A conversation that does not exist is reported as a problem and otherwise ignored.
    badges.UpdateOneFriendChatInfo("c0005-me-nobody", true);
    EXPECT_THAT(stage.TakeProblems(),
                ElementsAre("UserClientInfo : UpdateOneFriendChatInfo, ChatGroupdData(c0005-me-nobody) not found."));
}

}  // namespace
}  // namespace duelgate::test
