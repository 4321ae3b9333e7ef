#pragma once

#include <string>
#include <string_view>

#include "game/match/EGameResult.h"
#include "game/match/EMatchType.h"
#include "platform/collections/OrderedMap.h"
#include "platform/text/Json.h"

namespace duelgate {

/// What one side did in a match, as far as quests ask for it. The match server counts it.
struct UserQuestData {
    struct CountInfo {
        int count = 0;

        void Map(JsonFields& fields) { fields("count", count); }
    };

    /// Starts everything afresh but the counts by card.
    void Initialize() { *this = {.UsedCardsCountByCardNo = std::move(UsedCardsCountByCardNo)}; }

    void IncreaseCardsCountByCost(int cost, int count) { UsedCardsCountByCost[cost].count += count; }
    void IncreaseCardsCountByCardNo(std::string_view cardNo) { ++UsedCardsCountByCardNo[cardNo].count; }

    EMatchType MatchType{};
    EGameResult GameResult{};
    int TotalDamageToPortal = 0;
    float AvgDeckCost = 0;
    int UsedUnitCardsCount = 0;
    int UsedSpellCardsCount = 0;
    int UsedBuildingCardsCount = 0;
    int UnlockIncomeCount = 0;                        ///< Characters that left standby for a battle.
    int WinBossRoundCount = 0;                        ///< Monsters whose reward the side won.
    OrderedMap<int, CountInfo> UsedCardsCountByCost;  ///< Characters and buildings only.
    OrderedMap<std::string, CountInfo> UsedCardsCountByCardNo;

    void Map(JsonFields& fields) {
        fields("MatchType", MatchType);
        fields("GameResult", GameResult);
        fields("TotalDamageToPortal", TotalDamageToPortal);
        fields("AvgDeckCost", AvgDeckCost);
        fields("UsedUnitCardsCount", UsedUnitCardsCount);
        fields("UsedSpellCardsCount", UsedSpellCardsCount);
        fields("UsedBuildingCardsCount", UsedBuildingCardsCount);
        fields("UnlockIncomeCount", UnlockIncomeCount);
        fields("WinBossRoundCount", WinBossRoundCount);
        fields("UsedCardsCountByCost", UsedCardsCountByCost);
        fields("UsedCardsCountByCardNo", UsedCardsCountByCardNo);
    }
};

}  // namespace duelgate
