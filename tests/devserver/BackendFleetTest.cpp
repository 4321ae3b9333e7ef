#include <csignal>
#include <fstream>
#include <set>
#include <thread>

#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "devserver/LocalBackend.h"
#include "devserver/Server.h"
#include "game/core/Crypto.h"
#include "game/match/net/BackendFleet.h"
#include "game/match/net/GameLiftServerManager.h"
#include "platform/replication/Transport.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "support/Folders.h"
#include "support/LogCapture.h"
#include "support/Stage.h"
#include "support/TempFolder.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

constexpr char kGuid[] = "0123456789abcdef0123456789abcdef";

/// A process id that none of the tests' processes has.
constexpr int kNoSuchProcess = 4'000'000;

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
    backend->MatchFleet().SetLauncher([&](int port, const std::string& secret) -> std::optional<int> {
        launched.emplace_back(port, secret);
        return kNoSuchProcess;
    });
    const auto& session = backend->MatchFleet().Place("PsersonalMatch", {"north", "south"});
    const std::string gameSessionId = session.gameSessionId;
    const std::string northSession = session.playerSessions[0].playerSessionId;
    const auto& other = backend->MatchFleet().Place("FriendMatch", {"a", "b"});
    const std::string otherSession = other.playerSessions[0].playerSessionId;
    ASSERT_EQ(launched.size(), 2u);
    // Which ports are free depends on what else runs on the machine; the two matches only never share one.
    const int port = launched[0].first;
    EXPECT_GE(port, devserver::Fleet::kFirstPort);
    EXPECT_NE(launched[1].first, port);
    const std::string secret = launched[0].second;

    EXPECT_TRUE(Opened(Post("Fleet/PollProcess", {{"Process", secret}}))["GameSession"].IsNull());
    EXPECT_EQ(Post("Fleet/ProcessReady", {{"Process", "forged"}, {"Port", port}}).body, "ERR_MISMATCH_KEY");
    EXPECT_EQ(Post("Fleet/ProcessReady", {{"Process", secret}, {"Port", port}}).body, "SUCCEED");
    const Json polled = Opened(Post("Fleet/PollProcess", {{"Process", secret}}));
    EXPECT_EQ(polled["GameSession"].Get<std::string>("GameSessionId"), gameSessionId);
    EXPECT_EQ(polled["GameSession"].Get<int>("Port"), port);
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

