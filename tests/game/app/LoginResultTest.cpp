#include "game/app/UIManager_Login.h"
#include "game/backend/BackendFixture.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/LobbyMessageUI.h"
#include "platform/storage/Profile.h"

namespace duelgate::test {
namespace {

/// What a finished sign-in makes of the player, told to a backend on the loopback.
class LoginResult : public BackendTest {
protected:
    LoginResult() { backend.RespondAll("SUCCEED"); }

    /// The push token that went to the backend with the player's id.
    std::pair<std::string, std::string> Told() {
        Settle(++told);
        const BackendStub::Request sent = backend.Requests().back();
        EXPECT_EQ(sent.path, "/cluster/UpdateDeviceToken");
        return {sent.document["ID"].ToText(), sent.document["DeviceToken"].ToText()};
    }

    const Ref<UIManager_Login> screen = stage.Add<UIManager_Login>("login/LoginScreen");
    size_t told = 0;
};

TEST_F(LoginResult, TheKindWordSetsThePlayerAndThePushTokenGoesToTheBackend) {
    UserInfo& user = UserInfo::Instance();

    screen->LoginResult(true, "u-17", "Guest", true);
    EXPECT_EQ(user.Id, "u-17");
    EXPECT_EQ(user.accountType, EAccountType::Guest);
    EXPECT_TRUE(user.isGuest);
    EXPECT_TRUE(screen->IsWhiteUser);
    EXPECT_EQ(Told().first, "u-17");

    screen->LoginResult(true, "u-18", "GooglePlay", false);
    EXPECT_EQ(user.accountType, EAccountType::GooglePlay);
    EXPECT_FALSE(user.isGuest);
    EXPECT_FALSE(screen->IsWhiteUser);
    EXPECT_EQ(Told().first, "u-18");

    // A sign-in without a stored id takes it from its kind.
    screen->LoginResult(true, "Guest");
    std::string device = Profile::DeviceId();
    std::erase(device, '-');
    EXPECT_EQ(user.Id, "Guest" + device);
    EXPECT_EQ(Told().first, "Guest" + device);

    screen->LoginResult(true, "");
    EXPECT_EQ(user.accountType, EAccountType::Treskelmo);
    EXPECT_FALSE(user.isGuest);
}

TEST_F(LoginResult, AFailureOnlyShowsItsMessage) {
    UserInfo::Instance().Id = "before";
    screen->LoginResult(false, "u-19", "Could not sign in.", true);
    EXPECT_EQ(UserInfo::Instance().Id, "before");
    EXPECT_FALSE(screen->IsWhiteUser);
    EXPECT_TRUE(screen->lineMessageUI->IsActiveInHierarchy());
    stage.Run(0.5);
    EXPECT_TRUE(backend.Requests().empty());
}

}  // namespace
}  // namespace duelgate::test
