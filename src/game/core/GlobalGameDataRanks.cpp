// The rank ladder, and the values of a match that follow from it.
#include <algorithm>
#include <array>

#include "game/core/GameSetting.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/match/ai/AIDeck.h"
#include "platform/collections/Lists.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

using enum ERankRating;

// One tier of the ladder. It starts at `firstScore`, and each further `scoresPerStep` climbs one
// step, from step 5 up to step 1.
struct Tier {
    ERankRating rating;  ///< The bare one, which its steps 1 to 5 follow.
    int firstScore;
    int scoresPerStep;
    const char* spriteName;
    const char* textNo;
    int mapLevel;
    int towerLevel;
};

constexpr int kLowestStep = 5;
constexpr int kLastChampionRanking = 100;
constexpr int kTopMapLevel = 11;
// Must stay sorted by rising `firstScore`, because the number of tiers reached serves as an index.
// The first four tiers span exactly five steps each: silver covers 5 x 100 scores, from 250 up to
// gold at 750.
constexpr std::array<Tier, 5> kTiers = {{
    {BRONZE, 0, 50, "bronze", "00256", 1, 3},
    {SILVER, 250, 100, "silver", "00257", 3, 5},
    {GOLD, 750, 150, "gold", "00096", 5, 7},
    {PLATINUM, 1500, 200, "platinum", "00258", 7, 9},
    {MASTER, 2500, 300, "master", "00260", 9, 11},
}};

/// From 1, for bronze.
int TierNumberOf(int rankScore) {
    // A score of 800 reaches 0, 250 and 750, so the count is 3, for gold. A negative score reaches
    // no tier; without the floor of 1, `TierOf` would index with -1.
    return std::max(1, Lists::CountIf(kTiers, [&](const Tier& tier) { return rankScore >= tier.firstScore; }));
}

const Tier& TierOf(int rankScore) {
    return kTiers[TierNumberOf(rankScore) - 1];
}

struct RankLook {
    std::string mark;
    std::string backPanel;
    int mapLevel;
    const char* textNo;
};

// Finds the tier whose bare rating lies 0 to 5 below the given one. GOLD_2 yields gold_2,
// gold_panel, map level 5 and text 00096.
RankLook LookOf(ERankRating rating) {
    if (rating == CHAMPION) return {"champion_1", "champion1_panel", kTopMapLevel, "00259"};
    for (const Tier& tier : kTiers) {
        if (rating < tier.rating) continue;
        const int step = static_cast<int>(rating) - static_cast<int>(tier.rating);
        if (step > kLowestStep) continue;
        const bool isBare = step == 0;
        // Master alone has a panel for each step; the bare MASTER borrows that of step 1.
        const std::string panelStep = tier.rating == MASTER ? ToText(std::max(step, 1)) : "";
        const int stepMapLevel = rating == MASTER_1 ? kTopMapLevel : tier.mapLevel;
        // A bare rating shows the mark of step 5 and has map level 1, whatever its tier.
        return {Format("{0}_{1}", tier.spriteName, isBare ? kLowestStep : step),
                Format("{0}{1}_panel", tier.spriteName, panelStep), isBare ? 1 : stepMapLevel, tier.textNo};
    }
    // A rating outside the ladder looks like bronze. The recursion ends there, since BRONZE
    // matches the first tier.
    return LookOf(BRONZE);
}

}  // namespace

ERankRating GlobalGameData::GetRankRating(int rankScore, int ranking) {
    const Tier& tier = TierOf(rankScore);
    // For 400 in silver, (400 - 250) / 100 is one step climbed, which makes SILVER_4 below. The
    // bounds matter for negative scores and for those from 4000 on, as no tier follows master.
    const int stepsClimbed = std::clamp((rankScore - tier.firstScore) / tier.scoresPerStep, 0, kLowestStep - 1);
    const auto rating = static_cast<ERankRating>(static_cast<int>(tier.rating) + kLowestStep - stepsClimbed);
    // CHAMPION takes both a score of at least 3700 and a ranking within the first 100.
    return rating == MASTER_1 && ranking <= kLastChampionRanking ? CHAMPION : rating;
}

