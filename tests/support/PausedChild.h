#pragma once

#include <functional>

#include <sys/types.h>

#include "support/Wait.h"

namespace duelgate::test {

/// A child process of the test that does one thing and then waits to be killed, as a program does that holds something
/// while it runs and then ends without a word. It is killed when this object goes, if not before.
class PausedChild {
public:
    /// Returns once the child has done `work`, which answers whether it succeeded, or once the limit has passed, as for
    /// work that waits for ever: that has not succeeded.
    explicit PausedChild(const std::function<bool()>& work, Limit limit = kGenerousLimit);
    ~PausedChild();
    PausedChild(const PausedChild&) = delete;
    PausedChild& operator=(const PausedChild&) = delete;

    bool Succeeded() const { return succeeded; }

    /// Ends it by SIGKILL, and waits until it is gone.
    void Kill();

private:
    pid_t id = -1;
    bool succeeded = false;
};

}  // namespace duelgate::test