TEST_F(Fleet, ItsServerIsToldItsSessionOverTheWireAndSeatsOnlyItsPlayers) {
    std::string secret;
    backend->MatchFleet().SetLauncher([&](int, const std::string& given) -> std::optional<int> {
        secret = given;
        return kNoSuchProcess;
    });
    const auto& placed = backend->MatchFleet().Place("FriendMatch", {"north", "south"});
    const std::string gameSessionId = placed.gameSessionId;
    const std::string northSession = placed.playerSessions[0].playerSessionId;
    const std::string southSession = placed.playerSessions[1].playerSessionId;

    devserver::Server server({}, *backend);
    server.Listen();
    std::jthread serving([&] { server.Run(); });
    {
        test::Stage stage;
        FleetServer::UseService(
            std::make_shared<BackendFleet>(Format("http://127.0.0.1:{0}/cluster/", server.Port()), secret));
        const Ref<GameLiftServerManager> manager = Object::Create("Fleet")->AddComponent<GameLiftServerManager>();
        manager->BecomeFleetServer({"duelgate-match"});
        FleetProcessParameters parameters;
        parameters.onStartGameSession = [manager](const FleetGameSession& session) {
            manager->OnStartGameSession(session);
        };
        bool isTerminated = false;
        parameters.onProcessTerminate = [&isTerminated] { isTerminated = true; };
        parameters.port = placed.port;
        ASSERT_TRUE(FleetServer::ProcessReady(parameters).success);
        ASSERT_TRUE(stage.RunUntil([&] { return manager->IsActivateGameSession; }, 300));
        EXPECT_EQ(manager->CurMatchType, EMatchType::FRIENDSHIP);
        EXPECT_EQ(manager->CurGameSession.GameSessionId, gameSessionId);

        auto [transport, far] = MakeTransportPair();
        NetConnection north(*transport, 0, 1);
        NetConnection south(*transport, 0, 2);
        // The fleet's answers come between frames, and a request that waited for one is weighed again with it.
        const auto accept = [&](NetConnection& connection, const ConnectMessage& message) {
            const auto waits = [&] { return manager->AwaitsFleet(connection) != FleetWait::None; };
            bool isAccepted = manager->AcceptPlayerSession(&connection, message);
            while (!isAccepted && waits()) {
                if (!stage.FramesUntil([&] { return !waits(); })) return false;
                isAccepted = manager->AcceptPlayerSession(&connection, message);
            }
            return isAccepted;
        };
        EXPECT_FALSE(accept(north, {EInGameStart::NewGame, "north", southSession}));
        EXPECT_FALSE(accept(north, {EInGameStart::NewGame, "north", "forged"}));
        EXPECT_TRUE(accept(north, {EInGameStart::NewGame, "north", northSession}));
        EXPECT_TRUE(accept(south, {EInGameStart::NewGame, "south", southSession}));
        stage.TakeProblems();

        // The backend belongs to the server's thread, so the session ends through the fleet's own calls.
        EXPECT_FALSE(isTerminated);
        EXPECT_TRUE(FleetServer::TerminateGameSession().success);
        EXPECT_TRUE(stage.RunUntil([&] { return isTerminated; }, 300));
    }
    server.Stop();
}

TEST_F(Fleet, AServerThatEndsIsForgottenAndOneThatCannotStartEndsItsSession) {
    backend->MatchFleet().SetLauncher(devserver::Fleet::MatchServers("/bin/true", "http://127.0.0.1:1/cluster/"));
    const std::string ended = backend->MatchFleet().Place("PsersonalMatch", {"north", "south"}).gameSessionId;
    for (int wait = 0; wait < 500 && backend->MatchFleet().FindGameSession(ended); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        backend->MatchFleet().Reap();
    }
    EXPECT_FALSE(backend->MatchFleet().FindGameSession(ended));

    const test::LogCapture log;
    backend->MatchFleet().SetLauncher(devserver::Fleet::MatchServers("/nowhere/duelgate-match", ""));
    EXPECT_EQ(backend->MatchFleet().Place("PsersonalMatch", {"north", "south"}).status, "TERMINATED");
    EXPECT_TRUE(log.Contains("did not start"));
}

/// Starts a process that runs until it is killed, in place of a match server, and keeps its id and secret.
struct Sleepers {
    std::optional<int> operator()(int, const std::string& secret) {
        const pid_t id = fork();
        if (id == 0) {
            execl("/bin/sleep", "sleep", "60", nullptr);
            _exit(1);
        }
        started.emplace_back(id, secret);
        return id;
    }
    /// Ends it, and reaps it.
    void End(size_t index) const {
        kill(started[index].first, SIGKILL);
        waitpid(started[index].first, nullptr, 0);
    }
    ~Sleepers() {
        for (size_t index = 0; index < started.size(); ++index) {
            // One that was ended is no child any more.
            if (waitpid(started[index].first, nullptr, WNOHANG) == 0) End(index);
        }
    }
    std::vector<std::pair<int, std::string>> started;
};

