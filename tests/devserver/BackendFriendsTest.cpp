#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"
#include "devserver/ManyAccounts.h"
#include "platform/text/Format.h"
#include "platform/text/Utf8.h"
#include "platform/time/Clock.h"

namespace duelgate::test {
namespace {

constexpr int kAdd = 1;
constexpr int kAccept = 2;
constexpr int kRefuse = 3;

class Friends : public LocalBackend {
protected:
    Friends() {
        backend->MatchFleet().SetLauncher([](int, const std::string&) -> std::optional<int> { return 4'000'000; });
        north = NewNamed("north-device", "North");
        south = NewNamed("south-device", "South");
        east = NewNamed("east-device", "East");
    }
    ~Friends() override { Clock::FollowSystem(); }

    Player NewNamed(const std::string& deviceId, const std::string& nickname) {
        Player player = NewVeteran(deviceId);
        Post("RequestSetUserNickname", {{"ID", player.id}, {"Nickname", nickname}, {"token", player.token}});
        Send(player.channel, "RequestUpdateStatus", Json{{"ID", player.id}, {"Status", 0}, {"Version", "1.0"}});
        return player;
    }

    std::string Command(std::string_view name, const Player& from, const Player& to) {
        return Post(name, {{"ID", from.id}, {"FriendID", to.id}, {"token", from.token}}).body;
    }

    /// What the channel sent to the player since the last `Send`.
    std::vector<RecordingOutput::Message> To(const Player& player, std::string_view name) const {
        std::vector<RecordingOutput::Message> found;
        for (const auto& message : output.messages) {
            if (message.channel == player.channel && message.name == name) found.push_back(message);
        }
        return found;
    }

    void Befriend(const Player& a, const Player& b) {
        Opened(Post("RequestAddFriendReq", {{"ID", a.id}, {"FriendID", b.id}, {"token", a.token}}));
        Opened(Post("RequestAcceptFriendReq", {{"ID", b.id}, {"FriendID", a.id}, {"token", b.token}}));
    }

    RecordingOutput::Message Chat(const Player& from, const std::string& friendId, const std::string& message) {
        return Send(from.channel, "SendMessageToFriend",
                    Json{{"ID", from.id}, {"FriendID", friendId}, {"Message", message}});
    }

