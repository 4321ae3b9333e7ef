// The real local backend, duelgate-devserver, against one person with a script: a flood of idle sockets on a backend
// with few descriptors, and requests and events that would fill its log.
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "devserver/BackendHome.h"
#include "devserver/ChannelGuest.h"
#include "devserver/Newcomers.h"
#include "devserver/UnfinishedRequests.h"
#include "platform/realtime/SocketIoClient.h"
#include "platform/text/Format.h"
#include "support/CommandConnection.h"
#include "support/Descriptor.h"
#include "support/Folders.h"
#include "support/Process.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;

/// The backend on a database of its own, under a shell that gives it only so many descriptors.
class FloodedBackend : public BackendHome {
public:
    explicit FloodedBackend(int descriptors, const std::vector<std::string>& extraSettings = {}) {
        std::vector<std::string> words = {"-c", Format("ulimit -n {0} && exec \"$0\" \"$@\"", descriptors),
                                          ProgramPath("duelgate-devserver").string()};
        words.insert(words.end(), settings.begin(), settings.end());
        words.insert(words.end(), extraSettings.begin(), extraSettings.end());
        backend.emplace("/bin/sh", words, Process::Options{.workingFolder = folder.Path()});
        EXPECT_TRUE(backend->ReadLineWith("listens on")) << backend->Errors();
    }

    /// A connection that sends nothing; closed with the object.
    Descriptor Idle() const {
        Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        std::ignore = connect(socket.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
        return socket;
    }

    std::optional<Process> backend;
};

// With 1,024 descriptors, 1,100 idle sockets do not stop a computer match asked for on an older connection from being
// answered; once they close, a new player signs in within a second, and the backend still ends at SIGTERM.
TEST(BackendUnderAFlood, IdleSocketsPastTheDescriptorsHoldNoPlacementAndNoNewPlayerOut) {
    FloodedBackend flooded(1024);
    ChannelGuest guest(flooded.Url(), flooded.device);
    ASSERT_TRUE(WaitFor([&] { return guest.isSignedIn.load(); }, 30s));
    CommandConnection older(flooded.port);
    ASSERT_NO_FATAL_FAILURE(FillDeck(older, guest));

    std::vector<Descriptor> flood;
    for (int i = 0; i < 1100; ++i) flood.push_back(flooded.Idle());
    std::this_thread::sleep_for(500ms);
    const auto asked = std::chrono::steady_clock::now();
    const std::string answer =
        older
            .Post(
                "Gamelift/RequestPersonalAIMatch",
                devserver::Envelope::SealRequest(Json{{"ID", guest.Get(guest.id)}, {"token", guest.Get(guest.token)}}))
            .value_or("no answer");
    const auto placement = devserver::Envelope::Open(answer);
    EXPECT_TRUE(answer == "ERR_FAILED_PLACEMENT" || (placement && placement->find("PlacementID") != std::string::npos))
        << answer;
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);

    flood.clear();
    const auto floodEnd = std::chrono::steady_clock::now();
    ChannelGuest newcomer(flooded.Url(), "newcomer-device");
    EXPECT_TRUE(WaitFor([&] { return newcomer.isSignedIn.load(); }, 10s));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - floodEnd).count();
    std::printf("a new player signed in %.2f s after the flood's end\n", seconds);
    EXPECT_LT(seconds, 1.0);

    flooded.backend->Signal(SIGTERM);
    EXPECT_EQ(flooded.backend->Wait(10s), 0) << flooded.backend->Errors().substr(0, 4000);
}

