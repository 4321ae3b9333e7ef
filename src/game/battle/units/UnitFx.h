#pragma once

#include <string>

#include "platform/math/Vector.h"
#include "platform/object/Ref.h"

namespace duelgate {

class Object;

/// Spawns a pooled effect and starts it when it is a one-shot; answers none when the key cannot be spawned.
Ref<Object> PlayOneShotFx(const std::string& key, Vec3 position, Quat rotation = kNoRotation);

}  // namespace duelgate
