/*
 * Builds a state graph from content and refuses mistakes at the node that holds them. A scalar
 * names a shared controller, a map with "base" copies another graph and replaces clips in it, and
 * other maps are read as controllers. A controller is read in a fixed order: parameters, then the
 * names of the states, then transitions and clips, because conditions and transitions store
 * indexes that are looked up by name while reading.
 */
#include "platform/animation/StateGraph.h"

#include <algorithm>
#include <sstream>

#include "platform/object/Fields.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

using Kind = StateGraph::Kind;

template <class Item>
std::optional<size_t> IndexByName(const std::vector<Item>& items, std::string_view name) {
    const auto found = std::ranges::find(items, name, &Item::name);
    return found == items.end() ? std::nullopt : std::optional<size_t>(found - items.begin());
}

// Lets content leave out the brackets around a single item: an absent node gives no items, and a
// node that is not a list counts as a list of one.
std::vector<DataNode> OneOrMany(const DataNode* node) {
    if (!node) return {};
    return node->IsList() ? node->Items() : std::vector{*node};
}

/// A list of names, or a map of names and their first values.
void ReadParameters(StateGraph& machine, const DataNode* node, Kind kind) {
    const auto add = [&](const std::string& name, float initial) {
        // The search covers all kinds, so a flag cannot share its name with a number. The lookups
        // by name rely on that.
        if (machine.FindParameter(name)) node->Fail(Format("the parameter \"{0}\" is declared twice", name));
        machine.parameters.push_back({name, kind, initial});
    };
    // Triggers take no first value, so a map is not accepted as one for them.
    if (node && node->IsMap() && kind != Kind::Trigger) {
        for (const auto& [name, value] : node->Entries())
            add(name, kind == Kind::Flag ? value.AsBool() : value.AsFloat());
    } else {
        for (const DataNode& name : OneOrMany(node)) add(name.AsText(), 0);
    }
}

size_t ReadStateName(const StateGraph& machine, const DataNode& name) {
    const auto index = machine.FindState(name.AsText());
    if (!index) name.Expected("the name of a state");
    return *index;
}

/// "open", "not isMove" or "id == 2".
StateGraph::Condition ReadCondition(const StateGraph& machine, const DataNode& node) {
    // Words are split at white space only: "id == 2" gives three, but "id==2" is one word and
    // would be looked up as a single name.
    std::vector<std::string> words;
    std::istringstream text(node.AsText());
    for (std::string word; text >> word;) words.push_back(word);

    if (words.size() == 1) {
        const auto index = machine.FindParameter(words[0]);
        // A bare name holds while the value is not 0, which serves triggers and flags alike.
        if (index && machine.parameters[*index].kind != Kind::Number) return {*index, '!', 0};
    } else if (words.size() == 2 && words[0] == "not") {
        if (const auto index = machine.FindParameter(words[1], Kind::Flag)) return {*index, '=', 0};
    } else if (words.size() == 3 && (words[1] == "==" || words[1] == "!=" || words[1] == "<" || words[1] == ">")) {
        if (const auto index = machine.FindParameter(words[0], Kind::Number)) {
            // The first character is enough to tell the four operators apart: "id == 2" becomes
            // the index of "id", '=' and 2.
            return {*index, words[1].front(), DataNode::Scalar(words[2], node.Place()).AsFloat()};
        }
    }
    node.Expected("a declared trigger or flag, \"not\" and a flag, or a declared number compared by ==, !=, < or >");
}

std::vector<StateGraph::Condition> ReadConditions(const StateGraph& machine, const DataNode* node) {
    std::vector<StateGraph::Condition> conditions;
    for (const DataNode& each : OneOrMany(node)) conditions.push_back(ReadCondition(machine, each));
    return conditions;
}

std::vector<StateGraph::Transition> ReadTransitions(const StateGraph& machine, const DataNode* list) {
    std::vector<StateGraph::Transition> transitions;
    for (const DataNode& node : OneOrMany(list)) {
        node.AllowOnly({"to", "when", "after"});
        const DataNode* after = node.Find("after");
        transitions.push_back({ReadStateName(machine, node.At("to")), ReadConditions(machine, node.Find("when")),
                               after ? std::optional(after->AsFloat()) : std::nullopt});
        // An empty "when" list counts as no condition, so it needs an "after" beside it.
        if (!after && transitions.back().conditions.empty()) node.Fail("expected \"when\" or \"after\"");
    }
    return transitions;
}

