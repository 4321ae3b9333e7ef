/*
 * Turns one backend record into the rules of a match. `Map` binds the record's fields, `Fault`
 * tests their ranges, and `Initialize` copies them into settings and parses the packed `etcData`
 * into three tables that the level queries search. The range test is a separate step that
 * `Initialize` does not take. Several fields feed a setting of another name, such as
 * `MonsterStatCoefficient` into `FastForwardSpeed`, so follow the assignments and not the names.
 */
#include "game/core/GameSetting.h"

#include "game/core/GlobalGameData.h"
#include "platform/collections/Lists.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/text/Json.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

// Parses entries of the form key_value joined by `&`: "2_0.5&4_1" gives 0.5 for 2 and 1 for 4. A
// bad entry is left out and the others are kept.
template <class Key>
OrderedMap<Key, float> ReadSection(std::string_view section) {
    OrderedMap<Key, float> table;
    for (const std::string& entry : Text::Split(section, '&')) {
        const auto parts = Text::Split(entry, '_');
        // An entry without a value is passed over unlogged, which lets an empty section give an
        // empty table.
        if (parts.size() < 2) continue;
        // The key is written as a whole number for `ERank` too, where it is the number of the
        // enumerator.
        const auto key = TryParse<int>(parts[0]);
        const auto value = TryParse<float>(parts[1]);
        if (!key || !value) {
            Log::Error("GameSetting : Can't parsing to int or float({0})", entry);
        } else if (!table.TryAdd(static_cast<Key>(*key), *value)) {
            Log::Error("GameSetting : The key of {0} is repeated, and keeps its first value.", entry);
        }
    }
    return table;
}

/// The value of the longest listed streak that has been reached.
float ValueForStreak(const OrderedMap<int, float>& table, int streak) {
    // 0 stands for no streak reached, so a listed length of 0 or less is never chosen. With 0.5 at
    // 2 and 1 at 4, a streak of 3 gives 0.5, a streak of 9 gives 1, and a streak of 1 gives 0.
    int reached = 0;
    for (const auto& [length, value] : table) {
        if (length > reached && length <= streak) reached = length;
    }
    return reached > 0 ? table.At(reached) : 0;
}

}  // namespace

void GameSettingData::Map(JsonFields& fields) {
    fields("SettingName", SettingName);
    fields("AllocateTimeLength", AllocateTimeLength);
    fields("BattlePhaseSpawnLimiteTime", BattlePhaseSpawnLimiteTime);
    fields("MaxAllocateCount", MaxAllocateCount);
    fields("StartCost", StartCost);
    fields("IncreaseCost", IncreaseCost);
    fields("NexusHp", NexusHp);
    fields("Round", Round);
    fields("MonsterStatCoefficient", MonsterStatCoefficient);
    fields("LoseCharacterCostRatio", LoseCharacterCostRatio);
    fields("KillMonsterCostRatio", KillMonsterCostRatio);
    fields("LoseMonsterCostRatio", LoseMonsterCostRatio);
    fields("KillCharacterCostRatio", KillCharacterCostRatio);
    fields("etcData", etcData);
}

// Describes the first field that is out of range, in the order of the table below, or gives the
// empty text if they all fit.
std::string GameSettingData::Fault() const {
    // Each far above the rules table's own value, and each within what the match can count and loop over: a half has
    // 12 × 10 cells, a match ends long before a thousand turns, and a refund is paid over at most a hundred.
    struct Bound {
        std::string_view name;
        // One type for whole numbers, ratios and the text's length, so that a single loop can test
        // them.
        double value, least, most;
    };
    const Bound bounds[] = {
        {"AllocateTimeLength", static_cast<double>(AllocateTimeLength), 0, 600},
        {"BattlePhaseSpawnLimiteTime", static_cast<double>(BattlePhaseSpawnLimiteTime), 0, 600},
        {"MaxAllocateCount", static_cast<double>(MaxAllocateCount), 0, 120},
        {"StartCost", static_cast<double>(StartCost), 0, 1000},
        {"IncreaseCost", static_cast<double>(IncreaseCost), 0, 1000},
        {"NexusHp", static_cast<double>(NexusHp), 0, 10000},
        {"Round", static_cast<double>(Round), 0, 1000},
        {"MonsterStatCoefficient", MonsterStatCoefficient, 0, 16},
        {"LoseCharacterCostRatio", LoseCharacterCostRatio, 0, 100},
        {"KillMonsterCostRatio", KillMonsterCostRatio, 0, 10000},
        {"LoseMonsterCostRatio", LoseMonsterCostRatio, 0, 10000},
        {"KillCharacterCostRatio", KillCharacterCostRatio, 0, 100},
        {"etcData's length", static_cast<double>(etcData.size()), 0, 4096},
    };
    for (const Bound& bound : bounds) {
        // The negated form also catches NaN, for which every comparison is false. Testing for
        // below or above the range would let it through.
        if (!(bound.value >= bound.least && bound.value <= bound.most)) {
            return Format("{0} is {1}, outside {2} to {3}", bound.name, bound.value, bound.least, bound.most);
        }
    }
    return "";
}

