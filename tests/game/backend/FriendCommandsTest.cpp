#include "game/backend/BackendFixture.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "platform/storage/Preferences.h"

namespace duelgate::test {
namespace {

/// Friend commands whose replies change what the lobby keeps.
class FriendCommands : public BackendTest {
protected:
    FriendCommands() {
        UserInfo::Instance().Id = "me";
        lobby->MyFriendChatDataMg().Initialize("me");
    }

    void Answer(std::string_view path, const std::string& body) {
        backend.Respond([path = std::string(path), body](const BackendStub::Request& request) {
            return BackendStub::Reply{request.path.ends_with(path) ? body : "ERR_DB"};
        });
    }

    static Json Entry(const char* guid, const char* sender, const char* recver, EChatDataType kind) {
        return {{"guid", guid},
                {"senderId", sender},
                {"senderNickname", sender},
                {"senderMainNo", ""},
                {"recverId", recver},
                {"recverNickname", recver},
                {"dataType", static_cast<int>(kind)},
                {"msgJson", "hi"},
                {"sendDate", "2026-12-29T05:00:00.000Z"},
                {"isRead", false}};
    }

    /// The kinds of the conversation with the friend, without its date separators.
    std::vector<EChatDataType> Kinds(const std::string& friendId) {
        std::vector<EChatDataType> kinds;
        for (const auto& [name, group] : lobby->MyFriendChatDataMg().GetGroupDataEtor()) {
            if (group->friendId != friendId) continue;
            for (const auto& entry : group->chatDatas) {
                if (entry->dataType != EChatDataType::TimeLine) kinds.push_back(entry->dataType);
            }
        }
        return kinds;
    }

    const Ref<LobbyDataManager> lobby = Object::Create("Store")->AddComponent<LobbyDataManager>();
};

// The backend keeps each entry as its sender wrote it: what the friend sent reaches the store as the friend's, what the
// player sent stays the player's.
TEST_F(FriendCommands, TheBackendsEntriesReachTheStoreAsTheReceiverReadsThem) {
    using enum EChatDataType;
    const Json reply{
        {"lastReadDateDic", Json{{"pal", "2026-12-29T04:00:00.000Z"}}},
        {"chatList", Json::Array({Entry("g1", "pal", "me", MyChattingMsg), Entry("g2", "pal", "me", MyEmoticonMsg),
                                  Entry("g3", "me", "pal", MyChattingMsg)})}};
    Answer("/RequestMyFriendChatData", BackendStub::Enciphered(reply));
    client->RequestMyFriendChatData("me", {}, true);
    Settle();
    EXPECT_THAT(Kinds("pal"), testing::ElementsAre(OtherChattingMsg, OtherEmoticonMsg, MyChattingMsg));
    EXPECT_EQ(backend.Requests().front().document["clientLastReadDateDic"].As<std::string>(), "{}");
}

// A reply that names a friend without a last-read date is dropped whole.
TEST_F(FriendCommands, AReplyWithAFriendWithoutALastReadDateIsDroppedWhole) {
    using enum EChatDataType;
    const Json reply{{"lastReadDateDic", Json{{"pal", "2026-12-29T04:00:00.000Z"}}},
                     {"chatList", Json::Array({Entry("g1", "pal", "me", MyChattingMsg),
                                               Entry("g2", "stranger", "me", MyChattingMsg)})}};
    Answer("/RequestMyFriendChatData", BackendStub::Enciphered(reply));
    client->RequestMyFriendChatData("me", {}, true);
    Settle();
    EXPECT_TRUE(Kinds("pal").empty());
    EXPECT_TRUE(Kinds("stranger").empty());
    stage.TakeProblems();
}

// The stored invitation code is given up whatever the answer, so a code that fails is not sent at every start.
TEST_F(FriendCommands, TheStoredInvitationCodeGoesWhateverTheAnswer) {
    for (const char* answer : {"ERR_EXPIRED", "SUCCEED", "ERR_DB"}) {
        SCOPED_TRACE(answer);
        Preferences::SetText("InviteCode", "AB12");
        Answer("/RequestAcceptFriendInviteCode", answer);
        const size_t before = backend.Requests().size();
        client->RequestAcceptFriendInviteCode("me", "AB12", true);
        Settle(before + 1);
        EXPECT_FALSE(Preferences::Has("InviteCode"));
    }
    stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
