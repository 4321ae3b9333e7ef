/*
 * Ties game objects to the crowd that moves them. The setters only change the agent's `walker`;
 * once per simulation step `StepAll` copies positions into the walkers of all enabled agents, lets
 * the area's crowd move them together, and then has each agent take over its walker's place and
 * turn towards its heading. Agents that are parked, or without an area, stay out of the crowd.
 */
#include "platform/navigation/NavAgent.h"

#include <cmath>

#include "platform/loop/FrameLoop.h"
#include "platform/math/Scalar.h"
#include "platform/navigation/Crowd.h"
#include "platform/navigation/WalkableArea.h"
#include "platform/object/Fields.h"
#include "platform/object/LiveList.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

// Below this height a point means "off the field": -10 itself still counts as on it, -10.5 does
// not.
constexpr float kParkedBelowHeight = -10;
constexpr float kDefaultPredictionSeconds = 2;

// Settings are kept within limits that leave every product of them finite.
constexpr float kSmallest = 0.01f;
constexpr float kLargest = 1e9f;

// Shared by all agents, hence put back at shutdown rather than with any one of them.
float predictionSeconds = kDefaultPredictionSeconds;
const FrameHook resetHook(FramePhase::Shutdown, [] { predictionSeconds = kDefaultPredictionSeconds; });

// Built on first use, so it does not depend on the order in which globals are set up. Its order is
// the order of the walkers in the crowd, on which the crowd's result depends.
LiveList<NavAgent>& EnabledAgents() {
    static LiveList<NavAgent> agents;
    return agents;
}

bool IsParked(Vec3 point) {
    return point.y < kParkedBelowHeight;
}

// An infinite or NaN value leaves the setting as it was; others are limited.
void Assign(float& setting, float value, float least) {
    if (std::isfinite(value)) setting = Clamp(value, least, kLargest);
}

}  // namespace

REGISTER_COMPONENT(NavAgent);

const FrameHook NavAgent::stepHook(FramePhase::Simulate, &NavAgent::StepAll);

void NavAgent::Describe(Fields& fields) {
    fields.Optional("radius", walker.radius);
    fields.Optional("speed", walker.speed);
    fields.Optional("acceleration", walker.acceleration);
    fields.Optional("turnSpeed", turnDegreesPerSecond);
    fields.Optional("stoppingDistance", walker.stoppingDistance);
    fields.Optional("brakesOnArrival", walker.brakesOnArrival);
    fields.Optional("avoidanceQuality", walker.avoidanceQuality);
    fields.Optional("priority", walker.priority);
}

bool NavAgent::IsOnMesh() const {
    return IsActiveAndEnabled() && WalkableArea::Current();
}

// A parked point clears the destination, while one that is not finite leaves the old one in force.
void NavAgent::SetDestination(Vec3 point) {
    if (IsFinite(point)) walker.destination = IsParked(point) ? std::nullopt : std::optional(ToGround(point));
}

// This also drops the destination, so a new one must be set after the warp, not before.
void NavAgent::Warp(Vec3 point) {
    if (!IsFinite(point)) return;
    SetPosition(IsParked(point) ? point : WalkableArea::NearestPoint(point));
    ForgetJourney();
}

// The destination stays, so the agent walks on once it is released.
void NavAgent::SetStopped(bool isStopped) {
    walker.isStopped = isStopped;
    if (isStopped) walker.velocity = Vec2(0);
}

// This is only the velocity that the next step accelerates from, and it is lost there if the agent
// has nowhere to walk.
void NavAgent::SetVelocity(Vec3 velocity) {
    if (IsFinite(velocity) && !walker.isStopped) walker.velocity = glm::clamp(ToGround(velocity), -kLargest, kLargest);
}

void NavAgent::SetSpeed(float speed) {
    Assign(walker.speed, speed, 0);
}

void NavAgent::SetAcceleration(float acceleration) {
    Assign(walker.acceleration, acceleration, kSmallest);
}

void NavAgent::SetTurnSpeed(float turnSpeed) {
    Assign(turnDegreesPerSecond, turnSpeed, 0);
}

void NavAgent::SetRadius(float radius) {
    Assign(walker.radius, radius, kSmallest);
}

void NavAgent::SetStoppingDistance(float stoppingDistance) {
    Assign(walker.stoppingDistance, stoppingDistance, 0);
}

void NavAgent::SetPredictionSeconds(float seconds) {
    Assign(predictionSeconds, seconds, kSmallest);
}

// `Describe` hands out the fields themselves, past the setters' limits. Passing the values through
// the setters applies them: a radius of 0 becomes 0.01.
void NavAgent::OnLoaded() {
    SetRadius(walker.radius);
    SetSpeed(walker.speed);
    SetAcceleration(walker.acceleration);
    SetTurnSpeed(turnDegreesPerSecond);
    SetStoppingDistance(walker.stoppingDistance);
}

void NavAgent::OnEnable() {
    EnabledAgents().Add(this);
}

void NavAgent::OnDisable() {
    EnabledAgents().Remove(this);
    ForgetJourney();
}

void NavAgent::StepAll() {
    const Ref<WalkableArea> area = WalkableArea::Current();
    std::vector<Walker*> walkers;
    EnabledAgents().ForEach([&](NavAgent& agent) {
        const Vec3 position = agent.Position();
        // The crowd sets a heading only for those that walk, so zero tells `FollowWalker` to leave
        // the others where they are.
        agent.walker.heading = Vec2(0);
        if (area && IsFinite(position) && !IsParked(position)) {
            agent.walker.position = ToGround(position);
            walkers.push_back(&agent.walker);
        } else {
            agent.walker.velocity = Vec2(0);
        }
    });
    if (walkers.empty()) return;
    // `area` is set here, since without one no walker would have been listed.
    area->crowd->Step(walkers, Clock::kFixedStepSeconds, predictionSeconds);
    EnabledAgents().ForEach([](NavAgent& agent) { agent.FollowWalker(); });
}

void NavAgent::FollowWalker() {
    if (walker.heading == Vec2(0)) return;
    SetPosition(FromGround(walker.position));
    const Quat facing = LookRotation(FromGround(walker.heading));
    // Facing follows the way to the next corner and not the velocity, so a dodge to the side does
    // not swing the agent round.
    SetRotation(MoveTowards(Rotation(), facing, turnDegreesPerSecond * Clock::kFixedStepSeconds));
}

// Settings and `isStopped` survive; only what belongs to the current journey goes.
void NavAgent::ForgetJourney() {
    walker.destination.reset();
    walker.velocity = Vec2(0);
    walker.route = {};
    walker.confinement = {};
    walker.headway = {};
}

}  // namespace duelgate
