#include <chrono>
#include <thread>

#include <gmock/gmock.h>

#include "game/app/GPGSManager.h"
#include "platform/device/DeepLinks.h"
#include "platform/device/PlayGames.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"
#include "support/GameStage.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

constexpr std::string_view kEmail = "someone@desktop.invalid";

class PlayGamesSignIn : public testing::Test {
protected:
    PlayGamesSignIn() { Settings::Set("device.playGames.email", kEmail); }

    /// Frames on the stepped clock, with time for the services' threads.
    void RunUntil(const std::function<bool()>& condition) {
        for (const auto end = std::chrono::steady_clock::now() + 30s; !condition();) {
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "waited in vain";
            stage.Frame(0.1);
            std::this_thread::sleep_for(1ms);
        }
    }

    /// Signs in and waits, as the login screen does. A sign-in that the service grants waits for the main thread; one
    /// that it refuses may have ended on the service's thread already.
    void SignIn() {
        manager->RequestSocialID();
        if (Settings::GetText("device.playGames.signIn", "SignedIn") == "SignedIn") {
            EXPECT_TRUE(manager->IsRequesting());
        }
        EXPECT_EQ(manager->ID(), "");
        RunUntil([&] { return !manager->IsRequesting(); });
    }

    GameStage stage;
    Ref<GPGSManager> manager = GPGSManager::CreateInstance();
};

TEST_F(PlayGamesSignIn, ASignInWaitsForTheTokenAndGivesTheIdAndAddress) {
    manager->Initialize();
    SignIn();
    EXPECT_THAT(manager->ID(), testing::StartsWith("g"));
    EXPECT_EQ(manager->Email(), kEmail);
    EXPECT_THAT(manager->deviceToken(), testing::StartsWith("desktop-"));

    // Once signed in, the next asks the player nothing and ends in its own call.
    manager->RequestSocialID();
    EXPECT_FALSE(manager->IsRequesting());
    EXPECT_EQ(manager->Email(), kEmail);
    EXPECT_FALSE(stage.log.Contains(std::string(kEmail))) << "the address was logged";
    EXPECT_FALSE(stage.log.Contains(manager->deviceToken())) << "the token was logged";
}

TEST_F(PlayGamesSignIn, WithoutATokenTheSignInEndsAfterFiveWaits) {
    Settings::Set("device.push.token", "none");
    manager->Initialize();
    // The waits count from the first check, which comes once the service has answered from its own thread.
    manager->RequestSocialID();
    RunUntil([&] { return stage.log.Contains("WaitCount(0)"); });
    const double start = Clock::Now();
    RunUntil([&] { return !manager->IsRequesting(); });
    EXPECT_NEAR(Clock::Now() - start, 5, 0.5);
    EXPECT_NE(manager->ID(), "");
    EXPECT_EQ(manager->deviceToken(), "");
    EXPECT_TRUE(stage.log.Contains("Empty Check. Email(present), Token(empty), WaitCount(4)"));
    EXPECT_FALSE(stage.log.Contains("WaitCount(5)"));
    EXPECT_FALSE(stage.log.Contains(std::string(kEmail)));
}

TEST_F(PlayGamesSignIn, ARefusedSignInGivesNoId) {
    for (const char* outcome : {"Cancelled", "Failed"}) {
        PlayGames::SignOut();
        Settings::Set("device.playGames.signIn", outcome);
        SignIn();
        EXPECT_EQ(manager->ID(), "") << outcome;
    }
}

TEST_F(PlayGamesSignIn, AnInvitationLinkLeavesItsCode) {
    const std::string prefix = Settings::GetText("client.inviteLinkPrefix");
    EXPECT_EQ(GPGSManager::InviteCodeOf(prefix + "?InviteCode=AB12"), "AB12");
    EXPECT_EQ(GPGSManager::InviteCodeOf(prefix), "");
    EXPECT_EQ(GPGSManager::InviteCodeOf("https://elsewhere.invalid/?InviteCode=AB12"), "");

    manager->Initialize();
    DeepLinks::Open(prefix + "?InviteCode=AB12");
    RunUntil([] { return Preferences::Has("InviteCode"); });
    EXPECT_EQ(Preferences::GetText("InviteCode"), "AB12");

    // Another host's link leaves the code in place.
    DeepLinks::Open("https://elsewhere.invalid/?InviteCode=ZZ");
    RunUntil([&] { return stage.log.Contains("Invite Code : "); });
    stage.Frames(2);
    EXPECT_EQ(Preferences::GetText("InviteCode"), "AB12");
}

TEST_F(PlayGamesSignIn, ALaterCopyStandsBack) {
    const Ref<Object> second = Object::Create("Second");
    second->AddComponent<GPGSManager>();
    EXPECT_FALSE(second);
    EXPECT_EQ(GPGSManager::Instance(), manager);
}

}  // namespace
}  // namespace duelgate::test