    Player north, south, east;
};

TEST_F(Friends, TheOtherPlayerHearsOfAFriendshipChangeOnlyOnceItIsStoredWhicheverComesFirst) {
    // The command first, then the channel's message.
    const Json sent =
        Opened(Post("RequestAddFriendReq", {{"ID", north.id}, {"FriendID", south.id}, {"token", north.token}}));
    EXPECT_EQ(sent["requestingFriendList"][0].Get<std::string>("id"), south.id);
    EXPECT_EQ(Send(north.channel, "RequestFriendship", Json{{"ID", north.id}, {"FriendID", south.id}, {"Status", kAdd}})
                  .argument,
              "FRIENDSHIP_ADD_RESULT");
    auto pushes = To(south, "PushFriendshipMessage");
    ASSERT_EQ(pushes.size(), 1u);
    const Json push = Json::Parse(Opened(pushes[0]));
    EXPECT_EQ(push.Get<int>("Status"), kAdd);
    EXPECT_EQ(push["FriendInfo"].Get<std::string>("nickname"), "North");

    // The channel's message first, then the command.
    Send(south.channel, "RequestFriendship", Json{{"ID", south.id}, {"FriendID", north.id}, {"Status", kAccept}});
    EXPECT_TRUE(To(north, "PushFriendshipMessage").empty());
    output.messages.clear();
    const Json lists =
        Opened(Post("RequestAcceptFriendReq", {{"ID", south.id}, {"FriendID", north.id}, {"token", south.token}}));
    EXPECT_EQ(lists["friendList"][0].Get<std::string>("id"), north.id);
    EXPECT_TRUE(lists["requestedFriendList"].Items().empty());
    pushes = To(north, "PushFriendshipMessage");
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(Json::Parse(Opened(pushes[0])).Get<int>("Status"), kAccept);

    // A refused command stores nothing, so its message tells nobody.
    EXPECT_EQ(Command("RequestAddFriendReq", north, south), "ERR_ALREADY_EXIST");
    Send(north.channel, "RequestFriendship", Json{{"ID", north.id}, {"FriendID", south.id}, {"Status", kAdd}});
    EXPECT_TRUE(To(south, "PushFriendshipMessage").empty());
    EXPECT_EQ(Command("RequestDenyFriendReq", east, north), "ERR_NOT_EXIST");
    Send(east.channel, "RequestFriendship", Json{{"ID", east.id}, {"FriendID", north.id}, {"Status", kRefuse}});
    EXPECT_TRUE(To(north, "PushFriendshipMessage").empty());
}

// A friendship message waits for its change only when it names a real player, and only for a while.
TEST_F(Friends, AFriendshipMessageWaitsOnlyForARealPlayersChangeAndNotForEver) {
    Clock::Stop(Clock::UtcNow());
    for (int made = 0; made < 200; ++made) {
        const std::string nobody = "NOBODY" + std::to_string(made);
        EXPECT_EQ(
            Send(north.channel, "RequestFriendship", Json{{"ID", north.id}, {"FriendID", nobody}, {"Status", kAdd}})
                .argument,
            "ERR_DB");
    }
    EXPECT_TRUE(backend->FriendStore().announcedChanges.empty());

    Send(north.channel, "RequestFriendship", Json{{"ID", north.id}, {"FriendID", south.id}, {"Status", kAdd}});
    EXPECT_EQ(backend->FriendStore().announcedChanges.size(), 1u);
    Clock::Step(devserver::Friends::kChangeWaitSeconds + 1);
    Send(east.channel, "RequestFriendship", Json{{"ID", east.id}, {"FriendID", south.id}, {"Status", kAdd}});
    EXPECT_EQ(backend->FriendStore().announcedChanges.size(), 1u);
}

TEST_F(Friends, RequestsBookmarksAndRemovalAnswerWithTheNewLists) {
    EXPECT_EQ(Command("RequestAddFriendReq", north, north), "ERR_MISMATCH_KEY");
    Opened(Post("RequestAddFriendReq", {{"ID", north.id}, {"FriendID", south.id}, {"token", north.token}}));
    EXPECT_EQ(Command("RequestAddFriendReq", north, south), "ERR_ALREADY_REQUESTING");
    EXPECT_EQ(Command("RequestAddFriendReq", south, north), "ERR_ALREADY_REQUESTED");
    const Json withdrawn =
        Opened(Post("RequestCancelFriendReq", {{"ID", north.id}, {"FriendID", south.id}, {"token", north.token}}));
    EXPECT_TRUE(withdrawn["requestingFriendList"].Items().empty());
    EXPECT_EQ(Command("RequestAcceptFriendReq", south, north), "ERR_NOT_EXIST");

    Befriend(north, south);
    const Json marked =
        Opened(Post("RequestSetFriendBookmark", {{"ID", north.id}, {"FriendID", south.id}, {"token", north.token}}));
    EXPECT_TRUE(marked["friendList"][0].Get<bool>("isBookmarked"));
    EXPECT_EQ(Command("RequestSetFriendBookmark", north, south), "ERR_ALREADY_SET");
    // A bookmark is the player's own: the friend's list is unchanged.
    EXPECT_FALSE(
        Opened(Post("RequestFriendsList", {{"ID", south.id}, {"token", south.token}}))["friendList"][0].Get<bool>(
            "isBookmarked"));
    EXPECT_EQ(Command("RequestUnsetFriendBookmark", south, north), "ERR_ALREADY_UNSET");

    const Json removed =
        Opened(Post("RequestRemoveFriend", {{"ID", south.id}, {"FriendID", north.id}, {"token", south.token}}));
    EXPECT_TRUE(removed["friendList"].Items().empty());
    EXPECT_EQ(Command("RequestRemoveFriend", north, south), "ERR_NOT_EXIST");
}

TEST_F(Friends, TheSearchFindsAWholeNicknameUnlessItsPlayerHidesAndAnInvitationCodeMakesFriends) {
    const Json found =
        Opened(Post("RequestSearchFriends", {{"ID", north.id}, {"FriendNickname", "South"}, {"token", north.token}}));
    EXPECT_EQ(found.Get<std::string>("id"), south.id);
    for (const char* nickname : {"Sou", "North", "", "'; DROP TABLE accounts; --"}) {
        EXPECT_EQ(
            Post("RequestSearchFriends", {{"ID", north.id}, {"FriendNickname", nickname}, {"token", north.token}}).body,
            "ERR_INVALID_FIELD")
            << nickname;
    }
    EXPECT_EQ(Post("RequestSetSearchableOption", {{"ID", south.id}, {"Flag", false}, {"token", south.token}}).body,
              "SUCCEED");
    EXPECT_EQ(
        Post("RequestSearchFriends", {{"ID", north.id}, {"FriendNickname", "South"}, {"token", north.token}}).body,
        "ERR_HIDE_USER");

    const std::string code = Opened(Post("RequestGenerateFriendInviteCode", {{"ID", north.id}, {"token", north.token}}))
                                 .Get<std::string>("inviteCode");
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(
        Post("RequestAcceptFriendInviteCode", {{"ID", north.id}, {"InviteCode", code}, {"token", north.token}}).body,
        "ERR_MISMATCH_KEY");
    EXPECT_EQ(
        Post("RequestAcceptFriendInviteCode", {{"ID", east.id}, {"InviteCode", code}, {"token", east.token}}).body,
        "SUCCEED");
    EXPECT_EQ(
        Post("RequestAcceptFriendInviteCode", {{"ID", east.id}, {"InviteCode", code}, {"token", east.token}}).body,
        "ERR_ALREADY_ADDED");
    EXPECT_EQ(
        Post("RequestAcceptFriendInviteCode", {{"ID", east.id}, {"InviteCode", "nothing"}, {"token", east.token}}).body,
        "ERR_MISMATCH_KEY");
    backend->Store().ShiftClock(south.id, 8 * 24 * 3600);
    EXPECT_EQ(
        Post("RequestAcceptFriendInviteCode", {{"ID", south.id}, {"InviteCode", code}, {"token", south.token}}).body,
        "ERR_EXPIRED");
}

// An account holds one live invitation code: asking again, as a script asks thousands of times, answers the same code
// and stores no other row. Once it has expired by the owner's clock, the next request makes a new one in its place.
TEST_F(Friends, AnAccountHoldsOneLiveInvitationCode) {
    const auto ask = [&](const Player& player) {
        return Opened(Post("RequestGenerateFriendInviteCode", {{"ID", player.id}, {"token", player.token}}))
            .Get<std::string>("inviteCode");
    };
    const auto rows = [&] {
        return devserver::Database(Choices().database).QueryOne("SELECT COUNT(*) FROM invite_codes")->Int(0);
    };
    const std::string first = ask(north);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(ask(north), first);
    const std::string souths = ask(south);
    EXPECT_NE(souths, first);
    EXPECT_EQ(rows(), 2);

    backend->Store().ShiftClock(north.id, 8 * 24 * 3600);
    const std::string renewed = ask(north);
    EXPECT_NE(renewed, first);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(
        Post("RequestAcceptFriendInviteCode", {{"ID", east.id}, {"InviteCode", renewed}, {"token", east.token}}).body,
        "SUCCEED");
    EXPECT_EQ(
        Post("RequestAcceptFriendInviteCode", {{"ID", east.id}, {"InviteCode", souths}, {"token", east.token}}).body,
        "SUCCEED");
}

// The id that a nickname names is given as the search gives it: not for a player who chose not to be found.
TEST_F(Friends, TheIdOfAHiddenPlayerIsNotGivenByItsNickname) {
    const auto idOf = [&](const char* nickname) {
        return Post("RequestGetUserID", {{"ID", north.id}, {"Nickname", nickname}, {"token", north.token}}).body;
    };
    EXPECT_EQ(devserver::Envelope::Open(idOf("South")), south.id);
    EXPECT_EQ(Post("RequestSetSearchableOption", {{"ID", south.id}, {"Flag", false}, {"token", south.token}}).body,
              "SUCCEED");
    EXPECT_EQ(idOf("South"), "ERR_HIDE_USER");
    EXPECT_EQ(idOf("Nobody"), "ERR_MISMATCH_KEY");
}

// Characters that show nothing, a zero-width space, a joiner, a direction override or isolate, a soft hyphen, a byte
// order mark or a tag, let a nickname pass for another's or for none, and turn a chat line around: a nickname with one
// is refused, and a chat line loses them.
TEST_F(Friends, InvisibleFormatCharactersAreRefusedInNicknamesAndLeaveChatLines) {
    constexpr const char* kInvisible[] = {
        "\xE2\x80\x8B", "\xE2\x80\x8D", "\xE2\x80\xAE", "\xE2\x81\xA6", "\xC2\xAD", "\xEF\xBB\xBF", "\xF3\xA0\x81\x81",
    };
    for (const char* invisible : kInvisible) {
        SCOPED_TRACE(invisible);
        const std::string nickname = std::string("Sou") + invisible + "th";
        for (const char* command : {"RequestIsExistNickname", "RequestSetUserNickname"}) {
            EXPECT_EQ(Post(command, {{"ID", east.id}, {"Nickname", nickname}, {"token", east.token}}).body,
                      "ERR_RESERVEDWORD")
                << command;
        }
    }
    EXPECT_EQ(
        devserver::Envelope::Open(
            Post("RequestSetUserNickname", {{"ID", east.id}, {"Nickname", "동쪽 East"}, {"token", east.token}}).body),
        "동쪽 East");

    Befriend(north, south);
    std::string line = "hi";
    for (const char* invisible : kInvisible) line += std::string(invisible) + "!";
    EXPECT_EQ(Chat(north, south.id, line).argument, "SUCCEED");
    const auto pushed = To(south, "PushChatMessage");
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(Json::Parse(Opened(pushed[0])).Get<std::string>("msgJson"), "hi!!!!!!!");
    EXPECT_EQ(Chat(north, south.id, std::string(kInvisible[0]) + kInvisible[2]).argument, "ERR_INVALID_FIELD");
}

// A nickname that shows as another player's, or as nothing, is refused as a reserved word is: one with a control
// character, one of blanks and fillers alone, and one that shows as a taken one, with blanks or fillers at its ends or
// in it, or with letters of another script or width that look the same. A name that only begins like a taken one, in
// any script, is free.
TEST_F(Friends, ANicknameThatShowsAsATakenOneOrAsNothingIsRefused) {
    NewNamed("rosa-device", "Rosa");
    const auto ask = [&](const char* command, const std::string& nickname) {
        return Post(command, {{"ID", east.id}, {"Nickname", nickname}, {"token", east.token}}).body;
    };
    const std::string kRefused[] = {
        "Rosa\xE3\x85\xA4",  // a Hangul filler
        "Rosa\xEF\xBE\xA0",  // a half-width one
        "Rosa\xE2\xA0\x80",  // a blank braille pattern
        "Rosa\xC2\xA0",      // a no-break space
        "Rosa ",
        " Rosa",
        "Ro\xE3\x85\xA4sa",                                  // a filler inside
        "Ros\xD0\xB0",                                       // a Cyrillic a
        "R\xD0\xBEs\xD0\xB0",                                // two Cyrillic letters
        "\xEF\xBC\xB2\xEF\xBD\x8F\xEF\xBD\x93\xEF\xBD\x81",  // full-width letters
        std::string("Nu\0ll", 5),
        "Two\nlines",
        "Tab\there",
        "Next\xC2\x85line",
        " ",
        "\xE3\x85\xA4",
        "\xE3\x80\x80",  // an ideographic space
        "\xC2\xA0\xE2\xA0\x80",
    };
    for (const std::string& nickname : kRefused) {
        SCOPED_TRACE(testing::PrintToString(nickname));
        EXPECT_EQ(ask("RequestIsExistNickname", nickname), "ERR_RESERVEDWORD");
        EXPECT_EQ(ask("RequestSetUserNickname", nickname), "ERR_RESERVEDWORD");
    }
    EXPECT_EQ(
        Opened(Post("RequestUserInfoData", {{"ID", east.id}, {"token", east.token}})).Get<std::string>("Nickname"),
        "East");

    // The taken name itself, in any case, is answered as taken, as before.
    EXPECT_EQ(ask("RequestIsExistNickname", "rosa"), "SUCCEED_EXIST");
    EXPECT_EQ(ask("RequestSetUserNickname", "ROSA"), "ERR_EXIST_NICKNAME");
    for (const std::string nickname :
         {"Rosalind", "Rosa Lee", "Ros", "\xEB\xA1\x9C\xEC\x82\xAC", "\xD0\xA0\xD0\xBE\xD0\xB7\xD0\xB0"}) {
        SCOPED_TRACE(nickname);
        EXPECT_EQ(ask("RequestIsExistNickname", nickname), "SUCCEED_NOT_EXIST");
        EXPECT_EQ(devserver::Envelope::Open(ask("RequestSetUserNickname", nickname)), nickname);
    }
}

// Names stored before these checks stay as they are: a store that holds two of one look opens, they show and are found
// by the search, and a newcomer's name that looks as either is refused.
TEST_F(Friends, NicknamesStoredBeforeTheyWereCheckedStayAndAreFound) {
    const std::string rosa = "Rosa";
    const std::string lookalike = "R\xD0\xBEsa";
    const std::string filler = "\xE3\x85\xA4";
    const std::pair<Player, std::string> kStored[] = {{north, rosa}, {south, lookalike}, {east, filler}};
    backend.reset();
    {
        devserver::Database database(Choices().database);
        for (const auto& [player, nickname] : kStored) {
            database.Run("UPDATE accounts SET nickname = ? WHERE id = ?", {nickname, player.id});
        }
        database.Script("DROP INDEX IF EXISTS accounts_by_nickname_look; PRAGMA user_version = 1;");
        if (database.QueryOne("SELECT 1 FROM pragma_table_info('accounts') WHERE name = 'nickname_look'")) {
            database.Script("ALTER TABLE accounts DROP COLUMN nickname_look;");
        }
    }
    Start();
    const Player newcomer = NewVeteran("newcomer-device");
    for (const auto& [player, nickname] : kStored) {
        SCOPED_TRACE(nickname);
        EXPECT_EQ(Opened(Post("RequestUserInfoData", {{"ID", player.id}, {"token", player.token}}))
                      .Get<std::string>("Nickname"),
                  nickname);
        const Json found = Opened(Post("RequestSearchFriends",
                                       {{"ID", newcomer.id}, {"FriendNickname", nickname}, {"token", newcomer.token}}));
        EXPECT_EQ(found.Get<std::string>("id"), player.id);
    }
    for (const std::string nickname : {"Ros\xD0\xB0", "R\xD0\xBEs\xD0\xB0", "Rosa\xE3\x85\xA4"}) {
        EXPECT_EQ(
            Post("RequestSetUserNickname", {{"ID", newcomer.id}, {"Nickname", nickname}, {"token", newcomer.token}})
                .body,
            "ERR_RESERVEDWORD")
            << nickname;
    }
}

TEST_F(Friends, ChatPassesBetweenFriendsOnlyFromTheSignedInSenderAndIsKeptAsSent) {
    EXPECT_EQ(Chat(north, south.id, "hello").argument, "ERR_NOT_EXIST_FRIEND");
    Befriend(north, south);
    // Another player's "ID" on this connection is refused.
    EXPECT_EQ(
        Send(east.channel, "SendMessageToFriend", Json{{"ID", north.id}, {"FriendID", south.id}, {"Message", "x"}})
            .argument,
        "ERR_MISMATCH_KEY");
    EXPECT_TRUE(To(south, "PushChatMessage").empty());

    for (const std::string& bad : {std::string(), std::string(401, 'a')}) {
        EXPECT_EQ(Chat(north, south.id, bad).argument, "ERR_INVALID_FIELD") << bad.size();
        EXPECT_TRUE(To(south, "PushChatMessage").empty());
    }

    const std::string markup = "<color=red>안녕</color> [b]";
    EXPECT_EQ(Chat(north, south.id, markup).argument, "SUCCEED");
    ASSERT_EQ(To(north, "PushChatMessage").size(), 1u);
    const auto pushed = To(south, "PushChatMessage");
    ASSERT_EQ(pushed.size(), 1u);
    const Json entry = Json::Parse(Opened(pushed[0]));
    EXPECT_EQ(entry.Get<std::string>("msgJson"), markup);
    EXPECT_EQ(entry.Get<int>("dataType"), 2);
    EXPECT_EQ(Json::Parse(Opened(To(north, "PushChatMessage")[0])).Get<int>("dataType"), 1);
    EXPECT_EQ(entry.Get<std::string>("senderNickname"), "North");
    for (const auto& [emoticon, answer] :
         {std::pair{"EMC001_3", "ERR_INVALID_FIELD"}, {"<b>", "ERR_INVALID_FIELD"}, {"EMC001_1", "SUCCEED"}}) {
        EXPECT_EQ(Send(south.channel, "SendEmoticonToFriend",
                       Json{{"ID", south.id}, {"FriendID", north.id}, {"EmoticonID", emoticon}})
                      .argument,
                  answer)
            << emoticon;
    }

    // What the client has not kept comes back, with a read date for every friend in it.
    const Json kept = Opened(
        Post("RequestMyFriendChatData", {{"ID", south.id}, {"clientLastReadDateDic", "{}"}, {"token", south.token}}));
    ASSERT_EQ(kept["chatList"].Count(), 2);
    EXPECT_EQ(kept["chatList"][0].Get<std::string>("msgJson"), markup);
    EXPECT_EQ(kept["chatList"][1].Get<int>("dataType"), 5);
    EXPECT_TRUE(kept["lastReadDateDic"].Contains(north.id));
    const std::string since = Json{{north.id, kept["chatList"][0]["sendDate"]}}.Write();
    const Json later = Opened(
        Post("RequestMyFriendChatData", {{"ID", south.id}, {"clientLastReadDateDic", since}, {"token", south.token}}));
    EXPECT_EQ(later["chatList"].Count(), 1);

    EXPECT_EQ(Post("RequestSetLastReadDate",
                   {{"ID", south.id}, {"FriendID", north.id}, {"lastRecordDate", "soon"}, {"token", south.token}})
                  .body,
              "ERR_INVALID_DATE");
    const std::string date = kept["chatList"][1]["sendDate"].ToText();
    EXPECT_EQ(Post("RequestSetLastReadDate",
                   {{"ID", south.id}, {"FriendID", north.id}, {"lastRecordDate", date}, {"token", south.token}})
                  .body,
              "SUCCEED");
    EXPECT_EQ(Opened(Post("RequestMyFriendChatData", {{"ID", south.id},
                                                      {"clientLastReadDateDic", "{}"},
                                                      {"token", south.token}}))["lastReadDateDic"][north.id]
                  .ToText(),
              date);

    // Bytes that are no UTF-8 never reach the store as they came.
    Chat(north, south.id, "bad \xff\xfe bytes");
    const auto repaired = To(south, "PushChatMessage");
    ASSERT_EQ(repaired.size(), 1u);
    EXPECT_TRUE(Utf8::IsValid(Json::Parse(Opened(repaired[0])).Get<std::string>("msgJson")));
    // The answer asked again while nothing changed is the same, and a new line is in the next.
    const Json again = Opened(
        Post("RequestMyFriendChatData", {{"ID", south.id}, {"clientLastReadDateDic", "{}"}, {"token", south.token}}));
    ASSERT_EQ(again["chatList"].Count(), 3);
    EXPECT_EQ(Opened(Post("RequestMyFriendChatData",
                          {{"ID", south.id}, {"clientLastReadDateDic", "{}"}, {"token", south.token}})),
              again);
    EXPECT_EQ(Chat(north, south.id, "one more").argument, "SUCCEED");
    const Json grown = Opened(
        Post("RequestMyFriendChatData", {{"ID", south.id}, {"clientLastReadDateDic", "{}"}, {"token", south.token}}));
    ASSERT_EQ(grown["chatList"].Count(), 4);
    EXPECT_EQ(grown["chatList"][3].Get<std::string>("msgJson"), "one more");
}

// A client that comes back sends what it had waiting half a second ahead of its new log-in: that waits for the log-in
// and then goes under the account, while a connection that never logs in is refused once the wait is over.
TEST_F(Friends, WhatComesJustAheadOfALogInWaitsForIt) {
    Befriend(north, south);
    const devserver::ChannelId back = Connect();
    output.messages.clear();
    backend->OnChannelEvent(
        back, "SendMessageToFriend",
        devserver::Envelope::SealJson(Json{{"ID", north.id}, {"FriendID", south.id}, {"Message", "again"}}));
    backend->OnChannelEvent(
        back, "RequestFriendship",
        devserver::Envelope::SealJson(Json{{"ID", north.id}, {"FriendID", south.id}, {"Status", kAdd}}));
    EXPECT_TRUE(output.messages.empty());

    EXPECT_EQ(Send(back, "RequestReconnect", Json{{"ID", north.id}, {"token", north.token}}).name,
              "RequestFriendshipResult");
    std::vector<std::string> answers;
    for (const auto& message : output.messages) {
        if (message.channel == back) answers.push_back(message.name + " " + message.argument.value_or(""));
    }
    EXPECT_THAT(answers, testing::ElementsAre("ReconnectResult SUCCEED", testing::StartsWith("PushChatMessage"),
                                              "SendMessageToFriendResult SUCCEED",
                                              "RequestFriendshipResult FRIENDSHIP_ADD_RESULT"));
    ASSERT_EQ(To(south, "PushChatMessage").size(), 1u);
    EXPECT_EQ(Json::Parse(Opened(To(south, "PushChatMessage")[0])).Get<std::string>("msgJson"), "again");

    // Nobody logs in: the held line is refused when the wait ends, and only then.
    EXPECT_EQ(SendWithoutLogIn(Connect(), "SendMessageToFriend",
                               Json{{"ID", north.id}, {"FriendID", south.id}, {"Message", "x"}})
                  .argument,
              "ERR_MISMATCH_KEY");
    EXPECT_TRUE(To(south, "PushChatMessage").empty());
}

// Friend requests that wait for an answer are bounded for their sender and for their receiver, as a full friend list
// is, so that neither a crowd of strangers nor a script that asks everyone makes one player's lists grow without end.
// An answer or a withdrawal makes room again.
TEST_F(Friends, UnansweredRequestsAreBoundedForTheirSenderAndTheirReceiver) {
    const devserver::BackendSettings::FriendRequests limits = devserver::BackendSettings().friendRequests;
    std::vector<Player> strangers;
    for (int i = 0; i <= std::max(limits.sent, limits.received); ++i) {
        // From addresses of their own, past the sign-ups of one address.
        strangers.push_back(NewPlayer(Format("stranger-device-{0}", i), Format("127.1.{0}.{1}", i / 200, i % 200 + 1)));
    }
    const auto lists = [&](const Player& player) {
        return Opened(Post("RequestFriendsList", {{"ID", player.id}, {"token", player.token}}));
    };

    for (int i = 0; i < limits.received; ++i) {
        ASSERT_TRUE(devserver::Envelope::Open(Command("RequestAddFriendReq", strangers[i], north))) << i;
    }
    const Player& late = strangers[limits.received];
    EXPECT_EQ(Command("RequestAddFriendReq", late, north), "ERR_EXCEED_FRIENDCOUNT");
    EXPECT_EQ(lists(north)["requestedFriendList"].Count(), limits.received);
    EXPECT_TRUE(lists(late)["requestingFriendList"].Items().empty());
    Opened(Post("RequestDenyFriendReq", {{"ID", north.id}, {"FriendID", strangers[0].id}, {"token", north.token}}));
    EXPECT_TRUE(devserver::Envelope::Open(Command("RequestAddFriendReq", late, north)));

    for (int i = 0; i < limits.sent; ++i) {
        ASSERT_TRUE(devserver::Envelope::Open(Command("RequestAddFriendReq", south, strangers[i]))) << i;
    }
    EXPECT_EQ(Command("RequestAddFriendReq", south, strangers[limits.sent]), "ERR_EXCEED_FRIENDCOUNT");
    EXPECT_EQ(lists(south)["requestingFriendList"].Count(), limits.sent);
    Opened(Post("RequestCancelFriendReq", {{"ID", south.id}, {"FriendID", strangers[0].id}, {"token", south.token}}));
    EXPECT_TRUE(devserver::Envelope::Open(Command("RequestAddFriendReq", south, strangers[limits.sent])));
}

// A store may hold more requests than the bounds let in, from before them: the lists' answer shows no more of them than
// a player may hold, the oldest, and stays a few tens of kB.
TEST_F(Friends, TheListsOfAStoreFromBeforeTheBoundsShowNoMoreThanThem) {
    const devserver::BackendSettings::FriendRequests limits = devserver::BackendSettings().friendRequests;
    AddAccounts(Choices().database, 3000, "CROWD", "0");
    {
        devserver::Database database(Choices().database);
        devserver::Database::Transaction transaction(database);
        database.Run(
            "INSERT INTO friend_requests (from_id, to_id, sent) "
            "SELECT id, ?1, created FROM accounts WHERE id LIKE 'CROWD%' "
            "UNION ALL SELECT ?1, id, created FROM accounts WHERE id LIKE 'CROWD%'",
            {north.id});
        transaction.Commit();
    }
    const devserver::HttpAnswer answer = Post("RequestFriendsList", {{"ID", north.id}, {"token", north.token}});
    const Json lists = Opened(answer);
    EXPECT_EQ(lists["requestedFriendList"].Count(), limits.received);
    EXPECT_EQ(lists["requestingFriendList"].Count(), limits.sent);
    EXPECT_EQ(lists["requestedFriendList"][0].Get<std::string>("id"), "CROWD00001");
    EXPECT_LT(answer.body.size(), 100'000u);
}

// The lists asked again are the same answer while nothing that they show has changed, and new ones after any change:
// a request, a friend's nickname or presence, or another program's write to the store.
TEST_F(Friends, TheListsAskedAgainShowEveryChange) {
    Befriend(north, south);
    const auto lists = [&] { return Post("RequestFriendsList", {{"ID", north.id}, {"token", north.token}}).body; };
    const std::string first = lists();
    EXPECT_EQ(lists(), first);
    EXPECT_TRUE(Json::Parse(*devserver::Envelope::Open(first))["friendList"][0].Get<bool>("isConnected"));

    backend->OnChannelClose(south.channel);
    output.RunLater();
    const Json away = Json::Parse(*devserver::Envelope::Open(lists()));
    EXPECT_FALSE(away["friendList"][0].Get<bool>("isConnected"));
    // Back on the channel, which only the presence kept while the backend runs tells.
    south.channel = Connect();
    south.token = LogIn(south.channel, south.id, "south-device");
    EXPECT_TRUE(Json::Parse(*devserver::Envelope::Open(lists()))["friendList"][0].Get<bool>("isConnected"));

    Post("RequestSetUserNickname", {{"ID", south.id}, {"Nickname", "Southerly"}, {"token", south.token}});
    EXPECT_EQ(Json::Parse(*devserver::Envelope::Open(lists()))["friendList"][0].Get<std::string>("nickname"),
              "Southerly");
    Command("RequestAddFriendReq", east, north);
    EXPECT_EQ(Json::Parse(*devserver::Envelope::Open(lists()))["requestedFriendList"].Count(), 1);

    {
        devserver::Database database(Choices().database);
        database.Run("DELETE FROM friend_requests WHERE from_id = ?", {east.id});
    }
    EXPECT_TRUE(Json::Parse(*devserver::Envelope::Open(lists()))["requestedFriendList"].Items().empty());
}

class FriendMatch : public Friends {
protected:
    FriendMatch() {
        LaunchNoServers();
        Befriend(north, south);
        Befriend(north, east);
    }

    /// The invitation's guid.
    std::string Invite(const Player& from, const Player& to) {
        const auto answer =
            Send(from.channel, "RequestFriendMatch",
                 Json{{"ID", from.id}, {"FriendID", to.id}, {"Version", "1.0"}, {"PlayerLatencies", Json::Array()}});
        EXPECT_EQ(answer.name, "RequestFriendMatchResult");
        const Json placed = Json::Parse(Opened(answer));
        EXPECT_EQ(placed.Get<int>("status"), 0);
        const auto pushed = To(to, "PushChatMessage");
        EXPECT_EQ(pushed.size(), 1u);
        if (!pushed.empty())
            EXPECT_EQ(Json::Parse(Opened(pushed[0])).Get<std::string>("msgJson"), placed.Get<std::string>("guid"));
        return placed.Get<std::string>("guid");
    }

    RecordingOutput::Message Answer(const Player& from, const Player& inviter, const std::string& guid, int status) {
        Json request{{"ID", from.id},
                     {"FriendID", inviter.id},
                     {"guid", guid},
                     {"Status", status},
                     {"PlayerLatencies", Json::Array()}};
        return Send(from.channel, "RequestAcceptFriendMatch", request);
    }
};

TEST_F(FriendMatch, OnlyTheInvitationsPartiesAnswerItAndAnAcceptedOneIsPlacedForBoth) {
    EXPECT_EQ(Send(south.channel, "RequestFriendMatch", Json{{"ID", south.id}, {"FriendID", east.id}}).argument,
              "ERR_NOT_EXIST_FRIEND");
    const std::string guid = Invite(north, south);
    // Neither a stranger to it nor the inviter may accept it, nor may anyone but the inviter withdraw it.
    EXPECT_EQ(Answer(east, north, guid, 1).argument, "ERR_MISMATCH_KEY");
    EXPECT_EQ(Send(east.channel, "RequestAcceptFriendMatch",
                   Json{{"ID", south.id}, {"FriendID", north.id}, {"guid", guid}, {"Status", 1}})
                  .argument,
              "ERR_MISMATCH_KEY");
    EXPECT_EQ(Answer(north, north, guid, 1).argument, "ERR_MISMATCH_KEY");
    EXPECT_EQ(Send(south.channel, "RequestCancelFriendMatch", Json{{"ID", south.id}, {"guid", guid}}).argument,
              "ERR_MISMATCH_KEY");

    const auto accepted = Answer(south, north, guid, 1);
    const std::string placement = Opened(accepted);
    ASSERT_FALSE(placement.empty());
    const auto told = To(north, "PushAcceptFriendMatchResult");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(Opened(told[0]), placement);
    const auto* session = backend->MatchFleet().FindGameSession(placement);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->matchType, "FriendMatch");
    EXPECT_EQ(Answer(south, north, guid, 1).argument, "ERR_MISMATCH_KEY");
}

// An answer that is none of the four is refused, and the invitation waits on for a real one.
TEST_F(FriendMatch, AnAnswerOfNoKnownStatusKeepsTheInvitation) {
    const std::string guid = Invite(north, south);
    for (const Json& status : {Json(0), Json(3), Json(4), Json(7), Json("yes"), Json()}) {
        output.messages.clear();
        const auto refused = Send(south.channel, "RequestAcceptFriendMatch",
                                  Json{{"ID", south.id}, {"FriendID", north.id}, {"guid", guid}, {"Status", status}});
        EXPECT_EQ(refused.argument, "ERR_MISMATCH_KEY") << status.Write();
        EXPECT_TRUE(To(north, "PushAcceptFriendMatchResult").empty()) << status.Write();
    }
    EXPECT_FALSE(Opened(Answer(south, north, guid, 1)).empty());
}

// A pair of friends holds one invitation at a time, whichever of them sent it, and it ends by itself when nobody has
// answered it in time: its inviter is told.
TEST_F(FriendMatch, APairHoldsOneInvitationWhichExpires) {
    Clock::Stop(Clock::UtcNow());
    const std::string guid = Invite(north, south);
    for (const auto& [from, to] : {std::pair{&north, &south}, std::pair{&south, &north}}) {
        EXPECT_EQ(Send(from->channel, "RequestFriendMatch", Json{{"ID", from->id}, {"FriendID", to->id}}).argument,
                  "ERR_ENGAGED_STATUS");
    }
    EXPECT_FALSE(Opened(Answer(south, north, guid, 1)).empty());

    const std::string unanswered = Invite(north, east);
    Clock::Step(devserver::Friends::kInvitationSeconds + 1);
    output.messages.clear();
    output.RunLater();
    const auto told = To(north, "PushAcceptFriendMatchResult");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].argument, "ERR_TIMED_OUT");
    EXPECT_EQ(Answer(east, north, unanswered, 1).argument, "ERR_MISMATCH_KEY");
    Invite(north, east);
}

