/*
 * Runs HttpCall and FileDownload against small servers on the loopback address whose handlers send
 * fixed bytes, so a test decides exactly what arrives and when the connection ends. Most tests
 * start a call, wait for IsDone through Await, then compare the outcome with what the server saw.
 * Handlers run beside the test, so whatever they or a completion share with it is atomic, a
 * promise or captured by value. Variables that a handler captures by reference are declared before
 * its server, so they outlive it.
 */
#include <atomic>
#include <future>
#include <thread>

#include <gmock/gmock.h>

#include "platform/http/HttpCall.h"
#include "platform/storage/Files.h"
#include "support/FreePort.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;
using Exchange = LoopbackServer::Exchange;

// Long enough that a slow machine does not turn an expected outcome into TimedOut. The tests that
// want a timeout pass 100ms instead.
constexpr auto kPatience = 120s;

// Content-Length is taken from the body, so the two agree. Each entry in fields must bring its own
// line end, because the format adds only the blank line that closes the header: with no fields,
// the length is followed directly by \r\n\r\n.
std::string Answer(std::string_view body, std::string_view status = "200 OK", std::string_view fields = "") {
    return Format("HTTP/1.1 {0}\r\nContent-Length: {1}\r\n{2}\r\n{3}", status, body.size(), fields, body);
}

std::string Redirect(const std::string& url) {
    return Answer("moved", "302 Found", "Location: " + url + "\r\n");
}

// The handler owns its bytes and may be called for several connections. Its result tells whether
// the connection stays open for another request; false ends it.
LoopbackServer::Handler SendAndHangUp(std::string bytes) {
    return [bytes = std::move(bytes)](const Exchange& exchange) {
        exchange.send(bytes);
        return false;
    };
}

/// Four bytes of ten, and then nothing.
bool SendPartAndStall(const Exchange& exchange) {
    exchange.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\npart");
    exchange.stall();
    return false;
}

// Takes a call or a download alike. The wait is an EXPECT because ASSERT cannot be used in a
// function that returns a value; if the wait fails, Response() is still called and throws
// std::logic_error for the unfinished call.
HttpResponse Await(const auto& call) {
    EXPECT_TRUE(WaitFor([&] { return call.IsDone(); }));
    return call.Response();
}

// The handle is a temporary, but it lives until the whole expression ends and so outlasts the
// wait.
HttpResponse Fetch(HttpRequest request) {
    return Await(HttpCall::Start(std::move(request)));
}

HttpRequest Get(std::string url) {
    return HttpRequest::Get(std::move(url), kPatience);
}

// Counts the direct entries of the folder, so a leftover partial file would show, and a subfolder
// counts as one.
int CountFiles(const TempFolder& folder) {
    return static_cast<int>(std::ranges::distance(std::filesystem::directory_iterator(folder.Path())));
}

TEST(HttpCall, GetFollowsARedirectAndGivesTheLastAnswer) {
    // The length is passed because the body contains a zero byte; built from the literal alone,
    // the string would end after "a".
    const std::string bytes("a\0b\xff", 4);
    LoopbackServer target(SendAndHangUp(Answer(bytes, "200 OK", "Last-Modified: Tue, 01 Dec 2020 10:00:00 GMT\r\n")));
    LoopbackServer front(SendAndHangUp(Redirect(target.Url("/new"))));

    const auto call = HttpCall::Start(Get(front.Url("/old")));
    const HttpResponse response = Await(call);

    ASSERT_TRUE(response.Succeeded()) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, bytes);
    // Asked for in lower case although the server wrote Content-Length: field names match in any
    // case.
    EXPECT_EQ(response.headers.Find("content-length"), "4");
    EXPECT_EQ(response.headers.Find("Last-Modified"), "Tue, 01 Dec 2020 10:00:00 GMT");
    // The redirect's own answer leaves no trace: its Location is gone, and the five bytes of
    // "moved" are not in the progress, which is 4 and not 9.
    EXPECT_EQ(response.headers.Find("Location"), std::nullopt);
    EXPECT_EQ(call.Progress().receivedBytes, 4);
    EXPECT_THAT(target.Requests(), ElementsAre(StartsWith("GET /new ")));
}

TEST(HttpCall, PostCompletesOnTheWorkerWithoutAHandle) {
    LoopbackServer server(SendAndHangUp(Answer("SUCCEED")));
    // Shared with the completion, which runs on another thread and may still be inside set_value
    // when the test wakes up and leaves.
    const auto completed = std::make_shared<std::promise<std::pair<std::string, std::thread::id>>>();

    // The returned handle is dropped at the end of this statement, yet the call has to run on and
    // complete.
    HttpCall::Start(HttpRequest::PostJson(server.Url("/Buy"), R"({"name":"용사"})", kPatience),
                    [completed](const HttpResponse& response) {
                        completed->set_value({response.body, std::this_thread::get_id()});
                    });

    const auto [body, thread] = completed->get_future().get();
    EXPECT_EQ(body, "SUCCEED");
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_THAT(server.Requests(), ElementsAre(AllOf(StartsWith("POST /Buy "), EndsWith(R"({"name":"용사"})"),
                                                     HasSubstr("Content-Type: application/json\r\n"))));
}

