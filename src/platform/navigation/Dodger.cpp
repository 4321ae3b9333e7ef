/*
 * Picks a velocity that keeps a walker from running into those it gives way to. `Survey` comes
 * first in a step, and the choices after it need the same strides in the same order: it sorts them
 * by x, and `FindNeighbours` searches outward from the walker's own rank. If a neighbour would be
 * hit within the prediction time, `ChooseVelocity` hands the neighbours to Detour's sampler;
 * otherwise the wanted velocity stands. Positions and velocities must not change between the
 * choices, or later walkers would judge by a different picture.
 */
#include "platform/navigation/Dodger.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include <DetourObstacleAvoidance.h>

#include "platform/math/Segment.h"

namespace duelgate {
namespace {

// Both the query's pool of circles and the cut of the neighbour list use this, so each neighbour
// that is kept finds room in the pool.
constexpr size_t kMaxNeighbours = 6;

/// A walker minds those whose edge is this near to its own.
constexpr float kNeighbourGap = 2.5f;
constexpr float kReachMargin = 1.001f;

// High quality tries more velocities in more rounds, each round closer about the best so far: at
// most (7 * 3 + 1) * 4 = 88 against (7 * 2 + 1) * 2 = 30.
dtObstacleAvoidanceParams SamplingFor(AvoidanceQuality quality, float predictionSeconds) {
    const bool isHigh = quality == AvoidanceQuality::High;
    return {
        .velBias = 0.6f,
        .weightDesVel = 2,
        .weightCurVel = 1.5f,
        .weightSide = 0.75f,
        .weightToi = 1.5f,
        .horizTime = predictionSeconds,
        .adaptiveDivs = 7,
        .adaptiveRings = static_cast<unsigned char>(isHigh ? 3 : 2),
        .adaptiveDepth = static_cast<unsigned char>(isHigh ? 4 : 2),
    };
}

// Treats the other as fixed and moves this walker by their relative velocity. With the other 3
// ahead, radii of 0.5 each and an approach of 2 per second, 2 seconds sweep from 0 to 4 and pass
// through the contact disc. Two that overlap but move apart are no threat, as the dot product is
// then not positive.
bool WouldCollide(const Stride& stride, const Stride& other, float seconds) {
    const Vec2 offset = other.walker->position - stride.walker->position;
    const Vec2 approach = (stride.wantedVelocity - other.walker->velocity) * seconds;
    const Disc contact{offset, stride.walker->radius + other.walker->radius};
    return glm::dot(offset, approach) > 0 && contact.Contains(NearestOnSegment(Vec2(0), approach, offset));
}

}  // namespace

Dodger::Dodger() : query(std::make_unique<dtObstacleAvoidanceQuery>()) {
    if (!query->init(kMaxNeighbours, 1)) throw std::bad_alloc();
}

// Defined here because the header only declares the query's type, and `unique_ptr` needs the whole
// type to delete it.
Dodger::~Dodger() = default;

void Dodger::Survey(std::span<const Stride> all) {
    const int count = static_cast<int>(all.size());
    byX.resize(count);
    widestRadius = 0;
    for (int index = 0; index < count; ++index) {
        byX[index] = index;
        widestRadius = std::max(widestRadius, all[index].walker->radius);
    }
    std::ranges::sort(byX,
                      [&](int one, int other) { return all[one].walker->position.x < all[other].walker->position.x; });
    // The inverse of `byX`: for x of 5, 1 and 3, `byX` is 1, 2, 0 and `rankByX` is 2, 0, 1.
    rankByX.resize(count);
    for (int rank = 0; rank < count; ++rank) rankByX[byX[rank]] = rank;
}

// The nearest walkers that this one gives way to, nearest first. The one that it is after is not among them. Only
// those that stand near along x are looked at.
void Dodger::FindNeighbours(const Stride& stride, std::span<const Stride> all) {
    const Walker& walker = *stride.walker;
    // The index comes from the address, so `stride` must be an element of `all` and not a copy.
    const int self = static_cast<int>(&stride - all.data());
    neighbours.clear();
    const auto consider = [&](const Stride& other) {
        // The larger number gives way: a walker of 20 minds one of 10, but not the reverse. Equals
        // mind each other.
        if (other.walker->priority > walker.priority) return;
        // Those plainly out of reach are passed over before the exact gap is taken; the margin outweighs its rounding.
        const Vec2 offset = other.walker->position - walker.position;
        const float reach = kNeighbourGap + walker.radius + other.walker->radius;
        if (glm::dot(offset, offset) > reach * reach * kReachMargin) return;
        const float gap = Distance(walker.position, other.walker->position) - walker.radius - other.walker->radius;
        if (gap > kNeighbourGap) return;
        if (!Disc{other.walker->position, other.walker->radius}.Contains(stride.goal)) {
            neighbours.push_back({gap, &other});
        }
    };
    // The other's radius is not known before it is looked at, so the widest one stands in. With
    // radii of 0.5 and at most 1, the search ends just past 4 along x.
    const float farthest = (kNeighbourGap + walker.radius + widestRadius) * kReachMargin;
    const float x = walker.position.x;
    const int count = static_cast<int>(byX.size());
    for (int rank = rankByX[self] - 1; rank >= 0 && x - all[byX[rank]].walker->position.x <= farthest; --rank) {
        consider(all[byX[rank]]);
    }
    for (int rank = rankByX[self] + 1; rank < count && all[byX[rank]].walker->position.x - x <= farthest; ++rank) {
        consider(all[byX[rank]]);
    }
    // By gap, those with equal ones in the order of the walkers.
    std::ranges::sort(neighbours, [](const Neighbour& one, const Neighbour& other) {
        // Both pointers lead into `all`, so comparing them compares indices.
        return one.gap != other.gap ? one.gap < other.gap : one.stride < other.stride;
    });
    neighbours.resize(std::min(neighbours.size(), kMaxNeighbours));
}

Vec2 Dodger::ChooseVelocity(const Stride& stride, std::span<const Stride> all, float predictionSeconds) {
    const Walker& walker = *stride.walker;
    if (walker.avoidanceQuality == AvoidanceQuality::None) return stride.wantedVelocity;

    // Samples only come near the wanted velocity, so a walker with a free way does not ask for any.
    FindNeighbours(stride, all);
    const auto isThreat = [&](const Neighbour& other) {
        return WouldCollide(stride, *other.stride, predictionSeconds);
    };
    if (std::ranges::none_of(neighbours, isThreat)) return stride.wantedVelocity;

    // The circles of the previous choice would otherwise still count and fill the pool.
    query->reset();
    for (const auto& [gap, other] : neighbours) {
        const Vec3 position = FromGround(other->walker->position);
        const Vec3 velocity = FromGround(other->walker->velocity);
        const Vec3 wanted = FromGround(other->wantedVelocity);
        query->addCircle(&position.x, other->walker->radius, &velocity.x, &wanted.x);
    }
    const Vec3 position = FromGround(walker.position);
    const Vec3 velocity = FromGround(walker.velocity);
    const Vec3 wanted = FromGround(stride.wantedVelocity);
    const dtObstacleAvoidanceParams sampling = SamplingFor(walker.avoidanceQuality, predictionSeconds);
    Vec3 chosen = wanted;
    // The wanted speed is the sampler's limit, so dodging does not undo the braking before a goal.
    // The pointers to x rely on x, y and z lying next to each other.
    query->sampleVelocityAdaptive(&position.x, walker.radius, Length(wanted), &velocity.x, &wanted.x, &chosen.x,
                                  &sampling);
    return IsFinite(chosen) ? ToGround(chosen) : stride.wantedVelocity;
}

}  // namespace duelgate
