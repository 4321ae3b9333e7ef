#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/navigation/NavAgent.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "support/Stage.h"

namespace duelgate::test {

inline float Overlap(Ref<NavAgent> agent, Ref<NavAgent> other) {
    return agent->Radius() + other->Radius() - Distance(agent->Position(), other->Position());
}

/// A field of 26 by 64 with agents that are set up as units are, run one fixed step at a time.
class NavArena {
public:
    explicit NavArena(std::string_view holes = "[]") {
        stage.Build(
            Format("Field:\n  components:\n    WalkableArea:\n      rectangles: [[-13, -32, 13, 32]]\n"
                   "      holes: {0}",
                   holes));
        NavAgent::SetPredictionSeconds(5);
    }

    Ref<NavAgent> Add(Vec3 position, float radius = 0.7f, float speed = 3) {
        const Ref<NavAgent> agent = Object::Create("Unit")->AddComponent<NavAgent>();
        agent->SetRadius(radius);
        agent->SetSpeed(speed);
        agent->SetAcceleration(1e8f);
        agent->SetTurnSpeed(1e6f);
        agent->Warp(position);
        agents.push_back(agent);
        return agent;
    }

    /// Stands agents side by side, too close for anybody to pass.
    void AddLine(Vec3 from, Vec3 to) {
        const int gaps = static_cast<int>(std::ceil(Distance(from, to) / 1.8f));
        for (int i = 0; i <= gaps; ++i) Add(Lerp(from, to, static_cast<float>(i) / gaps))->SetStopped(true);
    }

    void Step() { stage.Frame(Clock::kFixedStepSeconds); }

    /// Steps until `isDone`; false if the time runs out first.
    [[nodiscard]] bool StepUntil(const std::function<bool()>& isDone, float limitSeconds) {
        for (float seconds = 0; !isDone(); seconds += Clock::kFixedStepSeconds) {
            if (seconds > limitSeconds) return false;
            Step();
        }
        return true;
    }

    /// How deep the agent is in the stopped agent that it overlaps most.
    float DepthInStopped(Ref<NavAgent> agent) const {
        float depth = 0;
        for (const Ref<NavAgent> other : agents) {
            if (other != agent && other->IsStopped()) depth = std::max(depth, Overlap(agent, other));
        }
        return depth;
    }

    Stage stage;
    std::vector<Ref<NavAgent>> agents;
};

}  // namespace duelgate::test
