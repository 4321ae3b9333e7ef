// What one connection may ask of the backend's one thread: password sign-ups, whose hashes are made elsewhere and
// counted, lists of ids, and a channel's time to log in.
#include <algorithm>

#include <gmock/gmock.h>

#include "devserver/Friends.h"
#include "devserver/LocalBackend.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "support/LogCapture.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;

class Limits : public LocalBackend {
protected:
    /// The status words that the connection received for the sign-up, at once.
    std::vector<std::string> SignUp(devserver::ChannelId channel, const std::string& id) {
        output.messages.clear();
        backend->OnChannelEvent(channel, "RequestSignInToIDPW",
                                devserver::Envelope::SealJson(Json{{"ID", id}, {"Password", "hunter2"}}));
        return Answers(channel);
    }

    /// What the connection received for the log-in, at once: a status word, or the sealed session.
    std::vector<std::string> LogIn(devserver::ChannelId channel, const std::string& password) {
        output.messages.clear();
        backend->OnChannelEvent(channel, "RequestLogInToIDPW",
                                devserver::Envelope::SealJson(Json{{"ID", "dev01"}, {"Password", password}}));
        return Answers(channel, "LoginToIDPWResult");
    }

    struct Room {
        devserver::ChannelId first, second, third;
    };

    /// Holds the background and fills the room of `passwordSignUps = {.perConnection = 2, .atOnce = 3}` with the
    /// requests of ASK, which is given a connection and the request's number: two on a first connection, whose third
    /// is refused at once, and one on a second. Then the room is full for all, and a sign-up on a third connection is
    /// refused too.
    template <class Ask>
    Room Fill(Ask ask) {
        output.holdsBackground = true;
        const Room room{Connect(), Connect(), Connect()};
        EXPECT_THAT(ask(room.first, 1), ElementsAre());
        EXPECT_THAT(ask(room.first, 2), ElementsAre());
        EXPECT_THAT(ask(room.first, 3), ElementsAre("ERR_DB"));
        EXPECT_THAT(ask(room.second, 4), ElementsAre());
        EXPECT_THAT(SignUp(room.third, "dev05"), ElementsAre("ERR_DB"));
        EXPECT_EQ(output.background.size(), 3u);
        return room;
    }

    std::vector<std::string> Answers(devserver::ChannelId channel,
                                     std::string_view result = "SignInToIDPWResult") const {
        std::vector<std::string> words;
        for (const auto& message : output.messages) {
            if (message.channel == channel && message.name == result) words.push_back(*message.argument);
        }
        return words;
    }
};

// Each sign-up is answered only once its hash is made, off the event; a connection makes two, and three are hashed at
// once; past either the answer is "ERR_DB" at once. A refused one costs no hash, and the others sign up.
TEST_F(Limits, PasswordSignUpsAreHashedAfterTheirEventAndCountedPerConnectionAndAtOnce) {
    devserver::BackendSettings choices = Choices();
    choices.passwordSignUps = {.perConnection = 2, .atOnce = 3};
    Start(choices);
    const auto [first, second, third] =
        Fill([&](devserver::ChannelId channel, int number) { return SignUp(channel, Format("dev0{0}", number)); });

    output.messages.clear();
    output.RunBackground();
    EXPECT_THAT(Answers(first), ElementsAre("SUCCEED", "SUCCEED"));
    EXPECT_THAT(Answers(second), ElementsAre("SUCCEED"));
    EXPECT_THAT(SignUp(third, "dev05"), ElementsAre());
    // Taken while it was hashed.
    EXPECT_THAT(SignUp(second, "dev06"), ElementsAre());
    output.holdsBackground = false;
    EXPECT_THAT(SignUp(third, "dev06"), ElementsAre("SUCCEED"));
    output.messages.clear();
    output.RunBackground();
    EXPECT_THAT(Answers(third), ElementsAre("SUCCEED"));
    EXPECT_THAT(Answers(second), ElementsAre("ERR_OVERLAP_ID"));

    const auto logIn = Send(third, "RequestLogInToIDPW", Json{{"ID", "dev02"}, {"Password", "hunter2"}});
    EXPECT_FALSE(Json::Parse(Opened(logIn)).GetOr("token", "").empty());
}

// The sign-ups of an address count the accounts made: those that the hashes' room refuses, however many, spend none,
// and past the accounts that the address may make a sign-up is refused before its hash.
TEST_F(Limits, PasswordSignUpsThatTheHashesRoomRefusesSpendNoneOfTheAddresssSignUps) {
    devserver::BackendSettings choices = Choices();
    choices.passwordSignUps = {.perConnection = 1, .atOnce = 1};
    choices.signUps = {.perAddress = 2, .total = 10, .seconds = 600};
    Start(choices);
    output.holdsBackground = true;
    const devserver::ChannelId first = Connect();
    EXPECT_THAT(SignUp(first, "dev01"), ElementsAre());
    for (int i = 0; i < 5; ++i) EXPECT_THAT(SignUp(Connect(), Format("dev1{0}", i)), ElementsAre("ERR_DB"));
    output.messages.clear();
    output.RunBackground();
    EXPECT_THAT(Answers(first), ElementsAre("SUCCEED"));
    output.holdsBackground = false;
    EXPECT_THAT(SignUp(Connect(), "dev02"), ElementsAre("SUCCEED"));
    EXPECT_THAT(SignUp(Connect(), "dev03"), ElementsAre("ERR_DB"));
    EXPECT_TRUE(output.background.empty());
}

