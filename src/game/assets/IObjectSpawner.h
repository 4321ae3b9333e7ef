#pragma once

#include <string_view>

#include "platform/object/Object.h"

namespace duelgate {

/// Hands out active copies of templates by key: the object pool, and for what is networked the match's spawner.
class IObjectSpawner {
public:
    virtual ~IObjectSpawner() = default;

    /// Empty if the key is not registered.
    virtual Ref<Object> Instantiate(std::string_view key, Vec3 position, Quat rotation) = 0;
};

}  // namespace duelgate
