/*
 * Keeps one occupancy flag per grid cell in a flat array: SetAllocatedFlag writes a single cell,
 * and CheckCanAllocate reads the block of up to nine cells around a position, both through the
 * same index formula.
 */
#include "game/battle/units/AllocatedGridPosInfo.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace duelgate {

AllocatedGridPosInfo::AllocatedGridPosInfo(int gridXCount, int gridZCount)
    : gridXCount(gridXCount),
      gridZCount(gridZCount),
      allocatedInfos(static_cast<size_t>(std::max(0, gridXCount * gridZCount)), false) {}

void AllocatedGridPosInfo::SetAllocatedFlag(int gridPosX, int gridPosZ, bool flag) {
    // On a grid 5 wide, cell (2, 1) lands at 2 + 5 - 1 = 6. CheckCanAllocate must use the same
    // formula, or it would read other cells than those written.
    const int index = gridPosX + gridPosZ * gridXCount - 1;
    const int length = static_cast<int>(allocatedInfos.size());
    if (index < 0 || index >= length) {
        Log::Error("{0} : {1}, out of length({2}) gridPosIdx(X:{3}, Y:{4})", "AllocatedGridPosInfo", "SetAllocatedFlag",
                   length, gridPosX, gridPosZ);
        return;
    }
    allocatedInfos[static_cast<size_t>(index)] = flag;
}

bool AllocatedGridPosInfo::CheckCanAllocate(int gridPosX, int gridPosZ) const {
    const int length = static_cast<int>(allocatedInfos.size());
    for (int z = std::max(1, gridPosZ - 1); z <= std::min(gridZCount - 1, gridPosZ + 1); ++z) {
        for (int x = std::max(1, gridPosX - 1); x <= std::min(gridXCount - 1, gridPosX + 1); ++x) {
            const int index = x - 1 + z * gridXCount;
            if (index >= 1 && index < length && allocatedInfos[static_cast<size_t>(index)]) return false;
        }
    }
    return true;
}

}  // namespace duelgate