// Drops the step. For a map level use `GetRankRating` instead: at a score of 800, `GetMapLevel`
// answers 5 for GOLD_5 but 1 for the bare GOLD.
ERankRating GlobalGameData::GetRankName(int rankScore) {
    return TierOf(rankScore).rating;
}

bool GlobalGameData::IsBronze(int rankScore) {
    return GetRankName(rankScore) == BRONZE;
}

std::string GlobalGameData::GetRankRatingTextCode(ERankRating rating) {
    return LookOf(rating).textNo;
}

std::string GlobalGameData::GetRankMarkName(ERankRating rating) {
    return LookOf(rating).mark;
}

std::string GlobalGameData::GetRankMarkBackPanelName(ERankRating rating) {
    return LookOf(rating).backPanel;
}

int GlobalGameData::GetMapLevel(ERankRating rating) {
    return LookOf(rating).mapLevel;
}

int GlobalGameData::GetLevelByRankScore(int rankScore) {
    return TierOf(rankScore).towerLevel;
}

int GlobalGameData::Ingame::GetPortalHpByRankScore(const GameSetting& setting, int rankScore) {
    const double start = setting.StartNexusHp;
    const double bonus = setting.AdditionalPortalHpPerRank;
    // A bonus below 1 is added once, whatever the rank.
    if (bonus < 1) return Truncate(start + bonus);
    // Bronze already earns one bonus. With a start of 1000 and a bonus of 100, a gold score gives
    // 1300, unless the maximum is lower.
    return std::min(Truncate(start + TierNumberOf(rankScore) * bonus), setting.MaxPortalHp);
}

Routine GlobalGameData::Ingame::UpdateAIDataCardLevel(std::shared_ptr<AIDeck> aiData, Challenger player,
                                                      Ref<GameSetting> setting) {
    // All that is needed from the setting is read here, before the routine first waits. A losing
    // streak takes precedence over a winning one.
    const AIDeck::LevelGoal goal{
        .playerAverage = player.avgDeckLv,
        .difference = player.losingStreak > 0 ? setting->GetAvgLvDiffPerLosingStreak(player.losingStreak)
                                              : setting->GetAvgLvDiffPerWinningStreak(player.winningStreak),
        .ceiling = setting->GetMaxAvgLvByRankRating(player.currentSeasonRankScore),
    };
    Random random;
    const int classMargin = random.Int(0, 3);

    aiData->ResetLevels();
    aiData->RaiseLevelsByClass(goal, classMargin);
    // Spreads the work over two frames. The shared pointer held by the routine keeps the deck
    // alive meanwhile.
    co_await NextFrame();
    aiData->RaiseLevelsAtRandom(goal, random);
    Log::Info(
        "## avgUserDeckLv({0}) avgAIDeckLv({1}) avgLvDifference({2}) maxLvDiffByClass({3}) maxAIData({4}) ##\n\r{5}",
        goal.playerAverage, aiData->GetDeckAvgLv(), goal.difference, classMargin, aiData->GetMaxLv(),
        aiData->GetDeckLog());
}

int GlobalGameData::Ingame::GetUnitBattleScore(std::string_view cardNo, int cost, int) {
    constexpr int kScorePerCost = 20;
    constexpr std::array kClassBonuses = {0, 2, 4, 8};
    const auto card = StorageMaster::TryGetCardData(cardNo);
    const int bonus = card ? Lists::ValueOr(kClassBonuses, static_cast<int>(card->cardClass)) : 0;
    // A cost of 3 and a class of value 2 give 20 x 4 + 4 = 84. A cost below 1 leaves just the
    // class bonus, and an unknown card has no bonus.
    return (cost < 1 ? 0 : kScorePerCost * (cost + 1)) + bonus;
}

}  // namespace duelgate