// Neither friend may begin a friend match while a match of theirs still runs.
TEST_F(FriendMatch, AnInvitationIsNotPlacedWhileEitherFriendPlaysAnotherMatch) {
    const std::string guid = Invite(north, south);
    MakeNewcomer(north);
    ASSERT_TRUE(Opened(Post("Gamelift/RequestPersonalAIMatch", {{"ID", north.id}, {"token", north.token}})).IsObject());
    output.messages.clear();
    EXPECT_EQ(Answer(south, north, guid, 1).argument, "ERR_CANNOT_MATCHING");
    const auto told = To(north, "PushAcceptFriendMatchResult");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].argument, "ERR_CANNOT_MATCHING");
    EXPECT_EQ(processSecrets.size(), 1u);
}

// A friend match needs, as any match does, a deck that the deck page would let each friend take: one card alone is no
// such deck, whether the inviter or the invited holds it.
TEST_F(FriendMatch, EachFriendNeedsADeckThatTheDeckPageAccepts) {
    const auto leaveOneCard = [&](const Player& player) {
        const std::string card = backend->Store().Deck(player.id, 0).front().first;
        devserver::Database(Choices().database)
            .Run("DELETE FROM decks WHERE account_id = ?1 AND card_no <> ?2", {player.id, card});
    };
    const std::string guid = Invite(north, south);
    leaveOneCard(south);
    EXPECT_EQ(Answer(south, north, guid, 1).argument, "ERR_LACK_CARD");
    leaveOneCard(north);
    EXPECT_EQ(Send(north.channel, "RequestFriendMatch", Json{{"ID", north.id}, {"FriendID", east.id}}).argument,
              "ERR_LACK_CARD");
    EXPECT_TRUE(processSecrets.empty());
}

