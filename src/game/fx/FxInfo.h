#pragma once

#include <string>

#include "platform/object/Object.h"

namespace duelgate {

/// An effect to show at a place of a unit's model.
struct FxInfo {
    Vec3 fxSpawnPos() const { return fxSpawnTf ? fxSpawnTf->Position() : Vec3{0}; }

    std::string fxKey;
    Ref<Object> fxSpawnTf;
    Vec3 fxOffset{0};
    bool isFollowingSpawnTf = false;
};

}  // namespace duelgate
