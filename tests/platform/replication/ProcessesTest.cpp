/*
 * Plays replication between real processes, a server and up to two clients, over a direct or a
 * lossy line. Each Node runs one program and talks to it in lines: a command goes in and one
 * answer comes back. The tests stir the server's world, wait until the clients' snapshots equal
 * the server's, and compare the notes each side kept. Since the processes run on their own, the
 * tests poll for a result instead of expecting it at once.
 */
#include <gmock/gmock.h>

#include "support/Folders.h"
#include "support/LossyRelay.h"
#include "support/Process.h"

namespace duelgate::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

// Owns one process for its lifetime. The destructor is a check as well: after its input closes,
// the process must end with code 0 and must have logged no error, exception or warning.
class Node {
public:
    Node(std::string role, int port, int timeoutSeconds = 60)
        : process(ProgramPath("replication-node"), {role, std::to_string(port), std::to_string(timeoutSeconds)}) {
        // Waits for the first answer, so the process is running and reading commands when the
        // constructor returns.
        Ask("players");
    }

    ~Node() {
        process.CloseInput();
        EXPECT_EQ(process.Wait(), 0);
        EXPECT_THAT(process.Errors(), Not(testing::ContainsRegex("\\[(Error|Exception|Warning)\\]")));
    }

    std::string Ask(const std::string& line) {
        process.WriteLine(line);
        // Throws if the process has ended without an answer, so a crash fails the test here.
        return process.ReadLine().value();
    }

    /// The expected answer, or the last one if that never comes.
    std::string Await(const std::string& line, const std::string& expected) {
        // Asks once more after giving up, so that the failed comparison in the test shows what the
        // process really said.
        return WaitFor([&] { return Ask(line) == expected; }) ? expected : Ask(line);
    }

    bool ComesToAgreeWith(Node& server) {
        // Asks both sides on every try, because the server's state may still be changing.
        return WaitFor([&] { return Ask("snapshot") == server.Ask("snapshot"); });
    }

private:
    Process process;
};

// The two ports are equal on a direct line and differ when the clients go through a relay.
void PlayWithALateJoiner(int serverPort, int clientPort) {
    Node server("server", serverPort);
    Node early("client", clientPort);
    ASSERT_EQ(server.Await("players", "1"), "1");
    server.Ask("stir 150");
    ASSERT_TRUE(early.ComesToAgreeWith(server));

    server.Ask("stir 1000000");
    // Joins a world that has long been changing, so it has to receive the present state and cannot
    // rely on earlier changes.
    Node late("client", clientPort);
    ASSERT_EQ(server.Await("players", "2"), "2");
    server.Ask("stir 150");
    ASSERT_TRUE(late.ComesToAgreeWith(server));

    early.Ask("score 7");
    late.Ask("score -9");
    const std::string earlyThanks = "thanked for \"승리\" with 7;";
    const std::string lateThanks = "thanked for \"승리\" with -9;";
    // Each client must be thanked for its own score alone, since the whole list of such notes is
    // compared.
    EXPECT_EQ(early.Await("notes thanked", earlyThanks), earlyThanks);
    EXPECT_EQ(late.Await("notes thanked", lateThanks), lateThanks);
    ASSERT_TRUE(early.ComesToAgreeWith(server));
    ASSERT_TRUE(late.ComesToAgreeWith(server));

    const std::string deals = server.Ask("deals");
    EXPECT_THAT(server.Ask("snapshot"), HasSubstr("Walker"));
    // The early client has seen every deal. The late one has seen only those since it joined, so
    // its list is the end of the server's.
    EXPECT_EQ(early.Ask("notes dealt"), deals);
    // Needed for the next check, because any text ends with an empty one.
    EXPECT_THAT(late.Ask("notes dealt"), HasSubstr("dealt"));
    EXPECT_THAT(deals, EndsWith(late.Ask("notes dealt")));
}

TEST(replication, three_processes_agree_after_a_late_join) {
    const int port = FreePort();
    PlayWithALateJoiner(port, port);
}

TEST(replication, three_processes_agree_when_a_fifth_of_the_packets_is_lost) {
    const int port = FreePort();
    const LossyRelay relay(port, 0.2);
    PlayWithALateJoiner(port, relay.Port());
    // Confirms that the relay really lost packets: 200 lost and 800 passed, for example, give 0.2.
    // The factor 1.0 avoids a whole-number division.
    EXPECT_NEAR(1.0 * relay.LostCount() / (relay.LostCount() + relay.PassedCount()), 0.2, 0.05);
}

TEST(replication, a_cut_line_times_out_and_the_client_restarts_in_its_scene) {
    constexpr int kTimeoutSeconds = 4;
    const int port = FreePort();
    LossyRelay relay(port, 0);
    Node server("server", port, kTimeoutSeconds);
    Node client("client", relay.Port(), kTimeoutSeconds);
    ASSERT_EQ(server.Await("players", "1"), "1");
    server.Ask("stir 40");
    ASSERT_TRUE(client.ComesToAgreeWith(server));
    EXPECT_GT(std::stof(client.Ask("round-trip")), 0);

    // Cuts the line by losing all packets. Neither side hears of it, so both have to notice by
    // their timeouts.
    relay.SetLossShare(1);
    server.Ask("stir 40");
    ASSERT_EQ(client.Await("notes disconnected", "disconnected;"), "disconnected;");
    ASSERT_EQ(server.Await("players", "0"), "0");
    // The client must have cleared away its replicated objects before it starts again in the same
    // process.
    EXPECT_EQ(client.Ask("snapshot"), "");

    relay.SetLossShare(0);
    client.Ask("start");
    ASSERT_EQ(server.Await("players", "1"), "1");
    EXPECT_TRUE(client.ComesToAgreeWith(server));
}

TEST(replication, a_stopping_server_delivers_its_last_message) {
    const int port = FreePort();
    Node server("server", port);
    Node client("client", port);
    ASSERT_EQ(server.Await("players", "1"), "1");
    server.Ask("echo-and-stop goodbye");
    EXPECT_EQ(client.Await("notes disconnected", "disconnected;"), "disconnected;");
    // A single question is enough, because the message must have arrived before the disconnection
    // already seen above.
    EXPECT_EQ(client.Ask("notes echo"), "echo goodbye;");
}

}  // namespace
}  // namespace duelgate::test