// Maps the tier of a score to the `ERank` that keys the level table. A tier without a case is
// logged and gives `None`, for which the level lookup still has an answer.
GameSetting::ERank GameSetting::GetRankRatingByScore(int rankScore) {
    const ERankRating tier = GlobalGameData::GetRankName(rankScore);
    switch (tier) {
        case ERankRating::BRONZE: return ERank::Bronze;
        case ERankRating::SILVER: return ERank::Silver;
        case ERankRating::GOLD: return ERank::Gold;
        case ERankRating::PLATINUM: return ERank::Platinum;
        case ERankRating::MASTER: return ERank::Master;
        default:
            Log::Error("GameSetting : GetRankRatingByScore, ERank({0}) is not implemented.(Default is ERank.None)",
                       tier);
            return ERank::None;
    }
}

void GameSetting::Initialize(std::shared_ptr<GameSettingData> record) {
    // Tested before the first assignment, so a missing record leaves the earlier settings as they
    // were.
    if (!record) throw std::invalid_argument("The match rules are missing.");
    // `record` is empty after the move, so the lines below read through `data`.
    data = std::move(record);
    AllocateTurnTimeLength = data->AllocateTimeLength;
    StartCost = data->StartCost;
    IncreaseCost = data->IncreaseCost;
    StartNexusHp = data->NexusHp;
    MaxAllocateUnitCount = data->MaxAllocateCount;
    IncomeCostRatio = data->LoseCharacterCostRatio;
    SuddenDeathRound = data->Round;
    FastForwardSpeed = data->MonsterStatCoefficient;
    FastForwardSpellStoneAttDmg = data->KillCharacterCostRatio;
    // The portal values lose their fraction and are not rounded: 2.9 becomes 2.
    AdditionalPortalHpPerRank = Truncate(data->KillMonsterCostRatio);
    MaxPortalHp = Truncate(data->LoseMonsterCostRatio);

    // The sections are told apart by position alone: losing streaks, winning streaks, then ranks.
    // "2_-1/3_1" gives -1 for two losses and 1 for three wins, and leaves the rank table empty.
    const auto sections = Text::Split(data->etcData, '/');
    avgLvDiffPerLosingStreak = ReadSection<int>(Lists::ValueOr(sections, 0));
    avgLvDiffPerWinningStreak = ReadSection<int>(Lists::ValueOr(sections, 1));
    maxAvgLvByRankRating = ReadSection<ERank>(Lists::ValueOr(sections, 2));
}

float GameSetting::GetAvgLvDiffPerWinningStreak(int streak) const {
    return ValueForStreak(avgLvDiffPerWinningStreak, streak);
}

float GameSetting::GetAvgLvDiffPerLosingStreak(int streak) const {
    return ValueForStreak(avgLvDiffPerLosingStreak, streak);
}

float GameSetting::GetMaxAvgLvByRankRating(ERank rank) const {
    // Tries the rank's own entry, then `All`, then `None`, and falls back to the highest card
    // level. `Find` gives a pointer, so a listed level of 0 counts as found.
    for (const ERank key : {rank, ERank::All, ERank::None}) {
        if (const float* level = maxAvgLvByRankRating.Find(key)) return *level;
    }
    return GlobalGameData::MaxCardLevel;
}

float GameSetting::GetMaxAvgLvByRankRating(int rankScore) const {
    return GetMaxAvgLvByRankRating(GetRankRatingByScore(rankScore));
}

std::string GameSetting::GetLog() const {
    // Works before `Initialize` too: without a record the `EtcData` line stays blank, and empty
    // tables add no lines.
    std::vector<std::string> lines = {
        "############ Game Setting Initialize #############",
        Format("# AllocateTurnTimeLength : {0}", AllocateTurnTimeLength),
        Format("# StartCost : {0}", StartCost),
        Format("# IncreaseCost : {0}", IncreaseCost),
        Format("# StartNexusHp : {0}", StartNexusHp),
        Format("# Sudden Death Round : {0}", SuddenDeathRound),
        Format("# FastForwardSpeed : x{0}", FastForwardSpeed),
        Format("# AdditionalPortalHpPerRank : {0}", AdditionalPortalHpPerRank),
        Format("# MaxPortalHp : {0}", MaxPortalHp),
        Format("# IncomeCostRatio : {0}", IncomeCostRatio),
        Format("# EtcData : {0}", data ? data->etcData : ""),
    };
    // Generic because the tables differ in key type, `int` for streaks and `ERank` for ranks.
    const auto addTable = [&](std::string_view name, const auto& table) {
        for (const auto& [key, value] : table) lines.push_back(Format("## {0} ({1}, {2})", name, key, value));
    };
    addTable("AvgLvDiffPerLosingStreak", avgLvDiffPerLosingStreak);
    addTable("AvgLvDiffPerWinningStreak", avgLvDiffPerWinningStreak);
    addTable("MaxAvgLvByRankRating", maxAvgLvByRankRating);
    // Closes with a rule as long as the heading.
    lines.emplace_back(lines.front().size(), '#');
    return Text::Join(lines, "\n");
}

}  // namespace duelgate
