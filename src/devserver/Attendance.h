#pragma once

#include <optional>
#include <string_view>

#include "devserver/BackendSettings.h"
#include "devserver/Database.h"
#include "devserver/Rules.h"
#include "platform/text/Json.h"

namespace duelgate::devserver {

/// Each account's attendance calendar. It begins on the first day, by the account's clock, on which the account asks
/// for it, and runs for as many days as the table "attendanceRewards" has. Each day on which the account asks counts
/// once and makes the next reward of the calendar claimable, which is claimed once. Once the calendar has ended, the
/// next day that counts begins a new one. Its callers hold the transaction.
class Attendance {
public:
    /// Throws `DataError` for a table without days, or whose days do not run 1, 2, 3, ...
    Attendance(Database& database, const Rules& rules);

    /// The account's calendar as `AttendCheckData` has it, with the visit of now counted.
    Json Calendar(std::string_view id, DateTime now);
    /// A visit more than this before the latest one was made by a clock put right after running ahead.
    void SetClockResume(int64_t seconds) { resumeAfterSeconds = seconds; }

    /// The reward of a day of the running calendar that was attended and not yet claimed, now claimed; nothing for
    /// any other day. The account must have asked for its calendar before.
    std::optional<Json> Claim(std::string_view id, int day);

    /// Each day's reward as `AttendCheckRewardData` has it.
    const Json& Rewards() const { return rewards; }

private:
    bool IsClaimed(std::string_view id, DateTime start, int day);

    Database& database;
    Json rewards = Json::Array();
    int days = 0;
    int64_t resumeAfterSeconds = kClockResumeSeconds;
};

}  // namespace duelgate::devserver