TEST(HttpCall, PostIsNeverSentTwice) {
    // The GET leaves its connection open, so the POST can go out on a connection that is already
    // in use, and the server then closes it without an answer. A silent second try would show up
    // as a third request.
    LoopbackServer server([](const Exchange& exchange) {
        if (exchange.request.starts_with("POST")) return false;
        exchange.send(Answer("this connection stays open"));
        return true;
    });
    ASSERT_TRUE(Fetch(Get(server.Url())).Succeeded());

    EXPECT_EQ(Fetch(HttpRequest::PostJson(server.Url(), "{}", kPatience)).outcome, HttpOutcome::Interrupted);
    EXPECT_THAT(server.Requests(), ElementsAre(StartsWith("GET"), StartsWith("POST")));
}

TEST(HttpCall, BadAnswersFailAndGiveNoBody) {
    std::string manyFields;
    // Each field is 910 bytes long, so 300 of them make 273,000 bytes of header. The body of that
    // answer is empty, which means the header alone has to lead to TooLarge.
    for (int i = 0; i < 300; ++i) manyFields += "Filler: " + std::string(900, 'x') + "\r\n";
    // The answer without a Content-Length carries 101 bytes, one more than the limit set below.
    // The partial one promises ten bytes and ends after four. "/again" leads back to the same
    // server, which redirects once more each time, so that call ends only when the client gives
    // up.
    const std::pair<std::string, HttpOutcome> cases[] = {
        {Answer("sorry", "500 Oops"), HttpOutcome::ErrorStatus},
        {Answer("", "404 Not Found"), HttpOutcome::ErrorStatus},
        {"", HttpOutcome::Interrupted},
        {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\npart", HttpOutcome::Interrupted},
        {"HTTP/1.1 200 OK\r\n\r\n" + std::string(101, 'x'), HttpOutcome::TooLarge},
        {Answer("", "200 OK", manyFields), HttpOutcome::TooLarge},
        {Redirect("file:///etc/passwd"), HttpOutcome::BadAddress},
        {Redirect("/again"), HttpOutcome::Interrupted},
    };
    for (const auto& [bytes, outcome] : cases) {
        // Cut to 80 characters, as the case with many fields would otherwise fill the trace.
        SCOPED_TRACE(bytes.substr(0, 80));
        LoopbackServer server(SendAndHangUp(bytes));
        HttpRequest request = Get(server.Url());
        request.maxBodyBytes = 100;

        const HttpResponse response = Fetch(request);

        EXPECT_EQ(NameOf(response.outcome), NameOf(outcome));
        // True for the refused redirect as well: the first request did reach the server, even
        // though the second address was not used.
        EXPECT_TRUE(response.wasSent);
        EXPECT_NE(response.error, "");
        EXPECT_EQ(response.body, "");
    }
}

TEST(HttpCall, TellsWhenTheRequestNeverWentOut) {
    // The first three addresses are refused as they stand. The last is well formed, but nobody
    // listens on its port, so the connection fails before any of the request is sent.
    const std::pair<std::string, HttpOutcome> cases[] = {
        {"", HttpOutcome::BadAddress},
        {"file:///etc/passwd", HttpOutcome::BadAddress},
        {"http://bad host/", HttpOutcome::BadAddress},
        {Format("http://127.0.0.1:{0}/", FreePort()), HttpOutcome::NoConnection},
    };
    for (const auto& [url, outcome] : cases) {
        const HttpResponse response = Fetch(HttpRequest::PostJson(url, "{}", kPatience));
        EXPECT_EQ(NameOf(response.outcome), NameOf(outcome)) << url;
        EXPECT_FALSE(response.wasSent) << url;
    }
}

TEST(HttpCall, AStalledCallHoldsUpNoOtherAndEndsByTimeOrCancel) {
    LoopbackServer slow(SendPartAndStall);
    LoopbackServer quick(SendAndHangUp(Answer("here")));
    auto stalled = HttpCall::Start(Get(slow.Url()));
    // Waits for the four bytes, so the first call is surely stuck in the middle of its body before
    // the others start.
    ASSERT_TRUE(WaitFor([&] { return stalled.Progress().receivedBytes == 4; }));

    EXPECT_EQ(Fetch(Get(quick.Url())).body, "here");
    EXPECT_EQ(Fetch(HttpRequest::Get(slow.Url(), 100ms)).outcome, HttpOutcome::TimedOut);
    // The call is still running here, and asking for its response is an error, not a wait.
    EXPECT_THROW(stalled.Response(), std::logic_error);

    stalled.Cancel();
    EXPECT_EQ(Await(stalled).outcome, HttpOutcome::Cancelled);
}

TEST(HttpCall, AThrowingCompletionIsLogged) {
    LogCapture log;
    // An empty address makes the call fail without a server, which shows that the completion runs
    // for failures too.
    Await(HttpCall::Start(Get(""), [](const HttpResponse&) { throw std::runtime_error("clumsy"); }));
    EXPECT_THAT(log.Problems(), ElementsAre(HasSubstr("clumsy")));
}

TEST(HttpCall, TlsNeedsATrustedCertificateForTheHostAndIsNeverLeft) {
    const TestCertificate certificate;
    LoopbackServer server(SendAndHangUp(Answer("secret")), &certificate);
    const auto trusting = [&](std::string url) {
        HttpRequest request = Get(std::move(url));
        request.extraCaFile = certificate.File();
        return Fetch(request);
    };

    EXPECT_EQ(Fetch(Get(server.Url("/", "localhost"))).outcome, HttpOutcome::Untrusted);
    EXPECT_EQ(trusting(server.Url("/", "127.0.0.1")).outcome, HttpOutcome::Untrusted);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(trusting(server.Url("/", "localhost")).body, "secret");
    // Repeats the first call after a successful one: trust given through extraCaFile belongs to
    // that request and must not carry over, for instance through a connection that is kept open.
    EXPECT_EQ(Fetch(Get(server.Url("/", "localhost"))).outcome, HttpOutcome::Untrusted);

    LoopbackServer plain(SendAndHangUp(Answer("open")));
    // A redirect from TLS to plain HTTP has to end the call before the plain server hears of it.
    LoopbackServer downgrade(SendAndHangUp(Redirect(plain.Url())), &certificate);
    EXPECT_EQ(trusting(downgrade.Url("/", "localhost")).outcome, HttpOutcome::BadAddress);
    EXPECT_TRUE(plain.Requests().empty());
}

TEST(FileDownload, ReportsProgressAndSavesTheWholeFile) {
    const std::string half(300'000, 'x');
    std::atomic<bool> mayFinish = false;
    LoopbackServer server([&](const Exchange& exchange) {
        exchange.send("HTTP/1.1 200 OK\r\nContent-Length: 600000\r\n\r\n" + half);
        // The wait has its own limit, so the handler also comes to an end when the test stops
        // early.
        if (WaitFor([&] { return mayFinish.load(); })) exchange.send(half);
        return false;
    });
    const TempFolder folder;
    const auto file = folder / "new/bundle";
    HttpRequest request = Get(server.Url());
    // Far less than the 600,000 bytes that follow: the limit for bodies held in memory does not
    // bind a download.
    request.maxBodyBytes = 100;

    const FileDownload download(request, file);
    ASSERT_TRUE(WaitFor([&] { return download.Progress().receivedBytes == 300'000; }));
    EXPECT_EQ(download.Progress().totalBytes, 600'000);
    // Half of the bytes are here, but the target must not exist until the download is whole.
    EXPECT_FALSE(exists(file));

    mayFinish = true;
    EXPECT_TRUE(Await(download).Succeeded());
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both texts of 600,000 characters on
    // a failure.
    EXPECT_TRUE(ReadFile(file) == half + half);
}

TEST(FileDownload, AFailureLeavesTheOldFileAndNothingElse) {
    const TempFolder folder;
    const auto file = folder.Write("bundle", "old");
    LoopbackServer missing(SendAndHangUp(Answer("no such file", "404 Not Found")));
    LoopbackServer cut(SendAndHangUp("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\npart"));
    LoopbackServer slow(SendPartAndStall);

    EXPECT_EQ(Await(FileDownload(Get(missing.Url()), file)).outcome, HttpOutcome::ErrorStatus);
    EXPECT_EQ(Await(FileDownload(Get(cut.Url()), file)).outcome, HttpOutcome::Interrupted);
    EXPECT_EQ(Await(FileDownload(HttpRequest::Get(slow.Url(), 100ms), file)).outcome, HttpOutcome::TimedOut);
    // The parent of this path is an ordinary file, so no folder can be made for the download.
    EXPECT_EQ(Await(FileDownload(Get(slow.Url()), file / "below")).outcome, HttpOutcome::CannotSave);

    EXPECT_EQ(ReadFile(file), "old");
    EXPECT_EQ(CountFiles(folder), 1);
}

TEST(FileDownload, DestroyingItMakesWayForTheNext) {
    const TempFolder folder;
    LoopbackServer slow(SendPartAndStall);
    LoopbackServer quick(SendAndHangUp(Answer("new")));
    // Starts with an outcome that the first download cannot have, so reading Cancelled proves that
    // its completion ran.
    const auto first = std::make_shared<std::atomic<HttpOutcome>>(HttpOutcome::Succeeded);

    std::optional<FileDownload> download;
    download.emplace(Get(slow.Url()), folder / "bundle",
                     [first](const HttpResponse& response) { *first = response.outcome; });
    ASSERT_TRUE(WaitFor([&] { return download->Progress().receivedBytes == 4; }));
    // emplace destroys the old download before it builds the new one, and both have the same
    // target. The first must have let go of its file by then.
    download.emplace(Get(quick.Url()), folder / "bundle");

    EXPECT_TRUE(Await(*download).Succeeded());
    EXPECT_EQ(first->load(), HttpOutcome::Cancelled);
    EXPECT_EQ(ReadFile(folder / "bundle"), "new");
    EXPECT_EQ(CountFiles(folder), 1);
}

}  // namespace
}  // namespace duelgate::test
