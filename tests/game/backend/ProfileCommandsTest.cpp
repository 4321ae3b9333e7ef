/*
 * Sends profile commands through the client to a stubbed backend and checks what each answer
 * leaves in the player's data and push options. Every command goes through Exchange, which sets
 * the answer first, then sends, then waits for the request to settle, so the assertions after it
 * read a finished state. UserInfo and GameOptionManager are shared instances, so the steps inside
 * a test build on one another: the second exchange starts from what the first one left.
 */
#include "game/backend/BackendFixture.h"
#include "game/core/Crypto.h"
#include "game/core/GameOptionManager.h"
#include "game/lobby/data/UserInfo.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class BackendProfile : public BackendTest {
protected:
    BackendProfile() {
        user.Id = "u1";
        user.SetUserInfoData({.ID = "u1", .Cash = 5, .mainCardNo = "C0001"});
    }

    // Settle takes the total number of requests, not the number of new ones, so the count is read
    // before sending. After two earlier exchanges it waits for the third.
    void Exchange(const std::string& answer, const std::function<void()>& send) {
        const size_t before = backend.Requests().size();
        backend.RespondAll(answer);
        send();
        Settle(before + 1);
    }

    UserInfo& user = UserInfo::Instance();
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
};

TEST_F(BackendProfile, AnOptionChangesOnlyWhenTheBackendHasChangedIt) {
    options->SetNoticePush(1);
    options->SetNightPush(1);
    Exchange("ERR_DB", [&] { client->RequestSetPushOption("u1", 1, false, true); });
    EXPECT_TRUE(options->IsActiveNoticePush());
    Exchange("SUCCEED", [&] { client->RequestSetPushOption("u1", 1, false, true); });
    EXPECT_FALSE(options->IsActiveNoticePush());
    EXPECT_TRUE(options->IsActiveNightPush());
    EXPECT_EQ(backend.Requests().back().document.Write(), R"({"ID":"u1","PushType":1,"Value":false,"token":null})");

    Exchange("SUCCEED_EXIST", [&] { client->RequestSetSearchableOption("u1", true); });
    // The answer must match as a whole: SUCCEED_EXIST begins with SUCCEED but must not switch the
    // flag on.
    EXPECT_FALSE(user.isSearchable);
    Exchange("SUCCEED", [&] { client->RequestSetSearchableOption("u1", true); });
    EXPECT_TRUE(user.isSearchable);
    Exchange(BackendStub::Enciphered({{"Flag", false}}), [&] { client->RequestGetSearchableOption("u1", false); });
    EXPECT_FALSE(user.isSearchable);
}

TEST_F(BackendProfile, ABalanceIsSetBeforeTheCallerHearsOfIt) {
    int cashSeen = -1;
    Exchange(Crypto::Encrypt("120"),
             [&] { client->RequestUserCash("u1", false, true, [&] { cashSeen = user.GetCash(); }); });
    EXPECT_EQ(cashSeen, 120);

    // A bare SUCCEED carries no encrypted amount. The callback must not run, so the marker -1
    // survives, and the balance stays at the 120 set before.
    cashSeen = -1;
    Exchange("SUCCEED", [&] { client->RequestUserCash("u1", false, true, [&] { cashSeen = user.GetCash(); }); });
    EXPECT_EQ(cashSeen, -1);
    EXPECT_EQ(user.GetCash(), 120);

    // The text decrypts but is no number. The problem is reported, and the request must still end,
    // or the hub would stay busy.
    Exchange(Crypto::Encrypt("a lot"), [&] { client->RequestUserMagicInk("u1", true, false, {}); });
    EXPECT_TRUE(user.UseGoldUfx);
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("response(a lot) can't parse to Int")));
    EXPECT_FALSE(NetworkManager::IsRequesting());
}

TEST_F(BackendProfile, AFriendsMainCardLeavesThePlayersOwn) {
    Exchange(Crypto::Encrypt("C0007"), [&] { client->RequestGetUserMainCard("friend"); });
    EXPECT_EQ(user.MainCardNo(), "C0001");
    Exchange(Crypto::Encrypt("C0007"), [&] { client->RequestGetUserMainCard("u1"); });
    EXPECT_EQ(user.MainCardNo(), "C0007");
    // Its own word, and one that it does not test.
    for (const char* answer : {"ERR_NO_CARD", "ERR_MISMATCH_KEY"}) {
        Exchange(answer, [&] { client->RequestSetUserMainCard("u1", "C0002"); });
        EXPECT_EQ(user.MainCardNo(), "C0007");
    }
}

}  // namespace
}  // namespace duelgate::test
