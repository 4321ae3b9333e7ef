#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/ClipPlayer.h"
#include "platform/animation/StateGraph.h"
#include "platform/object/Component.h"

namespace duelgate {

class FrameHook;

/// Plays a controller's clips on its object and the children, with or without a display.
///
/// It updates once a frame, after `OnFrame` and the routines, and takes at most one transition each time: what code
/// sets shows in the state only after that. A parameter that the controller lacks is ignored, and the first time that
/// code sets one (a trigger, flag or number; clearing a trigger is no mistake) an error names it, so that such a fault
/// shows in a test. Disabling the animator
/// freezes it; deactivating its object returns it to the first state, with the first parameter values and the pose
/// that the objects had.
class Animator final : public Component {
public:
    /// What a component's code relies on.
    struct Needs {
        std::vector<std::string_view> triggers, flags, numbers, states, tags;
    };

    void Describe(Fields& fields) override;

    /// For a component's `Verify`: throws unless the controller has all of these.
    ///
    ///     animator->Require({.triggers = {"open", "close"}, .states = {"open"}});
    void Require(const Needs& needs) const;

    /// Starts afresh with another controller, or with none.
    void SetController(Ref<AnimationController> newController);

    /// The trigger stays set until a transition uses it up. An inactive object takes none.
    void Trigger(std::string_view name);
    void ClearTrigger(std::string_view name);
    void ClearTriggers(const std::vector<std::string>& except = {});
    bool IsTriggered(std::string_view name) const;

    void SetFlag(std::string_view name, bool value);
    bool Flag(std::string_view name) const;

    /// Also for whole numbers.
    void SetNumber(std::string_view name, float value);
    float Number(std::string_view name) const;

    /// Enters the state at the next update, whatever the transitions say. An inactive object ignores it.
    void Play(std::string_view stateName, float fromProgress = 0);

    /// Scales the time of every state; 0 holds the pose, but transitions still follow the parameters.
    float Speed() const { return speed; }
    void SetSpeed(float factor) { speed = factor; }

    // The current state. Without a controller it has no name, tag or length.

    std::string_view StateName() const { return Machine() ? CurrentState().name : std::string_view(); }
    bool IsIn(std::string_view stateName) const { return Machine() && CurrentState().name == stateName; }
    bool IsTagged(std::string_view tag) const { return Machine() && CurrentState().tag == tag; }

    /// How long one pass of its clip takes at the state's fixed speed.
    float StateSeconds() const;

    /// The time in the state, in lengths of its clip. It runs on past 1, whether or not the clip loops.
    float Progress() const { return static_cast<float>(progress); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDeactivated() override { Reset(); }
    void Verify() const override;

private:
    struct Controller {
        static Controller FromData(const DataNode& node) { return {node.IsNull() ? nullptr : StateGraph::Read(node)}; }
        std::shared_ptr<const StateGraph> machine;
    };

    struct Entry {
        size_t state = 0;
        double progress = 0;
    };

    static void UpdateAll();

    const StateGraph* Machine() const { return controller.machine.get(); }
    const StateGraph::State& CurrentState() const { return Machine()->states[state]; }
    float Value(size_t parameter) const;
    float Value(std::string_view name, StateGraph::Kind kind) const;
    void SetValue(std::string_view name, StateGraph::Kind kind, float value);
    void TriggerFromContent(const std::string& name) { Trigger(name); }

    void Reset();
    void Update();
    double Rate(const StateGraph::State& of) const;
    bool IsOpen(const StateGraph::Transition& transition) const;
    bool UsesTrigger(const StateGraph::Transition& transition) const;
    std::optional<Entry> TakeTransition(double progressBefore);

    static const FrameHook hook;

    Controller controller;
    float speed = 1;
    bool usesRealTime = false;

    std::vector<std::optional<float>> values;  // By parameter; none where it has its first value.
    std::vector<std::string> missing;          // The parameters that code set and the controller lacks.
    size_t state = 0;
    double progress = 0;
    bool hasBegun = false;
    std::optional<Entry> requested;
    ClipPlayer player;
};

}  // namespace duelgate
