#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"
#include "platform/time/Clock.h"

namespace duelgate::test {
namespace {

// What a player who is not to be trusted sends on the channel: two friends, North and South, both signed in and in the
// lobby, on a clock that moves only when the test moves it.
class ChannelTrust : public LocalBackend {
protected:
    ChannelTrust() {
        Clock::Stop(*DateTime::TryParse("2026-12-01T10:00:00Z"));
        north = NewVeteran("north-device");
        south = NewVeteran("south-device");
        Opened(Post("RequestAddFriendReq", {{"ID", north.id}, {"FriendID", south.id}, {"token", north.token}}));
        Opened(Post("RequestAcceptFriendReq", {{"ID", south.id}, {"FriendID", north.id}, {"token", south.token}}));
        for (Player* player : {&north, &south}) InLobby(*player);
    }
    ~ChannelTrust() override { Clock::FollowSystem(); }

    void InLobby(const Player& player) {
        Send(player.channel, "RequestUpdateStatus", Json{{"ID", player.id}, {"Status", 0}, {"Version", "1.0"}});
    }
    /// The player logs in again on a new connection, as after the backend's start.
    void Back(Player& player, const std::string& deviceId) {
        player.channel = Connect();
        player.token = LogIn(player.channel, player.id, deviceId);
        InLobby(player);
    }

    RecordingOutput::Message Chat(const Player& from, const std::string& message) {
        return Send(
            from.channel, "SendMessageToFriend",
            Json{{"ID", from.id}, {"FriendID", from.id == north.id ? south.id : north.id}, {"Message", message}});
    }
    /// What the channel sent to the player since the last `Send`.
    std::vector<RecordingOutput::Message> To(const Player& player, std::string_view name) const {
        std::vector<RecordingOutput::Message> found;
        for (const auto& message : output.messages) {
            if (message.channel == player.channel && message.name == name) found.push_back(message);
        }
        return found;
    }

