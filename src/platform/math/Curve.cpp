/*
 * Builds curves from keys or content data and evaluates them as cubic segments. The constructor
 * and `AddKey` keep the keys sorted and their times finite, and the binary search in `Evaluate`
 * relies on that order. Tangents left open are worked out from the neighbouring keys at each
 * evaluation, so a key added later also reshapes the segments beside it.
 */
#include "platform/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/storage/DataNode.h"

namespace duelgate {
namespace {

struct Easing {
    std::string_view name;
    float startSlope;
    float endSlope;
};

/// Makes an easing swing out by a tenth.
constexpr float kBackSlope = 4.70158f;

constexpr Easing kEasings[] = {
    {"linear", 1, 1},
    {"easeIn", 0, 2},
    {"easeOut", 2, 0},
    {"easeInOut", 0, 0},
    {"easeInBack", 0, kBackSlope},
    {"easeOutBack", kBackSlope, 0},
};

Curve ReadEasing(const DataNode& data) {
    std::string names;
    for (const auto& [name, start, end] : kEasings) {
        if (name == data.AsText()) return Curve({{0, 0, start, start}, {1, 1, end, end}});
        names.append(", ").append(name);
    }
    // Every name was added with ", " in front, so the first two characters are dropped.
    data.Expected("a list of keys, a number or one of " + names.substr(2));
}

Curve::Key ReadKey(const DataNode& data) {
    const size_t count = data.IsList() ? data.Items().size() : 0;
    if (count != 2 && count != 4) data.Expected("[time, value] or [time, value, inTangent, outTangent]");
    const auto& numbers = data.Items();
    if (count == 2) return {numbers[0].AsFloat(), numbers[1].AsFloat()};
    return {numbers[0].AsFloat(), numbers[1].AsFloat(), numbers[2].AsFloat(), numbers[3].AsFloat()};
}

std::optional<float> SlopeBetween(const Curve::Key& from, const Curve::Key& to) {
    // Keys at one time form a jump, which has no slope; dividing would give infinity or NaN.
    if (from.time == to.time) return std::nullopt;
    return (to.value - from.value) / (to.time - from.time);
}

}  // namespace

Curve::Curve(std::vector<Key> unsortedKeys) : keys(std::move(unsortedKeys)) {
    std::erase_if(keys, [](const Key& key) { return !std::isfinite(key.time); });
    // Stable, since the given order of two keys at one time decides the jump: (1, 0) then (1, 5)
    // shows 5 from time 1 on.
    std::ranges::stable_sort(keys, {}, &Key::time);
}

Curve Curve::Constant(float value) {
    return Curve(std::vector{Key{0, value}});
}

Curve Curve::FromData(const DataNode& data) {
    if (data.IsScalar()) {
        // The first character alone decides, so no easing may have a name that starts with a sign,
        // a point or a digit.
        const bool isNumber = data.AsText().find_first_of("+-.0123456789") == 0;
        return isNumber ? Constant(data.AsFloat()) : ReadEasing(data);
    }
    std::vector<Key> keys;
    for (const DataNode& item : data.Items()) keys.push_back(ReadKey(item));
    return Curve(std::move(keys));
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // The first key later than `time`. The segment found below thus has a span above 0, even
    // beside a jump.
    const size_t next = std::ranges::upper_bound(keys, time, {}, &Key::time) - keys.begin();
    if (next == 0) return keys.front().value;
    if (next == keys.size()) return keys.back().value;

    const Key& from = keys[next - 1];
    const Key& to = keys[next];
    const float span = to.time - from.time;
    const float rise = to.value - from.value;
    const float leaving = from.outTangent.value_or(ChosenTangent(next - 1)) * span;
    const float arriving = to.inTangent.value_or(ChosenTangent(next)) * span;

    // A cubic Hermite segment, written as the straight line plus its bend so that level stretches stay exact.
    const float t = (time - from.time) / span;
    // With "easeIn" at 0.5, the line gives 0.5 and the bend 0.25 × (-0.5 - 0.5), so the result is
    // 0.25.
    return from.value + rise * t + t * (1 - t) * ((leaving - rise) * (1 - t) - (arriving - rise) * t);
}

void Curve::AddKey(float time, float value) {
    if (std::isfinite(time)) keys.insert(std::ranges::upper_bound(keys, time, {}, &Key::time), Key{time, value});
}

// The first and last keys, and those beside a jump, have one slope at most and take it as it is.
// Slopes of 1 and 3 give 1.5, nearer to the flatter side.
float Curve::ChosenTangent(size_t index) const {
    const auto before = index > 0 ? SlopeBetween(keys[index - 1], keys[index]) : std::nullopt;
    const auto after = index + 1 < keys.size() ? SlopeBetween(keys[index], keys[index + 1]) : std::nullopt;
    if (!before || !after) return before.value_or(after.value_or(0));

    // The harmonic mean, and level at a peak or a trough.
    return *before * *after > 0 ? 2 * *before * *after / (*before + *after) : 0;
}

}  // namespace duelgate