// A connection holds no more of the fleet than its share, friend matches too: one that has placed its share of
// computer matches under accounts of its own places no friend match on top of them, and the inviter is told.
TEST_F(FriendMatch, AFriendMatchIsRefusedPastItsConnectionsShareOfTheFleet) {
    const std::string guid = Invite(north, south);
    const devserver::ChannelId script = south.channel;
    for (int account = 0; account < Choices().matchServersPerConnection; ++account) {
        const std::string device = Format("script-device-{0}", account);
        {
            devserver::Database database(Choices().database);
            devserver::Accounts(database, backend->GameRules()).MarkVeteranDevice(device);
        }
        const std::string id = SignUpGuest(script, device);
        const Player player{id, LogIn(script, id, device), script};
        MakeNewcomer(player);
        ASSERT_TRUE(Opened(AskAs(player, "Gamelift/RequestPersonalAIMatch")).IsObject());
    }
    const Player back{south.id, LogIn(script, south.id, "south-device"), script};
    EXPECT_EQ(Answer(back, north, guid, 1).argument, "ERR_FAILED_PLACEMENT");
    const auto told = To(north, "PushAcceptFriendMatchResult");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].argument, "ERR_FAILED_PLACEMENT");
    EXPECT_EQ(processSecrets.size(), static_cast<size_t>(Choices().matchServersPerConnection));
}

