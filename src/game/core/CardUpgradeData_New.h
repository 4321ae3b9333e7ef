#pragma once

#include <array>

#include "game/core/ECardClass.h"
#include "platform/collections/OrderedMap.h"

namespace duelgate {

/// What upgrading a card costs, in pieces and in gold. A class that starts above level 1 pays 0 below its start.
class CardUpgradeData_New {
public:
    CardUpgradeData_New();

    // For the upgrade from `level` to the next. A level that has none gives 0 and a warning.
    int GetNeedUpgradePiece(ECardClass cardClass, int level) const;
    int GetNeedUpgradePrice(ECardClass cardClass, int level) const;

    /// The pieces that take a card to the highest level.
    int GetMaxPieceCount(ECardClass cardClass) const;

    /// The pieces that a card has used to reach `level`.
    int GetConsumeUpgradePiece(ECardClass cardClass, int level) const;

    void ClearData();

private:
    static constexpr int kUpgradeCount = 10;
    using Table = OrderedMap<ECardClass, std::array<int, kUpgradeCount>>;

    static int CostAt(const Table& table, ECardClass cardClass, int level);

    Table upgradePieceDatas;
    Table upgradePriceDatas;
};

}  // namespace duelgate
