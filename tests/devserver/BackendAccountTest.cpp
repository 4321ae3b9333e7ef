#include <gmock/gmock.h>

#include "devserver/Accounts.h"
#include "devserver/Database.h"
#include "devserver/LocalBackend.h"
#include "platform/storage/Profile.h"
#include "platform/time/Clock.h"
#include "support/Process.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;

constexpr char kDevice[] = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";

class Accounts : public LocalBackend {
protected:
    ~Accounts() override { Clock::FollowSystem(); }
};

/// Card number → copies, of those owned.
std::map<std::string, int> Owned(const Json& inventory) {
    std::map<std::string, int> owned;
    for (const Json& card : inventory.Items()) {
        if (card.Get<int>("haveCardCount") > 0) owned[card.Get<std::string>("cardNo")] = card.Get<int>("haveCardCount");
    }
    return owned;
}

TEST_F(Accounts, AGuestStartsWithTheStarterCardsAMainCardOfThemAnEmptyDeckAndNoNickname) {
    const Player player = NewPlayer(kDevice);
    EXPECT_TRUE(devserver::Accounts::IsUserId(player.id)) << player.id;
    ASSERT_FALSE(player.token.empty());

    const Json lobby =
        Opened(Post("RequestMainLobbyPackedData", {{"ID", player.id}, {"DeckIndex", 0}, {"token", player.token}}));
    EXPECT_EQ(Owned(lobby["cardInventory"]), (std::map<std::string, int>{{"C0001", 4},
                                                                         {"C0003", 4},
                                                                         {"C0005", 3},
                                                                         {"C0007", 3},
                                                                         {"C0012", 4},
                                                                         {"C0016", 3},
                                                                         {"C2002", 3},
                                                                         {"S0001", 2},
                                                                         {"S0003", 4}}));
    EXPECT_EQ(lobby["cardDeck"].Count(), 0);
    // Every card is listed, the unowned ones with 0 copies.
    EXPECT_GT(lobby["cardInventory"].Count(), 9);

    const Json packed = Opened(Post("RequestLobbyPackedData", {{"ID", player.id}, {"token", player.token}}));
    EXPECT_EQ(packed["userInfoData"].Get<std::string>("Nickname"), "");
    EXPECT_EQ(packed.Get<int>("tutorialFlag"), 0);
    // The profile and the match intro show the main card's picture.
    const std::string mainCard = packed["userInfoData"].Get<std::string>("mainCardNo");
    EXPECT_EQ(mainCard, "C0003");
    EXPECT_TRUE(Owned(lobby["cardInventory"]).contains(mainCard));
}

TEST_F(Accounts, AVeteranDeviceMakesOneAccountPastTheTutorialWithAFullDeck) {
    {
        devserver::Database database(Choices().database);
        devserver::Accounts accounts(database, backend->GameRules());
        accounts.MarkVeteranDevice(kDevice);
    }
    const Player veteran = NewPlayer(kDevice);
    const Json packed = Opened(Post("RequestLobbyPackedData", {{"ID", veteran.id}, {"token", veteran.token}}));
    EXPECT_GT(packed.Get<int>("tutorialFlag"), 99);
    EXPECT_EQ(packed["userInfoData"].Get<int>("totalGameCount"), 4);

    const Json lobby =
        Opened(Post("RequestMainLobbyPackedData", {{"ID", veteran.id}, {"DeckIndex", 0}, {"token", veteran.token}}));
    int cards = 0;
    for (const Json& entry : lobby["cardDeck"].Items()) cards += entry.Get<int>("cardCount");
    EXPECT_EQ(cards, 30);

    // The mark is used up.
    const Player next = NewPlayer(kDevice);
    EXPECT_EQ(Opened(Post("RequestLobbyPackedData", {{"ID", next.id}, {"token", next.token}})).Get<int>("tutorialFlag"),
              0);
}

TEST_F(Accounts, AVeteranHasANicknameThatNoOtherAccountHolds) {
    devserver::Database database(Choices().database);
    devserver::Accounts accounts(database, backend->GameRules());
    const auto veteran = [&](std::string_view device, std::string_view id) {
        accounts.MarkVeteranDevice(device);
        return accounts.Create(devserver::SignInKind::Guest, device, {}, id).nickname;
    };
    // Ids that begin alike take more of their letters; the whole id is always free.
    EXPECT_EQ(veteran("device-1", "ABCD123456"), "MiraABCD");
    EXPECT_EQ(veteran("device-2", "ABCD654321"), "MiraABCD6");
    EXPECT_EQ(veteran("device-3", "ABCD6XXXXX"), "MiraABCD6X");
    EXPECT_EQ(accounts.Create(devserver::SignInKind::Guest, "device-4").nickname, "");
}

