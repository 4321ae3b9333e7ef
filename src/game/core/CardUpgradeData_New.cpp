/*
 * Answers upgrade costs from two tables, pieces and gold, with a row of ten costs per card class.
 * Index 0 of a row is the upgrade from level 1 to 2, so the highest level is 11. A single cost
 * goes through one checked lookup; a total sums the front of a piece row.
 */
#include "game/core/CardUpgradeData_New.h"

#include <algorithm>
#include <numeric>

#include "platform/log/Log.h"

namespace duelgate {

using enum ECardClass;

// The backend charges by a table of its own, which has to agree with this one.
CardUpgradeData_New::CardUpgradeData_New()
    : upgradePieceDatas{
          {ECardClass_Normal, {4, 8, 20, 60, 120, 240, 480, 1000, 2000, 5000}},
          {ECardClass_Rare, {0, 4, 8, 20, 60, 120, 240, 480, 1000, 2000}},
          {ECardClass_Hero, {0, 0, 0, 4, 8, 20, 60, 120, 240, 480}},
          {ECardClass_Legend, {0, 0, 0, 0, 0, 4, 8, 20, 60, 120}},
      },
      upgradePriceDatas{
          {ECardClass_Normal, {10, 20, 50, 250, 700, 1500, 5000, 12500, 25000, 70000}},
          {ECardClass_Rare, {0, 20, 50, 250, 700, 1500, 5000, 12500, 25000, 70000}},
          {ECardClass_Hero, {0, 0, 0, 250, 700, 1500, 5000, 12500, 25000, 70000}},
          {ECardClass_Legend, {0, 0, 0, 0, 0, 1500, 5000, 12500, 25000, 70000}},
      } {}

int CardUpgradeData_New::GetNeedUpgradePiece(ECardClass cardClass, int level) const {
    return CostAt(upgradePieceDatas, cardClass, level);
}

int CardUpgradeData_New::GetNeedUpgradePrice(ECardClass cardClass, int level) const {
    return CostAt(upgradePriceDatas, cardClass, level);
}

// The highest level is one past the last upgrade, so the whole row is summed: 4 + 8 + 20 + 60 +
// 120 = 212 for a legend.
int CardUpgradeData_New::GetMaxPieceCount(ECardClass cardClass) const {
    return GetConsumeUpgradePiece(cardClass, kUpgradeCount + 1);
}

int CardUpgradeData_New::GetConsumeUpgradePiece(ECardClass cardClass, int level) const {
    const auto* pieces = upgradePieceDatas.Find(cardClass);
    if (!pieces) return 0;
    // Level n takes n - 1 upgrades. The clamp keeps the end of the sum within the row: a normal
    // card at level 3 gives 4 + 8 = 12, level 0 gives 0, and level 50 counts as 11.
    const int upgrades = std::clamp(level, 1, kUpgradeCount + 1) - 1;
    return std::accumulate(pieces->begin(), pieces->begin() + upgrades, 0);
}

void CardUpgradeData_New::ClearData() {
    upgradePieceDatas.Clear();
    upgradePriceDatas.Clear();
}

int CardUpgradeData_New::CostAt(const Table& table, ECardClass cardClass, int level) {
    const auto* costs = table.Find(cardClass);
    // A class without a row, as after `ClearData`, costs 0 with no warning.
    if (!costs) return 0;
    if (level >= 1 && level <= kUpgradeCount) return (*costs)[level - 1];
    Log::Info("[Warning] 레벨이 정해진 레벨보다 더 크거나 작습니다.");
    return 0;
}

}  // namespace duelgate
