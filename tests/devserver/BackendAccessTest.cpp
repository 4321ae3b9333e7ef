/*
 * Checks who may do what on the backend, over both posted requests and channel events. Most tests
 * send the same request with the right and the wrong token, device, connection or peer address,
 * and compare the plain error text with the sealed answer that Opened unpacks. Where a refusal
 * could hide a side effect, the state is read back afterwards. Some tests restart the backend with
 * other settings halfway through.
 */
#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"
#include "support/LogCapture.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr char kDevice[] = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
constexpr char kStranger[] = "9a0c0305-e82c-3301-3f25-04e04f8941d3";

class Access : public LocalBackend {};

TEST_F(Access, ARequestIsWhoItsTokenSaysNotWhoItsIdSays) {
    const Player own = NewPlayer(kDevice);
    const Player other = NewPlayer(kStranger);
    const struct {
        // Held as Json so that a missing token can be sent as null beside the text ones.
        const char* what;
        Json token;
    } refusals[] = {{"no token", nullptr}, {"another player's token", other.token}, {"a made-up token", "00ff"}};
    // Each bad token is tried on a request that reads and on one that writes.
    for (const auto& refusal : refusals) {
        EXPECT_EQ(Post("RequestUserCash", {{"ID", own.id}, {"token", refusal.token}}).body, "ERR_INVALID_TOKEN")
            << refusal.what;
        EXPECT_EQ(
            Post("RequestSetUserNickname", {{"ID", own.id}, {"Nickname", "Thief"}, {"token", refusal.token}}).body,
            "ERR_INVALID_TOKEN")
            << refusal.what;
    }
    // Reading the record back with the right token shows that none of the refused renames was
    // stored.
    EXPECT_EQ(Opened(Post("RequestUserInfoData", {{"ID", own.id}, {"token", own.token}})).Get<std::string>("Nickname"),
              "");
}

TEST_F(Access, AnotherPlayersRecordGivesOutNothingPrivate) {
    const Player own = NewPlayer(kDevice);
    const Player other = NewPlayer(kStranger);
    const Json record = Opened(Post("RequestUserInfoData", {{"ID", own.id}, {"token", other.token}}));
    EXPECT_EQ(record.Get<std::string>("ID"), own.id);
    EXPECT_EQ(record.Get<int>("MagicInk"), 0);
    EXPECT_EQ(record.Get<int>("Cash"), 0);
    // The owner sees more than 0 ink in the same record, so the 0 given to the other player is a
    // withheld value and not the real balance.
    EXPECT_GT(Opened(Post("RequestUserInfoData", {{"ID", own.id}, {"token", own.token}})).Get<int>("MagicInk"), 0);
}

TEST_F(Access, AUserIdDoesNotLogInFromAStrangersDevice) {
    const Player own = NewPlayer(kDevice);
    const devserver::ChannelId thief = Connect();
    // Another device, an empty id and a null one are all refused alike. An unknown user id, tried
    // below, gets a different error.
    for (const Json& device : {Json(kStranger), Json(""), Json()}) {
        const auto answer =
            Send(thief, "RequestLogInToGUID", Json{{"ID", own.id}, {"utcOffset", 0}, {"DeviceID", device}});
        EXPECT_EQ(answer.argument, "ERR_DB") << device.ToText();
    }
    EXPECT_EQ(
        Send(thief, "RequestLogInToGUID", Json{{"ID", "NOBODY"}, {"utcOffset", 0}, {"DeviceID", kDevice}}).argument,
        "ERR_MISMATCH_KEY");
    // Nor do its terms change from there.
    EXPECT_EQ(Post("RequestSetTermsAndConditionsState",
                   {{"DeviceID", kStranger}, {"DeviceInfo", "pc"}, {"OS", "Linux"}, {"ID", own.id}, {"token", nullptr}})
                  .body,
              "ERR_INVALID_TOKEN");
    // The refused change left no state behind. This request, unlike the one before it, is answered
    // without a token.
    EXPECT_EQ(Post("RequestGetTermsAndConditionsState", {{"ID", own.id}, {"token", nullptr}}).body,
              "SUCCEED_NOT_EXIST");
}

TEST_F(Access, AMatchServerSignsInOnlyFromThisMachineOrAConfiguredAddress) {
    LaunchNoServers();
    const std::string gameSessionId = backend->MatchFleet().Place("RANKED", {"north", "south"}).gameSessionId;
    const Json session{{"GameSessionId", gameSessionId}, {"Process", ProcessSecretOf(gameSessionId)}};
    // The session and its process secret are valid here, so the peer's address alone causes the
    // refusal. The loop below sends the same session from this machine and gets in.
    EXPECT_EQ(Send(Connect("192.168.1.20"), "RequestGameliftServerConnect", session).argument, "ERR_INVALID_TOKEN");
    EXPECT_EQ(Send(Connect("10.0.0.7"), "RequestServerConnect").argument, "ERR_INVALID_TOKEN");

    // The loopback address counts as this machine in its IPv4 and its IPv6 form.
    for (const char* peer : {"127.0.0.1", "::1"}) {
        const auto answer = Send(Connect(peer), "RequestGameliftServerConnect", session);
        EXPECT_EQ(answer.name, "GameliftServerConnectResult");
        EXPECT_FALSE(Opened(answer).empty()) << peer;
    }
    // A developer's tool signs in without a secret: it gets a token, but of no match.
    const Json tool{{"GameSessionId", "local-game-session"}};
    EXPECT_EQ(Send(Connect("192.168.1.20"), "RequestGameliftServerConnect", tool).argument, "ERR_INVALID_TOKEN");
    EXPECT_FALSE(Opened(Send(Connect(), "RequestGameliftServerConnect", tool)).empty());

    auto choices = Choices();
    // The address that was refused above is accepted once the settings list it.
    choices.matchServerAddresses = {"192.168.1.20"};
    Start(choices);
    EXPECT_FALSE(Opened(Send(Connect("192.168.1.20"), "RequestServerConnect")).empty());
}

