#include "platform/storage/FileHold.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace duelgate {
namespace {

bool IsSameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

FileHold FileHold::Take(const std::filesystem::path& path, Missing missing) {
    // A device is never opened, as opening some of them does something.
    struct stat status{};
    const bool exists = stat(path.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return FileHold(Outcome::NotAFile, 0, -1);
    // Closed on exec, so that a program that this one starts does not keep the hold after it ends. Opened to read
    // alone, which a hold needs no more than, and without waiting: a named pipe put in the file's place since would
    // otherwise wait for a writer.
    const bool isFolder = exists && S_ISDIR(status.st_mode);
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY |
                      (isFolder                   ? O_DIRECTORY
                       : missing == Missing::Make ? O_CREAT
                                                  : 0);
    const int descriptor = open(path.c_str(), flags, 0644);
    if (descriptor < 0) return FileHold(Outcome::Failed, errno, -1);
    if (fstat(descriptor, &status) != 0) {
        const int error = errno;
        close(descriptor);
        return FileHold(Outcome::Failed, error, -1);
    }
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        close(descriptor);
        return FileHold(Outcome::NotAFile, 0, -1);
    }
    // A hold of the open file, not of the process: a second hold of the same file in one process is refused too, and
    // the locks that a store's own library takes on its files are of another kind and never meet it.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(descriptor);
        return FileHold(error == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed, error, -1);
    }
    return FileHold(Outcome::Held, 0, descriptor);
}

FileHold FileHold::Resume(int descriptor, const std::filesystem::path& path, Missing missing) {
    struct stat kept{};
    struct stat named{};
    // A descriptor that is no longer the file at the path is left alone: it may be anything of this image's.
    if (descriptor >= 0 && fstat(descriptor, &kept) == 0 && stat(path.c_str(), &named) == 0 &&
        IsSameFile(kept, named)) {
        // The same open file as before the exec, so its own hold is granted again at once; another's would not be.
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && fcntl(descriptor, F_SETFD, FD_CLOEXEC) == 0) {
            return FileHold(Outcome::Held, 0, descriptor);
        }
        close(descriptor);
    }
    return Take(path, missing);
}

std::optional<int> FileHold::KeepThroughExec() const {
    if (descriptor < 0 || fcntl(descriptor, F_SETFD, 0) != 0) return std::nullopt;
    return descriptor;
}

FileHold& FileHold::operator=(FileHold&& other) noexcept {
    if (this != &other) {
        if (descriptor >= 0) close(descriptor);
        outcome = other.outcome;
        error = other.error;
        descriptor = std::exchange(other.descriptor, -1);
    }
    return *this;
}

FileHold::~FileHold() {
    if (descriptor >= 0) close(descriptor);
}

}  // namespace duelgate