TEST_F(Accounts, TheVeteranCommandMarksTheDeviceOfAProfile) {
    const std::string profiles = (folder / "profiles").string();
    const Process veteran(ProgramPath("duelgate-devserver"),
                          {"veteran", "alice", "--set", "profiles.folder=" + profiles, "--set",
                           "devserver.database=" + Choices().database.string()});
    ASSERT_EQ(veteran.Wait(), 0) << veteran.Errors();

    Settings::Set("profiles.folder", profiles);
    Profile::Open("alice");
    const std::string device = Profile::DeviceId();
    Profile::Close();
    const Player player = NewPlayer(device);
    EXPECT_GT(
        Opened(Post("RequestLobbyPackedData", {{"ID", player.id}, {"token", player.token}})).Get<int>("tutorialFlag"),
        99);
}

TEST_F(Accounts, SurviveARestartOfTheBackend) {
    const Player player = NewPlayer(kDevice);
    ASSERT_EQ(Post("RequestSetUserNickname", {{"ID", player.id}, {"Nickname", "Rook"}, {"token", player.token}}).body,
              devserver::Envelope::Seal("Rook"));

    Start();
    const devserver::ChannelId channel = Connect();
    const std::string token = LogIn(channel, player.id, kDevice);
    ASSERT_FALSE(token.empty());
    const Json record = Opened(Post("RequestUserInfoData", {{"ID", player.id}, {"token", token}}));
    EXPECT_EQ(record.Get<std::string>("Nickname"), "Rook");
    // The old session ended with its log-in being replaced; so did its token.
    EXPECT_EQ(Post("RequestUserCash", {{"ID", player.id}, {"token", player.token}}).body, "ERR_INVALID_TOKEN");
}

TEST_F(Accounts, ASecondLoginPutsTheFirstOut) {
    const Player first = NewPlayer(kDevice);
    const devserver::ChannelId second = Connect();
    output.messages.clear();
    backend->OnChannelEvent(
        second, "RequestLogInToGUID",
        devserver::Envelope::SealJson(Json{{"ID", first.id}, {"utcOffset", 9}, {"DeviceID", kDevice}}));

    ASSERT_EQ(output.messages.size(), 2u);
    EXPECT_EQ(output.messages[0].channel, first.channel);
    EXPECT_EQ(output.messages[0].name, "otherConnectLogout");
    EXPECT_FALSE(output.messages[0].argument);
    EXPECT_EQ(output.messages[1].name, "LogInToGUIDResult");
    output.RunLater();
    EXPECT_THAT(output.closed, ElementsAre(first.channel));

    // The first connection's token and presence are no longer the account's.
    EXPECT_EQ(Post("RequestUserCash", {{"ID", first.id}, {"token", first.token}}).body, "ERR_INVALID_TOKEN");
    EXPECT_EQ(Send(first.channel, "RegistUser", Json{{"ID", first.id}, {"Version", "1.0"}}).argument,
              "ERR_INVALID_TOKEN");
    EXPECT_EQ(Send(second, "RegistUser", Json{{"ID", first.id}, {"Version", "1.0"}}).argument, "SUCCEED");
}

TEST_F(Accounts, AReconnectNeedsTheSessionsTokenAndALogOutEndsIt) {
    const Player player = NewPlayer(kDevice);
    const devserver::ChannelId again = Connect();
    EXPECT_EQ(Send(again, "RequestReconnect", Json{{"ID", player.id}}).argument, "ERR_INVALID_TOKEN");
    EXPECT_EQ(Send(again, "RequestReconnect", Json{{"ID", player.id}, {"token", "0123"}}).argument,
              "ERR_INVALID_TOKEN");
    EXPECT_EQ(Send(again, "RequestReconnect", Json{{"ID", player.id}, {"token", player.token}}).argument, "SUCCEED");
    EXPECT_EQ(Send(again, "RegistUser", Json{{"ID", player.id}, {"Version", "1.0"}}).argument, "SUCCEED");

    EXPECT_EQ(Send(again, "RequestLogOut").argument, "SUCCEED");
    EXPECT_EQ(Post("RequestUserCash", {{"ID", player.id}, {"token", player.token}}).body, "ERR_INVALID_TOKEN");
}

