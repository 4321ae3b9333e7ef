/*
 * Checks the log's printed form, the order in which entries reach each kind of listener, and how
 * it copes with a listener that misbehaves. The log's settings are shared by the whole process, so
 * a test that changes one has to set it back.
 */
#include <thread>

#include <gmock/gmock.h>

#include "platform/log/Log.h"
#include "support/LogCapture.h"

namespace duelgate {
namespace {

using testing::ElementsAre;

// Keeps a reference, so the vector must outlive the subscription; the tests declare it first.
LogListener CollectInto(std::vector<std::string>& messages) {
    return [&messages](const std::string& message, const std::string&, LogType) { messages.push_back(message); };
}

TEST(Logs, PrintOneMarkedEntryToALine) {
    testing::internal::CaptureStderr();
    // The line break inside the message comes out as a new line with four spaces, so the text
    // after it cannot pass for an entry of its own. Without arguments, as in the next call, braces
    // stay as they are.
    Log::Info("{0}\n\r[Error] forged", 1);
    Log::Error("no {pattern}");
    Log::SetPrinting(false);
    Log::Error("unseen");
    Log::SetPrinting(true);
    Log::SetEnabled(false);
    Log::Error("dropped");
    Log::Exception(std::runtime_error("broken"), "Shop");
    Log::SetEnabled(true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Log] 1\n    [Error] forged\n[Error] no {pattern}\n[Exception] broken\n    at Shop\n");
}

TEST(Logs, HoldOtherThreadsEntriesForTheMainThread) {
    std::vector<std::string> all;
    std::vector<std::string> own;
    const test::LogCapture capture;
    const auto toAll = Log::Listen(CollectInto(all));
    const auto toOwn = Log::ListenToMainThread(CollectInto(own));

    // Joined before "main" is logged, so the capture has the worker's entry first. A listener gets
    // it only at DeliverQueued, hence after "main", and one for the main thread does not get it at
    // all.
    std::thread([] { Log::Error("worker"); }).join();
    Log::Warning("main");
    Log::DeliverQueued();

    EXPECT_THAT(all, ElementsAre("main", "worker"));
    EXPECT_THAT(own, ElementsAre("main"));
    EXPECT_THAT(capture.Messages(), ElementsAre("worker", "main"));
    EXPECT_THAT(capture.Problems(), ElementsAre("worker"));
}

TEST(Logs, SurviveAListenerThatLogsUnsubscribesAndThrows) {
    std::vector<std::string> heard;
    LogSubscription unruly;
    LogSubscription removed;
    // Nobody hears the "echo" logged in here. "one" is heard once, by the last listener: the
    // second is removed before its turn, and the exception does not stop the round.
    unruly = Log::Listen([&](const std::string& message, const std::string&, LogType) {
        Log::Info("echo");
        unruly.Reset();
        removed.Reset();
        heard.push_back("unruly " + message);
        throw std::runtime_error("listener failed");
    });
    removed = Log::Listen(CollectInto(heard));
    const auto kept = Log::Listen(CollectInto(heard));

    Log::Info("one");
    Log::Info("two");
    EXPECT_THAT(heard, ElementsAre("unruly one", "one", "two"));
}

}  // namespace
}  // namespace duelgate
