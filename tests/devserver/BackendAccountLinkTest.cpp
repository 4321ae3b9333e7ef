#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"
#include "devserver/Secrets.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "support/LogCapture.h"

namespace duelgate::test {
namespace {

constexpr char kDevice[] = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
constexpr char kOtherDevice[] = "9b1deb4d-3b7d-4bad-9bdd-2b0d7b3dcb6d";
constexpr char kThirdDevice[] = "1c8f0a52-77d3-4e2b-8a9e-5d40c6b2e911";

class AccountLinks : public LocalBackend {
protected:
    AccountLinks() { Clock::Stop(*DateTime::TryParse("2026-03-01T10:00:00Z")); }

    RecordingOutput::Message Link(const Player& player, std::string_view socialId, std::string_view kind = "Facebook") {
        return Send(player.channel, "RequestLinkSocialID",
                    Json{{"ID", player.id},
                         {"SocialID", socialId},
                         {"Email", ""},
                         {"SocialType", kind},
                         {"DeviceID", kDevice},
                         {"Region", "US"},
                         {"StoreType", "GOOGLEPLAY"}});
    }

    RecordingOutput::Message Switch(const Player& player, std::string_view code, std::string_view device,
                                    std::string_view kind = "") {
        return Send(player.channel, "RequestPlatformSwitch",
                    Json{{"ID", player.id},
                         {"Code", code},
                         {"SocialType", kind},
                         {"StoreType", "GOOGLEPLAY"},
                         {"DeviceID", device}});
    }

