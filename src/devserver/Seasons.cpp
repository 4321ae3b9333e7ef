#include "devserver/Seasons.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/text/Format.h"

namespace duelgate::devserver {
namespace {

constexpr size_t kGuidLength = 24;
constexpr int kGoldRewardType = 0;
constexpr int kGemRewardType = 1;
/// A season of a fixed end is followed by seasons of this length.
constexpr double kSeasonDays = 28;

}  // namespace

Seasons::Seasons(Database& database, const BackendSettings& settings) : database(database), settings(settings) {
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS seasons (number INTEGER PRIMARY KEY, started_at TEXT NOT NULL,
                                            ends_at TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS season_rewards (guid TEXT PRIMARY KEY, account_id TEXT NOT NULL REFERENCES
                                                   accounts (id), season INTEGER NOT NULL, band INTEGER NOT NULL,
                                                   rank_score INTEGER NOT NULL, confirmed INTEGER NOT NULL DEFAULT 0);
        CREATE INDEX IF NOT EXISTS season_rewards_by_account ON season_rewards (account_id, season);
        CREATE TABLE IF NOT EXISTS season_settlements (season INTEGER PRIMARY KEY, next_rowid INTEGER NOT NULL,
                                                       last_rowid INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS season_places (season INTEGER NOT NULL, account_id TEXT NOT NULL,
                                                  place INTEGER NOT NULL, PRIMARY KEY (season, account_id));
    )");
}

void Seasons::SettleLater(Scheduler scheduler) {
    later = std::move(scheduler);
    if (database.QueryOne("SELECT 1 FROM season_settlements LIMIT 1", {})) ScheduleStep();
}

void Seasons::ScheduleStep() {
    if (!later || isStepScheduled) return;
    isStepScheduled = true;
    later([this] {
        isStepScheduled = false;
        if (SettleSome()) ScheduleStep();
    });
}

const std::vector<SeasonBand>& Seasons::Bands() {
    static const std::vector<SeasonBand> bands = {
        {.isPlace = true, .lowest = 1, .highest = 1, .gold = 5000, .gems = 500},
        {.isPlace = true, .lowest = 10, .highest = 2, .gold = 3000, .gems = 300},
        {.isPlace = true, .lowest = 100, .highest = 11, .gold = 2000, .gems = 200},
        {.isPlace = false, .lowest = 5000, .highest = 9999, .gold = 1500, .gems = 150},
        {.isPlace = false, .lowest = 3700, .highest = 4999, .gold = 1000, .gems = 100},
        {.isPlace = false, .lowest = 2000, .highest = 3699, .gold = 600, .gems = 50},
        {.isPlace = false, .lowest = 1000, .highest = 1999, .gold = 300, .gems = 20},
        {.isPlace = false, .lowest = 0, .highest = 999, .gold = 100, .gems = 0},
    };
    return bands;
}

std::optional<SeasonBand> Seasons::BandOf(int score, int place) {
    const bool byPlace = place <= kPlaceBandRank && score >= kPlaceBandScore;
    for (const SeasonBand& band : Bands()) {
        if (band.isPlace != byPlace) continue;
        if (byPlace ? band.highest <= place && place <= band.lowest : band.lowest <= score && score <= band.highest) {
            return band;
        }
    }
    return std::nullopt;
}

Json Seasons::BandRecord(const SeasonBand& band) {
    Json rewards = Json::Array();
    if (band.gold > 0) rewards.Add({{"type", kGoldRewardType}, {"contents", std::to_string(band.gold)}});
    if (band.gems > 0) rewards.Add({{"type", kGemRewardType}, {"contents", std::to_string(band.gems)}});
    return {{"scoreType", band.isPlace ? 0 : 1},
            {"lowestScore", band.lowest},
            {"highestScore", band.highest},
            {"guid", ""},
            {"Reward", rewards},
            {"RankScore", 0}};
}

void Seasons::EnsureFirst(DateTime now) {
    if (database.QueryOne("SELECT number FROM seasons LIMIT 1", {})) return;
    database.Run("INSERT INTO seasons (number, started_at, ends_at) VALUES (?, ?, ?)",
                 {int64_t{settings.seasonNumber}, DateTime(2000, 1, 1).ToText(), settings.SeasonEnd(now).ToText()});
}

DateTime Seasons::NextEnd(DateTime end) const {
    if (settings.seasonEnd) return end.AddDays(kSeasonDays);
    BackendSettings monthly;
    return monthly.SeasonEnd(end);
}

int Seasons::Current(DateTime now) {
    EnsureFirst(now);
    const auto row =
        database.QueryOne("SELECT number, ends_at, started_at FROM seasons ORDER BY number DESC LIMIT 1", {});
    const int number = static_cast<int>(row->Int(0));
    DateTime end = DateTime::TryParse(row->Text(1)).value_or(now);
    const DateTime start = DateTime::TryParse(row->Text(2)).value_or(now);
    // The season before is still being settled for its accounts, which goes on first: a step that failed, as one
    // does while another program holds the store, is taken up again here.
    const bool isSettling = database.QueryOne("SELECT 1 FROM season_settlements LIMIT 1", {}).has_value();
    if (isSettling) ScheduleStep();
    // A season begun by a clock that ran ahead and was put right ends no more than a season's length after its start
    // or the clock, whichever is later. The first follows its setting.
    if (const DateTime furthest = NextEnd(start < now ? now : start);
        furthest < end && number > settings.seasonNumber) {
        Log::Warning("Backend : season {0} ends at {1}, more than a season after the clock, at {2}; it ends at {3}",
                     number, end.ToText(), now.ToText(), furthest.ToText());
        database.Run("UPDATE seasons SET ends_at = ? WHERE number = ?", {furthest.ToText(), int64_t{number}});
        end = furthest;
    }
    if (now < end || isSettling) return number;

    // A clock that has run past the ends of further seasons, as one set a year ahead has, ends one season only: the
    // next runs to the first end that is still ahead, so that the rewards and the lowered scores come once.
    DateTime nextEnd = NextEnd(end);
    int passed = 0;
    while (!(now < nextEnd)) {
        const DateTime later = NextEnd(nextEnd);
        if (!(nextEnd < later)) break;
        nextEnd = later;
        ++passed;
    }
    if (passed > 0) {
        Log::Warning(
            "Backend : the clock, at {0}, is past the end of season {1} and of {2} seasons after it; season {1} "
            "ends once, and season {3} runs to {4}",
            now.ToText(), number, passed, number + 1, nextEnd.ToText());
    }
    EndSeason(number, end, nextEnd);
    return number + 1;
}

DateTime Seasons::EndOfCurrent(DateTime now) {
    Current(now);
    const auto row = database.QueryOne("SELECT ends_at FROM seasons ORDER BY number DESC LIMIT 1", {});
    return DateTime::TryParse(row->Text(0)).value_or(now);
}

DateTime Seasons::StartOfCurrent() {
    const auto row = database.QueryOne("SELECT started_at FROM seasons ORDER BY number DESC LIMIT 1", {});
    return row ? DateTime::TryParse(row->Text(0)).value_or(DateTime(2000, 1, 1)) : DateTime(2000, 1, 1);
}

namespace {

/// The index of the band of an account's score and place, as `BandOf` chooses it, for accounts "a" joined to their
/// places "p"; null for none. Only the places that a band rewards are kept.
std::string BandExpression() {
    std::string expression = "CASE WHEN p.place IS NOT NULL THEN CASE";
    const auto bandsOf = [&](bool isPlace) {
        const std::vector<SeasonBand>& bands = Seasons::Bands();
        for (size_t index = 0; index < bands.size(); ++index) {
            const SeasonBand& band = bands[index];
            if (band.isPlace != isPlace) continue;
            expression +=
                isPlace ? Format(" WHEN p.place BETWEEN {0} AND {1} THEN {2}", band.highest, band.lowest, index)
                        : Format(" WHEN a.rank_score BETWEEN {0} AND {1} THEN {2}", band.lowest, band.highest, index);
        }
        expression += " END";
    };
    bandsOf(true);
    expression += " ELSE CASE";
    bandsOf(false);
    return expression + " END";
}

std::string NewScore(std::string_view score) {
    return Format("CASE WHEN {0} > {1} THEN {1} + ({0} - {1}) / 2 ELSE {0} END", score, Seasons::kResetScoreFloor);
}

}  // namespace

void Seasons::EndSeason(int number, DateTime end, DateTime nextEnd) {
    // The places that a band rewards, by the scores at the end; equal scores share the better place. An account's
    // place is one more than the accounts of higher scores, so those places are the accounts that score at least as
    // much as the last of the first places in order: they are ranked among themselves, and the others are never
    // sorted. The accounts then earn their rewards and start again a step at a time, so that a season of many players
    // ends without holding up those who play.
    const auto lastPlace = database.QueryOne(
        "SELECT rank_score FROM accounts WHERE rank_score >= ? ORDER BY rank_score DESC LIMIT 1 OFFSET ?",
        {int64_t{kPlaceBandScore}, int64_t{kPlaceBandRank - 1}});
    database.Run(
        "INSERT INTO season_places (season, account_id, place) SELECT ?, id, place FROM "
        "(SELECT id, RANK() OVER (ORDER BY rank_score DESC) AS place FROM accounts WHERE rank_score >= ?)",
        {int64_t{number}, lastPlace ? lastPlace->Int(0) : int64_t{kPlaceBandScore}});
    database.Run(
        "INSERT INTO season_settlements (season, next_rowid, last_rowid) "
        "SELECT ?, 1, IFNULL(MAX(rowid), 0) FROM accounts",
        {int64_t{number}});
    database.Run("INSERT INTO seasons (number, started_at, ends_at) VALUES (?, ?, ?)",
                 {int64_t{number + 1}, end.ToText(), nextEnd.ToText()});
    Log::Info("Backend : season {0} ended at {1}", number, end.ToText());
    if (SettleSome()) ScheduleStep();
}

bool Seasons::SettleSome() {
    const auto row =
        database.QueryOne("SELECT season, next_rowid, last_rowid FROM season_settlements ORDER BY season LIMIT 1", {});
    if (!row) return false;
    const int64_t season = row->Int(0);
    const int64_t from = row->Int(1);
    const int64_t last = row->Int(2);
    const int64_t to = std::min(last, from + kSettledAtOnce - 1);

    database.Run(Format("INSERT INTO season_rewards (guid, account_id, season, band, rank_score) "
                        "SELECT lower(hex(randomblob({0}))), id, ?, band, new_score FROM "
                        "(SELECT a.id AS id, {1} AS band, {2} AS new_score FROM accounts a LEFT JOIN season_places p "
                        "ON p.season = ? AND p.account_id = a.id WHERE a.rowid BETWEEN ? AND ?) "
                        "WHERE band IS NOT NULL",
                        kGuidLength / 2, BandExpression(), NewScore("a.rank_score")),
                 {season, season, from, to});
    if (onEarned) {
        for (const SqlRow& reward :
             database.Query("SELECT r.account_id, r.guid, r.band, r.rank_score FROM accounts a JOIN season_rewards r "
                            "ON r.account_id = a.id AND r.season = ? WHERE a.rowid BETWEEN ? AND ?",
                            {season, from, to})) {
            Json record = BandRecord(Bands().at(static_cast<size_t>(reward.Int(2))));
            record.Set("guid", reward.Text(1));
            record.Set("RankScore", reward.Int(3));
            onEarned(reward.Text(0), record);
        }
    }
    database.Run(Format("UPDATE accounts SET season_prev_rank_score = rank_score, pre_rank_score = {0}, "
                        "rank_score = {0} WHERE rowid BETWEEN ? AND ?",
                        NewScore("rank_score")),
                 {from, to});

    if (to < last) {
        database.Run("UPDATE season_settlements SET next_rowid = ? WHERE season = ?", {to + 1, season});
        return true;
    }
    database.Run("DELETE FROM season_settlements WHERE season = ?", {season});
    database.Run("DELETE FROM season_places WHERE season = ?", {season});
    Log::Info("Backend : every account has the end of season {0}", season);
    return false;
}

Json Seasons::PendingReward(std::string_view accountId) {
    const auto row = database.QueryOne(
        "SELECT guid, band, rank_score FROM season_rewards WHERE account_id = ? AND confirmed = 0 ORDER BY season "
        "DESC LIMIT 1",
        {std::string(accountId)});
    if (!row) return nullptr;
    Json record = BandRecord(Bands().at(static_cast<size_t>(row->Int(1))));
    record.Set("guid", row->Text(0));
    record.Set("RankScore", row->Int(2));
    return record;
}

std::optional<SeasonBand> Seasons::Confirm(std::string_view accountId, std::string_view guid) {
    const auto row = database.QueryOne("SELECT band FROM season_rewards WHERE guid = ? AND account_id = ?",
                                       {std::string(guid), std::string(accountId)});
    if (!row) return std::nullopt;
    if (database.Run("UPDATE season_rewards SET confirmed = 1 WHERE guid = ? AND confirmed = 0", {std::string(guid)}) !=
        1) {
        return std::nullopt;
    }
    return Bands().at(static_cast<size_t>(row->Int(0)));
}

}  // namespace duelgate::devserver
