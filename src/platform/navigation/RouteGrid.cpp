#include "platform/navigation/RouteGrid.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <numbers>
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

const std::array<float, kSteps.size()> kStepLengths = [] {
    std::array<float, kSteps.size()> lengths{};
    for (size_t step = 0; step < kSteps.size(); ++step) lengths[step] = GridLength(kSteps[step]);
    return lengths;
}();

}  // namespace

RouteGrid::RouteGrid(const WalkMesh& mesh)
    : origin(mesh.Bounds().min), size(glm::ceil(mesh.Bounds().Size() / kCellSize)) {
    for (int index = 0; index < size.x * size.y; ++index) {
        blankCells.push_back(
            {.isWalkable = mesh.Contains(CenterOf(CellOf(index))), .cost = std::numeric_limits<float>::infinity()});
    }
    // The ground does not change, so which walkable cells hang together is known once and for all.
    grounds.assign(blankCells.size(), -1);
    std::vector<int> flood;
    for (int first = 0; first < static_cast<int>(blankCells.size()); ++first) {
        if (!blankCells[first].isWalkable || grounds[first] >= 0) continue;
        const int ground = first;
        grounds[first] = ground;
        flood.assign(1, first);
        while (!flood.empty()) {
            const Vec2i here = CellOf(flood.back());
            flood.pop_back();
            for (const Vec2i step : kSteps) {
                const Vec2i there = here + step;
                if (!IsInside(there)) continue;
                const int index = IndexOf(there);
                if (!blankCells[index].isWalkable || grounds[index] >= 0) continue;
                grounds[index] = ground;
                flood.push_back(index);
            }
        }
    }
}

Route RouteGrid::Plan(Vec2 from, Vec2 to, std::span<const Disc> obstacles) {
    // Where no free cells lead round, the forbidding search would learn so only once it had gone over all the ground
    // that it can reach; a flood over the free cells finds it sooner, and the way through the thinnest place is the
    // same. The flood asks only whether a cell has a toll, so the squeezing tolls serve it and the search after it.
    LayTolls(obstacles, kSqueezingToll);
    if (IsSurelyBarred(CellAt(from), CellAt(to))) {
        Route route = FollowCheapest(from, to);
        route.isBarred = true;
        return route;
    }
    LayTolls(obstacles, kForbiddingToll);
    Route route = FollowCheapest(from, to);
    if (route.isBarred) {
        LayTolls(obstacles, kSqueezingToll);
        route.waypoints = FollowCheapest(from, to).waypoints;
    }
    return route;
}

void RouteGrid::LayTolls(std::span<const Disc> obstacles, float toll) {
    ClearCells();
    for (const Disc& obstacle : obstacles) AddToll(obstacle, toll);
}

