#pragma once

#include "platform/math/Vector.h"

namespace duelgate {

class Fields;
class JsonFields;

/// A cell of the placement grid: `x` the column, `y` the row.
struct IntVector2 {
    IntVector2() = default;
    IntVector2(int x, int y) : x(x), y(y) {}

    /// Each truncated toward zero.
    IntVector2(float x, float y) : x(static_cast<int>(x)), y(static_cast<int>(y)) {}

    bool operator==(const IntVector2&) const = default;

    int x = 0;
    int y = 0;
};

/// An integer pair of the computer opponent's records.
struct IntPosition {
    IntPosition() = default;
    IntPosition(int x, int y) : x(x), y(y) {}

    Vec2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    bool operator==(const IntPosition&) const = default;

    /// Written `{x: 3, y: 5}` in content, and with the same members in JSON.
    void Describe(Fields& fields);
    void Map(JsonFields& fields);

    int x = 1;
    int y = 1;
};

}  // namespace duelgate
