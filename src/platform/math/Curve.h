#pragma once

#include <optional>
#include <vector>

namespace duelgate {

class DataNode;

/// A value over time that passes smoothly through its keys and holds still before the first and after the last.
class Curve {
public:
    /// A tangent is a slope, in value per unit of time. Where none is given the curve chooses one that never overshoots
    /// the neighbouring keys; two such keys alone make a straight line.
    struct Key {
        float time = 0;
        float value = 0;
        std::optional<float> inTangent;
        std::optional<float> outTangent;
    };

    /// Always 0.
    Curve() = default;

    /// The keys may come in any order. Two at one time make a jump.
    explicit Curve(std::vector<Key> keys);

    static Curve Constant(float value);

    /// Reads `[[time, value], [time, value, inTangent, outTangent], ...]`, a plain number, or the name of an easing
    /// from (0, 0) to (1, 1): linear, easeIn, easeOut, easeInOut, easeInBack or easeOutBack.
    static Curve FromData(const DataNode& data);

    float Evaluate(float time) const;

    void AddKey(float time, float value);

    /// In order of time.
    const std::vector<Key>& Keys() const { return keys; }
    int KeyCount() const { return static_cast<int>(keys.size()); }

    /// The time of the last key.
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }

private:
    float ChosenTangent(size_t index) const;

    std::vector<Key> keys;
};

}  // namespace duelgate
