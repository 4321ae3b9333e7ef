#pragma once

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "platform/navigation/WalkMesh.h"
#include "platform/navigation/Walker.h"

namespace duelgate {

/// Finds ways round standing agents. They come and go too often to be cut out of the mesh, so the search runs on a grid
/// laid over it.
class RouteGrid {
public:
    static constexpr float kCellSize = 0.5f;

    explicit RouteGrid(const WalkMesh& mesh);

    /// The shortest way that keeps a point out of the obstacles. If they bar every way, one through a thin place
    /// nearby; if the ground itself has none, just `to`.
    Route Plan(Vec2 from, Vec2 to, std::span<const Disc> obstacles);

private:
    struct Cell {
        bool isWalkable = false;
        bool isSettled = false;
        /// Listed in `changed` since the last clearing.
        bool isChanged = false;
        float toll = 0;
        float cost = 0;
        int previous = -1;
    };

    Vec2i CellAt(Vec2 point) const;
    int IndexOf(Vec2i cell) const { return cell.y * size.x + cell.x; }
    Vec2i CellOf(int index) const { return {index % size.x, index / size.x}; }
    Vec2 CenterOf(Vec2i cell) const { return origin + (Vec2(cell) + 0.5f) * kCellSize; }

    /// Whether every way to the goal leads through an obstacle, though there is one; on the cells as tolled.
    bool IsSurelyBarred(Vec2i start, Vec2i goal);
    /// Whether the free cells lead from one to the other.
    bool Reaches(Vec2i start, Vec2i goal);
    /// Whether the walkable cells do, tolled or not.
    bool ReachesOverGround(Vec2i start, Vec2i goal) const;
    bool IsInside(Vec2i cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < size.x && cell.y < size.y; }

    /// Blank cells with the tolls of the obstacles.
    void LayTolls(std::span<const Disc> obstacles, float toll);
    /// The cheapest way over the cells as tolled.
    Route FollowCheapest(Vec2 from, Vec2 to);
    /// Puts back the blank state of the cells that the last search or toll changed.
    void ClearCells();
    Cell& Change(int index) {
        Cell& cell = cells[index];
        if (!cell.isChanged) {
            cell.isChanged = true;
            changed.push_back(index);
        }
        return cell;
    }
    void AddToll(const Disc& obstacle, float toll);
    void Search(Vec2i start, Vec2i goal);
    /// Lists a cell as open at the estimate, or lowers the estimate of one that is listed.
    void Open(float estimate, int index);
    /// Takes the first open cell off the list.
    int CloseFirst();
    void Place(int slot, std::pair<float, int> entry);

    Vec2 origin;
    Vec2i size;
    std::vector<Cell> blankCells;
    /// For each walkable cell, the first cell of the walkable ground that it hangs together with; -1 elsewhere.
    std::vector<int> grounds;
    std::vector<Cell> cells;
    std::vector<int> changed;
    /// The open cells of the search, as a heap of estimate and index; kept for its memory.
    std::vector<std::pair<float, int>> open;
    /// Where each cell stands in `open`; -1 for one that is not there.
    std::vector<int> openSlots;
    /// The first cells of the runs that a flood has yet to fill; kept for its memory.
    std::vector<Vec2i> runStarts;
    std::vector<unsigned> marks;
    unsigned mark = 0;
};

}  // namespace duelgate
