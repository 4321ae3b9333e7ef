/*
 * Fits the levels of a deck's cards to a player's average by changing the entries of `datas` in
 * place. ResetLevels sets starting levels by class. The two raising methods build on whatever
 * levels the entries hold: one goes class by class in passes, the other picks single entries at
 * random. Both measure their progress with GetDeckAvgLv and stop against a LevelGoal.
 */
#include "game/match/ai/AIDeck.h"

#include <algorithm>
#include <array>

#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "platform/collections/Lists.h"
#include "platform/log/Log.h"

namespace duelgate {
namespace {

constexpr int kMaxRounds = 500;
// Indexed by the numeric value of ECardClass, so the order here must follow the enum.
constexpr std::array kFirstLevelByClass = {1, 2, 4, 6};

/// What one level adds to the average of thirty cards.
constexpr float kAveragePerLevel = 0.034f;

std::shared_ptr<CardData> FindCardOrLog(const DeckData& entry) {
    const auto card = StorageMaster::TryGetCardData(entry.cardKey);
    if (!card) Log::Error("카드({0}) 데이터를 찾을 수 없음.", entry.cardKey);
    return card;
}

/// One pass over the cards of a class. Answers whether another may follow.
bool RaiseClass(AIDeck& deck, ECardClass cardClass, const AIDeck::LevelGoal& goal, int levelLimit) {
    // The difference is counted in from the start: a deck at 2.0 with a difference of 0.5 and a
    // player at 3.0 gets at most 15 raises in a pass, since 2.5 + 15 x 0.034 passes 3.0.
    float average = deck.GetDeckAvgLv() + goal.difference;
    // The negated less-than also catches an average that is not a number.
    if (!(average < goal.ceiling)) {
        Log::Info("Step 1 - Over Max Avg Lv ({0} >= {1})", average, goal.ceiling);
        return false;
    }
    bool hasRaised = false;
    for (DeckData& entry : deck.datas) {
        const auto card = StorageMaster::TryGetCardData(entry.cardKey);
        if (!card || card->cardClass != cardClass) continue;
        // One card of the class at the limit ends the whole class; raises made earlier in the pass
        // stay.
        if (entry.level >= levelLimit || !(average < goal.playerAverage)) return false;
        ++entry.level;
        average += kAveragePerLevel;
        hasRaised = true;
    }
    return hasRaised;
}

}  // namespace

float AIDeck::GetDeckAvgLv() const {
    double levels = 0;
    double copies = 0;
    for (const DeckData& entry : datas) {
        if (!FindCardOrLog(entry)) continue;
        levels += static_cast<double>(entry.level) * entry.cardCount;
        copies += entry.cardCount;
    }
    // A deck without a known card has no average: 0 / 0 is not a number, and the fitting below then raises nothing.
    return static_cast<float>(levels) / static_cast<float>(copies);
}

int AIDeck::GetMaxLv() const {
    int highest = 1;
    for (const DeckData& entry : datas) highest = std::max(highest, entry.level);
    return highest;
}

std::string AIDeck::GetDeckLog() const {
    std::string text = "## Deck Card Datas\n";
    for (const DeckData& entry : datas)
        text += Format("# {0} x{1} (Lv.{2})\n", entry.cardKey, entry.cardCount, entry.level);
    return text;
}

void AIDeck::ResetLevels() {
    for (DeckData& entry : datas) {
        if (const auto card = FindCardOrLog(entry)) {
            entry.level = Lists::ValueOr(kFirstLevelByClass, static_cast<int>(card->cardClass), 1);
        }
    }
}

void AIDeck::RaiseLevelsByClass(const LevelGoal& goal, int margin) {
    // Taken once, before any raise: a highest level of 6 and a margin of 1 give 5.
    const int levelLimit = GetMaxLv() - margin;
    for (const ECardClass cardClass : EnumValues<ECardClass>()) {
        for (int pass = 0; pass < kMaxRounds; ++pass) {
            if (!RaiseClass(*this, cardClass, goal, levelLimit)) break;
        }
    }
}

void AIDeck::RaiseLevelsAtRandom(const LevelGoal& goal, Random& random) {
    for (int pick = 0; pick < kMaxRounds && !datas.empty(); ++pick) {
        const float average = GetDeckAvgLv();
        if (!(average < goal.ceiling && average + goal.difference <= goal.playerAverage)) return;
        DeckData& entry = datas[random.Int(0, Lists::Count(datas))];
        // A pick that lands on a card at the top level still uses up a round.
        if (entry.level < GlobalGameData::MaxCardLevel) ++entry.level;
    }
}

}  // namespace duelgate
