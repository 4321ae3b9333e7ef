/*
 * Runs real shell commands as child processes to check the exchange of lines, the exit codes, and
 * that children end when they are killed or when the thread that started them is gone.
 */
#include <gtest/gtest.h>

#include "platform/storage/Files.h"
#include "support/Process.h"

namespace duelgate::test {
namespace {

TEST(Process, TalksInLinesAndReportsItsEnd) {
    Process child("sh", {"-c", "read name; echo skipped; echo $GREETING $name; echo oops >&2; printf last; exit 3"},
                  {.environment = {{"GREETING", "hello"}}});
    // The child prints nothing until it has read a name, so this read has to run out of time.
    EXPECT_FALSE(child.ReadLine(Limit(10)));
    EXPECT_TRUE(child.WriteLine("you"));
    // Passes over the line "skipped" on the way to the first one that contains "hello".
    EXPECT_EQ(child.ReadLineWith("hello"), "hello you");
    // printf ends without a line break, and the unfinished last line is still delivered.
    EXPECT_EQ(child.ReadLine(), "last");
    EXPECT_FALSE(child.ReadLine());
    EXPECT_EQ(child.Wait(), 3);
    EXPECT_EQ(child.Errors(), "oops\n");
    EXPECT_FALSE(child.WriteLine("too late"));

    EXPECT_THROW(Process("/no/such/program"), std::system_error);
}

TEST(Process, KillTakesItsChildrenAlong) {
    Process child("sh", {"-c", "sleep 200 & echo $!; wait"});
    const std::string status = "/proc/" + child.ReadLine().value() + "/status";
    child.Kill();
    EXPECT_EQ(child.Wait(), 128 + SIGKILL);
    // The grandchild either lingers as a zombie or its status file is gone, which value_or turns
    // into the same word. Both mean that it is dead.
    EXPECT_TRUE(WaitFor([&] { return ReadFile(status).value_or("zombie").find("zombie") != std::string::npos; }));
}

TEST(Process, DiesWithTheThreadThatStartedIt) {
    std::optional<Process> child;
    std::thread([&] { child.emplace("sleep", std::vector<std::string>{"200"}); }).join();
    // The sleep would last 200 seconds, so the signal in the exit code shows that the end of the
    // thread killed it.
    EXPECT_EQ(child->Wait(), 128 + SIGKILL);
}

}  // namespace
}  // namespace duelgate::test
