#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/BackendSettings.h"
#include "devserver/Database.h"
#include "platform/text/Json.h"
#include "platform/time/DateTime.h"

namespace duelgate::devserver {

/// A band of the season's rewards: a range of places (`isPlace`) or of rank scores, and the gold and gems it gives.
struct SeasonBand {
    bool isPlace = false;
    int lowest = 0;   ///< Of places, the worst.
    int highest = 0;  ///< Of places, the best.
    int gold = 0;
    int gems = 0;
};

/// The ranked seasons. A season ends when a clock that asks about it has passed its end: every account then earns the
/// reward of its band once, and starts the next season from a lowered score. Its callers hold the transaction.
class Seasons {
public:
    /// Places up to this one, with a score of at least `kPlaceBandScore`, are rewarded by place.
    static constexpr int kPlaceBandRank = 100;
    static constexpr int kPlaceBandScore = 3700;
    /// The score that a new season starts from is the old one's above this, halved, plus this.
    static constexpr int kResetScoreFloor = 1000;

    /// Accounts that one step of a season's end settles, and the least pause after it, in which players' requests
    /// are answered: a step holds the thread for about 20 ms, and some 50 on a machine that other work keeps busy.
    static constexpr int kSettledAtOnce = 500;
    static constexpr std::chrono::milliseconds kPauseBetweenSteps{25};

    /// Told of each reward that the end of a season gives, with its record as the lobby shows it.
    using EarnedListener = std::function<void(const std::string& accountId, const Json& record)>;
    /// Runs a step after the request at hand, in a transaction of its own.
    using Scheduler = std::function<void(std::function<void()> step)>;

    Seasons(Database& database, const BackendSettings& settings);

    void OnEarned(EarnedListener listener) { onEarned = std::move(listener); }
    /// How the end of a season goes on past the accounts that the request which ended it settled. A settlement that
    /// a stop cut short goes on at once.
    void SettleLater(Scheduler scheduler);

    /// The running season, after ending the one that the clock has passed; a clock past the ends of several ends only
    /// one, and says so in the log.
    int Current(DateTime now);
    DateTime EndOfCurrent(DateTime now);
    DateTime StartOfCurrent();

    static const std::vector<SeasonBand>& Bands();
    static std::optional<SeasonBand> BandOf(int score, int place);
    static Json BandRecord(const SeasonBand& band);

    /// The account's reward that waits for its confirmation, as the lobby shows it; null for none.
    Json PendingReward(std::string_view accountId);
    /// Gives the reward once: false when it is not the account's or was confirmed before.
    std::optional<SeasonBand> Confirm(std::string_view accountId, std::string_view guid);

private:
    void EnsureFirst(DateTime now);
    /// Ends the season at `end` and begins the next, which runs to `nextEnd`; settles the first accounts.
    void EndSeason(int number, DateTime end, DateTime nextEnd);
    /// Gives the next accounts of an ended season their rewards and their new scores; false once all have them.
    bool SettleSome();
    void ScheduleStep();
    DateTime NextEnd(DateTime end) const;

    Database& database;
    const BackendSettings& settings;
    EarnedListener onEarned;
    Scheduler later;
    bool isStepScheduled = false;
};

}  // namespace duelgate::devserver
