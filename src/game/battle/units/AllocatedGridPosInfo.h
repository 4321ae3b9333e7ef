#pragma once

#include <vector>

namespace duelgate {

/// Which cells of a field hold a placed character.
// PENDING: the occupancy grid; only its interface is declared.
class AllocatedGridPosInfo {
public:
    AllocatedGridPosInfo(int gridXCount, int gridZCount);

    void SetAllocatedFlag(int gridPosX, int gridPosZ, bool flag);
    bool CheckCanAllocate(int gridPosX, int gridPosZ) const;
    int GridXCount() const { return gridXCount; }
    int GridZCount() const { return gridZCount; }

private:
    int gridXCount = 0;
    int gridZCount = 0;
    std::vector<bool> allocatedInfos;
};

}  // namespace duelgate
