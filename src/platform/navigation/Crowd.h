#pragma once

#include <span>
#include <utility>
#include <vector>

#include "platform/navigation/Dodger.h"
#include "platform/navigation/RouteGrid.h"
#include "platform/navigation/WalkMesh.h"

namespace duelgate {

/// Moves the agents of one area. In a step each walker picks its way round those that stand, dodges those that walk,
/// and is then parted from whatever it still overlaps.
///
/// DetourCrowd's own update is not used: it shoves standing agents, knows no priority, and plans through them.
class Crowd {
public:
    Crowd(std::span<const Rect> rectangles, std::span<const Rect> holes) : mesh(rectangles, holes), grid(mesh) {}

    const WalkMesh& Mesh() const { return mesh; }

    /// The same walkers in the same order give the same result.
    void Step(std::span<Walker* const> walkers, float seconds, float predictionSeconds);

private:
    void SortOut(Walker& walker);
    void Aim(Stride& stride, float seconds);
    Vec2 NextWaypoint(Walker& walker, Vec2 goal, float seconds);
    bool IsClear(Vec2 from, Vec2 to, std::span<const Disc> obstacles) const;
    /// Whether the walker's route is to be planned anew, with these in the way.
    static bool IsDue(const Walker& walker, Vec2 goal, std::span<const Disc> obstacles);
    void PartWalkers(float seconds);
    /// Lists the pairs of walkers whose ends were nearer than `reach` along both axes as the round began.
    void FindCloseEnds(float reach);
    static void PartPair(Stride& first, Stride& second, float seconds);
    void KeepOffStanding(Stride& stride, float seconds) const;
    void WatchHeadway(Walker& walker, float seconds) const;

    WalkMesh mesh;
    RouteGrid grid;
    Dodger dodger;

    // Of the running step.
    std::vector<Disc> standing;
    std::vector<Stride> strides;
    /// Of the running walker's choice of way; kept for its memory.
    std::vector<Disc> obstacles;
    // Of the parting of walkers; kept for their memory.
    std::vector<Vec2> roundEnds;
    std::vector<int> byX;
    std::vector<int> rankByX;
    std::vector<std::pair<int, int>> closeEnds;
};

}  // namespace duelgate
