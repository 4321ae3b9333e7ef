#pragma once

#include "platform/math/Rect.h"

namespace duelgate {

/// Distances inward from the four edges of a rectangle. In content: one number for all, [sides, top and bottom], or
/// [left, top, right, bottom].
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;

    Vec2 Min() const { return {left, bottom}; }
    Vec2 Max() const { return {right, top}; }
    Vec2 Total() const { return Min() + Max(); }
    Rect Shrink(const Rect& rect) const { return {rect.min + Min(), rect.max - Max()}; }
    bool operator==(const Insets&) const = default;
};

}  // namespace duelgate
