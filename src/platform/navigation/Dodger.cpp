#include "platform/navigation/Dodger.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include <DetourObstacleAvoidance.h>

#include "platform/math/Segment.h"

namespace duelgate {
namespace {

constexpr size_t kMaxNeighbours = 6;

/// A walker minds those whose edge is this near to its own.
constexpr float kNeighbourGap = 2.5f;
constexpr float kReachMargin = 1.001f;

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

/// The nearest walkers that this one gives way to, nearest first. The one that it is after is not among them.
void FindNeighbours(const Stride& stride, std::span<const Stride> all, std::vector<Dodger::Neighbour>& neighbours) {
    const Walker& walker = *stride.walker;
    neighbours.clear();
    for (const Stride& other : all) {
        if (&other == &stride || other.walker->priority > walker.priority) continue;
        // Those plainly out of reach are passed over before the exact gap is taken; the margin outweighs its rounding.
        const Vec2 offset = other.walker->position - walker.position;
        const float reach = kNeighbourGap + walker.radius + other.walker->radius;
        if (glm::dot(offset, offset) > reach * reach * kReachMargin) continue;
        const float gap = Distance(walker.position, other.walker->position) - walker.radius - other.walker->radius;
        if (gap > kNeighbourGap) continue;
        if (!Disc{other.walker->position, other.walker->radius}.Contains(stride.goal)) {
            neighbours.push_back({gap, &other});
        }
    }
    // By gap, those with equal ones in the order of the walkers.
    for (size_t i = 1; i < neighbours.size(); ++i) {
        for (size_t j = i; j > 0 && neighbours[j].gap < neighbours[j - 1].gap; --j) {
            std::swap(neighbours[j], neighbours[j - 1]);
        }
    }
    neighbours.resize(std::min(neighbours.size(), kMaxNeighbours));
}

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

Dodger::~Dodger() = default;

Vec2 Dodger::ChooseVelocity(const Stride& stride, std::span<const Stride> all, float predictionSeconds) {
    const Walker& walker = *stride.walker;
    if (walker.avoidanceQuality == AvoidanceQuality::None) return stride.wantedVelocity;

    // Samples only come near the wanted velocity, so a walker with a free way does not ask for any.
    FindNeighbours(stride, all, neighbours);
    const auto isThreat = [&](const Neighbour& other) {
        return WouldCollide(stride, *other.stride, predictionSeconds);
    };
    if (std::ranges::none_of(neighbours, isThreat)) return stride.wantedVelocity;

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
    query->sampleVelocityAdaptive(&position.x, walker.radius, Length(wanted), &velocity.x, &wanted.x, &chosen.x,
                                  &sampling);
    return IsFinite(chosen) ? ToGround(chosen) : stride.wantedVelocity;
}

}  // namespace duelgate