TEST_F(Accounts, ASocialAccountIsFoundAgainAndBindsTheNewDevice) {
    const auto signIn = [&](const char* device) {
        return Opened(Send(Connect(), "RequestSignInToSocialID",
                           Json{{"SocialID", "fb-77"},
                                {"DeviceID", device},
                                {"Email", ""},
                                {"SocialType", "Facebook"},
                                {"Region", "US"},
                                {"StoreType", "GOOGLEPLAY"}}));
    };
    const std::string id = signIn(kDevice);
    EXPECT_EQ(signIn("other-device"), id);
    const auto answer =
        Send(Connect(), "RequestLogInToGUID", Json{{"ID", id}, {"utcOffset", 0}, {"DeviceID", "other-device"}});
    const Json session = Json::Parse(Opened(answer));
    EXPECT_FALSE(session.GetOr("token", "").empty());
    // The backend cannot name the social account, as it keeps only its fingerprint.
    ASSERT_TRUE(session.Contains("SocialID"));
    EXPECT_EQ(session.GetOr("SocialID", "-"), "");
    // The same id of another kind is another social account.
    EXPECT_NE(
        Opened(Send(Connect(), "RequestSignInToSocialID",
                    Json{{"SocialID", "fb-77"}, {"DeviceID", kDevice}, {"Email", ""}, {"SocialType", "GooglePlay"}})),
        id);
}

TEST_F(Accounts, APasswordAccountLogsInOnlyWithItsPassword) {
    const devserver::ChannelId channel = Connect();
    const Json registration{{"ID", "dev01"}, {"Password", "hunter2"}, {"Email", ""}};
    EXPECT_EQ(Send(channel, "RequestSignInToIDPW", registration).argument, "SUCCEED");
    EXPECT_EQ(Send(channel, "RequestSignInToIDPW", registration).argument, "ERR_OVERLAP_ID");
    EXPECT_EQ(Send(channel, "RequestSignInToIDPW", Json{{"ID", "dev 02"}, {"Password", "x"}}).argument, "ERR_DB");

    EXPECT_EQ(Send(channel, "RequestLogInToIDPW", Json{{"ID", "dev01"}, {"Password", "hunter3"}}).argument,
              "ERR_MISMATCH_KEY");
    const auto answer = Send(channel, "RequestLogInToIDPW", Json{{"ID", "dev01"}, {"Password", "hunter2"}});
    EXPECT_EQ(answer.name, "LoginToIDPWResult");
    const Json session = Json::Parse(Opened(answer));
    EXPECT_FALSE(session.GetOr("token", "").empty());
    EXPECT_FALSE(session.GetOr("guid", "").empty());
}

