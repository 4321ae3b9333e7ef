#pragma once

#include "platform/navigation/Walker.h"
#include "platform/object/Component.h"

namespace duelgate {

class FrameHook;

/// Walks its object over the `WalkableArea` to a destination, once in each fixed step after the `OnFixedStep`s.
///
///     NavAgent: {radius: 0.7}
///
/// An agent *stands* while it is stopped, has no speed or destination, or has arrived. Then its velocity is exactly
/// zero, nothing moves or turns its object, and walkers find a way round it. A walker that has had no way round, or
/// made no headway, for two seconds squeezes through whoever holds it up. A disabled agent is in nobody's way.
///
/// An agent whose object is more than 10 below the ground is *parked*: it is on the mesh, so it can be warped back, but
/// it does not walk and is in nobody's way.
///
/// Lengths are world units and times seconds. A call with a number that is not finite does nothing.
class NavAgent final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Whether it is active and enabled, and there is a walkable area. An agent beside the area counts: it steps onto
    /// the nearest point when it sets off.
    bool IsOnMesh() const;

    /// Heads for the nearest walkable point. Cheap enough for every step. A parked point is no destination: the agent
    /// stands. Warping and disabling forget the destination.
    void SetDestination(Vec3 point);

    /// Puts the object on the nearest walkable point, or exactly on a parked one, at once and at rest.
    void Warp(Vec3 point);

    /// A stopped agent keeps its destination, and goes on when it is released. Stopping takes effect at once.
    bool IsStopped() const { return walker.isStopped; }
    void SetStopped(bool isStopped);

    /// How it really moved in the last step. A velocity that is set is what a walker accelerates from.
    Vec3 Velocity() const { return FromGround(walker.velocity); }
    void SetVelocity(Vec3 velocity);

    /// Whether standing agents have lately left it no way to its destination. It will squeeze through them, but only if
    /// it is allowed to keep heading there: do not send it on detours meanwhile.
    bool IsWalledIn() const { return walker.confinement.secondsLeft > 0; }

    // Settings. A template can give each of them, under the name of the setter's parameter.

    float Speed() const { return walker.speed; }
    void SetSpeed(float speed);
    void SetAcceleration(float acceleration);

    /// Degrees a second. A walker turns toward where it is heading; turning never slows it.
    void SetTurnSpeed(float turnSpeed);

    float Radius() const { return walker.radius; }
    void SetRadius(float radius);

    /// It has arrived when it is this near to its destination.
    void SetStoppingDistance(float stoppingDistance);

    /// Whether it slows down ahead of its destination, or arrives at full speed.
    void SetBrakesOnArrival(bool brakesOnArrival) { walker.brakesOnArrival = brakesOnArrival; }

    void SetAvoidanceQuality(AvoidanceQuality avoidanceQuality) { walker.avoidanceQuality = avoidanceQuality; }

    /// Of two walkers, the one with the lower number keeps its course and shoves the other aside.
    int Priority() const { return walker.priority; }
    void SetPriority(int priority) { walker.priority = priority; }

    /// How far ahead all walkers foresee running into each other; 2 seconds at first.
    static void SetPredictionSeconds(float seconds);

protected:
    void OnLoaded() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void StepAll();
    void FollowWalker();
    void ForgetJourney();

    static const FrameHook stepHook;

    Walker walker;
    float turnDegreesPerSecond = 720;
};

}  // namespace duelgate