// Each connection that is sent a bundle holds the file's descriptor as well as its socket: with 400 descriptors, 300
// connections that ask for a large bundle and read none of it get no "not found" for want of descriptors, and once
// they close a newcomer is sent the bundle whole.
TEST(BackendUnderAFlood, ConnectionsSentABundleLeaveDescriptorsForItsFile) {
    FloodedBackend flooded(400);
    const std::string bytes(8'000'000, 'b');
    {
        std::ofstream big(flooded.folder / "bundles" / "big", std::ios::binary);
        big << bytes;
    }
    const std::string request = "GET /fileserver/DEV/Android/big HTTP/1.1\r\nHost: here\r\n\r\n";
    std::vector<Descriptor> flood;
    for (int i = 0; i < 300; ++i) {
        flood.push_back(flooded.Idle());
        std::ignore = send(flood.back().Number(), request.data(), request.size(), MSG_NOSIGNAL);
    }
    std::this_thread::sleep_for(1500ms);
    flood.clear();
    std::this_thread::sleep_for(300ms);
    const Descriptor newcomer = flooded.Idle();
    const std::string closing = "GET /fileserver/DEV/Android/big HTTP/1.1\r\nHost: here\r\nConnection: close\r\n\r\n";
    std::ignore = send(newcomer.Number(), closing.data(), closing.size(), MSG_NOSIGNAL);
    std::string answer;
    std::array<char, 65536> chunk{};
    for (ssize_t count; (count = recv(newcomer.Number(), chunk.data(), chunk.size(), 0)) > 0;)
        answer.append(chunk.data(), count);
    const size_t body = answer.find("\r\n\r\n");
    EXPECT_TRUE(body != std::string::npos && answer.substr(body + 4) == bytes) << answer.substr(0, 200);
    flooded.backend->Signal(SIGTERM);
    EXPECT_EQ(flooded.backend->Wait(10s), 0);
    EXPECT_EQ(flooded.backend->Errors().find("Could not send the file"), std::string::npos)
        << flooded.backend->Errors().substr(0, 2000);
}

