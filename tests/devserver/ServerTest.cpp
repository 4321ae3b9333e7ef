// The local backend's server against a small handler: HTTP as bytes on a socket, and the channel through our own
// Socket.IO client or a bare WebSocket.
#include <thread>

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "devserver/Server.h"
#include "platform/log/Log.h"
#include "platform/realtime/SocketIoPacket.h"
#include "platform/realtime/WebSocket.h"
#include "platform/text/Format.h"
#include "support/Descriptor.h"
#include "support/LogCapture.h"
#include "support/Notes.h"
#include "support/TempFolder.h"
#include "support/Visitor.h"
#include "support/Wait.h"

namespace duelgate::devserver {
namespace {

using namespace std::chrono_literals;
using test::kGenerousLimit;
using test::Visitor;
using test::WaitFor;
using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

/// Notes what reaches it. Its answers: "/file/NAME" is that file of its folder, "/big/N" is N bytes, "/throw" throws,
/// and any other path is echoed. On the channel it welcomes each client, echoes "echo", and answers "kick" by closing
/// the channel.
class TestHandler : public ServerHandler {
public:
    HttpAnswer OnRequest(const HttpExchange& request) override {
        if (request.path == "/throw") throw std::runtime_error("clumsy");
        if (request.path.starts_with("/big/")) return {.body = std::string(std::stoul(request.path.substr(5)), 'a')};
        if (request.path.starts_with("/file/")) {
            return {.contentType = "application/octet-stream", .file = files / request.path.substr(6)};
        }
        return {.body = Format("{0} {1} ?{2} from {3}: {4}", request.method, request.path, request.query,
                               request.peerAddress, request.body)};
    }

    void OnChannelOpen(ChannelId channel, const std::string& peerAddress) override {
        Note(Format("open {0} from {1}", channel, peerAddress));
        server->Emit(channel, "welcome", "어서 오세요");
    }

    void OnChannelEvent(ChannelId channel, std::string_view name, std::optional<std::string> argument) override {
        Note(Format("{0} {1}", name, argument.value_or("(none)")));
        if (name == "echo") server->Emit(channel, "echo", argument);
        if (name == "kick") {
            server->Emit(channel, "echo", "last words");
            server->Close(channel);
            server->Emit(channel, "echo", "never sent");
        }
        if (name == "later") server->Later(20ms, [=, this] { server->Emit(channel, "echo", "later"); });
        if (name == "throw") throw std::runtime_error("clumsy event");
        if (name == "warn") Log::Warning("Warned: {0}", argument.value_or(""));
        if (name == "inform") Log::Info("Informed: {0}", argument.value_or(""));
    }

    void OnChannelClose(ChannelId channel) override { Note(Format("close {0}", channel)); }

    std::string Next(test::Limit limit = kGenerousLimit) { return notes.Next(limit); }

    Server* server = nullptr;
    std::filesystem::path files;

private:
    void Note(std::string note) { notes.Add(std::move(note)); }

    test::Notes notes;
};

/// The server on its own thread, on a free port.
class Running {
public:
    explicit Running(Server::Options options = {}) : server(std::move(options), handler) {
        handler.server = &server;
        handler.files = folder.Path();
        server.Listen();
        thread = std::jthread([this] { server.Run(); });
    }
    ~Running() { server.Stop(); }

    std::string Url() const { return Format("http://127.0.0.1:{0}/", server.Port()); }