TEST_F(Access, DeveloperCommandsAreOffUnlessASettingTurnsThemOn) {
    const Player player = NewPlayer(kDevice);
    const Json upload{{"SpellKey", "S0001"}, {"Level", 1}, {"JSONData", "{}"}, {"token", player.token}};
    // The token is valid, yet the answer is the one for a bad token; a caller cannot tell from it
    // that the command is switched off.
    EXPECT_EQ(Post("Ingame/SetSpellData", upload).body, "ERR_INVALID_TOKEN");

    StartWithDeveloperCommands();
    // The token was issued before the restart and still holds after it, so the same upload can be
    // sent again unchanged.
    EXPECT_EQ(Post("Ingame/SetSpellData", upload).body, "SUCCEED");
    Json anonymous = upload;
    anonymous.Set("token", nullptr);
    // Turning the commands on does not open them to everyone: a request without a token is still
    // refused.
    EXPECT_EQ(Post("Ingame/SetSpellData", anonymous).body, "ERR_INVALID_TOKEN");
}

TEST_F(Access, ADeveloperShiftsOnePlayersClockAndNobodyElses) {
    StartWithDeveloperCommands();
    const Player shifted = NewPlayer(kDevice);
    const Player other = NewPlayer("another-device");
    // Asks the backend for its time as this player sees it. An answer that can't be read becomes a
    // default DateTime; two such answers would differ by 0 and fail the check below.
    const auto now = [&](const Player& player) {
        const auto answer = Post("RequestCurTime_UTC", {{"ID", player.id}, {"token", nullptr}});
        return DateTime::TryParse(devserver::Envelope::Open(answer.body).value_or("")).value_or(DateTime{});
    };
    EXPECT_EQ(Post("RequestSetUserAddTime", {{"ID", shifted.id}, {"AddSecond", 3600}, {"token", shifted.token}}).body,
              "SUCCEED");
    // Shifts add up: 3600 and then 1800 seconds make 5400, whereas a shift that replaced the last
    // one would give 1800.
    EXPECT_EQ(Post("RequestSetUserAddTime", {{"ID", shifted.id}, {"AddSecond", 1800}, {"token", shifted.token}}).body,
              "SUCCEED");
    const double ahead = (now(shifted) - now(other)).TotalSeconds();
    // The two clocks are read one after the other, so a few seconds of difference are allowed.
    EXPECT_NEAR(ahead, 5400, 5);
}

TEST_F(Access, ChannelEventsActForTheSignedInConnectionWhateverItsIdSays) {
    const Player own = NewPlayer(kDevice);
    const devserver::ChannelId stranger = Connect();
    // This connection never logged in, and naming an existing account in the ID does not make up
    // for that. The last request below has the same content as the second and succeeds on the
    // owner's connection.
    EXPECT_EQ(SendWithoutLogIn(stranger, "RegistUser", Json{{"ID", own.id}, {"Version", "1.0"}}).argument,
              "ERR_INVALID_TOKEN");
    EXPECT_EQ(SendWithoutLogIn(stranger, "RequestUpdateStatus", Json{{"ID", own.id}, {"Status", 0}, {"Version", "1.0"}})
                  .argument,
              "ERR_INVALID_TOKEN");
    EXPECT_EQ(
        Send(own.channel, "RequestUpdateStatus", Json{{"ID", own.id}, {"Status", 0}, {"Version", "1.0"}}).argument,
        "SUCCEED");
}

TEST_F(Access, TokensDeviceIdsAndPasswordsAreNeverLogged) {
    // Capturing starts before the first account is made, so that sign-up and log-in are covered
    // too.
    LogCapture log;
    const Player player = NewPlayer(kDevice);
    const devserver::ChannelId channel = Connect();
    Send(channel, "RequestSignInToIDPW", Json{{"ID", "dev01"}, {"Password", "hunter2"}});
    const std::string passwordToken =
        Json::Parse(Opened(Send(channel, "RequestLogInToIDPW", Json{{"ID", "dev01"}, {"Password", "hunter2"}})))
            .GetOr("token", "");
    Send(Connect(), "RequestReconnect", Json{{"ID", player.id}, {"token", player.token}});
    Post("RequestUserCash", {{"ID", player.id}, {"token", player.token}});
    // A log-in from the wrong device brings kStranger into the backend, so the check below covers
    // a refused request as well.
    Send(Connect(), "RequestLogInToGUID", Json{{"ID", player.id}, {"DeviceID", kStranger}});

    for (const std::string& secret :
         {std::string(kDevice), std::string(kStranger), player.token, passwordToken, std::string("hunter2")}) {
        for (const std::string& line : log.Messages()) EXPECT_THAT(line, Not(HasSubstr(secret)));
    }
    // The player's id does appear in the log, which shows that messages were captured and that the
    // search above had lines to look through.
    EXPECT_TRUE(log.Contains(player.id));
}

}  // namespace
}  // namespace duelgate::test
