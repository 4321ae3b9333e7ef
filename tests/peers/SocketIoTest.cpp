// Our Socket.IO client against the real server from npm, which node/server.js sets up.
#include <stdexcept>

#include <gmock/gmock.h>

#include "platform/realtime/SocketIoClient.h"
#include "platform/text/Format.h"
#include "support/Folders.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/TestCertificate.h"
#include "support/Visitor.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;

// Runs node/server.js as a child process. The constructor returns once the server has printed its
// port, so a test can connect at once, and throws if that line does not come.
class NodeServer : public Process {
public:
    explicit NodeServer(std::vector<std::string> arguments = {}) : Process("node", WithScript(std::move(arguments))) {
        const auto line = ReadLineWith(kPortLabel);
        if (!line) throw std::runtime_error("The server did not start; ./check installs what it needs.\n" + Errors());
        port = line->substr(kPortLabel.size());
    }

    // The origin sets both scheme and host name. The TLS test needs this to reach one server as
    // localhost and as 127.0.0.1.
    std::string Url(std::string_view origin = "http://127.0.0.1") const { return Format("{0}:{1}/", origin, port); }

private:
    static constexpr std::string_view kPortLabel = "port ";

    static std::vector<std::string> WithScript(std::vector<std::string> arguments) {
        // Node takes the first argument as the script and hands the later ones to it, so options
        // such as --hasty must come behind the path.
        arguments.insert(arguments.begin(), SourceFolder() / "tests/peers/node/server.js");
        return arguments;
    }

    std::string port;
};

TEST(peer, socketio) {
    NodeServer server;
    Visitor visitor(server.Url());
    EXPECT_EQ(visitor.Ask("echo", "too early"), "not sent");
    ASSERT_NO_FATAL_FAILURE(visitor.Enter());
    EXPECT_TRUE(visitor.client->IsConnected());

    EXPECT_EQ(visitor.Ask("echo", "안녕 \"친구\"\n😀"), "echo: 안녕 \"친구\"\n😀");
    // Six bytes in UTF-8 but two UTF-16 units, which is what JavaScript counts.
    EXPECT_EQ(visitor.Ask("length", "한글"), "length: 2");
    EXPECT_EQ(visitor.Ask("echo"), "echo: (none)");
    // A payload that is an object reaches the handler as its JSON text.
    EXPECT_EQ(visitor.Ask("oddities"), R"(echo: {"deck":[1,2]})");
    // Sent without waiting, so the replies must keep their order. ASSERT stops at the first wrong
    // one instead of waiting for the rest.
    for (int i = 0; i < 200; ++i) visitor.client->Emit("echo", ToText(i));
    for (int i = 0; i < 200; ++i) ASSERT_EQ(visitor.Next(), Format("echo: {0}", i));

    // A log-out: the last event still arrives, and the disconnect is reported before the client goes.
    visitor.client->Emit("note", "잘 있어");
    visitor.client->Disconnect();
    // With no time to wait for the server, the report has to come from the client itself.
    EXPECT_EQ(visitor.Next(0ms), "disconnect: Disconnected by the client");
    visitor.client.reset();
    EXPECT_EQ(server.ReadLine(), "note: 잘 있어");
    EXPECT_EQ(server.ReadLine(), "left: transport close");
    EXPECT_EQ(visitor.Next(0ms), "nothing");
}

TEST(peer, socketioServerEndsTheConnection) {
    NodeServer server;
    Visitor kicked(server.Url());
    ASSERT_NO_FATAL_FAILURE(kicked.Enter());
    EXPECT_EQ(kicked.Ask("kick"), "echo: last words");
    EXPECT_EQ(kicked.Next(), "disconnect: Disconnected by the server");
    EXPECT_FALSE(kicked.client->IsConnected());
    // Ending a connection that is already gone must report nothing more; the last line of this
    // test looks for that.
    kicked.client->Disconnect();

    Visitor stranded(server.Url("ws://localhost"));
    ASSERT_NO_FATAL_FAILURE(stranded.Enter());
    server.Kill();
    EXPECT_THAT(stranded.Next(), StartsWith("disconnect"));
    EXPECT_EQ(kicked.Next(0ms), "nothing");
}

TEST(peer, socketioHeartbeats) {
    NodeServer server({"--hasty"});
    Visitor visitor(server.Url());
    ASSERT_NO_FATAL_FAILURE(visitor.Enter());

    // Longer than either end waits for a single heartbeat.
    ASSERT_TRUE(server.ReadLineWith("pong 45"));
    EXPECT_EQ(visitor.Ask("echo", "alive"), "echo: alive");

    // A stopped process keeps its sockets open, so nothing but the missing heartbeats can tell the
    // client.
    server.Signal(SIGSTOP);
    EXPECT_EQ(visitor.Next(), "disconnect: Timed out");
}

