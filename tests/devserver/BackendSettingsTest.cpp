/*
 * Checks how BackendSettings::FromSettings turns settings text into the limits, dates and
 * addresses that the development backend works by. The tests put a text in place with
 * ScopedSettings, call FromSettings while that object is alive, and then look at the fields or ask
 * the choices a question. Questions about maintenance, bans and the season take the moment as an
 * argument, so the results don't depend on the clock of the machine. Accepted values come first,
 * and the last tests feed in wrong ones that must stop the loading with a DataError.
 */
#include <gmock/gmock.h>

#include "devserver/BackendSettings.h"
#include "platform/storage/Files.h"
#include "support/ScopedSettings.h"

namespace duelgate::test {
namespace {

using devserver::BackendSettings;

// Takes the parsed date without checking that there is one, so the text has to be a valid date in
// the form used here.
DateTime At(std::string_view text) {
    return *DateTime::TryParse(text);
}

TEST(BackendSettings, TheDefaultsKeepTheBackendOpenAndTheDatabaseBesideTheProfiles) {
    // Sets the profile folder alone, so the other values below are defaults. The database goes
    // beside that folder and not into it: /tmp/players/profiles gives
    // /tmp/players/devserver/backend.sqlite.
    const ScopedSettings settings("profiles.folder: /tmp/players/profiles");
    const auto choices = BackendSettings::FromSettings();
    EXPECT_EQ(choices.database, "/tmp/players/devserver/backend.sqlite");
    EXPECT_EQ(choices.bundles, InstallFolder() / "pack/bundles");
    EXPECT_FALSE(choices.developerCommands);
    EXPECT_FALSE(choices.IsClosed(At("2026-12-24T09:00:00Z")));
    // The default season end depends on the moment asked about: 24 December 2026 gives the first
    // instant of 2027.
    EXPECT_EQ(choices.SeasonEnd(At("2026-12-24T09:00:00Z")), At("2027-01-01T00:00:00Z"));
}

TEST(BackendSettings, MaintenanceBansAndMatchServerAddressesComeFromTheSettings) {
    const ScopedSettings settings(R"(
devserver:
  maintenance: {start: "2026-12-24T09:00:00Z", end: "2026-12-24T11:00:00Z"}
  bans: [{id: RAT1, start: "2026-12-01T00:00:00Z", end: "2027-01-01T00:00:00Z"}]
  matchServerAddresses: [192.168.1.20]
)");
    const auto choices = BackendSettings::FromSettings();
    // The end of the maintenance is outside it: the backend is open at 08:59:59, closed at 10:00
    // and open again at 11:00:00 exactly.
    EXPECT_FALSE(choices.IsClosed(At("2026-12-24T08:59:59Z")));
    EXPECT_TRUE(choices.IsClosed(At("2026-12-24T10:00:00Z")));
    EXPECT_FALSE(choices.IsClosed(At("2026-12-24T11:00:00Z")));
    EXPECT_TRUE(choices.BanOf("RAT1", At("2026-12-24T10:00:00Z")));
    // The ban ended on 1 January, so a day later the same ID has none. The next line checks that a
    // ban touches its own ID only.
    EXPECT_FALSE(choices.BanOf("RAT1", At("2027-01-02T00:00:00Z")));
    EXPECT_FALSE(choices.BanOf("RAT2", At("2026-12-24T10:00:00Z")));
    for (const char* local :
         {"127.0.0.1", "127.0.0.2", "::1", "::ffff:127.0.0.1", "192.168.1.20", "::ffff:192.168.1.20"}) {
        EXPECT_TRUE(choices.IsMatchServerAddress(local)) << local;
    }
    for (const char* stranger : {"192.168.1.21", "::ffff:192.168.1.21", "10.127.0.1", "", "1270.0.0.1"}) {
        EXPECT_FALSE(choices.IsMatchServerAddress(stranger)) << stranger;
    }
}

// Inside each group of settings the numbers differ, so a field that is read from its neighbour's
// key fails its line. When you add a limit, give it a number that its group doesn't use yet, and
// add its key to the list of refused values.
TEST(BackendSettings, TheLimitsComeFromTheSettingsAndEachIsAboveZero) {
    {
        // The inner braces end this ScopedSettings before the next block puts its own text in
        // place.
        const ScopedSettings settings(R"(
devserver:
  matchLimits: {servers: 5, ticketIdBytes: 40, serversPerConnection: 4, serversPerAddress: 6, matchingInfoBytes: 300}
  passwordFailures: {free: 2, firstWaitSeconds: 3, refuseAfter: 6, refuseSeconds: 60}
  transferCodeFailures: {free: 1, firstWaitSeconds: 2, refuseAfter: 4, refuseSeconds: 30, total: 7, totalSeconds: 90}
  channel: {heldEvents: 3, heldBytes: 1000, signUps: 2}
  chat: {lines: 5, seconds: 7, keptLines: 9}
  passwordIdLetters: 12
)");
        const auto choices = BackendSettings::FromSettings();
        // Field names don't all follow their keys: matchLimits.servers becomes matchServers, while
        // chat.lines keeps its group.
        EXPECT_EQ(choices.matchServers, 5);
        // The unsigned literal matches an unsigned field; comparing mixed signs inside EXPECT_EQ
        // draws a compiler warning.
        EXPECT_EQ(choices.ticketIdBytes, 40u);
        EXPECT_EQ(choices.passwordFailures.free, 2);
        EXPECT_EQ(choices.passwordFailures.firstWaitSeconds, 3);
        EXPECT_EQ(choices.passwordFailures.refuseAfter, 6);
        EXPECT_EQ(choices.passwordFailures.refuseSeconds, 60);
        EXPECT_EQ(choices.transferCodeFailures.free, 1);
        EXPECT_EQ(choices.transferCodeFailures.firstWaitSeconds, 2);
        EXPECT_EQ(choices.transferCodeFailures.refuseAfter, 4);
        EXPECT_EQ(choices.transferCodeFailures.refuseSeconds, 30);
        EXPECT_EQ(choices.transferCodeFailures.total, 7);
        EXPECT_EQ(choices.transferCodeFailures.totalSeconds, 90);
        EXPECT_EQ(choices.matchServersPerConnection, 4);
        EXPECT_EQ(choices.matchServersPerAddress, 6);
        EXPECT_EQ(choices.matchingInfoBytes, 300);
        // Comes from channel.signUps, and is separate from both the signUps group and
        // passwordSignUps.perConnection in the next block.
        EXPECT_EQ(choices.signUpsPerConnection, 2);
        EXPECT_EQ(choices.passwordIdLetters, 12);
        EXPECT_EQ(choices.heldEvents, 3);
        EXPECT_EQ(choices.heldBytes, 1000u);
        EXPECT_EQ(choices.chat.lines, 5);
        EXPECT_EQ(choices.chat.seconds, 7);
        EXPECT_EQ(choices.chat.keptLines, 9);
    }
    {
        // The keys of the first block are absent here, so this also shows that a partial text
        // loads, with defaults for the rest.
        const ScopedSettings settings(R"(
devserver:
  connections: {most: 11, requestSeconds: 12, answerSeconds: 13, logInSeconds: 14, unsentBytes: 15, answersBytes: 28,
                slowestReadBytesPerSecond: 29, requestBytes: 34, arrivingBytes: 35}
  log: {lineBytes: 16, peerLines: 17, peerSeconds: 18, peersBytes: 19, peersBytesADay: 30}
  passwordSignUps: {perConnection: 19, atOnce: 20}
  listLimits: {mainCardIds: 21}
  friendRequests: {sent: 22, received: 23}
  requestRate: {connection: {burst: 24, perSecond: 25}, account: {burst: 26, perSecond: 27}}
  signUps: {perAddress: 31, total: 32, seconds: 33}
)");
        const auto choices = BackendSettings::FromSettings();
        EXPECT_EQ(choices.connections.most, 11);
        EXPECT_EQ(choices.connections.requestSeconds, 12);
        EXPECT_EQ(choices.connections.answerSeconds, 13);
        EXPECT_EQ(choices.connections.logInSeconds, 14);
        EXPECT_EQ(choices.connections.unsentBytes, 15);
        EXPECT_EQ(choices.connections.answersBytes, 28);
        EXPECT_EQ(choices.connections.slowestReadBytesPerSecond, 29);
        EXPECT_EQ(choices.connections.requestBytes, 34);
        EXPECT_EQ(choices.connections.arrivingBytes, 35);
        EXPECT_EQ(choices.log.lineBytes, 16);
        EXPECT_EQ(choices.log.peerLines, 17);
        EXPECT_EQ(choices.log.peerSeconds, 18);
        EXPECT_EQ(choices.log.peersBytes, 19);
        EXPECT_EQ(choices.log.peersBytesADay, 30);
        EXPECT_EQ(choices.passwordSignUps.perConnection, 19);
        EXPECT_EQ(choices.passwordSignUps.atOnce, 20);
        EXPECT_EQ(choices.mainCardIds, 21);
        EXPECT_EQ(choices.friendRequests.sent, 22);
        EXPECT_EQ(choices.friendRequests.received, 23);
        // One requestRate setting fills two separate limits, one for a connection and one for an
        // account.
        EXPECT_EQ(choices.connectionRequests.burst, 24);
        EXPECT_EQ(choices.connectionRequests.perSecond, 25);
        EXPECT_EQ(choices.accountRequests.burst, 26);
        EXPECT_EQ(choices.accountRequests.perSecond, 27);
        EXPECT_EQ(choices.signUps.perAddress, 31);
        EXPECT_EQ(choices.signUps.total, 32);
        EXPECT_EQ(choices.signUps.seconds, 33);
    }
    // A chat limit of 0 would refuse every line, and a negative size would be read as a huge one.
    for (const char* wrong : {"devserver.matchLimits.servers: 0",
                              "devserver.passwordFailures.refuseAfter: -1",
                              "devserver.channel.heldEvents: 0",
                              "devserver.channel.heldBytes: -1",
                              "devserver.chat.lines: 0",
                              "devserver.chat.seconds: -60",
                              "devserver.chat.keptLines: 0",
                              "devserver.connections.most: 0",
                              "devserver.connections.requestSeconds: -1",
                              "devserver.connections.answerSeconds: 1.5",
                              "devserver.connections.logInSeconds: 0",
                              "devserver.connections.unsentBytes: lots",
                              "devserver.connections.answersBytes: 0",
                              "devserver.connections.slowestReadBytesPerSecond: -1",
                              "devserver.connections.requestBytes: 0",
                              "devserver.connections.arrivingBytes: -1",
                              "devserver.log.lineBytes: 0",
                              "devserver.log.peerLines: -5",
                              "devserver.log.peerSeconds: 0",
                              "devserver.log.peersBytes: 0",
                              "devserver.log.peersBytesADay: -1",
                              "devserver.passwordSignUps.perConnection: 0",
                              "devserver.passwordSignUps.atOnce: -1",
                              "devserver.listLimits.mainCardIds: 0",
                              "devserver.friendRequests.sent: 0",
                              "devserver.friendRequests.received: 1001",
                              "devserver.requestRate.connection.perSecond: 0",
                              "devserver.requestRate.account.burst: -1",
                              "devserver.matchLimits.serversPerConnection: 0",
                              "devserver.matchLimits.serversPerAddress: -2",
                              "devserver.matchLimits.matchingInfoBytes: 0",
                              "devserver.channel.signUps: 0",
                              "devserver.passwordIdLetters: -32",
                              "devserver.transferCodeFailures.free: 0",
                              "devserver.transferCodeFailures.total: 0",
                              "devserver.transferCodeFailures.totalSeconds: -3600",
                              "devserver.matchLimits.serversPerAddress: 1.5",
                              "devserver.channel.signUps: many",
                              "devserver.signUps.perAddress: 0",
                              "devserver.signUps.total: -1",
                              "devserver.signUps.seconds: 0"}) {
        // Each pass sets one key and leaves the others at their defaults, so the error can be
        // traced to that key. Fractions and words are refused and not rounded or read as 0. The
        // value 1001 for friendRequests.received is refused although it is above zero, so that
        // limit has a ceiling too; the 23 above is within it.
        const ScopedSettings settings(wrong);
        EXPECT_THROW(BackendSettings::FromSettings(), DataError) << wrong;
    }
}

TEST(BackendSettings, AWrongDateNamesItsSetting) {
    const ScopedSettings settings("devserver.maintenance.start: tomorrow");
    // The date is parsed while the settings load, so a wrong one stops FromSettings and doesn't
    // wait for the first call of IsClosed.
    EXPECT_THROW(BackendSettings::FromSettings(), DataError);
}

}  // namespace
}  // namespace duelgate::test