// The server of a played friend match sends each player's record. The first is kept out of sight; the second puts
// the result into the conversation of both, once, as the first sender's and the receiver's results. A record sent
// again, of either player, is answered as before and adds nothing.
TEST_F(FriendMatch, APlayedMatchLeavesItsResultInTheConversationOnceBothRecordsAreIn) {
    const std::string placement = Opened(Answer(south, north, Invite(north, south), 1));
    const std::string server = ServerToken(placement);
    const auto record = [&](const Player& blue, const Player& red, int result) {
        output.messages.clear();
        const Json data{{"matchType", 3}, {"date", ""}, {"gameResult", result}};
        return Post("Ingame/SendFriendGameRecordData", {{"blueID", blue.id},
                                                        {"redID", red.id},
                                                        {"data", data.Write()},
                                                        {"ingameRecordData", "{}"},
                                                        {"token", server}})
            .body;
    };
    const auto lines = [&] {
        const Json kept = Opened(Post("RequestMyFriendChatData",
                                      {{"ID", north.id}, {"clientLastReadDateDic", "{}"}, {"token", north.token}}));
        int results = 0;
        for (int index = 0; index < kept["chatList"].Count(); ++index) {
            if (kept["chatList"][index].Get<int>("dataType") == 3) ++results;
        }
        return results;
    };
    constexpr int kLose = 2;
    for (int repeat = 0; repeat < 2; ++repeat) {
        EXPECT_EQ(record(south, north, kLose), "SUCCEED");
        EXPECT_TRUE(To(north, "PushChatMessage").empty());
        EXPECT_TRUE(To(south, "PushChatMessage").empty());
        EXPECT_EQ(lines(), 0);
        EXPECT_TRUE(backend->SettlementStore().History(south.id).empty());
    }
    EXPECT_EQ(record(north, south, 1), "SUCCEED");
    for (const Player& player : {north, south}) {
        const auto pushed = To(player, "PushChatMessage");
        ASSERT_EQ(pushed.size(), 1u);
        const Json entry = Json::Parse(Opened(pushed[0]));
        EXPECT_EQ(entry.Get<int>("dataType"), 3);
        EXPECT_EQ(entry.Get<std::string>("senderId"), south.id);
        const Json outcome = Json::Parse(entry.Get<std::string>("msgJson"));
        EXPECT_EQ(outcome.Get<int>("senderResult"), kLose);
        EXPECT_EQ(outcome.Get<int>("recverResult"), 1);
        EXPECT_EQ(backend->SettlementStore().History(player.id).size(), 1u);
    }
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(record(north, south, 1), "SUCCEED");
    EXPECT_EQ(record(south, north, kLose), "SUCCEED");
    EXPECT_TRUE(To(north, "PushChatMessage").empty());
    EXPECT_TRUE(To(south, "PushChatMessage").empty());
    EXPECT_EQ(lines(), 1);
    for (const Player& player : {north, south}) EXPECT_EQ(backend->SettlementStore().History(player.id).size(), 1u);
}

