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

}  // namespace
}  // namespace duelgate::test
