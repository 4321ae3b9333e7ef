/*
 * Forks a child that reports the result of its work as one byte through a pipe and then sleeps
 * until it is killed.
 */
#include "support/PausedChild.h"

#include <csignal>
#include <stdexcept>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace duelgate::test {

PausedChild::PausedChild(const std::function<bool()>& work, Limit limit) {
    int done[2];
    if (pipe(done) != 0) throw std::runtime_error("No pipe for a child.");
    id = fork();
    if (id < 0) throw std::runtime_error("No child.");
    if (id == 0) {
        const char result = work() ? 'y' : 'n';
        if (write(done[1], &result, 1) != 1) _exit(1);
        while (true) pause();
    }
    // With the parent's write end closed, a child that dies without answering gives end of file,
    // which counts as failure, instead of a wait for the whole limit.
    close(done[1]);
    char result = 0;
    pollfd answer{.fd = done[0], .events = POLLIN, .revents = 0};
    succeeded =
        poll(&answer, 1, static_cast<int>(limit.count())) == 1 && read(done[0], &result, 1) == 1 && result == 'y';
    close(done[0]);
}

PausedChild::~PausedChild() {
    Kill();
}

void PausedChild::Kill() {
    if (id <= 0) return;
    kill(id, SIGKILL);
    waitpid(id, nullptr, 0);
    // Makes a second call, such as the destructor's, do nothing.
    id = -1;
}

}  // namespace duelgate::test