    Player north, south;
};

// A ban that begins while the player is on the channel ends what the channel does for it, as it ends what its session
// lets the commands do: no more chat, invitations, friendship messages or presence.
TEST_F(ChannelTrust, ABanThatBeginsDuringASessionEndsWhatTheChannelDoesForThePlayer) {
    // The backend starts with a ban of North that begins a minute later, and both players come back to it.
    devserver::BackendSettings choices = Choices();
    choices.bans = {{north.id, Clock::UtcNow().AddMinutes(1), DateTime::Max()}};
    Start(choices);
    LaunchNoServers();
    Back(north, "north-device");
    Back(south, "south-device");
    EXPECT_EQ(Chat(north, "before").argument, "SUCCEED");

    Clock::Step(61);
    EXPECT_EQ(Post("RequestUserCash", {{"ID", north.id}, {"token", north.token}}).body, "ERR_INVALID_TOKEN");
    EXPECT_EQ(Chat(north, "after").argument, "ERR_MISMATCH_KEY");
    EXPECT_TRUE(To(south, "PushChatMessage").empty());
    EXPECT_EQ(Send(north.channel, "SendEmoticonToFriend",
                   Json{{"ID", north.id}, {"FriendID", south.id}, {"EmoticonID", "EMC001_1"}})
                  .argument,
              "ERR_MISMATCH_KEY");
    const auto invitation =
        Send(north.channel, "RequestFriendMatch", Json{{"ID", north.id}, {"FriendID", south.id}, {"Version", "1.0"}});
    EXPECT_EQ(invitation.argument, "ERR_DB");
    EXPECT_TRUE(To(south, "PushChatMessage").empty());
    EXPECT_EQ(Send(north.channel, "RequestFriendship", Json{{"ID", north.id}, {"FriendID", south.id}, {"Status", 1}})
                  .argument,
              "ERR_DB");
    EXPECT_EQ(
        Send(north.channel, "RequestUpdateStatus", Json{{"ID", north.id}, {"Status", 0}, {"Version", "1.0"}}).argument,
        "ERR_INVALID_TOKEN");
    // To its friends it is away now; the other player goes on as before.
    const Json lists = Opened(Post("RequestFriendsList", {{"ID", south.id}, {"token", south.token}}))["friendList"];
    ASSERT_EQ(lists.Count(), 1);
    EXPECT_FALSE(lists[0].Get<bool>("isConnected"));
    EXPECT_EQ(Chat(south, "still here").argument, "SUCCEED");
    EXPECT_TRUE(To(north, "PushChatMessage").empty());
}

// A changed client sends what the game's own would have masked: the friend gets the line as an honest sender's client
// would have sent it, with the words of the tables hidden, and without control characters.
TEST_F(ChannelTrust, AChatLineReachesTheFriendWithItsProhibitedWordsHiddenAndNoControlCharacters) {
    struct Case {
        std::string sent;
        std::string received;
    };
    for (const Case& c :
         {Case{"the ADMIN says", "the ***** says"}, Case{"a moderator operator", "a ********* ********"},
          Case{std::string("ring\a\0the\x1b[2Jbell\x7f", 18), "ringthe[2Jbell"}, Case{"tab\tand\r\nline", "tabandline"},
          Case{"\xc2\x85next", "next"}, Case{"<color=red>안녕</color>", "<color=red>안녕</color>"}}) {
        EXPECT_EQ(Chat(north, c.sent).argument, "SUCCEED") << c.received;
        const auto pushed = To(south, "PushChatMessage");
        ASSERT_EQ(pushed.size(), 1u);
        EXPECT_EQ(Json::Parse(Opened(pushed[0])).Get<std::string>("msgJson"), c.received);
    }
    // What is left of a line of control characters alone is nothing, which is no line.
    EXPECT_EQ(Chat(north, std::string("\0\a\b", 3)).argument, "ERR_INVALID_FIELD");
    EXPECT_TRUE(To(south, "PushChatMessage").empty());
    const Json kept = Opened(
        Post("RequestMyFriendChatData", {{"ID", south.id}, {"clientLastReadDateDic", "{}"}, {"token", south.token}}));
    EXPECT_EQ(kept["chatList"][0].Get<std::string>("msgJson"), "the ***** says");
}

// A line is measured as it came, before anything is taken out of it or hidden in it: a line over the size is refused
// without the work of cleaning and masking it, however much of it is control characters that would have gone.
TEST_F(ChannelTrust, AChatLineIsRefusedByTheSizeItCameInBeforeItIsCleaned) {
    const size_t most = devserver::Friends::kMaximumLineBytes;
    EXPECT_EQ(Chat(north, std::string(most - 2, '\a') + "hi").argument, "SUCCEED");
    ASSERT_EQ(To(south, "PushChatMessage").size(), 1u);
    EXPECT_EQ(Json::Parse(Opened(To(south, "PushChatMessage")[0])).Get<std::string>("msgJson"), "hi");
    for (const std::string& oversized : {std::string(most - 1, '\a') + "hi", std::string(1 << 20, '\0') + "ADMIN",
                                         "the ADMIN says" + std::string(1 << 20, 'x')}) {
        EXPECT_EQ(Chat(north, oversized).argument, "ERR_INVALID_FIELD") << oversized.size();
        EXPECT_TRUE(To(south, "PushChatMessage").empty());
    }
}

// What comes ahead of a log-in waits for it, but only so much of it: 30 events of a megabyte on a connection that
// never logs in would be held in memory for as long as the wait lasts. What is over the bounds is answered at once, as
// when the wait ends without a log-in.
TEST_F(ChannelTrust, WhatWaitsForALogInOnAConnectionIsBoundedInCountAndBytes) {
    const devserver::BackendSettings choices = Choices();
    const auto heldOn = [&](devserver::ChannelId channel) {
        size_t bytes = 0;
        const auto& held = backend->FindConnection(channel)->held;
        for (const auto& [name, argument] : held) bytes += name.size() + argument.value_or("").size();
        return std::pair{held.size(), bytes};
    };
    const devserver::ChannelId big = Connect();
    output.messages.clear();
    const std::string megabyte(1 << 20, 'x');
    for (int i = 0; i < 30; ++i) {
        backend->OnChannelEvent(
            big, "SendMessageToFriend",
            devserver::Envelope::SealJson(Json{{"ID", north.id}, {"FriendID", south.id}, {"Message", megabyte}}));
    }
    EXPECT_LE(heldOn(big).second, choices.heldBytes);
    EXPECT_GE(output.messages.size(), 29u);
    for (const auto& answer : output.messages) EXPECT_EQ(answer.argument, "ERR_MISMATCH_KEY");

    const devserver::ChannelId many = Connect();
    output.messages.clear();
    for (int i = 0; i < 1000; ++i) {
        backend->OnChannelEvent(many, "RequestUpdateStatus",
                                devserver::Envelope::SealJson(Json{{"ID", north.id}, {"Status", 0}}));
    }
    EXPECT_EQ(heldOn(many).first, static_cast<size_t>(choices.heldEvents));
    EXPECT_EQ(output.messages.size(), 1000u - choices.heldEvents);

    // A client that comes back still has what it sent ahead of its log-in answered under its account.
    const devserver::ChannelId back = Connect();
    output.messages.clear();
    for (int i = 0; i < 10; ++i) {
        backend->OnChannelEvent(back, "SendMessageToFriend",
                                devserver::Envelope::SealJson(
                                    Json{{"ID", north.id}, {"FriendID", south.id}, {"Message", std::to_string(i)}}));
    }
    EXPECT_TRUE(output.messages.empty());
    EXPECT_EQ(Send(back, "RequestReconnect", Json{{"ID", north.id}, {"token", north.token}}).argument, "SUCCEED");
    EXPECT_EQ(To(south, "PushChatMessage").size(), 10u);
}

// A sender's lines are limited in number over time, and a conversation keeps, and gives back, only its newest lines:
// 2,000 lines sent as fast as they go neither all reach the friend nor make the friend's next history a megabyte.
TEST_F(ChannelTrust, ChatIsLimitedInLinesASenderSendsAndInWhatAHistoryKeeps) {
    const devserver::BackendSettings::Chat limits = Choices().chat;
    int sent = 0;
    for (int i = 0; i < 2000; ++i) {
        if (Chat(north, "line " + std::to_string(i)).argument == "SUCCEED") ++sent;
    }
    EXPECT_EQ(sent, limits.lines);
    EXPECT_EQ(Chat(north, "one more").argument, "ERR_DB");
    EXPECT_TRUE(To(south, "PushChatMessage").empty());
    // Each sender has a limit of its own, and time makes room again.
    EXPECT_EQ(Chat(south, "and me").argument, "SUCCEED");
    Clock::Step(limits.seconds + 1);
    EXPECT_EQ(Chat(north, "later").argument, "SUCCEED");

    for (int minute = 0; minute * limits.lines < 2 * limits.keptLines; ++minute) {
        Clock::Step(limits.seconds + 1);
        for (int i = 0; i < limits.lines; ++i) Chat(north, "minute " + std::to_string(minute));
    }
    const Json history = Opened(
        Post("RequestMyFriendChatData", {{"ID", south.id}, {"clientLastReadDateDic", "{}"}, {"token", south.token}}));
    ASSERT_EQ(history["chatList"].Count(), limits.keptLines);
    // The newest are those kept, in their order.
    const auto& last = history["chatList"].Items().back();
    EXPECT_THAT(last.Get<std::string>("msgJson"), testing::StartsWith("minute "));
    EXPECT_LT(history["chatList"][0].Get<std::string>("sendDate"), last.Get<std::string>("sendDate"));
    devserver::Database database(Choices().database);
    EXPECT_EQ(database.QueryOne("SELECT COUNT(*) FROM chat_entries")->Int(0), limits.keptLines);
}

}  // namespace
}  // namespace duelgate::test