// A backend that starts again on its store goes on with the matches whose servers still run, as it left them: their
// sessions, their players, their ports. A match whose server has gone, or whose process id now names another process,
// is forgotten.
TEST_F(Fleet, ARestartedBackendKeepsTheMatchesWhoseServersStillRun) {
    Sleepers sleepers;
    backend->MatchFleet().SetLauncher([&](int port, const std::string& secret) { return sleepers(port, secret); });
    const devserver::Fleet::GameSession kept = backend->MatchFleet().Place("PsersonalMatch", {"north", "south"});
    const std::string ended = backend->MatchFleet().Place("PsersonalMatch", {"a", "b"}).gameSessionId;
    const std::string taken = backend->MatchFleet().Place("FriendMatch", {"c", "d"}).gameSessionId;
    ASSERT_EQ(sleepers.started.size(), 3u);
    const std::string secret = sleepers.started[0].second;
    EXPECT_EQ(Post("Fleet/ProcessReady", {{"Process", secret}, {"Port", kept.port}}).body, "SUCCEED");
    EXPECT_EQ(Post("Fleet/ActivateGameSession", {{"Process", secret}}).body, "SUCCEED");
    EXPECT_EQ(Post("Fleet/AcceptPlayerSession",
                   {{"Process", secret}, {"PlayerSessionId", kept.playerSessions[1].playerSessionId}})
                  .body,
              "SUCCEED");
    sleepers.End(1);
    // As if that process had ended and its id had gone to a process started later.
    backend->Data().Run("UPDATE fleet_processes SET process_start = process_start + 1 WHERE game_session_id = ?",
                        {taken});
    // The store holds no secret as it is.
    for (const auto& [id, started] : sleepers.started) {
        EXPECT_TRUE(
            backend->Data().Query("SELECT 1 FROM fleet_processes WHERE secret_fingerprint = ?", {started}).empty());
    }

    const test::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(Format("the match server of {0} on port {1} is kept", kept.gameSessionId, kept.port)));
    const Json polled = Opened(Post("Fleet/PollProcess", {{"Process", secret}}));
    EXPECT_EQ(polled["GameSession"].Get<std::string>("GameSessionId"), kept.gameSessionId);
    EXPECT_EQ(polled["GameSession"].Get<int>("Port"), kept.port);
    EXPECT_FALSE(polled.Get<bool>("Terminate"));
    EXPECT_EQ(backend->MatchFleet().FindGameSession(kept.gameSessionId)->status, "ACTIVE");
    const Json players = Opened(Post("Fleet/DescribePlayerSessions",
                                     {{"Process", secret}, {"GameSessionId", kept.gameSessionId}, {"Limit", 2}}));
    ASSERT_EQ(players["PlayerSessions"].Count(), 2);
    for (int seat = 0; seat < 2; ++seat) {
        EXPECT_EQ(players["PlayerSessions"][seat].Get<std::string>("PlayerId"), kept.playerSessions[seat].playerId);
        EXPECT_EQ(players["PlayerSessions"][seat].Get<std::string>("PlayerSessionId"),
                  kept.playerSessions[seat].playerSessionId);
    }
    EXPECT_EQ(Post("Fleet/AcceptPlayerSession",
                   {{"Process", secret}, {"PlayerSessionId", kept.playerSessions[0].playerSessionId}})
                  .body,
              "SUCCEED");
    // Its server signs in for its match again.
    EXPECT_NE(Send(Connect(), "RequestGameliftServerConnect",
                   Json{{"GameSessionId", kept.gameSessionId}, {"Process", secret}})
                  .argument,
              "ERR_INVALID_TOKEN");

    for (const std::string& gone : {ended, taken}) EXPECT_FALSE(backend->MatchFleet().FindGameSession(gone)) << gone;
    EXPECT_EQ(Post("Fleet/PollProcess", {{"Process", sleepers.started[1].second}}).body, "ERR_MISMATCH_KEY");
    EXPECT_EQ(backend->Data().Query("SELECT 1 FROM fleet_game_sessions").size(), 1u);
    // The kept server's port is claimed again: a new match gets another one.
    EXPECT_NE(backend->MatchFleet().Place("PsersonalMatch", {"e", "f"}).port, kept.port);

    // Once the kept server ends, its match is forgotten.
    sleepers.End(0);
    backend->MatchFleet().Reap();
    EXPECT_FALSE(backend->MatchFleet().FindGameSession(kept.gameSessionId));
}

