#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace duelgate::test {

/// SQLite's files on a disk that fails when it is told to: a chosen sync or write of a file whose name ends as given
/// answers an error once, without doing anything. While it lives, every connection that opens uses it.
class FaultyDisk {
public:
    enum class Call { Sync, Write };

    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    /// The `skip`-th call after this (the next one at 0) of that kind to a file whose name ends in `ending` fails
    /// with the SQLite error `error`; an I/O error of a sync by default.
    void FailNext(Call call, std::string ending, int error = 0, int skip = 0);
    /// Whether the chosen call came and failed.
    bool HasFailed() const { return failed; }

    /// Runs the action in a child process of this one and answers its exit status, or 128 plus the signal that ended
    /// it. The child ends as it would after a crash, closing nothing: it leaves the store's files as a killed backend
    /// would. No store may be open in this process meanwhile.
    static int Apart(const std::function<int()>& action);

private:
    std::atomic<bool> failed = false;
};

}  // namespace duelgate::test
