#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Clip.h"

namespace duelgate {

/// The states of an animator and the ways between them, as docs/content.md describes. It never changes once read, and
/// all animators that use it share it.
struct StateGraph {
    enum class Kind { Trigger, Flag, Number };

    struct Parameter {
        std::string name;
        Kind kind = Kind::Trigger;
        float initial = 0;
    };

    struct Condition {
        bool Holds(float value) const;

        size_t parameter = 0;
        char comparison = '!';  // One of = ! < >
        float operand = 0;
    };

    struct Transition {
        size_t to = 0;
        std::vector<Condition> conditions;

        /// The progress that the state must have reached.
        std::optional<float> after;
    };

    struct State {
        std::string name;
        std::string tag;
        std::shared_ptr<const Clip> clip;
        float speed = 1;
        std::optional<size_t> speedParameter;
        std::vector<Transition> transitions;
    };

    /// Reads the id of an `AnimationController`, a controller's map, or an override's.
    static std::shared_ptr<const StateGraph> Read(const DataNode& node);

    std::optional<size_t> FindParameter(std::string_view name) const;
    std::optional<size_t> FindParameter(std::string_view name, Kind kind) const;
    std::optional<size_t> FindState(std::string_view name) const;

    std::vector<Parameter> parameters;

    /// Never empty. An animator begins in the first.
    std::vector<State> states;
    std::vector<Transition> fromAnyState;
};

/// A state machine as an asset: one of its own, or an override, which is another one with some clips replaced.
class AnimationController final : public Asset {
public:
    /// Null if the content has a mistake.
    const std::shared_ptr<const StateGraph>& Machine() const { return machine; }

protected:
    void Load(const DataNode& document) override { machine = StateGraph::Read(document); }

private:
    std::shared_ptr<const StateGraph> machine;
};

}  // namespace duelgate
