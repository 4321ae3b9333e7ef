#pragma once

#include <memory>
#include <string>

#include "platform/collections/OrderedMap.h"
#include "platform/object/Ref.h"
#include "platform/replication/WireFields.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class JsonFields;

/// The backend's record of the match rules. Its names and their order are those of an older rule set, which the
/// backend and the match protocol still speak; `GameSetting` has each value under the name of what it now means.
struct GameSettingData {
    std::string SettingName;
    int AllocateTimeLength = 0;
    int BattlePhaseSpawnLimiteTime = 0;
    int MaxAllocateCount = 0;
    int StartCost = 0;
    int IncreaseCost = 0;
    int NexusHp = 0;
    int Round = 0;
    float MonsterStatCoefficient = 1.5f;
    float LoseCharacterCostRatio = 5;
    float KillMonsterCostRatio = 0;
    float LoseMonsterCostRatio = 0;
    float KillCharacterCostRatio = 0;

    /// Three tables between "/": level differences by losing streak, by winning streak, and the highest average level
    /// by tier. A table is "key_value" entries between "&".
    std::string etcData;

    void Map(JsonFields& fields);

    /// What is wrong with a record that the game could not hold: a value outside the range that the match's own tables
    /// and loops allow, such as more standby seconds than ten minutes or more refund turns than a hundred. Empty for a
    /// sound record.
    std::string Fault() const;

    WIRE_FIELDS(SettingName, AllocateTimeLength, BattlePhaseSpawnLimiteTime, MaxAllocateCount, StartCost, IncreaseCost,
                NexusHp, Round, MonsterStatCoefficient, LoseCharacterCostRatio, KillMonsterCostRatio,
                LoseMonsterCostRatio, KillCharacterCostRatio, etcData);
};

/// The rules of one match.
class GameSetting : public Tracked {
public:
    NAMED_MEMBER_ENUM(ERank, None, Bronze, Silver, Gold, Platinum, Master, All);

    /// The rules of the current match; empty outside one.
    static Ref<GameSetting> GetGameSetting() { return current; }

    /// The match root's own, when it becomes the root.
    void MakeCurrent() { current = this; }

    static ERank GetRankRatingByScore(int rankScore);

    /// Replaces everything. Faulty entries of `etcData` are logged and left out.
    void Initialize(std::shared_ptr<GameSettingData> record);

    // How many levels the computer opponent's deck stays below the player's.
    float GetAvgLvDiffPerWinningStreak(int streak) const;
    float GetAvgLvDiffPerLosingStreak(int streak) const;

    // The highest average level of the computer opponent's deck.
    float GetMaxAvgLvByRankRating(ERank rank) const;
    float GetMaxAvgLvByRankRating(int rankScore) const;

    std::string GetLog() const;

    std::shared_ptr<GameSettingData> data;
    int AllocateTurnTimeLength = 0;  ///< Seconds of a standby phase.
    int StartCost = 0;               ///< Whole points.
    int IncreaseCost = 0;            ///< Whole points of income.
    int StartNexusHp = 0;
    int MaxAllocateUnitCount = 0;
    float IncomeCostRatio = 0;  ///< Divides a unit's cost where it counts as income.
    int SuddenDeathRound = 0;
    float FastForwardSpeed = 0;
    float FastForwardSpellStoneAttDmg = 0;  ///< A factor of the towers' damage during fast forward.
    int AdditionalPortalHpPerRank = 0;
    int MaxPortalHp = 0;

private:
    static inline Ref<GameSetting> current;

    OrderedMap<int, float> avgLvDiffPerWinningStreak;
    OrderedMap<int, float> avgLvDiffPerLosingStreak;
    OrderedMap<ERank, float> maxAvgLvByRankRating;
};

}  // namespace duelgate
