#pragma once

#include <array>
#include <span>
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
        float toll = 0;
        float cost = 0;
        int previous = -1;
    };

    Vec2i CellAt(Vec2 point) const;
    int IndexOf(Vec2i cell) const { return cell.y * size.x + cell.x; }
    Vec2i CellOf(int index) const { return {index % size.x, index / size.x}; }
    Vec2 CenterOf(Vec2i cell) const { return origin + (Vec2(cell) + 0.5f) * kCellSize; }

    /// Whether every way to the goal leads through an obstacle, though there is one.
    bool IsSurelyBarred(Vec2 from, Vec2 to, std::span<const Disc> obstacles);
    bool Reaches(Vec2i start, Vec2i goal, bool freeCellsOnly);

    Route FindCheapest(Vec2 from, Vec2 to, std::span<const Disc> obstacles, float toll);
    void AddToll(const Disc& obstacle, float toll);
    void Search(Vec2i start, Vec2i goal);

    Vec2 origin;
    Vec2i size;
    std::vector<Cell> blankCells;
    std::vector<Cell> cells;
    /// A breadth-first flood: the cells it has reached, and how many of them it has gone on from.
    struct Flood {
        std::vector<int> cells;
        size_t next = 0;
    };
    std::array<Flood, 2> ends;
    std::vector<unsigned> marks;
    unsigned mark = 0;
};

}  // namespace duelgate
