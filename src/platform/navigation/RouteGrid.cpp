#include "platform/navigation/RouteGrid.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <numbers>
#include <queue>
#include <utility>

#include "platform/math/Scalar.h"

namespace duelgate {
namespace {

/// Obstacles count as this much wider, so that the line between two free cells does not cut into one.
constexpr float kMargin = 0.1f;

// What a cell at the rim of an obstacle costs, as a length of way; deeper ones cost more. The first is more than any
// way round. The second is low, or walkers would circle a closed ring in search of its very thinnest place.
constexpr float kForbiddingToll = 100;
constexpr float kSqueezingToll = 0.25f;
constexpr float kTollGrowthPerDepth = 4;

constexpr std::array<Vec2i, 8> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};

/// The length of the shortest chain of straight and diagonal steps.
float GridLength(Vec2i span) {
    const auto [shorter, longer] = std::minmax({std::abs(span.x), std::abs(span.y)});
    return (longer + (std::numbers::sqrt2_v<float> - 1) * shorter) * RouteGrid::kCellSize;
}

}  // namespace

RouteGrid::RouteGrid(const WalkMesh& mesh)
    : origin(mesh.Bounds().min), size(glm::ceil(mesh.Bounds().Size() / kCellSize)) {
    for (int index = 0; index < size.x * size.y; ++index) {
        blankCells.push_back(
            {.isWalkable = mesh.Contains(CenterOf(CellOf(index))), .cost = std::numeric_limits<float>::infinity()});
    }
}

Route RouteGrid::Plan(Vec2 from, Vec2 to, std::span<const Disc> obstacles) {
    // Where no free cells lead round, the forbidding search would learn so only once it had gone over all the ground
    // that it can reach; a flood over the free cells finds it sooner, and the way through the thinnest place is the
    // same.
    if (IsSurelyBarred(from, to, obstacles)) {
        Route route = FindCheapest(from, to, obstacles, kSqueezingToll);
        route.isBarred = true;
        return route;
    }
    Route route = FindCheapest(from, to, obstacles, kForbiddingToll);
    if (route.isBarred) route.waypoints = FindCheapest(from, to, obstacles, kSqueezingToll).waypoints;
    return route;
}

Route RouteGrid::FindCheapest(Vec2 from, Vec2 to, std::span<const Disc> obstacles, float toll) {
    cells = blankCells;
    for (const Disc& obstacle : obstacles) AddToll(obstacle, toll);
    const Vec2i start = CellAt(from);
    const Vec2i goal = CellAt(to);
    Search(start, goal);

    Route route{.waypoints = {to}};
    for (int index = cells[IndexOf(goal)].previous; index >= 0 && index != IndexOf(start);
         index = cells[index].previous) {
        route.waypoints.push_back(CenterOf(CellOf(index)));
        route.isBarred |= cells[index].toll > 0;
    }
    return route;
}

bool RouteGrid::IsSurelyBarred(Vec2 from, Vec2 to, std::span<const Disc> obstacles) {
    const Vec2i start = CellAt(from);
    const Vec2i goal = CellAt(to);
    if (start == goal) return false;
    cells = blankCells;
    for (const Disc& obstacle : obstacles) AddToll(obstacle, 1);
    return !Reaches(start, goal, true) && Reaches(start, goal, false);
}

// As the search goes: from the start whatever it is, through walkable cells, into the goal whatever it is. The way
// back is the same, so a flood from each end runs by turns, and the one in a small pocket soon tells that there is
// none.
bool RouteGrid::Reaches(Vec2i start, Vec2i goal, bool freeCellsOnly) {
    if (marks.size() != cells.size()) marks.assign(cells.size(), 0);
    mark += 2;
    std::array<Flood, 2>& floods = ends;
    for (int side = 0; side < 2; ++side) {
        Flood& flood = floods[side];
        flood.cells.clear();
        flood.next = 0;
        flood.cells.push_back(IndexOf(side == 0 ? start : goal));
        marks[flood.cells.front()] = mark + side;
    }
    while (true) {
        for (int side = 0; side < 2; ++side) {
            Flood& flood = floods[side];
            if (flood.next == flood.cells.size()) return false;
            const Vec2i far = side == 0 ? goal : start;
            const Vec2i here = CellOf(flood.cells[flood.next++]);
            for (const Vec2i step : kSteps) {
                const Vec2i there = here + step;
                if (there.x < 0 || there.y < 0 || there.x >= size.x || there.y >= size.y) continue;
                if (there == far) return true;
                const int index = IndexOf(there);
                const Cell& cell = cells[index];
                if (!cell.isWalkable || (freeCellsOnly && cell.toll > 0)) continue;
                if (marks[index] == mark + (1 - side)) return true;
                if (marks[index] == mark + side) continue;
                marks[index] = mark + side;
                flood.cells.push_back(index);
            }
        }
    }
}

Vec2i RouteGrid::CellAt(Vec2 point) const {
    const Vec2 place = (point - origin) / kCellSize;
    return glm::clamp(Vec2i(RoundDown(place.x), RoundDown(place.y)), Vec2i(0), size - 1);
}

void RouteGrid::AddToll(const Disc& obstacle, float toll) {
    const float radius = obstacle.radius + kMargin;
    const Vec2i first = CellAt(obstacle.center - radius);
    const Vec2i last = CellAt(obstacle.center + radius);
    for (Vec2i cell = first; cell.y <= last.y; ++cell.y) {
        for (cell.x = first.x; cell.x <= last.x; ++cell.x) {
            const float depth = radius - Distance(CenterOf(cell), obstacle.center);
            if (depth > 0) cells[IndexOf(cell)].toll += toll * (1 + kTollGrowthPerDepth * depth);
        }
    }
}

// A*. Equal estimates go by the cell's index, so the result does not depend on the library's heap.
void RouteGrid::Search(Vec2i start, Vec2i goal) {
    using Candidate = std::pair<float, int>;
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> open;
    cells[IndexOf(start)].cost = 0;
    open.emplace(0, IndexOf(start));

    // The goal is on the mesh even where the middle of its cell is not, and no way can spare its toll.
    cells[IndexOf(goal)].isWalkable = true;
    cells[IndexOf(goal)].toll = 0;

    while (!open.empty() && open.top().second != IndexOf(goal)) {
        const int index = open.top().second;
        open.pop();
        if (std::exchange(cells[index].isSettled, true)) continue;
        const Vec2i here = CellOf(index);
        for (const Vec2i step : kSteps) {
            const Vec2i there = here + step;
            if (there.x < 0 || there.y < 0 || there.x >= size.x || there.y >= size.y) continue;
            Cell& next = cells[IndexOf(there)];
            const float cost = cells[index].cost + GridLength(step) + next.toll;
            if (!next.isWalkable || next.isSettled || cost >= next.cost) continue;
            next.cost = cost;
            next.previous = index;
            open.emplace(cost + GridLength(goal - there), IndexOf(there));
        }
    }
}

}  // namespace duelgate
