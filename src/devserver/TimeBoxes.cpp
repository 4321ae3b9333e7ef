/*
 * Keeps one row per account with its cycle's start, whether the decrease was shown, and the opened
 * count. Record and Open both load it through CycleOf, which starts a missing cycle, and take the
 * end from EndOf, so the time shown is the time enforced.
 */
#include "devserver/TimeBoxes.h"

#include "devserver/Commands.h"

namespace duelgate::devserver {

TimeBoxes::TimeBoxes(Database& database, const Rules& rules) : database(database), rules(rules) {
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS time_boxes (account_id TEXT PRIMARY KEY REFERENCES accounts (id),
                                               start TEXT NOT NULL, decrease_shown INTEGER NOT NULL,
                                               opened INTEGER NOT NULL);
    )");
}

TimeBoxes::Cycle TimeBoxes::CycleOf(std::string_view id, DateTime now) {
    const auto row = database.QueryOne("SELECT start, decrease_shown, opened FROM time_boxes WHERE account_id = ?",
                                       {std::string(id)});
    if (!row) {
        // Saved at once, so that later calls measure from this first request rather than from
        // their own time.
        const Cycle cycle{now, false, 0};
        Save(id, cycle);
        return cycle;
    }
    return {DateTime::TryParse(row->Text(0)).value_or(now), row->Int(1) != 0, static_cast<int>(row->Int(2))};
}

void TimeBoxes::Save(std::string_view id, const Cycle& cycle) {
    database.Run("INSERT OR REPLACE INTO time_boxes (account_id, start, decrease_shown, opened) VALUES (?, ?, ?, ?)",
                 {std::string(id), cycle.start.ToText(), int64_t{cycle.decreaseShown ? 1 : 0}, int64_t{cycle.opened}});
}

DateTime TimeBoxes::EndOf(const Cycle& cycle) const {
    const Json quest = rules.TimeQuest(cycle.start);
    // With an EndTime of 12:00:00 and a DecreaseTime of 600, the cycle ends at 11:50:00.
    return quest["EndTime"].As<DateTime>().AddSeconds(-quest["DecreaseTime"].As<int>());
}

Json TimeBoxes::Record(std::string_view id, DateTime now) {
    Cycle cycle = CycleOf(id, now);
    Json record = rules.TimeQuest(cycle.start);
    record.Set("EndTime", EndOf(cycle));
    if (cycle.decreaseShown) {
        record.Set("DecreaseTime", 0);
    } else {
        // This record still carries the rules' DecreaseTime; the saved flag makes the cycle's
        // later ones report 0.
        cycle.decreaseShown = true;
        Save(id, cycle);
    }
    return record;
}

std::optional<BoxRule> TimeBoxes::Open(std::string_view id, DateTime now) {
    const Cycle cycle = CycleOf(id, now);
    // A call exactly at the end already opens the box.
    if (now < EndOf(cycle)) return std::nullopt;
    const BoxRule* box = rules.FindBox(rules.TimeQuest(now)["Reward"].ToText());
    if (!box) throw NoRecord("the timed box names no box");
    // Comes after the box is found, so a throw leaves the cycle and count as they were.
    Save(id, {now, false, cycle.opened + 1});
    return *box;
}

int TimeBoxes::OpenedCount(std::string_view id) {
    const auto row = database.QueryOne("SELECT opened FROM time_boxes WHERE account_id = ?", {std::string(id)});
    return row ? static_cast<int>(row->Int(0)) : 0;
}

}  // namespace duelgate::devserver