// Guessing passwords: a player who mistypes once or twice is let in at once; after three wrong ones a try is checked
// only once a wait has passed since the last, which doubles with each failure, and a try before then is refused
// unchecked; from ten failures on, the account is closed to passwords for a quarter of an hour. Each account and each
// connection counts its own.
TEST_F(Accounts, RepeatedWrongPasswordsAreSlowedAndThenRefused) {
    Clock::Stop(Clock::UtcNow());
    const devserver::ChannelId channel = Connect();
    // Each on a connection of its own, as a connection signs up only a few times.
    for (const char* id : {"dev01", "dev02", "dev03", "dev04"}) {
        ASSERT_EQ(Send(Connect(), "RequestSignInToIDPW", Json{{"ID", id}, {"Password", "hunter2"}}).argument,
                  "SUCCEED");
    }
    const auto logIn = [&](devserver::ChannelId on, const char* id, const char* password) {
        const auto answer = Send(on, "RequestLogInToIDPW", Json{{"ID", id}, {"Password", password}});
        return answer.argument && answer.argument->starts_with("ERR_") ? *answer.argument : std::string("token");
    };
    EXPECT_EQ(logIn(channel, "dev01", "hunter1"), "ERR_MISMATCH_KEY");
    EXPECT_EQ(logIn(channel, "dev01", "hunter3"), "ERR_MISMATCH_KEY");
    EXPECT_EQ(logIn(channel, "dev01", "hunter2"), "token");

    // A script's twenty guesses in a row: three are checked.
    const devserver::ChannelId script = Connect();
    std::vector<std::string> answers;
    for (int guess = 0; guess < 20; ++guess) answers.push_back(logIn(script, "dev02", "guess"));
    EXPECT_EQ(std::ranges::count(answers, "ERR_MISMATCH_KEY"), 3);
    EXPECT_EQ(std::ranges::count(answers, "ERR_DB"), 17);
    EXPECT_EQ(logIn(Connect(), "dev02", "hunter2"), "ERR_DB");
    Clock::Step(1);
    EXPECT_EQ(logIn(Connect(), "dev02", "hunter2"), "token");

    // One connection that tries account after account waits as well.
    const devserver::ChannelId walker = Connect();
    for (const char* id : {"dev03", "dev04", "dev03"}) EXPECT_EQ(logIn(walker, id, "guess"), "ERR_MISMATCH_KEY");
    EXPECT_EQ(logIn(walker, "dev04", "hunter2"), "ERR_DB");
    EXPECT_EQ(logIn(Connect(), "dev04", "hunter2"), "token");

    // Ten failures close the account, on every connection, until a quarter of an hour has passed.
    double wait = 1;
    for (int failure = 0; failure < 10; ++failure) {
        EXPECT_EQ(logIn(Connect(), "dev01", "guess"), "ERR_MISMATCH_KEY") << failure;
        if (failure >= 2 && failure < 9) {
            Clock::Step(wait);
            wait *= 2;
        }
    }
    EXPECT_EQ(logIn(Connect(), "dev01", "hunter2"), "ERR_DB");
    Clock::Step(14 * 60);
    EXPECT_EQ(logIn(Connect(), "dev01", "hunter2"), "ERR_DB");
    Clock::Step(60);
    EXPECT_EQ(logIn(Connect(), "dev01", "hunter2"), "token");
}

// A stranger's ten wrong passwords close the account to every device that has not logged in to it, but the owner's
// device, which has, still logs in with the right one; its own connection's mistakes still slow it, and its log-in
// leaves the strangers' count as it was.
TEST_F(Accounts, AStrangersWrongPasswordsDoNotKeepTheOwnersDeviceOut) {
    Clock::Stop(Clock::UtcNow());
    ASSERT_EQ(Send(Connect(), "RequestSignInToIDPW", Json{{"ID", "dev01"}, {"Password", "hunter2"}}).argument,
              "SUCCEED");
    const auto logIn = [&](devserver::ChannelId on, const char* password, const char* device) {
        const auto answer =
            Send(on, "RequestLogInToIDPW", Json{{"ID", "dev01"}, {"Password", password}, {"DeviceID", device}});
        return answer.argument && answer.argument->starts_with("ERR_") ? *answer.argument : std::string("token");
    };
    ASSERT_EQ(logIn(Connect(), "hunter2", "owner-device"), "token");

    double wait = 1;
    for (int failure = 0; failure < 10; ++failure) {
        EXPECT_EQ(logIn(Connect(), "guess", "stranger-device"), "ERR_MISMATCH_KEY") << failure;
        if (failure >= 2 && failure < 9) {
            Clock::Step(wait);
            wait *= 2;
        }
    }
    EXPECT_EQ(logIn(Connect(), "hunter2", "stranger-device"), "ERR_DB");
    EXPECT_EQ(logIn(Connect(), "hunter2", "new-device"), "ERR_DB");

    const devserver::ChannelId owner = Connect();
    for (int typo = 0; typo < 3; ++typo) EXPECT_EQ(logIn(owner, "hunter3", "owner-device"), "ERR_MISMATCH_KEY");
    EXPECT_EQ(logIn(owner, "hunter2", "owner-device"), "ERR_DB") << "its connection waits after its own mistakes";
    Clock::Step(1);
    EXPECT_EQ(logIn(owner, "hunter2", "owner-device"), "token");
    // The owner's log-in forgets nothing of what strangers tried: they still wait.
    EXPECT_EQ(logIn(Connect(), "hunter2", "stranger-device"), "ERR_DB");
}