// A password log-in is checked off its event as well, and answered once the check is done, within the same bounds:
// a connection's checks at once, and the checks and sign-ups of all together.
TEST_F(Limits, PasswordLogInsAreCheckedAfterTheirEventWithinTheSignUpsBounds) {
    devserver::BackendSettings choices = Choices();
    choices.passwordSignUps = {.perConnection = 2, .atOnce = 3};
    Start(choices);
    EXPECT_THAT(SignUp(Connect(), "dev01"), ElementsAre("SUCCEED"));
    const auto [first, second, third] = Fill(
        [&](devserver::ChannelId channel, int number) { return LogIn(channel, number == 1 ? "hunter3" : "hunter2"); });

    output.messages.clear();
    output.RunBackground();
    const auto answers = Answers(first, "LoginToIDPWResult");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], "ERR_MISMATCH_KEY");
    EXPECT_FALSE(Json::Parse(devserver::Envelope::Open(answers[1]).value_or("{}")).GetOr("token", "").empty());
    EXPECT_EQ(Answers(second, "LoginToIDPWResult").size(), 1u);
    EXPECT_THAT(LogIn(first, "hunter2"), ElementsAre()) << "the room was not given back";
}

// A channel that neither a player nor a match server signs in on is closed once its time is up; the others stay.
TEST_F(Limits, AChannelWithoutALogInIsClosedInTime) {
    const devserver::ChannelId idle = Connect();
    const Player player = NewPlayer("device-1");
    const devserver::ChannelId server = Connect();
    ASSERT_FALSE(Opened(Send(server, "RequestServerConnect")).empty());
    output.RunLater();
    EXPECT_THAT(output.closed, ElementsAre(idle));
    EXPECT_NE(player.channel, idle);
}

// The game asks for its friends' main cards; a list longer than a full friend list is refused without a look-up.
TEST_F(Limits, AListOfMainCardsLongerThanAFriendListIsRefused) {
    const Player player = NewPlayer("device-1");
    for (const auto& [count, answered] :
         std::vector<std::pair<int, bool>>{{devserver::Friends::kMaximumFriendCount, true},
                                           {devserver::Friends::kMaximumFriendCount + 1, false},
                                           {45'000, false}}) {
        Json ids = Json::Array();
        for (int index = 0; index < count; ++index) ids.Add(player.id);
        const devserver::HttpAnswer answer = AskAs(player, "RequestUserMainCardList", {{"IDList", ids.Write()}});
        if (answered) {
            EXPECT_EQ(Opened(answer).Count(), static_cast<size_t>(count));
        } else {
            EXPECT_EQ(answer.body, "ERR_DB") << count;
        }
    }
}

// One account's requests, over all of its connections, are bounded by a rate that no game reaches: past its burst, and
// past the rate after it, they are refused with "ERR_DB" before any work, until the account has room again. Other
// accounts are answered meanwhile.
TEST_F(Limits, AnAccountsRequestsPastItsRateAreRefusedUntilItHasRoomAgain) {
    const devserver::BackendSettings::RequestRate rate = devserver::BackendSettings().accountRequests;
    Clock::Stop(Clock::UtcNow());
    const Player player = NewPlayer("device-1");
    const Player other = NewPlayer("device-2");
    const auto cash = [&](const Player& asker) { return AskAs(asker, "RequestUserCash").body; };
    for (int request = 0; request < rate.burst; ++request) {
        ASSERT_TRUE(devserver::Envelope::Open(cash(player))) << request;
    }
    {
        const LogCapture log;
        EXPECT_EQ(cash(player), "ERR_DB");
        EXPECT_EQ(cash(player), "ERR_DB");
        EXPECT_EQ(std::ranges::count_if(
                      log.Messages(),
                      [](const std::string& line) { return line.find("sends more than") != std::string::npos; }),
                  1);
    }
    // Whatever the connection: the token is the account's.
    EXPECT_EQ(AskAs(player, "RequestUserMagicInk").body, "ERR_DB");
    EXPECT_TRUE(devserver::Envelope::Open(cash(other)));

    Clock::Step(1);
    for (int request = 0; request < rate.perSecond; ++request) {
        ASSERT_TRUE(devserver::Envelope::Open(cash(player))) << request;
    }
    EXPECT_EQ(cash(player), "ERR_DB");
    Clock::FollowSystem();
}

}  // namespace
}  // namespace duelgate::test