// A match that no player has joined yet when the backend starts again cannot be found by its players any more: what
// they searched with went with the backend. Its server is told to end, and its players may search again at once, while
// a server that one player has joined goes on.
TEST_F(Fleet, ARestartedBackendEndsTheKeptMatchesThatNoPlayerJoined) {
    const Player north = NewVeteran("north-device");
    const Player south = NewVeteran("south-device");
    Sleepers sleepers;
    backend->MatchFleet().SetLauncher([&](int port, const std::string& secret) { return sleepers(port, secret); });
    const devserver::Fleet::GameSession placed = backend->MatchFleet().Place("PsersonalMatch", {north.id, south.id});
    const devserver::Fleet::GameSession joined = backend->MatchFleet().Place("PsersonalMatch", {"east", "west"});
    ASSERT_EQ(sleepers.started.size(), 2u);
    for (const auto& [id, secret] : sleepers.started) {
        EXPECT_EQ(Post("Fleet/ProcessReady", {{"Process", secret}, {"Port", 0}}).body, "SUCCEED");
        EXPECT_EQ(Post("Fleet/ActivateGameSession", {{"Process", secret}}).body, "SUCCEED");
    }
    EXPECT_EQ(Post("Fleet/AcceptPlayerSession", {{"Process", sleepers.started[1].second},
                                                 {"PlayerSessionId", joined.playerSessions[0].playerSessionId}})
                  .body,
              "SUCCEED");

    Start();
    EXPECT_TRUE(Opened(Post("Fleet/PollProcess", {{"Process", sleepers.started[0].second}})).Get<bool>("Terminate"));
    EXPECT_FALSE(Opened(Post("Fleet/PollProcess", {{"Process", sleepers.started[1].second}})).Get<bool>("Terminate"));
    for (const auto& [player, device] : {std::pair{north, "north-device"}, std::pair{south, "south-device"}}) {
        // The game signs in again to the backend that started again.
        const devserver::ChannelId channel = Connect();
        const Player again{player.id, LogIn(channel, player.id, device), channel};
        EXPECT_EQ(AskAs(again, "GameLift/StartMatchmaking",
                        {{"TicketId", "again-" + player.id},
                         {"ConfigurationName", "DEVPersonalMatch-Bronze"},
                         {"Latency", Json::Object()}})
                      .body,
                  "SUCCEED")
            << player.id;
    }
    // The store says so too, for a backend that starts again before the server has ended.
    Start();
    EXPECT_EQ(backend->MatchFleet().FindGameSession(placed.gameSessionId)->status, "TERMINATED");
}

/// Whether this process holds the claim of a fleet on the port: the lock of the port's file. Other fleets of the
/// machine take and let go of ports as they please, so only the own lock tells what this fleet did.
bool HoldsPortClaim(int port) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / Format("duelgate-match-port-{0}.lock", port);
    struct stat status{};
    if (stat(file.c_str(), &status) != 0) return false;
    // A line of the kernel's list of locks: "1: FLOCK  ADVISORY  WRITE PID MAJOR:MINOR:INODE 0 EOF", the device in hex.
    const std::string lockedFile = fmt::format("{:02x}:{:02x}:{}", major(status.st_dev), minor(status.st_dev),
                                               static_cast<unsigned long>(status.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string number, kind, mode, access, owner, locked, rest;
         locks >> number >> kind >> mode >> access >> owner >> locked;) {
        std::getline(locks, rest);
        if (kind == "FLOCK" && owner == std::to_string(getpid()) && locked == lockedFile) return true;
    }
    return false;
}

