#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"
#include "game/core/Crypto.h"

namespace duelgate::test {
namespace {

constexpr char kGuid[] = "0123456789abcdef0123456789abcdef";

class Fleet : public LocalBackend {
protected:
    Fleet() {
        devserver::BackendSettings choices = Choices();
        choices.matchServerGuid = kGuid;
        Start(choices);
    }

    devserver::HttpAnswer Register(std::string guid, std::string peer = "127.0.0.1") {
        return backend->OnRequest({"POST", "/cluster/RegistDomain", "",
                                   devserver::Envelope::SealRequest({{"guid", std::move(guid)}}), std::move(peer)});
    }
};

TEST_F(Fleet, AMatchServerOfThisMachineLearnsItsDomainAndNoOtherCallerDoes) {
    EXPECT_EQ(Crypto::Decrypt2(Register(kGuid).body), "localhost");
    EXPECT_EQ(Register("ffffffffffffffffffffffffffffffff").body, "ERR_INVALID_ACCESS");
    EXPECT_EQ(Register(kGuid, "203.0.113.9").body, "ERR_INVALID_ACCESS");

    Start();
    EXPECT_EQ(Register("").body, "ERR_INVALID_ACCESS");
}

TEST_F(Fleet, AServerLearnsItsSessionOnceReadyAndSeesOnlyItsOwnPlayers) {
    std::vector<std::pair<int, std::string>> launched;
    backend->MatchFleet().SetLauncher(
        [&](int port, const std::string& secret) { launched.emplace_back(port, secret); });
    const auto& session = backend->MatchFleet().Place("PsersonalMatch", {"north", "south"});
    const std::string gameSessionId = session.gameSessionId;
    const std::string northSession = session.playerSessions[0].playerSessionId;
    const auto& other = backend->MatchFleet().Place("FriendMatch", {"a", "b"});
    const std::string otherSession = other.playerSessions[0].playerSessionId;
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0].first, devserver::Fleet::kFirstPort);
    EXPECT_EQ(launched[1].first, devserver::Fleet::kFirstPort + 1);
    const std::string secret = launched[0].second;

    EXPECT_TRUE(Opened(Post("Fleet/PollProcess", {{"Process", secret}}))["GameSession"].IsNull());
    EXPECT_EQ(Post("Fleet/ProcessReady", {{"Process", "forged"}, {"Port", 7400}}).body, "ERR_MISMATCH_KEY");
    EXPECT_EQ(Post("Fleet/ProcessReady", {{"Process", secret}, {"Port", 7400}}).body, "SUCCEED");
    const Json polled = Opened(Post("Fleet/PollProcess", {{"Process", secret}}));
    EXPECT_EQ(polled["GameSession"].Get<std::string>("GameSessionId"), gameSessionId);
    EXPECT_EQ(polled["GameSession"].Get<int>("Port"), devserver::Fleet::kFirstPort);
    EXPECT_EQ(polled["GameSession"]["GameProperties"][0].Get<std::string>("Value"), "PsersonalMatch");
    EXPECT_FALSE(polled.Get<bool>("Terminate"));

    EXPECT_EQ(Post("Fleet/AcceptPlayerSession", {{"Process", secret}, {"PlayerSessionId", northSession}}).body,
              "SUCCEED");
    EXPECT_EQ(Post("Fleet/AcceptPlayerSession", {{"Process", secret}, {"PlayerSessionId", otherSession}}).body,
              "ERR_INVALID_PLAYER_SESSION");
    const Json players = Opened(
        Post("Fleet/DescribePlayerSessions", {{"Process", secret}, {"GameSessionId", gameSessionId}, {"Limit", 2}}));
    EXPECT_EQ(players["PlayerSessions"].Count(), 2);
    EXPECT_EQ(players["PlayerSessions"][1].Get<std::string>("PlayerId"), "south");
    EXPECT_EQ(Post("Fleet/DescribePlayerSessions",
                   {{"Process", secret}, {"GameSessionId", other.gameSessionId}, {"Limit", 2}})
                  .body,
              "ERR_INVALID_ACCESS");

    EXPECT_EQ(backend->MatchFleet().FindGameSession(gameSessionId)->status, "ACTIVATING");
    EXPECT_EQ(Post("Fleet/ActivateGameSession", {{"Process", secret}}).body, "SUCCEED");
    EXPECT_EQ(backend->MatchFleet().FindGameSession(gameSessionId)->status, "ACTIVE");
    EXPECT_EQ(Post("Fleet/TerminateGameSession", {{"Process", secret}}).body, "SUCCEED");
    EXPECT_TRUE(Opened(Post("Fleet/PollProcess", {{"Process", secret}})).Get<bool>("Terminate"));
    EXPECT_EQ(Post("Fleet/ProcessEnding", {{"Process", secret}}).body, "SUCCEED");
    EXPECT_FALSE(backend->MatchFleet().FindGameSession(gameSessionId));
    EXPECT_EQ(Post("Fleet/PollProcess", {{"Process", secret}}).body, "ERR_MISMATCH_KEY");
}

}  // namespace
}  // namespace duelgate::test
