#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/navigation/Walker.h"

class dtObstacleAvoidanceQuery;

namespace duelgate {

/// A walker during one step.
struct Stride {
    Walker* walker = nullptr;
    Vec2 goal{0};
    Vec2 wantedVelocity{0};

    /// Where the step will take it, as far as is known yet.
    Vec2 end{0};
};

/// Steers walkers past each other, with the velocity sampling of DetourCrowd.
class Dodger {
public:
    Dodger();
    ~Dodger();

    /// Notes where the walkers of a step stand, before their velocities are chosen.
    void Survey(std::span<const Stride> all);

    /// The velocity nearest to the wanted one that keeps clear of the walkers that this one must give way to. `all` are
    /// those of the last survey, where they stood then.
    Vec2 ChooseVelocity(const Stride& stride, std::span<const Stride> all, float predictionSeconds);

    struct Neighbour {
        /// Between the edges.
        float gap = 0;
        const Stride* stride = nullptr;
    };

private:
    void FindNeighbours(const Stride& stride, std::span<const Stride> all);

    std::unique_ptr<dtObstacleAvoidanceQuery> query;
    // Of the last survey: the walkers by their x, where each of them stands in that order, and the widest radius.
    std::vector<int> byX;
    std::vector<int> rankByX;
    float widestRadius = 0;
    /// Of the running choice; kept for its memory.
    std::vector<Neighbour> neighbours;
};

}  // namespace duelgate
