#pragma once

#include <string_view>

#include "platform/object/Ref.h"

namespace duelgate {

/// Finds what lies under the pointer in the world.
// PENDING: the ray from the main camera through the pointer.
class Selector {
public:
    template <class T>
    static Ref<T> Click(std::string_view layer);
};

}  // namespace duelgate
