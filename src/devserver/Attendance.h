#pragma once

#include <string_view>

#include "devserver/Database.h"
#include "devserver/Rules.h"
#include "platform/text/Json.h"

namespace duelgate::devserver {

/// Each account's attendance calendar. It begins on the first day, by the account's clock, on which the account asks
/// for it, and runs for as many days as the table "attendanceRewards" has. Each day on which the account asks counts
/// once and makes the next reward of the calendar claimable. Once the calendar has ended, the next day that counts
/// begins a new one. Its callers hold the transaction.
class Attendance {
public:
    /// Throws `DataError` for a table without days, or whose days do not run 1, 2, 3, ...
    Attendance(Database& database, const Rules& rules);

    /// The account's calendar as `AttendCheckData` has it, with the visit of now counted.
    Json Calendar(std::string_view id, DateTime now);

    /// Each day's reward as `AttendCheckRewardData` has it.
    const Json& Rewards() const { return rewards; }

private:
    Database& database;
    Json rewards = Json::Array();
    int days = 0;
};

}  // namespace duelgate::devserver