// Exception reports and unknown channel events of 100 kB each, 300 of either, leave a few hundred kB of log, not the
// 60 MB that they hold; the backend still answers.
TEST(BackendUnderAFlood, ReportsAndUnknownEventsOfAnyLengthLeaveALogOfBoundedSize) {
    FloodedBackend flooded(20'000);
    ChannelGuest guest(flooded.Url(), flooded.device);
    ASSERT_TRUE(WaitFor([&] { return guest.isSignedIn.load(); }, 30s));
    const size_t before = flooded.backend->Errors().size();

    const std::string filler(100'000, 'x');
    CommandConnection reports(flooded.port);
    for (int i = 0; i < 300; ++i) {
        const std::string report = devserver::Envelope::SealRequest(
            Json{{"ID", "nobody"}, {"condition", filler}, {"stackTrace", ""}, {"OS", "script"}});
        ASSERT_EQ(reports.Post("ReportException", report).value_or("no answer"), "SUCCEED");
        guest.client.Emit(filler + ToText(i));
    }
    CommandConnection after(flooded.port);
    const std::string cash =
        after
            .Post("RequestUserCash", devserver::Envelope::SealRequest(
                                         Json{{"ID", guest.Get(guest.id)}, {"token", guest.Get(guest.token)}}))
            .value_or("no answer");
    EXPECT_TRUE(devserver::Envelope::Open(cash)) << cash;
    std::this_thread::sleep_for(500ms);
    const size_t logged = flooded.backend->Errors().size() - before;
    std::printf("the log grew by %zu bytes\n", logged);
    EXPECT_LT(logged, size_t{1} << 20);
}

// Twenty connections post lists of 45,000 ids and never read what comes back: the backend lets the answers go, and
// its memory stays where it was. So it does after 100,000 match servers' sign-ins without a match on one channel.
TEST(BackendUnderAFlood, AnswersNeverReadAndTokensOfNoMatchHoldNoMemory) {
    // The sign-ins come on one channel as fast as they are answered, past the rate of any player's connection.
    FloodedBackend flooded(20'000, {"--set", "devserver.requestRate.connection.burst=1000000", "--set",
                                    "devserver.requestRate.connection.perSecond=1000000"});
    ChannelGuest guest(flooded.Url(), flooded.device);
    ASSERT_TRUE(WaitFor([&] { return guest.isSignedIn.load(); }, 30s));
    const auto resident = [&] { return StatusKilobytes(flooded.backend->Id(), "VmRSS:"); };

    Json ids = Json::Array();
    for (int i = 0; i < 45'000; ++i) ids.Add(guest.Get(guest.id));
    const std::string body = devserver::Envelope::SealRequest(
        Json{{"ID", guest.Get(guest.id)}, {"token", guest.Get(guest.token)}, {"IDList", ids.Write()}});
    const std::string request =
        Format("POST /cluster/RequestUserMainCardList HTTP/1.1\r\nHost: here\r\nContent-Length: {0}\r\n\r\n{1}",
               body.size(), body);
    const int before = resident();
    std::vector<Descriptor> unread;
    for (int i = 0; i < 20; ++i) {
        Descriptor& socket = unread.emplace_back(flooded.Idle());
        const int small = 4096;
        setsockopt(socket.Number(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        ASSERT_EQ(send(socket.Number(), request.data(), request.size(), MSG_NOSIGNAL), std::ssize(request));
    }
    CommandConnection after(flooded.port);
    EXPECT_TRUE(devserver::Envelope::Open(
        after
            .Post("RequestUserCash", devserver::Envelope::SealRequest(
                                         Json{{"ID", guest.Get(guest.id)}, {"token", guest.Get(guest.token)}}))
            .value_or("")));
    const int answered = resident();

    std::atomic<int> granted = 0;
    SocketIoClient server(flooded.Url());
    server.On("ServerConnectResult", [&](const std::optional<std::string>&) { ++granted; });
    server.Connect();
    ASSERT_TRUE(WaitFor([&] { return server.IsConnected(); }, 10s));
    constexpr int kSignIns = 100'000;
    int tokensBefore = 0;
    for (int i = 0; i < kSignIns; ++i) {
        server.Emit("RequestServerConnect");
        if (i % 1000 == 999) ASSERT_TRUE(WaitFor([&] { return granted > i - 500; }, 10s));
        if (i == 10'000) tokensBefore = resident();
    }
    ASSERT_TRUE(WaitFor([&] { return granted == kSignIns; }, 30s));
    const int tokensAfter = resident();
    std::printf(
        "the backend held %d kB, %d kB with 20 answers unread; %d kB after 10,000 sign-ins and %d kB after "
        "%d\n",
        before, answered, tokensBefore, tokensAfter, kSignIns);
    EXPECT_LT(answered - before, 16 * 1024);
    EXPECT_LT(tokensAfter - tokensBefore, 4 * 1024);
}

// Five hundred channels without a log-in each send 64 chat lines of 1 kB, which wait for a log-in that never comes:
// what they hold meanwhile is some 20 kB for each, not the 64 kB that they send.
TEST(BackendUnderAFlood, EventsWaitingForALogInHoldAQuarterOfWhatTheySend) {
    FloodedBackend flooded(20'000);
    constexpr int kChannels = 500;
    std::vector<std::unique_ptr<SocketIoClient>> channels;
    for (int i = 0; i < kChannels; ++i) {
        channels.push_back(std::make_unique<SocketIoClient>(flooded.Url()));
        channels.back()->Connect();
    }
    ASSERT_TRUE(
        WaitFor([&] { return std::ranges::all_of(channels, [](const auto& c) { return c->IsConnected(); }); }, 30s));
    const auto resident = [&] { return StatusKilobytes(flooded.backend->Id(), "VmRSS:"); };
    std::this_thread::sleep_for(300ms);
    const int before = resident();
    const std::string line(1000, 'x');
    for (const auto& channel : channels) {
        for (int i = 0; i < 64; ++i) channel->Emit("SendMessageToFriend", line);
    }
    std::this_thread::sleep_for(1000ms);
    const int holding = resident();
    const double each = static_cast<double>(holding - before) / kChannels;
    std::printf("%d channels held %d kB before their lines and %d kB with them: %.1f kB each\n", kChannels, before,
                holding, each);
    EXPECT_LT(each, 32);
}

int Occurrences(const std::string& text, std::string_view part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Three hundred connections each announce a request body, or a channel message, of a megabyte and send all of it but
// its last byte, and the same again every 2 s: what the backend holds for them stays within the bound of all requests
// still arriving, some 64 MB, not the 300 MB that they send, while a signed-in player goes on being answered; once they
// close, the backend gives the memory back.
TEST(BackendUnderAFlood, UnfinishedRequestsAndMessagesHoldBoundedMemoryAndGiveItBack) {
    // The whole may reach twice its bound while it is past it.
    constexpr int kHeldMostKilobytes = 128 * 1024;
    for (const auto kind : {UnfinishedRequests::Kind::Body, UnfinishedRequests::Kind::Message}) {
        const char* name = kind == UnfinishedRequests::Kind::Body ? "bodies" : "messages";
        SCOPED_TRACE(name);
        FloodedBackend flooded(20'000);
        ChannelGuest guest(flooded.Url(), flooded.device);
        ASSERT_TRUE(WaitFor([&] { return guest.isSignedIn.load(); }, 30s));
        CommandConnection player(flooded.port);
        const std::string cash =
            devserver::Envelope::SealRequest(Json{{"ID", guest.Get(guest.id)}, {"token", guest.Get(guest.token)}});
        ASSERT_TRUE(devserver::Envelope::Open(player.Post("RequestUserCash", cash).value_or("")));
        const auto resident = [&] { return StatusKilobytes(flooded.backend->Id(), "VmRSS:"); };
        const int before = resident();

        int most = before;
        int answered = 0;
        {
            UnfinishedRequests flood(flooded.port, kind, 300, size_t{1} << 20, 2s);
            // Until three rounds are sent, and the backend has read what it was sent, or it holds past the bound.
            ASSERT_TRUE(WaitFor(
                [&] {
                    most = std::max(most, resident());
                    if (devserver::Envelope::Open(player.Post("RequestUserCash", cash).value_or(""))) ++answered;
                    return most - before >= kHeldMostKilobytes ||
                           (flood.Rounds() >= 3 && BytesUnreadBy(flooded.port) == 0);
                },
                120s))
                << most << " kB at most, " << before << " kB before, over " << flood.Rounds() << " rounds";
            most = std::max(most, resident());
            std::printf("%s: the backend held %d kB before, %d kB at most, over %d rounds; %d closed\n", name, before,
                        most, flood.Rounds(), Occurrences(flooded.backend->Errors(), "to make room for"));
        }
        EXPECT_LT(most - before, kHeldMostKilobytes);
        EXPECT_GT(answered, 0);
        // Once the flood's connections are gone, as their reads end.
        EXPECT_TRUE(WaitFor([&] { return resident() - before < 16 * 1024; }, 10s))
            << resident() << " kB after the flood, " << before << " kB before";
        EXPECT_TRUE(guest.client.IsConnected());
        CommandConnection later(flooded.port);
        EXPECT_TRUE(devserver::Envelope::Open(later.Post("RequestUserCash", cash).value_or("")));
    }
}

// Six hundred connections each announce a body of a megabyte, send all of it but its last byte, and open again every
// 9 s, while sixteen ask for the skill table as fast as it is answered: a player who asks on a new connection, and a
// guest who signs up on a new channel, are answered within a moment, not after the flood's connections ahead of them
// that wait to be taken.
TEST(BackendUnderAFlood, UnfinishedBodiesOpenedAgainKeepNoNewcomerWaiting) {
    FloodedBackend flooded(20'000, {"--set", "devserver.signUps.perAddress=5000"});
    ChannelGuest guest(flooded.Url(), flooded.device);
    ASSERT_TRUE(WaitFor([&] { return guest.isSignedIn.load(); }, 30s));
    std::vector<std::jthread> readers;
    for (int i = 0; i < 16; ++i) {
        readers.emplace_back([&](const std::stop_token& stop) {
            CommandConnection reader(flooded.port);
            const std::string body = devserver::Envelope::SealRequest(Json::Object());
            while (!stop.stop_requested() && reader.Post("Ingame/GetAllSkillDataArray", body)) {
            }
        });
    }
    // A newcomer's first start downloads the bundles; the largest of them, on a new connection.
    const size_t bundleBytes = std::filesystem::file_size(flooded.folder / "bundles" / "common_ui");
    const auto download = [&] {
        const auto start = std::chrono::steady_clock::now();
        const Descriptor connection = flooded.Idle();
        const std::string ask =
            "GET /fileserver/DEV/Android/common_ui HTTP/1.1\r\nHost: here\r\nConnection: close\r\n\r\n";
        std::ignore = send(connection.Number(), ask.data(), ask.size(), MSG_NOSIGNAL);
        size_t received = 0;
        std::array<char, 65536> chunk{};
        for (ssize_t count; (count = recv(connection.Number(), chunk.data(), chunk.size(), 0)) > 0;) received += count;
        EXPECT_GT(received, bundleBytes);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> requests;
    std::vector<double> signUps;
    std::vector<double> downloads;
    {
        const UnfinishedRequests flood(flooded.port, UnfinishedRequests::Kind::Body, 600, size_t{1} << 20, 9s);
        Newcomers newcomers(flooded.port, guest.Get(guest.id), guest.Get(guest.token), 50ms);
        // Through the first round and the second, opened 9 s after it.
        ASSERT_TRUE(WaitFor(
            [&] {
                downloads.push_back(download());
                return flood.Rounds() >= 2;
            },
            120s));
        newcomers.Stop();
        requests = newcomers.RequestSeconds();
        signUps = newcomers.SignUpSeconds();
    }
    readers.clear();
    std::printf(
        "p99 of %zu requests on new connections: %.3f s; of %zu sign-ups: %.3f s; slowest of %zu downloads of "
        "%zu bytes: %.3f s\n",
        requests.size(), NinetyNinth(requests), signUps.size(), NinetyNinth(signUps), downloads.size(), bundleBytes,
        std::ranges::max(downloads));
    // Each takes a fraction of that on a machine that others keep busy, and seconds while the connections ahead of it
    // are taken one at a time.
    EXPECT_LT(NinetyNinth(requests), 2.0);
    EXPECT_LT(NinetyNinth(signUps), 2.0);
    // Its 5 MB take some 3 s on a busy machine, and some 17 s when they go out 4 kB at a turn.
    EXPECT_LT(std::ranges::max(downloads), 11.0);
}

/// One connection to the backend, byte for byte: what it has read, and when the backend closed it.
class RawConnection {
public:
    explicit RawConnection(Descriptor socket) : socket(std::move(socket)) {}

    void Send(std::string_view bytes) const {
        // The backend may have closed it already.
        std::ignore = send(socket.Number(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    /// Reads what comes until the time, until the text has come if one is given, or until the backend closes it.
    void ReadUntil(std::chrono::steady_clock::time_point until, std::string_view text = {}) {
        while (!closed && (text.empty() || received.find(text) == std::string::npos)) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left <= 0ms) return;
            pollfd waiting{.fd = socket.Number(), .events = POLLIN};
            if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) continue;
            std::array<char, 4096> chunk{};
            const ssize_t count = recv(socket.Number(), chunk.data(), chunk.size(), 0);
            if (count <= 0) {
                closed = std::chrono::steady_clock::now();
            } else {
                received.append(chunk.data(), count);
            }
        }
    }

    std::string received;
    std::optional<std::chrono::steady_clock::time_point> closed;

private:
    Descriptor socket;
};

// A whole request, header and body, comes within the bound from its connection's opening or its last answer. A header
// that expects to go on, sent slowly over most of the bound, is told "100 Continue", and its body, which comes after
// the bound, finds the connection closed at the bound, as a request that expects nothing does; a client that sends its
// body as soon as it is told to go on is answered, on one connection for longer than the bound.
TEST(BackendUnderAFlood, ARequestIsBoundWholeFromItsConnectionsOpeningOrLastAnswerWhateverItExpects) {
    constexpr std::chrono::milliseconds kBound = 2s;
    FloodedBackend flooded(20'000, {"--set", "devserver.connections.requestSeconds=2"});
    const std::string body = devserver::Envelope::SealRequest(
        Json{{"ID", "nobody"}, {"condition", "slow"}, {"stackTrace", ""}, {"OS", "script"}});
    using Time = std::chrono::steady_clock::time_point;
    // Sends one request, from the time that its bound starts: its header over three quarters of the bound if it is
    // slow, and its body once it is told to go on, if it asks to be, and past the bound if it is slow. True if it is
    // answered.
    const auto ask = [&](RawConnection& connection, Time since, bool expects, bool isSlow) {
        connection.received.clear();
        const std::string header =
            Format("POST /cluster/ReportException HTTP/1.1\r\nHost: here\r\nContent-Length: {0}\r\n{1}\r\n",
                   body.size(), expects ? "Expect: 100-continue\r\n" : "");
        const int pieces = isSlow ? 10 : 1;
        for (int i = 0; i < pieces; ++i) {
            const size_t from = header.size() * i / pieces;
            connection.Send(std::string_view(header).substr(from, header.size() * (i + 1) / pieces - from));
            if (isSlow) connection.ReadUntil(since + kBound * 3 / 4 * (i + 1) / pieces);
        }
        if (expects) {
            connection.ReadUntil(since + kBound, "100 Continue");
            EXPECT_THAT(connection.received, testing::HasSubstr("HTTP/1.1 100 Continue\r\n"));
        }
        if (isSlow) connection.ReadUntil(since + kBound * 5 / 4);
        connection.Send(body);
        connection.ReadUntil(since + kBound * 3, "SUCCEED");
        return connection.received.find("SUCCEED") != std::string::npos;
    };
    const auto closedAfter = [](const RawConnection& connection, Time since) {
        return connection.closed ? std::chrono::duration<double>(*connection.closed - since).count() : -1;
    };
    const auto atTheBound = testing::AllOf(testing::Gt(1.8), testing::Lt(2.5));

    // Its third request comes half again the bound after its opening, each three quarters of it after an answer.
    RawConnection honest(flooded.Idle());
    for (int i = 0; i < 3; ++i) {
        if (i > 0) honest.ReadUntil(std::chrono::steady_clock::now() + kBound * 3 / 4);
        EXPECT_TRUE(ask(honest, std::chrono::steady_clock::now(), true, false)) << i << ": " << honest.received;
    }
    EXPECT_FALSE(honest.closed);
    Time since = std::chrono::steady_clock::now();
    EXPECT_FALSE(ask(honest, since, true, true)) << "after an answer";
    EXPECT_THAT(closedAfter(honest, since), atTheBound) << "after an answer";
    std::printf("closed %.2f s after its last answer\n", closedAfter(honest, since));

    for (const bool expects : {true, false}) {
        since = std::chrono::steady_clock::now();
        RawConnection slow(flooded.Idle());
        EXPECT_FALSE(ask(slow, since, expects, true)) << "expects to go on: " << expects;
        EXPECT_THAT(closedAfter(slow, since), atTheBound) << "expects to go on: " << expects;
        std::printf("%s: closed %.2f s after its opening\n", expects ? "expecting to go on" : "expecting nothing",
                    closedAfter(slow, since));
    }
}

}  // namespace
}  // namespace duelgate::test