/// The exit of the child process, which is left to be reaped; nothing while it runs after the limit.
std::optional<siginfo_t> ExitOf(int processId, std::chrono::milliseconds limit) {
    for (const auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(processId), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0) {
            return info;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// The backend's thread is held, as a flood of other requests holds it, from the start of a real match server until that
// server has given up waiting for the answer of its ready call and the fleet's ready limit has passed. The server ends
// by itself with a line that says why and a failing exit code. The ready call that the backend then takes makes no
// server ready: its port is let go and its match is gone, so that its placement fails and the players go back to the
// lobby.
TEST_F(Fleet, AServerWhoseReadyCallIsAnsweredPastTheLimitEndsAndItsMatchFails) {
    using namespace std::chrono_literals;
    constexpr auto kReadyLimit = 3s;
    devserver::BackendSettings choices = Choices();
    choices.matchServerGuid = kGuid;
    choices.matchServerReadySeconds = static_cast<int>(kReadyLimit.count());
    Start(choices);
    const test::LogCapture log;
    devserver::Server server({}, *backend);
    server.Listen();

    const TempFolder folder;
    // At the speed of the journeys, where the ready call's limit of 10 s of the game is 1.25 s.
    const devserver::Fleet::Launcher launch = devserver::Fleet::MatchServers(
        ProgramPath("duelgate-match"), Format("http://127.0.0.1:{0}/cluster/", server.Port()),
        {"--set", "clock.speed=8", "--set", "profiles.folder=" + (folder / "profiles").string()});
    std::optional<int> processId;
    backend->MatchFleet().SetLauncher(
        [&](int port, const std::string& secret) { return processId = launch(port, secret); });
    // The server writes its log files where it starts.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const auto started = std::chrono::steady_clock::now();
    const devserver::Fleet::GameSession placed = backend->MatchFleet().Place("PsersonalMatch", {"north", "south"});
    std::filesystem::current_path(previous);
    ASSERT_TRUE(processId);

    std::optional<siginfo_t> exit;
    server.Later(0ms, [&] {
        exit = ExitOf(*processId, 15s);
        std::this_thread::sleep_until(started + kReadyLimit);
    });
    std::jthread serving([&] { server.Run(); });
    const bool isRefused = WaitFor([&] { return log.Contains("came after 3 s"); }, 20s);
    bool isPortLetGo = false;
    server.Later(0ms, [&] {
        isPortLetGo = !HoldsPortClaim(placed.port);
        backend->MatchFleet().Reap();
    });
    server.Later(100ms, [&] { server.Stop(); });
    serving.join();

    ASSERT_TRUE(exit) << "the match server still runs";
    EXPECT_EQ(exit->si_code, CLD_EXITED);
    EXPECT_EQ(exit->si_status, GameLiftServerManager::kFailedStartExitCode);
    const std::optional<std::string> lines = ReadFile(folder / "logs1" / "Message.txt");
    EXPECT_THAT(lines.value_or(""), testing::HasSubstr("ProcessReady failure : The fleet does not answer."));
    EXPECT_THAT(lines.value_or(""),
                testing::HasSubstr("the match server could not start (ProcessReady failed), and ends."));

    EXPECT_TRUE(isRefused);
    EXPECT_FALSE(log.Contains("is ready on port"));
    EXPECT_FALSE(backend->MatchFleet().FindGameSession(placed.gameSessionId));
    EXPECT_TRUE(isPortLetGo);
}

// A server that never calls ready, as one that hangs in its start, is stopped once the ready limit has passed: its port
// is let go and its match is gone. Should its call come after all, it makes no server ready.
TEST_F(Fleet, AServerThatDoesNotCallReadyWithinTheLimitIsStoppedAndItsMatchFails) {
    devserver::BackendSettings choices = Choices();
    choices.matchServerReadySeconds = 1;
    Start(choices);
    const TempFolder folder;
    const std::filesystem::path script = folder.Write("server", "#!/bin/sh\nexec sleep 600\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const devserver::Fleet::Launcher launch = devserver::Fleet::MatchServers(script, "http://127.0.0.1:1/cluster/");
    std::optional<int> processId;
    std::string secret;
    backend->MatchFleet().SetLauncher([&](int port, const std::string& given) {
        secret = given;
        return processId = launch(port, given);
    });
    const test::LogCapture log;
    const devserver::Fleet::GameSession placed = backend->MatchFleet().Place("PsersonalMatch", {"north", "south"});
    ASSERT_TRUE(processId);
    backend->MatchFleet().Reap();
    EXPECT_TRUE(backend->MatchFleet().FindGameSession(placed.gameSessionId));
    EXPECT_TRUE(HoldsPortClaim(placed.port));

    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    backend->MatchFleet().Reap();
    EXPECT_TRUE(log.Contains("did not call ready within 1 s"));
    EXPECT_FALSE(backend->MatchFleet().FindGameSession(placed.gameSessionId));
    EXPECT_FALSE(HoldsPortClaim(placed.port));
    const std::optional<siginfo_t> exit = ExitOf(*processId, std::chrono::seconds(5));
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->si_code, CLD_KILLED);
    backend->MatchFleet().Reap();

    EXPECT_EQ(Post("Fleet/ProcessReady", {{"Process", secret}, {"Port", placed.port}}).body, "ERR_MISMATCH_KEY");
    EXPECT_FALSE(log.Contains("is ready on port"));
}

TEST(FleetPorts, TwoFleetsOfOneMachineNeverOfferOneFreePortTwice) {
    // Neither server listens yet: only the fleets' claims keep them apart.
    devserver::Fleet first;
    devserver::Fleet second;
    std::set<int> ports;
    for (int match = 0; match < 3; ++match) {
        ports.insert(first.Place("PsersonalMatch", {"north", "south"}).port);
        ports.insert(second.Place("PsersonalMatch", {"north", "south"}).port);
    }
    EXPECT_EQ(ports.size(), 6u);
    EXPECT_GE(*ports.begin(), devserver::Fleet::kFirstPort);
}

// Without a descriptor for a port's lock file no port can be claimed, so the placement ends at once; once there are
// descriptors again, the next placement gets a port.
TEST(FleetPorts, APlacementWithoutADescriptorLeftEndsAndTheNextOneGetsAPort) {
    devserver::Fleet fleet([](int, const std::string&) -> std::optional<int> { return kNoSuchProcess; });
    const test::LogCapture log;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit few = before;
    few.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    std::vector<int> taken;
    for (int descriptor; (descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(descriptor);
    const devserver::Fleet::GameSession ended = fleet.Place("PsersonalMatch", {"north", "south"});
    for (const int descriptor : taken) close(descriptor);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_EQ(ended.status, "TERMINATED");
    EXPECT_TRUE(log.Contains("no port for a match server can be claimed"));

    const devserver::Fleet::GameSession placed = fleet.Place("PsersonalMatch", {"north", "south"});
    EXPECT_EQ(placed.status, "ACTIVATING");
    EXPECT_GE(placed.port, devserver::Fleet::kFirstPort);
}

TEST(FleetPorts, AMatchServerHoldsNoneOfTheBackendsDescriptors) {
    const TempFolder folder;
    const int held = open("/dev/null", O_RDONLY);  // As the backend's listening socket is: not closed on exec.
    ASSERT_GE(held, 0);
    const std::filesystem::path answer = folder / "answer";
    const std::filesystem::path script = folder.Write(
        "server", Format("#!/bin/sh\nif [ -e /proc/$$/fd/{0} ]; then echo held; else echo free; fi > {1}\n", held,
                         answer.string()));
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    devserver::Fleet fleet(devserver::Fleet::MatchServers(script, "http://127.0.0.1:1/cluster/"));
    fleet.Place("PsersonalMatch", {"north", "south"});
    std::string word;
    for (int wait = 0; wait < 500 && word.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream(answer) >> word;
    }
    close(held);
    EXPECT_EQ(word, "free");
}

}  // namespace
}  // namespace duelgate::test
