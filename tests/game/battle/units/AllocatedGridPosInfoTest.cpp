#include <gtest/gtest.h>

#include "game/battle/units/AllocatedGridPosInfo.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

// The block of 3 × 3 cells around a cell must be free: a flag at (5, 8) blocks (6, 9) and (4, 7), not (7, 9) or (3, 8).
TEST(occupancy_grid, a_cell_is_free_when_the_block_around_it_is) {
    AllocatedGridPosInfo grid(10, 16);
    grid.SetAllocatedFlag(5, 8, true);
    struct Case {
        int x, z;
        bool free;
    };
    for (const Case& c : {Case{6, 9, false}, Case{7, 9, true}, Case{5, 8, false}, Case{4, 7, false}, Case{3, 8, true},
                          Case{6, 7, false}, Case{2, 2, true}}) {
        EXPECT_EQ(grid.CheckCanAllocate(c.x, c.z), c.free) << c.x << ", " << c.z;
    }
    grid.SetAllocatedFlag(5, 8, false);
    EXPECT_TRUE(grid.CheckCanAllocate(6, 9));
}

// Row 0 is never looked at, so a flag there blocks nothing; (0, 0) cannot be written at all, and says so.
TEST(occupancy_grid, cells_outside_the_kept_range_log_and_block_nothing) {
    Stage stage;
    AllocatedGridPosInfo grid(10, 16);
    grid.SetAllocatedFlag(0, 0, true);
    const std::vector<std::string> problems = stage.TakeProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("out of length(160) gridPosIdx(X:0, Y:0)"), std::string::npos) << problems[0];
    grid.SetAllocatedFlag(1, 16, true);
    EXPECT_EQ(stage.TakeProblems().size(), 1u) << "index 160 is past the end";

    grid.SetAllocatedFlag(3, 0, true);
    EXPECT_TRUE(grid.CheckCanAllocate(3, 1));
    EXPECT_TRUE(grid.CheckCanAllocate(3, 0));
}

}  // namespace
}  // namespace duelgate::test
