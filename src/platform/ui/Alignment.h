#pragma once

#include "platform/math/Vector.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// Where something sits in a larger rectangle.
NAMED_ENUM(Alignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

/// The place as fractions of the rectangle, from its lower left corner.
constexpr Vec2 FractionOf(Alignment alignment) {
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    return {static_cast<float>(column) / 2, 1 - static_cast<float>(row) / 2};
}

}  // namespace duelgate
