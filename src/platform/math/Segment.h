#pragma once

#include "platform/math/Scalar.h"
#include "platform/math/Vector.h"

namespace duelgate {

/// The point between `from` and `to` that lies nearest to `point`. The two ends may be the same.
template <class Vector>
Vector NearestOnSegment(Vector from, Vector to, Vector point) {
    const Vector span = to - from;
    const float squaredLength = glm::dot(span, span);
    return squaredLength > 0 ? from + span * Saturate(glm::dot(point - from, span) / squaredLength) : from;
}

}  // namespace duelgate
