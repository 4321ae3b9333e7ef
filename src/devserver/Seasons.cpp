#include "devserver/Seasons.h"

#include "devserver/Secrets.h"
#include "platform/log/Log.h"

namespace duelgate::devserver {
namespace {

constexpr size_t kGuidLength = 24;
constexpr std::string_view kGuidAlphabet = "0123456789abcdef";
constexpr int kGoldRewardType = 0;
constexpr int kGemRewardType = 1;
/// A season of a fixed end is followed by seasons of this length.
constexpr double kSeasonDays = 28;

}  // namespace

Seasons::Seasons(Database& database, const BackendSettings& settings, Accounts& accounts)
    : database(database), settings(settings), accounts(accounts) {
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS seasons (number INTEGER PRIMARY KEY, started_at TEXT NOT NULL,
                                            ends_at TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS season_rewards (guid TEXT PRIMARY KEY, account_id TEXT NOT NULL REFERENCES
                                                   accounts (id), season INTEGER NOT NULL, band INTEGER NOT NULL,
                                                   rank_score INTEGER NOT NULL, confirmed INTEGER NOT NULL DEFAULT 0);
    )");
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
    for (;;) {
        const auto row = database.QueryOne("SELECT number, ends_at FROM seasons ORDER BY number DESC LIMIT 1", {});
        const int number = static_cast<int>(row->Int(0));
        const DateTime end = DateTime::TryParse(row->Text(1)).value_or(now);
        if (now < end) return number;
        EndSeason(number, end);
    }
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

void Seasons::EndSeason(int number, DateTime end) {
    int place = 0;
    int previousScore = -1;
    int position = 0;
    for (Account account : accounts.Ranked(accounts.Count())) {
        ++position;
        if (account.rankScore != previousScore) place = position;
        previousScore = account.rankScore;
        const int newScore = account.rankScore > kResetScoreFloor
                                 ? kResetScoreFloor + (account.rankScore - kResetScoreFloor) / 2
                                 : account.rankScore;
        if (const auto band = BandOf(account.rankScore, place)) {
            const int bandIndex = static_cast<int>(std::ranges::find_if(Bands(),
                                                                        [&](const SeasonBand& each) {
                                                                            return each.isPlace == band->isPlace &&
                                                                                   each.lowest == band->lowest;
                                                                        }) -
                                                   Bands().begin());
            const std::string guid = Secrets::NewCode(kGuidLength, kGuidAlphabet);
            database.Run(
                "INSERT INTO season_rewards (guid, account_id, season, band, rank_score) VALUES (?, ?, ?, ?, ?)",
                {guid, account.id, int64_t{number}, int64_t{bandIndex}, int64_t{newScore}});
            if (onEarned) {
                Json record = BandRecord(*band);
                record.Set("guid", guid);
                record.Set("RankScore", newScore);
                onEarned(account.id, record);
            }
        }
        account.seasonPrevRankScore = account.rankScore;
        account.preRankScore = newScore;
        account.rankScore = newScore;
        accounts.Save(account);
    }
    database.Run("INSERT INTO seasons (number, started_at, ends_at) VALUES (?, ?, ?)",
                 {int64_t{number + 1}, end.ToText(), NextEnd(end).ToText()});
    Log::Info("Backend : season {0} ended at {1}", number, end.ToText());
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
