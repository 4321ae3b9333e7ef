#include "platform/storage/FileHold.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace duelgate {

FileHold FileHold::Take(const std::filesystem::path& file) {
    // Closed on exec, so that a program that this one starts does not keep the hold after it ends.
    const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) return FileHold(Outcome::Failed, errno, -1);
    // A hold of the open file, not of the process: a second hold of the same file in one process is refused too, and
    // the locks that a store's own library takes on its files are of another kind and never meet it.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(descriptor);
        return FileHold(error == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed, error, -1);
    }
    return FileHold(Outcome::Held, 0, descriptor);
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
