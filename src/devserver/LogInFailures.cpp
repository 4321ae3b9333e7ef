#include "devserver/LogInFailures.h"

#include <cmath>

namespace duelgate::devserver {

bool LogInFailures::MayTry(const std::string& key, double now) const {
    const auto found = records.find(key);
    if (found == records.end() || found->second.failures < limits.free) return true;
    const Record& record = found->second;
    const double wait = record.failures >= limits.refuseAfter
                            ? static_cast<double>(limits.refuseSeconds)
                            : limits.firstWaitSeconds * std::exp2(record.failures - limits.free);
    return now - record.lastAt >= wait;
}

void LogInFailures::Fail(const std::string& key, double now) {
    std::erase_if(records, [&](const auto& entry) { return now - entry.second.lastAt >= limits.refuseSeconds; });
    Record& record = records[key];
    ++record.failures;
    record.lastAt = now;
}

}  // namespace duelgate::devserver