    std::string Plain(std::string_view command, const Player& player) {
        const auto answer = Post(command, {{"ID", player.id}, {"token", player.token}});
        const auto plain = devserver::Envelope::Open(answer.body);
        EXPECT_TRUE(plain) << answer.body;
        return plain.value_or("");
    }
    int Cash(const Player& player) { return std::stoi(Plain("RequestUserCash", player)); }
    std::string NewCode(const Player& player) { return Plain("RequestGenerateCode", player); }
};

TEST_F(AccountLinks, TheFirstLinkPaysItsRewardOnceAndATakenIdentityOnlyNamesItsOwner) {
    const Player guest = NewPlayer(kDevice);
    const int before = Cash(guest);

    const auto first = Link(guest, "fb-1");
    ASSERT_EQ(first.name, "LinkSocialIDResult");
    const Json reward = Json::Parse(Opened(first));
    EXPECT_EQ(reward.Get<int>("getCash"), 50);
    EXPECT_EQ(reward["updatedObject"].Get<int>("Cash"), before + 50);
    EXPECT_EQ(Cash(guest), before + 50);
    EXPECT_EQ(Link(guest, "fb-1").argument, "ERR_ALREADY_LINKED");

    // Another guest asks for the same identity: it is told whose it is, and nothing changes for either.
    const Player other = NewPlayer(kOtherDevice);
    const int otherBefore = Cash(other);
    const Json owner = Json::Parse(Opened(Link(other, "fb-1")));
    EXPECT_EQ(owner.Get<std::string>("ID"), guest.id);
    EXPECT_EQ(Cash(other), otherBefore);
    EXPECT_EQ(Cash(guest), before + 50);
    // The second guest's own identity still links, and the reward is paid to it as its first.
    EXPECT_TRUE(Json::Parse(Opened(Link(other, "g-2", "GooglePlay"))).Contains("getCash"));
}

TEST_F(AccountLinks, AreRefusedBeforeALogInAndForAnUnknownKind) {
    const Player guest = NewPlayer(kDevice);
    EXPECT_EQ(Link(guest, "fb-1", "Naver").argument, "ERR_MISMATCH_KEY");
    const Player stranger{guest.id, "", Connect()};
    EXPECT_EQ(Link(stranger, "fb-1").argument, "ERR_MISMATCH_KEY");
}

TEST_F(AccountLinks, ATransferCodeMovesOnceWithinTwoMinutesAndIsAnsweredAgainToTheDeviceThatTookIt) {
    const Player owner = NewPlayer(kDevice);
    const Player newcomer = NewPlayer(kOtherDevice);

    EXPECT_EQ(Switch(newcomer, NewCode(owner) + "0", kOtherDevice).argument, "ERR_EXPIRED");
    EXPECT_EQ(Switch(owner, NewCode(owner), kDevice).argument, "ERR_MISMATCH_KEY") << "its own code";

    const std::string late = NewCode(owner);
    Clock::Step(121);
    EXPECT_EQ(Switch(newcomer, late, kOtherDevice).argument, "ERR_EXPIRED");

    const std::string code = NewCode(owner);
    Clock::Step(119);
    const Json moved = Json::Parse(Opened(Switch(newcomer, code, kOtherDevice)));
    EXPECT_EQ(moved.Get<std::string>("ID"), owner.id);
    // Asked again by the same account on the same device, as after an answer that was lost, it was done; for any other
    // the code is used up.
    Clock::Step(119);
    EXPECT_EQ(Json::Parse(Opened(Switch(newcomer, code, kOtherDevice))).Get<std::string>("ID"), owner.id);
    const Player third = NewPlayer(kThirdDevice);
    EXPECT_EQ(Switch(third, code, kThirdDevice).argument, "ERR_EXPIRED") << "used up";
    EXPECT_EQ(Switch(newcomer, code, kThirdDevice).argument, "ERR_EXPIRED") << "used up";
    Clock::Step(2);
    EXPECT_EQ(Switch(newcomer, code, kOtherDevice).argument, "ERR_EXPIRED") << "used up, and its time is over";
    // The device may now log in to the account that moved.
    EXPECT_FALSE(LogIn(Connect(), owner.id, kOtherDevice).empty());
}

// Codes are guessed as passwords are: a player who mistypes twice still moves, but a script's guesses on one
// connection, or from one device on fresh connections, are checked a few times and then refused unchecked, so that a
// code's two minutes leave room for a handful of tries. A refused try spends no code.
TEST_F(AccountLinks, WrongTransferCodesAreCountedByConnectionAndByDevice) {
    const Player owner = NewPlayer(kDevice);
    const Player newcomer = NewPlayer(kOtherDevice);
    std::string code = NewCode(owner);
    for (const char* typo : {"1", "12"}) EXPECT_EQ(Switch(newcomer, typo, kOtherDevice).argument, "ERR_EXPIRED");
    EXPECT_EQ(Json::Parse(Opened(Switch(newcomer, code, kOtherDevice))).Get<std::string>("ID"), owner.id);

    code = NewCode(owner);
    const Player script = NewPlayer("script-device");
    std::vector<std::string> answers;
    for (int guess = 0; guess < 20; ++guess) {
        answers.push_back(*Switch(script, Format("{0:D8}", guess), "script-device").argument);
    }
    EXPECT_EQ(std::ranges::count(answers, "ERR_EXPIRED"), 3);
    EXPECT_EQ(std::ranges::count(answers, "ERR_DB"), 17);
    EXPECT_EQ(Switch(script, code, "script-device").argument, "ERR_DB");
    // A fresh connection of the same device waits as well; another device's counts are its own.
    const Player again{script.id, LogIn(Connect(), script.id, "script-device"), lastChannel};
    EXPECT_EQ(Switch(again, code, "script-device").argument, "ERR_DB");
    EXPECT_EQ(Json::Parse(Opened(Switch(NewPlayer("fresh-device"), code, "fresh-device"))).Get<std::string>("ID"),
              owner.id);
}

// The account and the device that count a connection's wrong codes are those that it logged in with, whatever device
// its requests name: a fresh connection of the same account, or of the same device under another account, waits.
TEST_F(AccountLinks, WrongTransferCodesCountForTheAccountAndTheDeviceThatLoggedIn) {
    const Player owner = NewPlayer(kDevice);
    const std::string code = NewCode(owner);
    ASSERT_EQ(Send(Connect(), "RequestSignInToIDPW", Json{{"ID", "dev01"}, {"Password", "hunter2"}}).argument,
              "SUCCEED");
    const auto byPassword = [&](const std::string& device) {
        const devserver::ChannelId channel = Connect();
        const auto answer =
            Send(channel, "RequestLogInToIDPW", Json{{"ID", "dev01"}, {"Password", "hunter2"}, {"DeviceID", device}});
        return Player{"dev01", Json::Parse(Opened(answer)).GetOr("token", ""), channel};
    };
    const struct {
        const char* name;
        std::function<Player()> first;
        std::function<Player()> second;
    } cases[] = {
        {"one account on two devices", [&] { return byPassword("laptop"); }, [&] { return byPassword("tablet"); }},
        {"two accounts of one device", [&] { return NewPlayer("shared-device"); },
         [&] { return NewPlayer("shared-device"); }},
    };
    int named = 0;
    for (const auto& [name, first, second] : cases) {
        SCOPED_TRACE(name);
        const Player guesser = first();
        for (int guess = 0; guess < 3; ++guess) {
            EXPECT_EQ(Switch(guesser, Format("{0:D8}", guess), Format("named-{0}", ++named)).argument, "ERR_EXPIRED");
        }
        EXPECT_EQ(Switch(second(), code, Format("named-{0}", ++named)).argument, "ERR_DB");
    }
    EXPECT_EQ(Json::Parse(Opened(Switch(NewPlayer(kOtherDevice), code, kOtherDevice))).Get<std::string>("ID"),
              owner.id);
}

// A script that opens connection after connection, each with an account and a device of its own, meets the bound in
// total: within its window the backend checks no more wrong codes than it, and refuses every try past it unchecked,
// a right one too, so that a code's lifetime holds no more guesses than that. Once the window has passed, a player
// moves as before.
TEST_F(AccountLinks, WrongTransferCodesAreBoundedInTotalWhateverTheNumberOfConnections) {
    const devserver::FailureLimits limits = Choices().transferCodeFailures;
    const Player owner = NewPlayer(kDevice);
    const Player newcomer = NewPlayer(kOtherDevice);
    const std::string code = NewCode(owner);
    std::map<std::string, int> answers;
    int guess = 0;
    for (int connection = 0; connection < 40; ++connection) {
        const Player script = NewPlayer(Format("script-{0}", connection));
        for (int again = 0; again < 3; ++again) {
            ++answers[*Switch(script, Format("{0:D8}", ++guess), Format("script-{0}", connection)).argument];
        }
    }
    EXPECT_EQ(answers["ERR_EXPIRED"], limits.total);
    EXPECT_EQ(answers["ERR_DB"], guess - limits.total);
    EXPECT_EQ(Switch(newcomer, code, kOtherDevice).argument, "ERR_DB") << "a right code past the bound";
    Clock::Step(limits.totalSeconds);
    EXPECT_EQ(Json::Parse(Opened(Switch(newcomer, NewCode(owner), kOtherDevice))).Get<std::string>("ID"), owner.id);
}

TEST_F(AccountLinks, AnAccountLinkedToTheGameServiceDoesNotMoveToAGameServiceDevice) {
    const Player owner = NewPlayer(kDevice);
    const Player newcomer = NewPlayer(kOtherDevice);
    ASSERT_TRUE(Json::Parse(Opened(Link(owner, "g-7", "GooglePlay"))).Contains("getCash"));
    const std::string code = NewCode(owner);
    EXPECT_EQ(Switch(newcomer, code, kOtherDevice, "GooglePlay").argument, "ERR_SAME_SOCIALTYPE");
    EXPECT_EQ(Json::Parse(Opened(Switch(newcomer, NewCode(owner), kOtherDevice))).Get<std::string>("ID"), owner.id);
}

/// Passwords, tokens, device ids and social ids are kept only as hashes and digests, and never logged. A social id is
/// one that could be guessed, so its digest is keyed: it is not the plain digest of what it was made from.
TEST_F(AccountLinks, NoSecretStandsInTheStoreOrTheLog) {
    constexpr char kFacebookId[] = "fb9c1d52e07a4b3f68";
    constexpr char kGoogleId[] = "g-50417723986";
    LogCapture log;
    const Player guest = NewPlayer(kDevice);
    ASSERT_TRUE(Json::Parse(Opened(Link(guest, kFacebookId))).Contains("getCash"));
    const std::string signedUp = Opened(
        Send(Connect(), "RequestSignInToSocialID",
             Json{{"SocialID", kGoogleId}, {"DeviceID", kOtherDevice}, {"Email", ""}, {"SocialType", "GooglePlay"}}));
    // Both are found again by their digests.
    const auto signIn = [&](const char* socialId, const char* kind) {
        return Opened(
            Send(Connect(), "RequestSignInToSocialID",
                 Json{{"SocialID", socialId}, {"DeviceID", kOtherDevice}, {"Email", ""}, {"SocialType", kind}}));
    };
    EXPECT_EQ(signIn(kFacebookId, "Facebook"), guest.id);
    EXPECT_EQ(signIn(kGoogleId, "GooglePlay"), signedUp);
    const devserver::ChannelId channel = Connect();
    const Json registration{{"ID", "dev01"}, {"Password", "correct-horse-battery"}, {"Email", ""}};
    ASSERT_EQ(Send(channel, "RequestSignInToIDPW", registration).argument, "SUCCEED");
    const auto session =
        Send(channel, "RequestLogInToIDPW", Json{{"ID", "dev01"}, {"Password", "correct-horse-battery"}});
    const std::string passwordToken = Json::Parse(Opened(session)).GetOr("token", "");
    ASSERT_FALSE(passwordToken.empty());
    const std::string code = NewCode(guest);
    backend.reset();  // Writes everything out.

    std::stringstream bytes;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        std::ifstream file(Choices().database.string() + suffix, std::ios::binary);
        bytes << file.rdbuf();
    }
    for (const std::string& secret :
         {std::string(kDevice), guest.token, passwordToken, std::string("correct-horse-battery"), code,
          std::string(kFacebookId), std::string(kGoogleId),
          devserver::Secrets::Fingerprint(Format("Facebook:{0}", kFacebookId)),
          devserver::Secrets::Fingerprint(Format("GooglePlay:{0}", kGoogleId))}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(bytes.str().find(secret), std::string::npos);
        EXPECT_FALSE(log.Contains(secret));
    }

    // The key stays beside the database for its owner alone, and a restarted backend finds the accounts with it.
    const auto keyFile = Choices().database.string() + ".key";
    EXPECT_EQ(std::filesystem::status(keyFile).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    Start();
    EXPECT_EQ(signIn(kFacebookId, "Facebook"), guest.id);
}

}  // namespace
}  // namespace duelgate::test