TEST(peer, socketioFailsToConnect) {
    NodeServer server({"--refuse"});
    EXPECT_EQ(Visitor(server.Url()).Knock(), "failed: Not today");
    EXPECT_EQ(Visitor(Format("http://127.0.0.1:{0}/", FreePort())).Knock(), "failed: Connection refused");
    for (const char* url : {"", "ftp://127.0.0.1/", "http://no..such/"}) {
        EXPECT_THAT(Visitor(url).Knock(), StartsWith("failed")) << url;
    }

    // The system still accepts connections for a stopped server, but no answer follows, so an
    // attempt hangs until its time limit.
    server.Signal(SIGSTOP);
    Visitor leaver(server.Url(), {.connectTimeout = 500ms});
    leaver.client->Connect();
    leaver.client->Disconnect();
    // Takes whatever the early Disconnect reported, so that the last check sees late reports
    // alone.
    leaver.Next(0ms);
    // These 600ms outlast the 500ms of the leaver, whose abandoned attempt would have reported its
    // own time-out by the end of them.
    EXPECT_EQ(Visitor(server.Url(), {.connectTimeout = 600ms}).Knock(), "failed: Timed out");
    EXPECT_EQ(leaver.Next(0ms), "nothing");
}

TEST(peer, socketioSizeLimits) {
    NodeServer server;
    Visitor visitor(server.Url(), {.connectTimeout = kGenerousLimit, .maxMessageBytes = 100'000});
    ASSERT_NO_FATAL_FAILURE(visitor.Enter());

    // maxMessageBytes limits what comes in, not what goes out: 199,000 characters pass although it
    // is 100,000. A message refused for its size leaves the connection usable.
    EXPECT_EQ(visitor.Ask("length", std::string(200'000, 'x')), "not sent");
    EXPECT_EQ(visitor.Ask("length", std::string(199'000, 'x')), "length: 199000");
    EXPECT_TRUE(visitor.Ask("fill", "99000") == "echo: " + std::string(99'000, 'x'));
    // The text alone reaches the limit and the event around it goes beyond. Unlike a message too
    // long to send, this costs the connection.
    EXPECT_THAT(visitor.Ask("fill", "100000"), StartsWith("disconnect"));
}

TEST(peer, socketioHandlersMayThrowOrDestroyTheClient) {
    NodeServer server;
    const LogCapture log;
    Visitor visitor(server.Url());
    ASSERT_NO_FATAL_FAILURE(visitor.Enter());

    // An exception from a handler must end up in the log, once, and leave the connection working.
    visitor.client->On("length", [](const auto&) { throw std::runtime_error("clumsy"); });
    visitor.client->Emit("length", "");
    EXPECT_EQ(visitor.Ask("echo", "alive"), "echo: alive");
    EXPECT_THAT(log.Problems(), testing::ElementsAre(HasSubstr("clumsy")));

    // The server's disconnect follows its echo at once, and must go unreported.
    visitor.client->On("echo", [&visitor, words = std::string("destroyed by its own handler")](const auto&) {
        // The captured words live inside the handler that is running, and are read after the
        // client is gone. This holds only if the client keeps a handler alive until it returns.
        visitor.client.reset();
        visitor.Note(words);
    });
    EXPECT_EQ(visitor.Ask("kick"), "destroyed by its own handler");

    Visitor second(server.Url());
    ASSERT_NO_FATAL_FAILURE(second.Enter());
    // The handler runs inside Disconnect, so Disconnect must not touch the client once the handler
    // has returned.
    second.client->OnDisconnect([&](const std::string&) { second.client.reset(); });
    second.client->Disconnect();
    EXPECT_EQ(second.client, nullptr);
    EXPECT_TRUE(server.ReadLineWith("left: transport close"));
    EXPECT_EQ(visitor.Next(0ms), "nothing");
}

TEST(peer, socketioOverTls) {
    const TestCertificate certificate;
    NodeServer server({"--certificate", certificate.File(), "--key", certificate.KeyFile()});
    const SocketIoOptions trusting{.connectTimeout = kGenerousLimit, .extraCaFile = certificate.File()};

    EXPECT_THAT(Visitor(server.Url("wss://localhost")).Knock(), HasSubstr("certificate verify failed"));
    // Here the certificate is trusted, but it does not name the address.
    EXPECT_THAT(Visitor(server.Url("wss://127.0.0.1"), trusting).Knock(), HasSubstr("certificate verify failed"));

    const TestCertificate foreign("elsewhere.example");
    NodeServer impostor({"--certificate", foreign.File(), "--key", foreign.KeyFile()});
    // Trusting a certificate does not make it good for another host: this one names
    // elsewhere.example.
    EXPECT_THAT(Visitor(impostor.Url("wss://localhost"), {.extraCaFile = foreign.File()}).Knock(),
                HasSubstr("certificate verify failed"));

    Visitor visitor(server.Url("https://localhost"), trusting);
    ASSERT_NO_FATAL_FAILURE(visitor.Enter());
    EXPECT_EQ(visitor.Ask("echo", "비밀"), "echo: 비밀");
    visitor.client.reset();
    EXPECT_EQ(server.ReadLine(), "left: transport close");
}

}  // namespace
}  // namespace duelgate::test