TEST_F(FriendMatch, EachEndOfAnInvitationIsToldToTheOtherParty) {
    struct Case {
        int status;
        const char* own;
        const char* inviters;
    };
    for (const Case& end : {Case{2, "SUCCEED_DENIED", "ERR_DENIED"}, Case{5, "SUCCEED_TIMED_OUT", "ERR_TIMED_OUT"},
                            Case{6, "SUCCEED_ABANDONED", "ERR_ABANDONED"}}) {
        const std::string guid = Invite(north, south);
        EXPECT_EQ(Answer(south, north, guid, end.status).argument, end.own);
        const auto told = To(north, "PushAcceptFriendMatchResult");
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].argument, end.inviters);
    }

    const std::string withdrawn = Invite(north, south);
    EXPECT_EQ(Send(north.channel, "RequestCancelFriendMatch", Json{{"ID", north.id}, {"guid", withdrawn}}).argument,
              "SUCCEED");
    auto cancelled = To(south, "PushCancelledFriendMatch");
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(Json::Parse(Opened(cancelled[0])), (Json{{"cancelledType", 0}, {"guid", withdrawn}}));

    const std::string left = Invite(north, east);
    output.messages.clear();
    backend->OnChannelClose(north.channel);
    cancelled = To(east, "PushCancelledFriendMatch");
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(Json::Parse(Opened(cancelled[0])), (Json{{"cancelledType", 1}, {"guid", left}}));
    EXPECT_EQ(Answer(east, north, left, 1).argument, "ERR_MISMATCH_KEY");
}

TEST_F(FriendMatch, APlayerWhoIsAwayOrBusyIsNotInvited) {
    Send(south.channel, "RequestUpdateStatus", Json{{"ID", south.id}, {"Status", 2}, {"Version", "1.0"}});
    EXPECT_EQ(Send(north.channel, "RequestFriendMatch", Json{{"ID", north.id}, {"FriendID", south.id}}).argument,
              "ERR_ENGAGED_STATUS");
    backend->OnChannelClose(east.channel);
    EXPECT_EQ(Send(north.channel, "RequestFriendMatch", Json{{"ID", north.id}, {"FriendID", east.id}}).argument,
              "ERR_DISCONNECTED");
    const Json lists = Opened(Post("RequestFriendsList", {{"ID", north.id}, {"token", north.token}}));
    for (const Json& record : lists["friendList"].Items()) {
        EXPECT_EQ(record.Get<bool>("isConnected"), record.Get<std::string>("id") == south.id);
    }
}

}  // namespace
}  // namespace duelgate::test
