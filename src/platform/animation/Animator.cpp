/*
 * Steps a state graph once a frame and poses the animator's object with the clip of the current
 * state. Between frames, callers only store wishes: parameter values, and a state to enter in
 * requested. UpdateAll then visits the enabled animators in running, and each Update advances
 * progress, picks at most one entry, a requested one before any transition, and hands clip and
 * progress to the player. Reset drops all play state but keeps the controller and the names
 * already reported, and a cleared hasBegun makes the next update start over.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/log/Guard.h"
#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/object/Fields.h"
#include "platform/object/LiveList.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

using Kind = StateGraph::Kind;

LiveList<Animator> running;

}  // namespace

REGISTER_COMPONENT(Animator);

const FrameHook Animator::hook(FramePhase::Animate, &Animator::UpdateAll);

void Animator::Describe(Fields& fields) {
    fields.Optional("controller", controller);
    fields.Optional("speed", speed);
    fields.Optional("realTime", usesRealTime);
    fields.Action("Trigger", &Animator::TriggerFromContent);
}

void Animator::Verify() const {
    if (!Machine()) return;
    for (const StateGraph::State& each : Machine()->states) each.clip->VerifyOn(*GetObject());
}

void Animator::Require(const Needs& needs) const {
    // With no controller, an empty graph stands in, so that each need is listed as lacking. The
    // local missing hides the member of that name.
    const StateGraph none;
    const StateGraph& machine = Machine() ? *Machine() : none;
    std::string missing;
    const auto check = [&](std::string_view what, const std::vector<std::string_view>& names, auto has) {
        for (const std::string_view name : names) {
            if (!has(name)) missing += Format("{0}the {1} \"{2}\"", missing.empty() ? "" : ", ", what, name);
        }
    };
    check("trigger", needs.triggers, [&](auto name) { return machine.FindParameter(name, Kind::Trigger); });
    check("flag", needs.flags, [&](auto name) { return machine.FindParameter(name, Kind::Flag); });
    check("number", needs.numbers, [&](auto name) { return machine.FindParameter(name, Kind::Number); });
    check("state", needs.states, [&](auto name) { return machine.FindState(name); });
    check("tag", needs.tags,
          [&](auto tag) { return std::ranges::count(machine.states, tag, &StateGraph::State::tag); });
    if (!missing.empty())
        throw std::runtime_error(Format("the animator of {0} lacks {1}", GetObject()->Path(), missing));
}

void Animator::SetController(Ref<AnimationController> newController) {
    // The reset must come along with the change, because state is an index into the graph and
    // could lie past the end of a smaller one. Emptying missing lets gaps in the new controller be
    // reported afresh.
    controller = {newController ? newController->Machine() : nullptr};
    missing.clear();
    Reset();
}

void Animator::Trigger(std::string_view name) {
    if (IsActiveInHierarchy()) SetValue(name, Kind::Trigger, 1);
}

void Animator::ClearTrigger(std::string_view name) {
    // Clearing a trigger that the controller lacks changes nothing that shows, so it is no mistake.
    if (Machine() && Machine()->FindParameter(name, Kind::Trigger)) SetValue(name, Kind::Trigger, 0);
}

void Animator::ClearTriggers(const std::vector<std::string>& except) {
    if (!Machine()) return;
    for (const StateGraph::Parameter& parameter : Machine()->parameters) {
        if (parameter.kind == Kind::Trigger && std::ranges::find(except, parameter.name) == except.end())
            ClearTrigger(parameter.name);
    }
}

bool Animator::IsTriggered(std::string_view name) const {
    return Value(name, Kind::Trigger) != 0;
}

void Animator::SetFlag(std::string_view name, bool value) {
    SetValue(name, Kind::Flag, value);
}

bool Animator::Flag(std::string_view name) const {
    return Value(name, Kind::Flag) != 0;
}

void Animator::SetNumber(std::string_view name, float value) {
    SetValue(name, Kind::Number, value);
}

float Animator::Number(std::string_view name) const {
    return Value(name, Kind::Number);
}

void Animator::Play(std::string_view stateName, float fromProgress) {
    if (!Machine() || !IsActiveInHierarchy()) return;
    // An unknown state is ignored without an error. A second call before the update replaces the
    // first, and a negative or NaN progress becomes 0.
    if (const auto index = Machine()->FindState(stateName)) requested = Entry{*index, std::max(0.0f, fromProgress)};
}

float Animator::StateSeconds() const {
    return Machine() ? CurrentState().clip->seconds / CurrentState().speed : 0;
}

void Animator::OnEnable() {
    running.Add(this);
}

void Animator::OnDisable() {
    running.Remove(this);
}

float Animator::Value(size_t parameter) const {
    // The values vector is empty until the first SetValue and again after a Reset, so an absent or
    // unset entry stands for the graph's initial value.
    const float initial = Machine()->parameters[parameter].initial;
    return parameter < values.size() ? values[parameter].value_or(initial) : initial;
}

float Animator::Value(std::string_view name, Kind kind) const {
    const auto index = Machine() ? Machine()->FindParameter(name, kind) : std::nullopt;
    return index ? Value(*index) : 0;
}

void Animator::SetValue(std::string_view name, Kind kind, float value) {
    if (!Machine()) return;
    const auto index = Machine()->FindParameter(name, kind);
    if (!index) {
        // Code may set a parameter in every frame, so a name is reported once per controller.
        if (std::ranges::find(missing, name) != missing.end()) return;
        missing.emplace_back(name);
        // The order must match that of Kind, whose value is the index.
        constexpr const char* kKinds[] = {"trigger", "flag", "number"};
        Log::Error("The animator of {0} has no {1} \"{2}\".", GetObject()->Path(), kKinds[static_cast<int>(kind)],
                   name);
        return;
    }
    values.resize(Machine()->parameters.size());
    values[*index] = value;
}

void Animator::Reset() {
    values.clear();
    state = 0;
    progress = 0;
    hasBegun = false;
    requested.reset();
    player.Stop();
}

void Animator::UpdateAll() {
    const auto update = [](Animator& animator) {
        const Ref<Object> object = animator.GetObject();
        Guard([&] { animator.Update(); }, [&] { return "the animator of " + (object ? object->Path() : "an object"); });
    };
    running.ForEach(update);

    // Those that a clip has just switched on are posed before they are first drawn.
    running.ForEach([&](Animator& animator) {
        // This also catches an animator that was reset during the first pass, so that it is posed
        // again in the same frame.
        if (!animator.hasBegun) update(animator);
    });
}

void Animator::Update() {
    if (!Machine()) return;
    // Set before the clip's calls run, because a Reset among them clears it again and the check
    // after the first Show relies on that. The first update adds no time.
    const bool isFirst = !std::exchange(hasBegun, true);
    const double before = progress;
    if (!isFirst) progress += (usesRealTime ? Clock::RealDelta() : Clock::Delta()) * Rate(CurrentState());

    std::optional<Entry> entry = requested ? std::exchange(requested, std::nullopt) : TakeTransition(before);
    // The default entry is state 0 from progress 0. If a request or an open transition came first,
    // state 0 is not posed at all.
    if (isFirst && !entry) entry = Entry{};
    if (entry) {
        // The old clip makes its last calls, and they may reset the animator.
        player.Show(progress);
        if (!hasBegun) return;
        state = entry->state;
        progress = entry->progress;
        player.Start(*GetObject(), CurrentState().clip);
    }
    player.Show(progress);
}

double Animator::Rate(const StateGraph::State& of) const {
    const float factor = speed * (of.speedParameter ? Value(*of.speedParameter) : of.speed);
    return factor > 0 && std::isfinite(factor) ? static_cast<double>(factor) / of.clip->seconds : 0;
}

// With neither exit time nor conditions it is open at once. An exit time is a lower bound: with
// after at 1, a condition that comes true at progress 3 still opens it.
bool Animator::IsOpen(const StateGraph::Transition& transition) const {
    return progress >= transition.after.value_or(0) &&
           std::ranges::all_of(transition.conditions,
                               [&](const auto& each) { return each.Holds(Value(each.parameter)); });
}

bool Animator::UsesTrigger(const StateGraph::Transition& transition) const {
    return std::ranges::any_of(transition.conditions, [&](const auto& each) {
        return Machine()->parameters[each.parameter].kind == Kind::Trigger;
    });
}

std::optional<Animator::Entry> Animator::TakeTransition(double progressBefore) {
    const auto take = [&](const StateGraph::Transition& transition) {
        for (const StateGraph::Condition& condition : transition.conditions) {
            // ClearTrigger passes over flags and numbers, so only the triggers among the
            // conditions are used up.
            ClearTrigger(Machine()->parameters[condition.parameter].name);
        }
        // The time beyond an exit time belongs to the next state, so that a chain keeps its pace at any frame rate.
        Entry entry{transition.to};
        // Time carries over only if this update crossed the exit time; a transition that waited
        // longer for its conditions starts at 0. With after at 1 and a rate of 0.5, progress 1.1
        // is 0.2 seconds over, and a next state at rate 2 starts at 0.4. Crossing means that
        // progress moved, so the divisor is above 0.
        if (transition.after && progressBefore < *transition.after) {
            entry.progress =
                (progress - *transition.after) / Rate(CurrentState()) * Rate(Machine()->states[entry.state]);
        }
        return entry;
    };

    for (const StateGraph::Transition& transition : Machine()->fromAnyState) {
        // A flag or number that stays as it is must not restart its state in every frame.
        if (IsOpen(transition) && (transition.to != state || UsesTrigger(transition))) return take(transition);
    }
    for (const StateGraph::Transition& transition : CurrentState().transitions) {
        if (IsOpen(transition)) return take(transition);
    }
    return std::nullopt;
}

}  // namespace duelgate
