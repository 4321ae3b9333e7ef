/*
 * Slows down password guessing by key and in total: MayTry only reads what Fail has recorded, so
 * the caller asks before it checks a password and reports a wrong one afterwards.
 */
#include "devserver/LogInFailures.h"

#include <algorithm>
#include <cmath>

namespace duelgate::devserver {

bool LogInFailures::MayTry(const std::vector<std::string>& keys, double now) const {
    if (limits.total > 0) {
        const auto inWindow = std::ranges::count_if(recent, [&](double at) { return now - at < limits.totalSeconds; });
        if (inWindow >= limits.total) return false;
    }
    return std::ranges::all_of(keys, [&](const std::string& key) { return MayTryKey(key, now); });
}

bool LogInFailures::MayTryKey(const std::string& key, double now) const {
    const auto found = records.find(key);
    if (found == records.end() || found->second.failures < limits.free) return true;
    const Record& record = found->second;
    // With the default limits the third failure costs 1 second, the fourth 2 and the ninth 64;
    // from the tenth on it is 900.
    const double wait = record.failures >= limits.refuseAfter
                            ? static_cast<double>(limits.refuseSeconds)
                            : limits.firstWaitSeconds * std::exp2(record.failures - limits.free);
    return now - record.lastAt >= wait;
}

void LogInFailures::Fail(const std::vector<std::string>& keys, double now) {
    // Done before counting, so a key that was quiet for that long starts again at one failure.
    std::erase_if(records, [&](const auto& entry) { return now - entry.second.lastAt >= limits.refuseSeconds; });
    for (const std::string& key : keys) {
        Record& record = records[key];
        ++record.failures;
        record.lastAt = now;
    }
    if (limits.total <= 0) return;
    while (!recent.empty() && now - recent.front() >= limits.totalSeconds) recent.pop_front();
    recent.push_back(now);
}

}  // namespace duelgate::devserver