Route RouteGrid::FollowCheapest(Vec2 from, Vec2 to) {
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

bool RouteGrid::IsSurelyBarred(Vec2i start, Vec2i goal) {
    return start != goal && !Reaches(start, goal) && ReachesOverGround(start, goal);
}

// As the flood of `Reaches` would go with no tolls: from the start whatever it is, through walkable cells, into the
// goal whatever it is.
bool RouteGrid::ReachesOverGround(Vec2i start, Vec2i goal) const {
    for (const Vec2i step : kSteps) {
        if (start + step == goal) return true;
    }
    for (const Vec2i fromStart : kSteps) {
        const Vec2i first = start + fromStart;
        if (!IsInside(first) || grounds[IndexOf(first)] < 0) continue;
        for (const Vec2i fromGoal : kSteps) {
            const Vec2i last = goal + fromGoal;
            if (IsInside(last) && grounds[IndexOf(last)] == grounds[IndexOf(first)]) return true;
        }
    }
    return false;
}

// As the search goes: from the start whatever it is, through free walkable cells, into the goal whatever it is. Which
// cells a flood reaches does not depend on the order in which it goes, so it goes by runs of a row: each run is
// filled whole, and the runs of free cells that touch it in the rows above and below are flooded next.
bool RouteGrid::Reaches(Vec2i start, Vec2i goal) {
    if (marks.size() != cells.size()) marks.assign(cells.size(), 0);
    ++mark;
    const auto isOpen = [&](int x, int y) {
        const int index = y * size.x + x;
        const Cell& cell = cells[index];
        return cell.isWalkable && !(cell.toll > 0) && marks[index] != mark;
    };
    const auto touchesGoal = [&](Vec2i cell) {
        return std::abs(cell.x - goal.x) <= 1 && std::abs(cell.y - goal.y) <= 1;
    };
    if (touchesGoal(start)) return true;

    std::vector<Vec2i>& pending = runStarts;
    pending.clear();
    for (const Vec2i step : kSteps) {
        const Vec2i next = start + step;
        if (IsInside(next) && isOpen(next.x, next.y)) pending.push_back(next);
    }
    while (!pending.empty()) {
        const Vec2i seed = pending.back();
        pending.pop_back();
        if (!isOpen(seed.x, seed.y)) continue;
        const int y = seed.y;
        int first = seed.x;
        int last = seed.x;
        while (first > 0 && isOpen(first - 1, y)) --first;
        while (last + 1 < size.x && isOpen(last + 1, y)) ++last;
        for (int x = first; x <= last; ++x) marks[y * size.x + x] = mark;
        if (std::abs(y - goal.y) <= 1 && first - 1 <= goal.x && goal.x <= last + 1) return true;
        // Diagonal steps reach one cell past each end of the run.
        for (const int row : {y - 1, y + 1}) {
            if (row < 0 || row >= size.y) continue;
            bool wasOpen = false;
            for (int x = std::max(first - 1, 0); x <= std::min(last + 1, size.x - 1); ++x) {
                const bool open = isOpen(x, row);
                if (open && !wasOpen) pending.push_back({x, row});
                wasOpen = open;
            }
        }
    }
    return false;
}

Vec2i RouteGrid::CellAt(Vec2 point) const {
    const Vec2 place = (point - origin) / kCellSize;
    return glm::clamp(Vec2i(RoundDown(place.x), RoundDown(place.y)), Vec2i(0), size - 1);
}

void RouteGrid::ClearCells() {
    if (cells.size() != blankCells.size()) {
        cells = blankCells;
    } else {
        for (const int index : changed) cells[index] = blankCells[index];
    }
    changed.clear();
}

void RouteGrid::AddToll(const Disc& obstacle, float toll) {
    const float radius = obstacle.radius + kMargin;
    const Vec2i first = CellAt(obstacle.center - radius);
    const Vec2i last = CellAt(obstacle.center + radius);
    for (Vec2i cell = first; cell.y <= last.y; ++cell.y) {
        for (cell.x = first.x; cell.x <= last.x; ++cell.x) {
            const float depth = radius - Distance(CenterOf(cell), obstacle.center);
            if (depth > 0) Change(IndexOf(cell)).toll += toll * (1 + kTollGrowthPerDepth * depth);
        }
    }
}

// A*. Equal estimates go by the cell's index, so the result does not depend on how the open cells are kept. Each open
// cell is listed once, at its best estimate so far.
void RouteGrid::Search(Vec2i start, Vec2i goal) {
    if (openSlots.size() != cells.size()) openSlots.assign(cells.size(), -1);
    open.clear();
    Change(IndexOf(start)).cost = 0;
    Open(0, IndexOf(start));

    // The goal is on the mesh even where the middle of its cell is not, and no way can spare its toll.
    Cell& goalCell = Change(IndexOf(goal));
    goalCell.isWalkable = true;
    goalCell.toll = 0;

    // Cells off the rim have all their neighbours inside, a fixed number of indices away.
    std::array<int, kSteps.size()> offsets{};
    for (size_t step = 0; step < kSteps.size(); ++step) offsets[step] = kSteps[step].y * size.x + kSteps[step].x;
    const int goalIndex = IndexOf(goal);
    while (!open.empty() && open.front().second != goalIndex) {
        const int index = CloseFirst();
        // Only cells with a cost are open, and those are noted as changed already.
        cells[index].isSettled = true;
        const Vec2i here = CellOf(index);
        const bool isOffRim = here.x > 0 && here.y > 0 && here.x < size.x - 1 && here.y < size.y - 1;
        const float costHere = cells[index].cost;
        for (size_t step = 0; step < kSteps.size(); ++step) {
            const Vec2i there = here + kSteps[step];
            if (!isOffRim && !IsInside(there)) continue;
            const int nextIndex = index + offsets[step];
            Cell& next = cells[nextIndex];
            if (!next.isWalkable || next.isSettled) continue;
            const float cost = costHere + kStepLengths[step] + next.toll;
            if (cost >= next.cost) continue;
            Change(nextIndex);
            next.cost = cost;
            next.previous = index;
            Open(cost + GridLength(goal - there), nextIndex);
        }
    }
    for (const auto& [estimate, index] : open) openSlots[index] = -1;
}

// A binary heap of the open cells, the first at the front; `openSlots` tells where each one stands in it.

void RouteGrid::Open(float estimate, int index) {
    int slot = openSlots[index];
    if (slot < 0) {
        slot = static_cast<int>(open.size());
        open.emplace_back(estimate, index);
    } else {
        open[slot].first = estimate;
    }
    const std::pair<float, int> entry = open[slot];
    while (slot > 0) {
        const int parent = (slot - 1) / 2;
        if (!(entry < open[parent])) break;
        Place(slot, open[parent]);
        slot = parent;
    }
    Place(slot, entry);
}

int RouteGrid::CloseFirst() {
    const int first = open.front().second;
    openSlots[first] = -1;
    const std::pair<float, int> last = open.back();
    open.pop_back();
    if (open.empty()) return first;
    const int count = static_cast<int>(open.size());
    int slot = 0;
    while (true) {
        int child = 2 * slot + 1;
        if (child >= count) break;
        if (child + 1 < count && open[child + 1] < open[child]) ++child;
        if (!(open[child] < last)) break;
        Place(slot, open[child]);
        slot = child;
    }
    Place(slot, last);
    return first;
}

void RouteGrid::Place(int slot, std::pair<float, int> entry) {
    open[slot] = entry;
    openSlots[entry.second] = slot;
}

}  // namespace duelgate