    /// Sends the bytes on a new connection, and answers all that comes back until the server closes it. The client says
    /// that it sends no more, so that a server waiting for the rest of a request gives up.
    std::string Exchange(std::string_view bytes) const {
        const test::Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        const timeval patience{.tv_sec = 30};
        setsockopt(socket.Number(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(server.Port())};
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        if (connect(socket.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return "refused";
        // The peer may close before it has read everything.
        std::ignore = send(socket.Number(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        shutdown(socket.Number(), SHUT_WR);
        std::string answer;
        std::array<char, 65536> chunk{};
        for (ssize_t count; (count = recv(socket.Number(), chunk.data(), chunk.size(), 0)) > 0;) {
            answer.append(chunk.data(), count);
        }
        return answer;
    }

    test::TempFolder folder;
    TestHandler handler;
    Server server;

private:
    std::jthread thread;
};

std::string Get(std::string_view target, std::string_view headers = "Connection: close\r\n") {
    return Format("GET {0} HTTP/1.1\r\nHost: here\r\n{1}\r\n", target, headers);
}

std::string Post(std::string_view target, std::string_view body, std::string_view headers = "") {
    return Format("POST {0} HTTP/1.1\r\nHost: here\r\nContent-Length: {1}\r\n{2}\r\n{3}", target, body.size(), headers,
                  body);
}

/// The body of the one answer, after checking its status.
std::string BodyOf(const std::string& answer, std::string_view status = "200 OK") {
    EXPECT_THAT(answer, StartsWith(Format("HTTP/1.1 {0}\r\n", status)));
    const size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? answer : answer.substr(end + 4);
}

int CountOf(std::string_view text, std::string_view part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(Server, AnswersRequestsOnOneConnection) {
    const Running running;
    const std::string body = "{\"packet\":\"안녕\"}";
    const std::string answers = running.Exchange(Post("/cluster/Ingame/Get%20Info?a=1&b=%20", body) +
                                                 Post("/cluster/", "x", "Expect: 100-continue\r\n") + Get("/cluster/"));
    EXPECT_EQ(CountOf(answers, "HTTP/1.1 200 OK\r\n"), 3) << answers;
    EXPECT_THAT(answers, HasSubstr("Content-Length: 76\r\n"));
    EXPECT_THAT(answers, HasSubstr("POST /cluster/Ingame/Get Info ?a=1&b=%20 from 127.0.0.1: " + body));
    EXPECT_THAT(answers, HasSubstr("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(answers, HasSubstr("POST /cluster/ ? from 127.0.0.1: xHTTP"));
    EXPECT_THAT(answers, HasSubstr("GET /cluster/ ? from 127.0.0.1: "));
    EXPECT_THAT(answers, HasSubstr("Connection: close\r\n"));
    // ./play knows its backend by this.
    EXPECT_THAT(answers, HasSubstr("Server: duelgate-devserver\r\n"));

    // A body that does not fit is refused before it is sent, and the server goes on.
    Running small({.maxBodyBytes = 100});
    EXPECT_EQ(BodyOf(small.Exchange(Post("/cluster/", std::string(100, 'x')))),
              "POST /cluster/ ? from 127.0.0.1: " + std::string(100, 'x'));
    const test::LogCapture log;
    const std::string refused = small.Exchange(Post("/cluster/", std::string(101, 'x')));
    EXPECT_EQ(BodyOf(refused, "413 Payload Too Large"), "Too large");
    EXPECT_TRUE(log.Contains("a body of more than 100 bytes")) << testing::PrintToString(log.Messages());
    EXPECT_THAT(BodyOf(small.Exchange(Get("/cluster/"))), StartsWith("GET"));
}

TEST(Server, RefusesMalformedRequests) {
    const Running running;
    const test::LogCapture log;
    const std::string chunked = "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n";
    for (const std::string& request :
         {std::string("GARBAGE\r\n\r\n"), Get("nopath"), Get("http://elsewhere/x"), Get("/%zz"), Get("/a%0"),
          Get("/a%00b"), Get("/x", "Content-Length: lots\r\n"), Get("/x", "Content-Length: 1\r\nContent-Length: 2\r\n"),
          chunked, std::string("GET / HTTP/1.1\r\nHost\r\n\r\n")}) {
        EXPECT_EQ(BodyOf(running.Exchange(request), "400 Bad Request"), "Bad request") << request;
    }
    EXPECT_THAT(running.Exchange(Get("/x", "X-Long: " + std::string(20'000, 'x') + "\r\n")),
                StartsWith("HTTP/1.1 431 "));
    EXPECT_TRUE(log.Problems().empty());

    // A peer that hangs up half-way, or sends nothing at all, gets no answer.
    EXPECT_EQ(running.Exchange("GET /x HTTP/1.1\r\nHost: he"), "");
    EXPECT_EQ(running.Exchange(""), "");
    EXPECT_EQ(running.Exchange(Post("/x", "12345").substr(0, 52)), "");

    // A handler that throws answers 500, and the server goes on.
    EXPECT_EQ(BodyOf(running.Exchange(Get("/throw")), "500 Internal Server Error"), "Internal error");
    EXPECT_THAT(log.Problems(), testing::ElementsAre(HasSubstr("clumsy")));
    EXPECT_THAT(BodyOf(running.Exchange(Get("/cluster/"))), StartsWith("GET /cluster/"));
}

TEST(Server, SendsFilesWithTheirLength) {
    const Running running;
    std::string bytes(3'000'000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    running.folder.Write("bundle", bytes);

    const std::string answer = running.Exchange(Get("/file/bundle"));
    EXPECT_THAT(answer, AllOf(HasSubstr("Content-Length: 3000000\r\n"),
                              HasSubstr("Content-Type: application/octet-stream\r\n")));
    EXPECT_TRUE(BodyOf(answer) == bytes);

    const std::string head = running.Exchange("HEAD /file/bundle HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_THAT(head, HasSubstr("Content-Length: 3000000\r\n"));
    EXPECT_EQ(BodyOf(head), "");

    const test::LogCapture log;
    EXPECT_EQ(BodyOf(running.Exchange(Get("/file/missing")), "404 Not Found"), "Not found");
    EXPECT_TRUE(log.Problems().empty());
}

TEST(Server, NamesThePortInUse) {
    Running running;
    Server second({.port = running.server.Port()}, running.handler);
    try {
        second.Listen();
        FAIL() << "listened on a port in use";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), AllOf(HasSubstr(Format("Port {0} is in use", running.server.Port())),
                                        HasSubstr("backend.port"), HasSubstr("config/backend.yaml")));
    }
    EXPECT_THROW(Server({.host = "no..such"}, running.handler).Listen(), std::runtime_error);
}

TEST(Server, SpeaksSocketIo) {
    Running running;
    Visitor visitor(running.Url());
    ASSERT_NO_FATAL_FAILURE(visitor.Enter());
    EXPECT_EQ(running.handler.Next(), "open 1 from 127.0.0.1");

    EXPECT_EQ(visitor.Ask("echo", "안녕 \"친구\"\n😀"), "echo: 안녕 \"친구\"\n😀");
    EXPECT_EQ(running.handler.Next(), "echo 안녕 \"친구\"\n😀");
    EXPECT_EQ(visitor.Ask("echo"), "echo: (none)");
    EXPECT_EQ(visitor.Ask("later"), "echo: later");
    for (int i = 0; i < 200; ++i) visitor.client->Emit("echo", ToText(i));
    for (int i = 0; i < 200; ++i) ASSERT_EQ(visitor.Next(), Format("echo: {0}", i));

    // An event whose handler throws is logged, and the channel goes on.
    const test::LogCapture log;
    visitor.client->Emit("throw");
    EXPECT_EQ(visitor.Ask("echo", "alive"), "echo: alive");
    EXPECT_THAT(log.Problems(), testing::ElementsAre(HasSubstr("clumsy event")));

    // The server puts the client out: what was emitted before arrives, nothing after.
    EXPECT_EQ(visitor.Ask("kick"), "echo: last words");
    EXPECT_EQ(visitor.Next(), "disconnect: Disconnected by the server");
    EXPECT_EQ(visitor.Next(200ms), "nothing");

    // The client leaves; a second channel has an id of its own.
    Visitor second(running.Url());
    ASSERT_NO_FATAL_FAILURE(second.Enter());
    second.client->Emit("echo", "bye");
    second.client->Disconnect();

    std::vector<std::string> expected = {"echo (none)", "later (none)"};
    for (int i = 0; i < 200; ++i) expected.push_back(Format("echo {0}", i));
    expected.insert(expected.end(), {"throw (none)", "echo alive", "kick (none)", "close 1", "open 2 from 127.0.0.1",
                                     "echo bye", "close 2"});
    std::vector<std::string> notes;
    while (notes.size() < expected.size()) notes.push_back(running.handler.Next());
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(running.handler.Next(200ms), "nothing");

    // A closed channel takes nothing more.
    running.server.Emit(1, "echo", "gone");
    running.server.Close(2);
    EXPECT_EQ(running.handler.Next(200ms), "nothing");
}

/// A bare WebSocket on the channel's address, which notes each message and how it ended.
class Bare : public WebSocket::Listener {
public:
    static std::pair<std::shared_ptr<Bare>, std::shared_ptr<WebSocket>> Open(const Running& running) {
        auto listener = std::make_shared<Bare>();
        auto socket = WebSocket::Open({.url = running.Url(),
                                       .target = std::string(socketio::kTarget),
                                       .timeout = kGenerousLimit,
                                       .maxMessageBytes = size_t{8} << 20},
                                      listener)
                          .lock();
        return {listener, socket};
    }

    void OnMessage(std::string_view text) override { notes.Add(std::string(text)); }
    void OnClosed(const std::string&) override { notes.Add("closed"); }

    std::string Next() { return notes.Next(); }

    /// All that comes until the server closes the connection.
    std::vector<std::string> Rest() {
        std::vector<std::string> rest;
        while (rest.empty() || (rest.back() != "closed" && rest.back() != "nothing")) rest.push_back(Next());
        return rest;
    }

private:
    test::Notes notes;
};

/// A connection that sends nothing.
test::Descriptor Idle(const Running& running) {
    test::Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(running.server.Port())};
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    EXPECT_EQ(connect(socket.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return socket;
}

/// Whether the server closes the connection within the time, without a byte.
bool IsClosedWithin(const test::Descriptor& socket, std::chrono::milliseconds limit) {
    const timeval patience{.tv_sec = limit.count() / 1000, .tv_usec = limit.count() % 1000 * 1000};
    setsockopt(socket.Number(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    char byte = 0;
    return recv(socket.Number(), &byte, 1, 0) == 0;
}

// Past its connections the server closes a new one at once, and a connection that sends no whole request in time,
// an idle one as well as one that stops half-way, is closed; then there is room again.
TEST(Server, ClosesConnectionsPastItsRoomAndThoseThatSendNoRequestInTime) {
    const Running running({.maxConnections = 3, .requestTimeout = 1000ms});
    const test::LogCapture log;
    std::vector<test::Descriptor> idle;
    for (int i = 0; i < 3; ++i) idle.push_back(Idle(running));
    const std::string half = "GET /x HTTP/1.1\r\nHost: he";
    std::ignore = send(idle[0].Number(), half.data(), half.size(), MSG_NOSIGNAL);
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(IsClosedWithin(Idle(running), 500ms)) << "a fourth connection is served";
    EXPECT_TRUE(log.Contains("holds 3 connections, as many as it may"));

    const auto start = std::chrono::steady_clock::now();
    for (const auto& socket : idle) EXPECT_TRUE(IsClosedWithin(socket, 3000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
    EXPECT_THAT(BodyOf(running.Exchange(Get("/cluster/"))), StartsWith("GET /cluster/"));

    // A channel's client that does not ask to join in time is dropped as well.
    const auto [bare, socket] = Bare::Open(running);
    EXPECT_THAT(bare->Next(), StartsWith("0{"));
    EXPECT_EQ(bare->Rest().back(), "closed");
}

// A connection past its rate of requests waits for room before each further one is answered, and the server answers
// other connections meanwhile.
TEST(Server, AnswersAConnectionPastItsRateAsItHasRoomAndOthersMeanwhile) {
    const Running running({.requestRate = {.burst = 2, .perSecond = 4}});
    const test::LogCapture log;
    std::string paced;
    const auto start = std::chrono::steady_clock::now();
    std::jthread pacing([&] {
        std::string requests;
        for (int i = 0; i < 8; ++i) requests += Post("/cluster/", Format("request {0}", i));
        paced = running.Exchange(requests);
    });
    std::this_thread::sleep_for(200ms);
    EXPECT_THAT(BodyOf(running.Exchange(Get("/cluster/"))), StartsWith("GET /cluster/"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
    pacing.join();
    // Six past the burst, at four a second.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1400ms);
    EXPECT_EQ(CountOf(paced, "HTTP/1.1 200 OK\r\n"), 8) << paced;
    EXPECT_THAT(paced, HasSubstr("request 7"));
    EXPECT_TRUE(log.Contains("sends more than 2 requests or messages at once and 4 a second after them"));

    // A channel's messages likewise: its joining and seven of its eight events wait.
    Visitor flooding(running.Url());
    Visitor other(running.Url());
    ASSERT_NO_FATAL_FAILURE(other.Enter());
    const auto flooded = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(flooding.Enter());
    for (int i = 0; i < 8; ++i) flooding.client->Emit("echo", ToText(i));
    EXPECT_EQ(other.Ask("echo", "meanwhile"), "echo: meanwhile");
    EXPECT_LT(std::chrono::steady_clock::now() - flooded, 1000ms);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(flooding.Next(), Format("echo: {0}", i));
    EXPECT_GE(std::chrono::steady_clock::now() - flooded, 1400ms);
}

/// Asks for the target on a connection whose receive window is `window` bytes, and reads nothing yet.
test::Descriptor Ask(const Running& running, std::string_view target, int window) {
    test::Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    setsockopt(socket.Number(), SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(running.server.Port())};
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    EXPECT_EQ(connect(socket.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::string request = Get(target);
    std::ignore = send(socket.Number(), request.data(), request.size(), MSG_NOSIGNAL);
    return socket;
}

/// Asks for the target on a connection with a small receive window, then reads `step` bytes every `pause` (none at all
/// for a step of 0) until the server ends the connection or 10 s pass; returns what came.
std::string ReadSlowly(const Running& running, std::string_view target, size_t step, std::chrono::milliseconds pause) {
    const test::Descriptor socket = Ask(running, target, 16384);
    const auto end = std::chrono::steady_clock::now() + 10s;
    if (step == 0) std::this_thread::sleep_for(pause);
    std::string answer;
    std::vector<char> chunk(std::max<size_t>(step, 65536));
    while (std::chrono::steady_clock::now() < end) {
        const ssize_t count = recv(socket.Number(), chunk.data(), step == 0 ? chunk.size() : step, 0);
        if (count <= 0) break;
        answer.append(chunk.data(), count);
        if (step != 0) std::this_thread::sleep_for(pause);
    }
    return answer;
}

// The answer's time-out bounds the pauses of its reader, not the whole: a slow reader that keeps taking bytes gets a
// large file to the end, long past the time-out, and one that takes nothing is closed.
TEST(Server, SendsALargeAnswerToASlowReaderAndClosesOneThatTakesNothing) {
    // The kernel takes some megabytes at once, and wakes the writer only when a third of them has gone.
    const Running running({.answerTimeout = 1500ms});
    const std::string bytes(9'000'000, 'b');
    running.folder.Write("bundle", bytes);

    const auto start = std::chrono::steady_clock::now();
    const std::string slow = ReadSlowly(running, "/file/bundle", 32768, 10ms);
    EXPECT_GT(std::chrono::steady_clock::now() - start, 2000ms) << "the reader was not slow";
    EXPECT_EQ(BodyOf(slow).size(), bytes.size());

    const std::string stalled = ReadSlowly(running, "/file/bundle", 0, 2500ms);
    EXPECT_LT(stalled.size(), bytes.size());
}

/// Asks for the target on a connection with a small receive window and reads none of the answer; closed with the
/// object.
test::Descriptor Unread(const Running& running, std::string_view target) {
    return Ask(running, target, 4096);
}

// Large answers that their peers do not read hold no more than the bound of all answers together: one past it closes
// the slowest reader to make its room and goes whole, never the refusal's word, and a small answer goes whole too.
TEST(Server, BoundsTheBytesThatAllUnreadAnswersHold) {
    const Running running({.maxConnections = 10, .answerTimeout = 30s, .maxAnswerBytes = 25'000'000});
    const test::LogCapture log;
    std::vector<test::Descriptor> unread;
    for (int i = 0; i < 2; ++i) unread.push_back(Unread(running, "/big/12000000"));
    // Once both are made and held, the third still comes whole: the reader that took the least of its answer makes
    // room, and the others go on holding theirs.
    EXPECT_TRUE(WaitFor(
        [&] {
            EXPECT_EQ(BodyOf(running.Exchange(Get("/big/12000000"))).size(), 12'000'000u);
            return log.Contains("to make room for an answer of 12000000 bytes");
        },
        5s));
    EXPECT_TRUE(log.Contains("of the 12000000 bytes of its answer, at"));
    EXPECT_FALSE(log.Contains("Refused an answer"));
    EXPECT_EQ(BodyOf(running.Exchange(Get("/big/2000000"))).size(), 2'000'000u) << "the share of one is 2.5 MB";
    unread.clear();
    EXPECT_EQ(BodyOf(running.Exchange(Get("/big/12000000"))).size(), 12'000'000u);
}

// A peer that takes a large answer slower than the slowest reading allows is closed once it is past its grace, and
// the answer let go; one that reads as fast as a poor line still gets the whole.
TEST(Server, ClosesAConnectionThatReadsALargeAnswerTooSlowly) {
    const Running running({.maxConnections = 10,
                           .answerTimeout = 30s,
                           .maxAnswerBytes = 30'000'000,
                           .slowestReadBytesPerSecond = 100'000,
                           .slowReaderGrace = 1000ms});
    const test::LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    const std::string slow = ReadSlowly(running, "/big/12000000", 2048, 100ms);
    EXPECT_LT(slow.size(), 1'000'000u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
    EXPECT_TRUE(log.Contains("Closed the connection of 127.0.0.1: it took"));

    const std::string steady = ReadSlowly(running, "/big/12000000", 32768, 10ms);
    EXPECT_EQ(BodyOf(steady).size(), 12'000'000u);
}

// What a connection's events log is cut to the line's length, and past the connection's share of lines, info lines
// as well, left out with one line that says so; another connection from the same address is still logged, and so are
// the server's own lines.
TEST(Server, CutsAPeersLinesAndLeavesOutThoseOfAConnectionPastItsShare) {
    Running running({.log = {.lineBytes = 100, .peerLines = 5, .peerSeconds = 60s}});
    Visitor flooder(running.Url());
    Visitor honest(running.Url());
    ASSERT_NO_FATAL_FAILURE(flooder.Enter());
    ASSERT_NO_FATAL_FAILURE(honest.Enter());
    const test::LogCapture log;
    for (int i = 0; i < 50; ++i) flooder.client->Emit("inform", std::string(10'000, 'x'));
    for (int i = 0; i < 50; ++i) flooder.client->Emit("warn", "from the flood");
    EXPECT_EQ(flooder.Ask("echo", "alive"), "echo: alive");
    honest.client->Emit("warn", "honest");
    EXPECT_EQ(honest.Ask("echo", "alive"), "echo: alive");
    running.server.Later(0ms, [] { Log::Warning("Warned: of the server's own"); });
    std::this_thread::sleep_for(100ms);

    int informed = 0;
    for (const std::string& message : log.Messages()) {
        if (!message.starts_with("Informed: x")) continue;
        ++informed;
        EXPECT_LT(message.size(), 130u);
        EXPECT_THAT(message, testing::EndsWith("(10010 bytes in all)"));
    }
    EXPECT_EQ(informed, 5);
    EXPECT_FALSE(log.Contains("Warned: from the flood"));
    EXPECT_TRUE(log.Contains("leaves out the lines that a connection from 127.0.0.1 causes"));
    EXPECT_TRUE(log.Contains("Warned: honest"));
    EXPECT_TRUE(log.Contains("Warned: of the server's own"));
}

// However many connections cause lines, all of theirs within the window are bounded in bytes, with one line that says
// so.
TEST(Server, BoundsTheBytesOfAllPeersLines) {
    Running running({.log = {.lineBytes = 100, .peerLines = 5, .peerSeconds = 60s, .peersBytes = 2000}});
    const test::LogCapture log;
    for (int i = 0; i < 10; ++i) {
        Visitor visitor(running.Url());
        ASSERT_NO_FATAL_FAILURE(visitor.Enter());
        for (int line = 0; line < 5; ++line) visitor.client->Emit("warn", std::string(100, 'x'));
        EXPECT_EQ(visitor.Ask("echo", "alive"), "echo: alive");
    }
    size_t written = 0;
    for (const std::string& message : log.Messages()) {
        if (message.starts_with("Warned: x")) written += message.size();
    }
    EXPECT_GT(written, 1000u);
    EXPECT_LE(written, 2000u);
    EXPECT_TRUE(log.Contains("leaves out the lines that its peers cause for 60 s: more than 2000 bytes"));
}

// Within each window's bytes, all peers' lines of a day are bounded as well: past the day's budget nothing of theirs is
// written, with one line that says so, and once the day is over one line says how many were left out, and theirs are
// written again.
TEST(Server, BoundsTheBytesOfAllPeersLinesInADayAndSaysWhatWasLeftOut) {
    Running running({.log = {.lineBytes = 100,
                             .peerLines = 5,
                             .peerSeconds = 60s,
                             .peersBytes = 100'000,
                             .peersBytesADay = 2000,
                             .day = 3s}});
    const test::LogCapture log;
    const auto flood = [&](int connections) {
        for (int i = 0; i < connections; ++i) {
            Visitor visitor(running.Url());
            ASSERT_NO_FATAL_FAILURE(visitor.Enter());
            for (int line = 0; line < 5; ++line) visitor.client->Emit("warn", std::string(100, 'x'));
            EXPECT_EQ(visitor.Ask("echo", "alive"), "echo: alive");
        }
    };
    flood(10);
    const auto written = [&] {
        size_t bytes = 0;
        for (const std::string& message : log.Messages()) {
            if (message.starts_with("Warned: x")) bytes += message.size();
        }
        return bytes;
    };
    EXPECT_GT(written(), 1000u);
    EXPECT_LE(written(), 2000u);
    EXPECT_TRUE(
        log.Contains("leaves out the lines that its peers cause until their day of 3 s is over: more than "
                     "2000 bytes of them"));
    EXPECT_FALSE(log.Contains("left out"));

    std::this_thread::sleep_for(3100ms);
    Visitor late(running.Url());
    ASSERT_NO_FATAL_FAILURE(late.Enter());
    late.client->Emit("warn", "after the day");
    EXPECT_EQ(late.Ask("echo", "alive"), "echo: alive");
    EXPECT_TRUE(log.Contains("Warned: after the day"));
    EXPECT_THAT(log.Messages(), testing::Contains(testing::ContainsRegex(
                                    "The local backend left out [0-9]+ lines, [0-9]+ bytes, that its peers caused in "
                                    "their last day of 3 s")));
}

TEST(Server, HeartbeatsKeepTheChannelAndTheirLackEndsIt) {
    Running running({.pingInterval = 50ms, .pingTimeout = 1000ms});
    Visitor visitor(running.Url());
    ASSERT_NO_FATAL_FAILURE(visitor.Enter());
    // Longer than a ping and its time-out, twice over.
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(visitor.Ask("echo", "alive"), "echo: alive");

    const auto [bare, socket] = Bare::Open(running);
    EXPECT_THAT(bare->Next(), AllOf(StartsWith(R"(0{"sid":")"), HasSubstr(R"("pingInterval":50,"pingTimeout":1000)")));
    socket->Send("40");
    EXPECT_THAT(bare->Rest(),
                testing::IsSupersetOf<std::vector<testing::Matcher<std::string>>>(
                    {testing::MatchesRegex(R"(40\{"sid":"[0-9a-f]+"\})"), testing::Eq(R"(42["welcome","어서 오세요"])"),
                     testing::Eq("2"), testing::Eq("closed")}));

    EXPECT_EQ(running.handler.Next(), "open 1 from 127.0.0.1");
    EXPECT_EQ(running.handler.Next(), "echo alive");
    EXPECT_EQ(running.handler.Next(), "open 2 from 127.0.0.1");
    EXPECT_EQ(running.handler.Next(), "close 2");
    EXPECT_TRUE(visitor.client->IsConnected());
}

TEST(Server, ClosesAChannelThatBreaksTheProtocol) {
    Running running({.maxMessageBytes = 1000});
    Visitor visitor(running.Url());
    ASSERT_NO_FATAL_FAILURE(visitor.Enter());
    EXPECT_EQ(visitor.Ask("echo", std::string(1000, 'x')), "not sent");

    const test::LogCapture log;
    const std::string tooLong = R"(42["echo",")" + std::string(1000, 'x') + R"("])";
    const std::vector<std::vector<std::string>> cases = {
        {"40", tooLong}, {R"(42["echo","before joining"])"}, {"40", "42garbage"}, {"40", "4"}, {"40/admin,"}, {"0"}};
    for (const auto& messages : cases) {
        const auto [bare, socket] = Bare::Open(running);
        EXPECT_THAT(bare->Next(), StartsWith("0{")) << messages.back();
        for (const std::string& message : messages) socket->Send(message);
        EXPECT_EQ(bare->Rest().back(), "closed") << messages.back();
    }
    EXPECT_TRUE(log.Contains("a message of more than 1000 bytes"));
    EXPECT_TRUE(log.Problems().empty());

    // Those that had joined were told of their end; the good client was never disturbed.
    EXPECT_EQ(running.handler.Next(), "open 1 from 127.0.0.1");
    std::vector<std::string> notes;
    for (std::string note; (note = running.handler.Next(200ms)) != "nothing";) notes.push_back(note);
    EXPECT_THAT(notes, testing::UnorderedElementsAre("open 2 from 127.0.0.1", "close 2", "open 3 from 127.0.0.1",
                                                     "close 3", "open 4 from 127.0.0.1", "close 4"));
    EXPECT_EQ(visitor.Ask("echo", "alive"), "echo: alive");

    // Only the WebSocket transport of Engine.IO 4 is spoken.
    EXPECT_THAT(BodyOf(running.Exchange(Get("/socket.io/?EIO=4&transport=polling")), "400 Bad Request"),
                HasSubstr("Transport unknown"));
    EXPECT_THAT(BodyOf(running.Exchange(Get("/socket.io/?EIO=3&transport=websocket")), "400 Bad Request"),
                HasSubstr("Unsupported protocol version"));
}

}  // namespace
}  // namespace duelgate::devserver
