#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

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
    /// At most so many failures of all keys together within `totalSeconds`: past them every try is refused, whoever
    /// makes it, until the oldest of them is that old. No bound when 0.
    int total = 0;
    int totalSeconds = 0;
};

/// The wrong passwords of whoever tries them, an account or a connection, by a key of the caller's. A try that comes
/// before its wait is over is refused unchecked, so that guessing costs the backend nothing. Failures that are older
/// than `refuseSeconds` are forgotten. The bound in total holds whatever the keys, and a success forgets nothing of it.
class LogInFailures {
public:
    explicit LogInFailures(FailureLimits limits = {}) : limits(limits) {}

    /// Whether a try of that key is checked now.
    bool MayTry(const std::string& key, double now) const { return MayTry(std::vector{key}, now); }
    /// Whether a try that all those keys make is checked now.
    bool MayTry(const std::vector<std::string>& keys, double now) const;
    /// One failure, of each of the keys.
    void Fail(const std::string& key, double now) { Fail(std::vector{key}, now); }
    void Fail(const std::vector<std::string>& keys, double now);
    /// A success, or a connection that closed.
    void Forget(const std::string& key) { records.erase(key); }

private:
    bool MayTryKey(const std::string& key, double now) const;

    struct Record {
        int failures = 0;
        /// Real seconds of the last failure.
        double lastAt = 0;
    };

    FailureLimits limits;
    std::map<std::string, Record> records;
    /// Real seconds of the failures within `totalSeconds`, oldest first.
    std::deque<double> recent;
};

}  // namespace duelgate::devserver
