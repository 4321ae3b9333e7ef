#include <csignal>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/FileHold.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

TEST(FileHold, OneHolderAtATimeAndNoneAfterItLetsGo) {
    const TempFolder folder;
    {
        const FileHold first = FileHold::Take(folder / "hold");
        ASSERT_TRUE(first.IsHeld());
        EXPECT_EQ(FileHold::Take(folder / "hold").Result(), FileHold::Outcome::HeldElsewhere);
        EXPECT_TRUE(FileHold::Take(folder / "other").IsHeld());
    }
    EXPECT_TRUE(FileHold::Take(folder / "hold").IsHeld());

    const FileHold missingFolder = FileHold::Take(folder / "missing/hold");
    EXPECT_EQ(missingFolder.Result(), FileHold::Outcome::Failed);
    EXPECT_EQ(missingFolder.Error(), ENOENT);
}

TEST(FileHold, AKilledHolderHoldsNothing) {
    const TempFolder folder;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const FileHold hold = FileHold::Take(folder / "hold");
        const char held = hold.IsHeld() ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    ASSERT_EQ(held, 'y');
    EXPECT_EQ(FileHold::Take(folder / "hold").Result(), FileHold::Outcome::HeldElsewhere);

    kill(holder, SIGKILL);
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
    EXPECT_TRUE(FileHold::Take(folder / "hold").IsHeld());
}

}  // namespace
}  // namespace duelgate::test
