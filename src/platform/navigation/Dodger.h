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

    /// The velocity nearest to the wanted one that keeps clear of the walkers that this one must give way to.
    Vec2 ChooseVelocity(const Stride& stride, std::span<const Stride> all, float predictionSeconds);

    struct Neighbour {
        /// Between the edges.
        float gap = 0;
        const Stride* stride = nullptr;
    };

private:
    std::unique_ptr<dtObstacleAvoidanceQuery> query;
    /// Of the running choice; kept for its memory.
    std::vector<Neighbour> neighbours;
};

}  // namespace duelgate