// A game signs up once, when it first starts; a script that makes account after account on one connection is refused
// past a few, by guest or by a new social account. A social sign-in to an account that exists makes none.
TEST_F(Accounts, OneConnectionMakesOnlyAFewAccounts) {
    const devserver::ChannelId script = Connect();
    const auto social = [&](const char* socialId) {
        return Send(script, "RequestSignInToSocialID",
                    Json{{"SocialID", socialId}, {"DeviceID", kDevice}, {"Email", ""}, {"SocialType", "Facebook"}});
    };
    ASSERT_NE(social("fb-1").argument, "ERR_DB");
    for (const char* device : {"device-1", "device-2"}) {
        EXPECT_NE(Send(script, "RequestSignInToGuest", Json{{"DeviceID", device}}).argument, "ERR_DB") << device;
    }
    EXPECT_EQ(Send(script, "RequestSignInToGuest", Json{{"DeviceID", "device-3"}}).argument, "ERR_DB");
    EXPECT_EQ(social("fb-2").argument, "ERR_DB");
    EXPECT_NE(social("fb-1").argument, "ERR_DB");
    EXPECT_NE(Send(Connect(), "RequestSignInToGuest", Json{{"DeviceID", "device-3"}}).argument, "ERR_DB");
    EXPECT_EQ(devserver::Database(Choices().database).QueryOne("SELECT COUNT(*) FROM accounts")->Int(0), 4);
}

// A script that connects again for each sign-up is bounded by its address, and all sign-ups together are bounded as
// well, within the window of the settings: past either a sign-up is refused, guest, social or with a password, while a
// log-in and a social sign-in to an account that exists go on. Once the window has passed, sign-ups are taken again.
TEST_F(Accounts, SignUpsAreBoundedByAddressAndInAllOverTimeWhateverTheConnection) {
    Clock::Stop(Clock::UtcNow());
    devserver::BackendSettings choices = Choices();
    choices.signUps = {.perAddress = 3, .total = 5, .seconds = 600};
    Start(choices);
    const auto guest = [&](const std::string& address, const std::string& device) {
        return Send(Connect(address), "RequestSignInToGuest", Json{{"DeviceID", device}}).argument.value_or("");
    };
    const auto social = [&](const std::string& address, const std::string& socialId) {
        return Send(Connect(address), "RequestSignInToSocialID",
                    Json{{"SocialID", socialId}, {"DeviceID", kDevice}, {"Email", ""}, {"SocialType", "Facebook"}})
            .argument.value_or("");
    };
    const auto password = [&](const std::string& address, const std::string& id) {
        return Send(Connect(address), "RequestSignInToIDPW", Json{{"ID", id}, {"Password", "hunter2"}})
            .argument.value_or("");
    };
    const std::string first = guest("203.0.113.7", "device-1");
    ASSERT_NE(first, "ERR_DB");
    ASSERT_NE(social("203.0.113.7", "fb-1"), "ERR_DB");
    ASSERT_EQ(password("203.0.113.7", "dev01"), "SUCCEED");
    EXPECT_EQ(guest("203.0.113.7", "device-2"), "ERR_DB");
    EXPECT_EQ(social("203.0.113.7", "fb-2"), "ERR_DB");
    EXPECT_EQ(password("203.0.113.7", "dev02"), "ERR_DB");
    EXPECT_NE(social("203.0.113.7", "fb-1"), "ERR_DB") << "a sign-in to an account that exists makes none";
    const std::string id = devserver::Envelope::Open(first).value_or("");
    EXPECT_FALSE(LogIn(Connect("203.0.113.7"), id, "device-1").empty());

    // Others are bounded together.
    EXPECT_NE(guest("198.51.100.1", "device-3"), "ERR_DB");
    EXPECT_NE(guest("198.51.100.2", "device-4"), "ERR_DB");
    EXPECT_EQ(guest("198.51.100.3", "device-5"), "ERR_DB");
    EXPECT_EQ(devserver::Database(Choices().database).QueryOne("SELECT COUNT(*) FROM accounts")->Int(0), 5);

    Clock::Step(601);
    EXPECT_NE(guest("203.0.113.7", "device-6"), "ERR_DB");
    EXPECT_NE(guest("198.51.100.3", "device-7"), "ERR_DB");
}

