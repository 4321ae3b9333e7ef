#include <thread>

#include <gmock/gmock.h>

#include "game/match/net/LogTracer.h"
#include "platform/storage/Files.h"
#include "support/Stage.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

/// Runs in a folder of its own, as a fleet server does beside its files.
class LogTracerTest : public testing::Test {
protected:
    LogTracerTest() : previous(std::filesystem::current_path()) { std::filesystem::current_path(folder.Path()); }
    ~LogTracerTest() override {
        std::filesystem::current_path(previous);
        LogTracer::id("0");
    }

    std::string Read(const char* name) const { return ReadFile(folder / "logs12" / name).value_or("(none)"); }

    TempFolder folder;
    std::filesystem::path previous;
};

TEST_F(LogTracerTest, the_main_thread_writes_every_line_and_the_thread_file_all_but_plain_ones) {
    folder.Write("logs12/Message.txt", "old run\r\n");
    folder.Write("logs12/Thread.txt", "[Error]old run:\r\n");
    Stage stage;
    LogTracer::id("12");
    LogTracer::SetLogTracer(1 << 20);
    EXPECT_EQ(LogTracer::Folder(), folder.Path() / "logs12");

    Log::Info("plain");
    Log::Error("broken");
    std::thread([] {
        Log::Info("plain from a worker");
        Log::Warning("warned from a worker");
    }).join();
    stage.Frame();
    stage.TakeProblems();

    EXPECT_EQ(Read("Message.txt"), "[Log]plain:\r\n[Error]broken:\r\n");
    EXPECT_EQ(Read("Thread.txt"), "[Error]old run:\r\n[Error]broken:\r\n[Warning]warned from a worker:\r\n");
}

// Each file stops at its bound with one line that says so, and once the message file is full the process stops
// printing its log too: the fleet keeps what it prints. Thread.txt, kept across runs, counts what it held before.
TEST_F(LogTracerTest, each_file_ends_with_one_last_line_at_its_bound) {
    folder.Write("logs12/Thread.txt", std::string(170, '-'));
    Stage stage;
    LogTracer::id("12");
    LogTracer::SetLogTracer(200);
    const std::string line(40, 'a');
    for (int i = 0; i < 1000; ++i) Log::Error(line);
    stage.Frame();
    stage.TakeProblems();

    const std::string full = LogTracer::Line("The log has reached its limit of 200 bytes, and nothing more is written.",
                                             "", LogType::Warning);
    const std::string written = LogTracer::Line(line, "", LogType::Error);
    std::string messages;
    while (messages.size() + written.size() <= 200) messages += written;
    EXPECT_EQ(Read("Message.txt"), messages + full);
    EXPECT_EQ(Read("Thread.txt"), std::string(170, '-') + full);
    Log::SetPrinting(true);
}

TEST(log_tracer, a_line_carries_its_type_message_and_origin) {
    EXPECT_EQ(LogTracer::Line("lost", "at Frame", LogType::Exception), "[Exception]lost:at Frame\r\n");
    EXPECT_EQ(LogTracer::Line("lost", "", LogType::Assert), "[Assert]lost:\r\n");
}

}  // namespace
}  // namespace duelgate::test