void ReadState(StateGraph& machine, size_t index, const DataNode& node) {
    StateGraph::State& state = machine.states[index];
    const DataNode* shared = node.Find("clip");
    // A state either refers to a clip or has the clip's keys written in its own map, not both. In
    // the second case the state's whole node is read as the clip.
    if (shared) {
        node.AllowOnly({"tag", "speed", "when", "next", "exits", "clip"});
    } else {
        node.AllowOnly({"tag", "speed", "when", "next", "exits", "tracks", "calls", "length", "loop"});
    }
    state.clip = Clip::Read(shared ? *shared : node);

    if (const DataNode* tag = node.Find("tag")) state.tag = tag->AsText();
    if (const DataNode* speed = node.Find("speed")) {
        // The text is first tried as the name of a number and only then read as a literal. With a
        // parameter, `speed` keeps its default of 1 and passes the check below, which is written
        // so that NaN fails it too.
        state.speedParameter = machine.FindParameter(speed->AsText(), Kind::Number);
        if (!state.speedParameter) state.speed = speed->AsFloat();
        if (!(state.speed > 0)) speed->Expected("a speed above 0");
    }
    // "when" on a state is short for a transition to it from any state. These follow the
    // controller's "any" list, in the order of the states.
    if (const DataNode* when = node.Find("when"))
        machine.fromAnyState.push_back({index, ReadConditions(machine, when)});
    state.transitions = ReadTransitions(machine, node.Find("exits"));
    // "next" becomes the last transition, behind all "exits": it has no conditions and asks only
    // for a progress of 1, one full clip length.
    if (const DataNode* next = node.Find("next"))
        state.transitions.push_back({ReadStateName(machine, *next), {}, 1.0f});
}

StateGraph ReadController(const DataNode& node) {
    node.AllowOnly({"triggers", "flags", "numbers", "states", "any"});
    StateGraph machine;
    ReadParameters(machine, node.Find("triggers"), Kind::Trigger);
    ReadParameters(machine, node.Find("flags"), Kind::Flag);
    ReadParameters(machine, node.Find("numbers"), Kind::Number);

    const auto& states = node.At("states").Entries();
    if (states.empty()) node.Fail("expected at least one state");
    // All names must be in place before any transition is read, so that a state can lead to a
    // later one. It also means that the vector no longer grows while ReadState holds a reference
    // into it.
    for (const auto& entry : states) machine.states.push_back({.name = entry.first});
    // This assigns the list, so it has to come before ReadState, which appends to it.
    machine.fromAnyState = ReadTransitions(machine, node.Find("any"));
    for (size_t i = 0; i < states.size(); ++i) ReadState(machine, i, states[i].second);
    return machine;
}

// Compares paths only, not the animated properties. The empty path passes without a search.
bool Animates(const StateGraph& machine, const std::string& path) {
    return path.empty() || std::ranges::any_of(machine.states, [&](const StateGraph::State& state) {
               return std::ranges::count(state.clip->tracks, path, &Track::path) > 0;
           });
}

// Code puts an override on an animator, so no template vouches for its paths: its base has to.
StateGraph ReadOverride(const DataNode& node) {
    node.AllowOnly({"base", "clips"});
    const auto base = StateGraph::Read(node.At("base"));
    // A copy, since the base may be shared. The clips in it are still the base's own until
    // replaced.
    StateGraph machine = *base;
    for (const auto& [name, clipNode] : node.At("clips").Entries()) {
        if (!clipNode.IsScalar()) clipNode.AllowOnly({"tracks", "calls", "length", "loop"});
        const auto clip = Clip::Read(clipNode);
        for (const Track& track : clip->tracks) {
            // Looks in the base and not in the copy, where a clip replaced earlier in this loop
            // may have taken its paths with it.
            if (!Animates(*base, track.path)) clipNode.Fail(Format("the base animates no \"{0}\"", track.path));
        }
        machine.states[ReadStateName(machine, DataNode::Scalar(name, clipNode.Place()))].clip = clip;
    }
    return machine;
}

}  // namespace

REGISTER_ASSET(AnimationController);

// '!' is handled by the default case. Equality is exact, with no tolerance for rounding.
bool StateGraph::Condition::Holds(float value) const {
    switch (comparison) {
        case '=': return value == operand;
        case '<': return value < operand;
        case '>': return value > operand;
        default: return value != operand;
    }
}

std::shared_ptr<const StateGraph> StateGraph::Read(const DataNode& node) {
    if (node.IsScalar()) {
        // The graph stays null if the controller's Load threw, and is null while Load still runs,
        // so a controller reached again through its own base is refused here.
        const auto shared = ReadValue<Ref<AnimationController>>(node)->Machine();
        if (!shared) node.Expected("a controller without mistakes");
        return shared;
    }
    return std::make_shared<const StateGraph>(node.Find("base") ? ReadOverride(node) : ReadController(node));
}

std::optional<size_t> StateGraph::FindParameter(std::string_view name) const {
    return IndexByName(parameters, name);
}

std::optional<size_t> StateGraph::FindParameter(std::string_view name, Kind kind) const {
    const auto index = FindParameter(name);
    // Names are unique across kinds, so a match of the wrong kind means that there is none of the
    // right one.
    return index && parameters[*index].kind == kind ? index : std::nullopt;
}

std::optional<size_t> StateGraph::FindState(std::string_view name) const {
    return IndexByName(states, name);
}

}  // namespace duelgate