// Each of an account's rows repeats its id, so a password account's id is no longer than an honest name.
TEST_F(Accounts, APasswordAccountsIdIsShort) {
    const devserver::ChannelId channel = Connect();
    const auto signUp = [&](const std::string& id) {
        return Send(channel, "RequestSignInToIDPW", Json{{"ID", id}, {"Password", "hunter2"}, {"Email", ""}}).argument;
    };
    EXPECT_EQ(signUp(std::string(32, 'd')), "SUCCEED");
    EXPECT_EQ(signUp(std::string(33, 'd')), "ERR_DB");
    EXPECT_EQ(signUp(std::string(700'000, 'd')), "ERR_DB");
    EXPECT_EQ(devserver::Database(Choices().database).QueryOne("SELECT COUNT(*) FROM accounts")->Int(0), 1);
}

TEST_F(Accounts, AFailingStoreUndoesTheWholeSignUpAndAnswersErrDb) {
    devserver::Database database(Choices().database);
    database.Script("DROP TABLE devices");
    EXPECT_EQ(Send(Connect(), "RequestSignInToGuest", Json{{"DeviceID", kDevice}}).argument, "ERR_DB");
    EXPECT_EQ(output.messages.size(), 1u) << "nothing of the undone sign-up was sent";
    EXPECT_EQ(database.QueryOne("SELECT COUNT(*) FROM accounts")->Int(0), 0);
}

TEST_F(Accounts, ALogInThatIsUndoneAtItsCommitPutsNobodyOut) {
    const Player first = NewPlayer(kDevice);
    {
        // A new session breaks a rule that is only checked when the transaction commits.
        devserver::Database database(Choices().database);
        database.Script(R"(
            CREATE TABLE trap (account_id TEXT REFERENCES accounts (id) DEFERRABLE INITIALLY DEFERRED);
            CREATE TRIGGER trap_sessions AFTER INSERT ON sessions BEGIN INSERT INTO trap VALUES ('NOBODY'); END;
        )");
    }
    const devserver::ChannelId second = Connect();
    output.messages.clear();
    backend->OnChannelEvent(
        second, "RequestLogInToGUID",
        devserver::Envelope::SealJson(Json{{"ID", first.id}, {"utcOffset", 0}, {"DeviceID", kDevice}}));
    ASSERT_EQ(output.messages.size(), 1u);
    EXPECT_EQ(output.messages[0].argument, "ERR_DB");

    EXPECT_EQ(Post("RequestUserCash", {{"ID", first.id}, {"token", first.token}}).body,
              devserver::Envelope::Seal("20"));
    EXPECT_EQ(Send(first.channel, "RegistUser", Json{{"ID", first.id}, {"Version", "1.0"}}).argument, "SUCCEED");
    EXPECT_EQ(SendWithoutLogIn(second, "RegistUser", Json{{"ID", first.id}, {"Version", "1.0"}}).argument,
              "ERR_INVALID_TOKEN");
}

TEST_F(Accounts, ABannedAccountIsToldItsBan) {
    const Player player = NewPlayer(kDevice);
    auto choices = Choices();
    choices.bans.push_back({player.id, DateTime::FromUnixMilliseconds(0), DateTime::Max()});
    Start(choices);

    const devserver::ChannelId channel = Connect();
    output.messages.clear();
    backend->OnChannelEvent(
        channel, "RequestLogInToGUID",
        devserver::Envelope::SealJson(Json{{"ID", player.id}, {"utcOffset", 0}, {"DeviceID", kDevice}}));
    ASSERT_EQ(output.messages.size(), 2u);
    EXPECT_EQ(output.messages[0].name, "BannnedAccountInfo");
    EXPECT_TRUE(Json::Parse(Opened(output.messages[0])).Contains("EndDate"));
    EXPECT_EQ(output.messages[1].argument, "ERR_BANNED_ACCOUNT");

    const Json validity = Json::Parse(Post("RequestGetValidUser", {{"ID", player.id}, {"token", nullptr}}).body);
    EXPECT_EQ(validity.Get<std::string>("hasAccount"), "BANNED");

    // The session that it had before the ban is good for nothing now.
    EXPECT_EQ(Send(channel, "RequestReconnect", Json{{"ID", player.id}, {"token", player.token}}).argument,
              "ERR_INVALID_TOKEN");
    EXPECT_EQ(Post("RequestUserCash", {{"ID", player.id}, {"token", player.token}}).body, "ERR_INVALID_TOKEN");
}

}  // namespace
}  // namespace duelgate::test
