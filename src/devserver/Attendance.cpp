#include "devserver/Attendance.h"

#include <algorithm>

#include "platform/storage/DataNode.h"
#include "platform/text/Format.h"

namespace duelgate::devserver {
namespace {

/// The values of the calendar's day states.
constexpr int kProceeding = 0;
constexpr int kComplete = 1;
constexpr int kConfirmed = 2;

}  // namespace

Attendance::Attendance(Database& database, const Rules& rules) : database(database) {
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS attendance (account_id TEXT PRIMARY KEY REFERENCES accounts (id),
                                               start TEXT NOT NULL, last_visit TEXT NOT NULL,
                                               visits INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS attendance_claims (account_id TEXT NOT NULL REFERENCES accounts (id),
                                                      start TEXT NOT NULL, day INTEGER NOT NULL,
                                                      PRIMARY KEY (account_id, start, day));
    )");
    for (const auto& [key, row] : rules.Table("attendanceRewards").rows) {
        if (key != Format("{0}", days + 1)) {
            DataNode().Fail(Format("attendanceRewards: day {0} follows day {1}; the days run 1, 2, 3, ...", key, days));
        }
        ++days;
        const std::string* type = row.Find("Type");
        const std::string* amount = row.Find("Amount");
        // The column's choices are listed in the order of the reward types, so that their index is the type.
        rewards.Add({{"Day", days},
                     {"Reward", {{"type", std::stoi(type ? *type : "0")}, {"contents", amount ? *amount : "0"}}}});
    }
    // The lobby takes a calendar only when it holds days.
    if (days == 0) DataNode().Fail("attendanceRewards: expected the days of the calendar");
}

Json Attendance::Calendar(std::string_view id, DateTime now) {
    DateTime today = now.Date();
    const auto row =
        database.QueryOne("SELECT start, last_visit, visits FROM attendance WHERE account_id = ?", {std::string(id)});
    DateTime start = today;
    int visits = 1;
    if (row) {
        start = DateTime::TryParse(row->Text(0)).value_or(today);
        const DateTime lastVisit = DateTime::TryParse(row->Text(1)).value_or(today);
        visits = static_cast<int>(row->Int(2));
        // A day before the latest visit counts for nothing and is not kept, or the day after it would count again;
        // one far before it comes of a clock put right after running ahead, and counts from there on.
        const bool isPutRight = today < lastVisit.AddSeconds(-static_cast<double>(resumeAfterSeconds));
        if (isPutRight && today < start) {
            start = today;
            visits = 1;
        } else if (today >= start.AddDays(days)) {
            start = today;
            visits = 1;
        } else if (today > lastVisit || isPutRight) {
            visits = std::min(visits + 1, days);
        } else {
            today = lastVisit;
        }
    }
    database.Run("INSERT OR REPLACE INTO attendance (account_id, start, last_visit, visits) VALUES (?, ?, ?, ?)",
                 {std::string(id), start.ToText(), today.ToText(), int64_t{visits}});

    Json list = Json::Array();
    for (int day = 1; day <= days; ++day) {
        const int flag = day > visits ? kProceeding : IsClaimed(id, start, day) ? kConfirmed : kComplete;
        list.Add({{"Day", day}, {"Flag", flag}});
    }
    return {{"AttendList", std::move(list)}, {"expireDate", start.AddDays(days)}};
}

bool Attendance::IsClaimed(std::string_view id, DateTime start, int day) {
    return database
        .QueryOne("SELECT 1 FROM attendance_claims WHERE account_id = ? AND start = ? AND day = ?",
                  {std::string(id), start.ToText(), int64_t{day}})
        .has_value();
}

std::optional<Json> Attendance::Claim(std::string_view id, int day) {
    const auto row = database.QueryOne("SELECT start, visits FROM attendance WHERE account_id = ?", {std::string(id)});
    if (!row || day < 1 || day > row->Int(1)) return std::nullopt;
    const std::string start = row->Text(0);
    const int added = database.Run("INSERT OR IGNORE INTO attendance_claims (account_id, start, day) VALUES (?, ?, ?)",
                                   {std::string(id), start, int64_t{day}});
    if (added == 0) return std::nullopt;
    return rewards[static_cast<size_t>(day - 1)]["Reward"];
}

}  // namespace duelgate::devserver
