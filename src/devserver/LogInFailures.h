#pragma once

#include <map>
#include <string>

namespace duelgate::devserver {

/// How wrong passwords slow down the next try.
struct FailureLimits {
    /// So many failures in a row cost nothing.
    int free = 3;
    /// After them the next try waits so long after the last failure, and each further failure doubles the wait.
    int firstWaitSeconds = 1;
    /// From so many failures on, every try is refused until `refuseSeconds` after the last.
    int refuseAfter = 10;
    int refuseSeconds = 900;
};

/// The wrong passwords of whoever tries them, an account or a connection, by a key of the caller's. A try that comes
/// before its wait is over is refused unchecked, so that guessing costs the backend nothing. Failures that are older
/// than `refuseSeconds` are forgotten.
class LogInFailures {
public:
    explicit LogInFailures(FailureLimits limits = {}) : limits(limits) {}

    /// Whether a try of that key is checked now.
    bool MayTry(const std::string& key, double now) const;
    void Fail(const std::string& key, double now);
    /// A success, or a connection that closed.
    void Forget(const std::string& key) { records.erase(key); }

private:
    struct Record {
        int failures = 0;
        /// Real seconds of the last failure.
        double lastAt = 0;
    };

    FailureLimits limits;
    std::map<std::string, Record> records;
};

}  // namespace duelgate::devserver
