#pragma once

#include <vector>

namespace duelgate {

/// Which cells of a field hold a placed character, for the computer opponent's and the tutorial's choice of a free
/// cell. The cell (x, z) is kept at x + z × GridXCount − 1, so row 0 and column GridXCount are never looked at, and the
/// cell (0, 0) cannot be written at all; recorded play and the tutorial's picks depend on that numbering.
class AllocatedGridPosInfo {
public:
    AllocatedGridPosInfo(int gridXCount, int gridZCount);

    /// An index outside the cells logs and writes nothing.
    void SetAllocatedFlag(int gridPosX, int gridPosZ, bool flag);

    /// Whether the cells around (x, z), itself included, are free; cells outside are taken as free.
    bool CheckCanAllocate(int gridPosX, int gridPosZ) const;

    int GridXCount() const { return gridXCount; }
    int GridZCount() const { return gridZCount; }

private:
    int gridXCount = 0;
    int gridZCount = 0;
    std::vector<bool> allocatedInfos;
};

}  // namespace duelgate
