/*
 * Takes holds on files and folders in a temporary folder and checks who is refused and when a hold
 * ends. Two takes of one file exclude each other even within one process, so a child is needed
 * only to show what its death does. A hold ends when its FileHold object goes or its process dies;
 * one made as a temporary is gone by the end of its statement. A take that fails gives its errno
 * through Error.
 */
#include <filesystem>
#include <fstream>
#include <optional>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/storage/FileHold.h"
#include "support/PausedChild.h"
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
    std::optional<FileHold> hold;  // The child's copy of it takes the hold.
    // The lambda keeps the hold in a variable outside itself; a local one would be let go on
    // return, before the parent looks.
    PausedChild holder([&] { return hold.emplace(FileHold::Take(folder / "hold")).IsHeld(); });
    ASSERT_TRUE(holder.Succeeded());
    EXPECT_EQ(FileHold::Take(folder / "hold").Result(), FileHold::Outcome::HeldElsewhere);

    // A killed child runs no destructor, so only the end of its process can free the file.
    holder.Kill();
    EXPECT_TRUE(FileHold::Take(folder / "hold").IsHeld());
}

TEST(FileHold, TheHoldIsOfTheFileWhateverNameReachesItAndNotOfTheName) {
    const TempFolder folder;
    namespace fs = std::filesystem;
    fs::create_directory(folder / "profile");
    std::ofstream(folder / "store") << "kept";
    const FileHold file = FileHold::Take(folder / "store", FileHold::Missing::Fail);
    const FileHold profile = FileHold::Take(folder / "profile");
    ASSERT_TRUE(file.IsHeld());
    ASSERT_TRUE(profile.IsHeld());

    fs::create_hard_link(folder / "store", folder / "second name");
    fs::create_symlink(folder / "profile", folder / "link");
    EXPECT_EQ(FileHold::Take(folder / "second name").Result(), FileHold::Outcome::HeldElsewhere);
    EXPECT_EQ(FileHold::Take(folder / "link").Result(), FileHold::Outcome::HeldElsewhere);
    EXPECT_EQ(FileHold::Take(folder / "profile/").Result(), FileHold::Outcome::HeldElsewhere);

    // A file in the place of the held one is another file.
    fs::remove(folder / "store");
    // Removing the first name leaves the file itself in place under its second name, and the hold
    // with it.
    EXPECT_EQ(FileHold::Take(folder / "second name").Result(), FileHold::Outcome::HeldElsewhere);
    std::ofstream(folder / "store") << "another";
    EXPECT_TRUE(FileHold::Take(folder / "store").IsHeld());

    const FileHold missing = FileHold::Take(folder / "missing", FileHold::Missing::Fail);
    EXPECT_EQ(missing.Result(), FileHold::Outcome::Failed);
    EXPECT_EQ(missing.Error(), ENOENT);
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST(FileHold, WhatIsNeitherAFileNorAFolderIsNeverWaitedOn) {
    const TempFolder folder;
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    const std::string socketPath = (folder / "socket").string();
    // copy writes no terminator; the zeroed array and the last byte left out of the count supply
    // it.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A plain open of a pipe to read would hang here, as no writer ever comes. An absolute path on
    // the right replaces the folder, so /dev/null stands for itself.
    for (const char* path : {"pipe", "socket", "/dev/null", "/dev/zero"}) {
        EXPECT_EQ(FileHold::Take(folder / path).Result(), FileHold::Outcome::NotAFile) << path;
    }
    close(listener);
}

TEST(FileHold, AHoldKeptThroughExecGoesOnWhereItIsTheSameFileAndIsTakenAfreshWhereNot) {
    const TempFolder folder;
    std::optional<FileHold> hold(FileHold::Take(folder / "hold"));
    const std::optional<int> kept = hold->KeepThroughExec();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(fcntl(*kept, F_GETFD) & FD_CLOEXEC, 0);

    // As the next image finds it: the same open file under a number of its own.
    const int inherited = dup(*kept);
    // The duplicate shares the open file, so the hold outlives the object that took it, as it must
    // across an exec.
    hold.reset();
    const FileHold resumed = FileHold::Resume(inherited, folder / "hold");
    ASSERT_TRUE(resumed.IsHeld());
    // dup leaves close-on-exec off, so Resume must have set it; otherwise a program started later
    // would inherit the hold.
    EXPECT_NE(fcntl(inherited, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(FileHold::Take(folder / "hold").Result(), FileHold::Outcome::HeldElsewhere);

    // A number that is now another file of the new image's stays open and is not taken for the hold.
    const int other = open((folder / "other").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // other is not the file at that path, so Resume tries a fresh take, which fails because
    // resumed has the hold.
    EXPECT_EQ(FileHold::Resume(other, folder / "hold").Result(), FileHold::Outcome::HeldElsewhere);
    // fcntl gives -1 for a number that is closed.
    EXPECT_GE(fcntl(other, F_GETFD), 0);
    close(other);
    EXPECT_EQ(FileHold::Resume(-1, folder / "third").Result(), FileHold::Outcome::Held);
}

}  // namespace
}  // namespace duelgate::test
