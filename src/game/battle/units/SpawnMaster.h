#pragma once

#include <string_view>

#include "game/assets/Factories.h"

namespace duelgate {

/// Spawns by key. With a `T` it answers that component of the object; an object that lacks one stays spawned.
// PENDING: characters, sub-characters, monsters, spells and projectiles.
class SpawnMaster {
public:
    template <class T = Object>
    static Ref<T> SpawnUI(std::string_view key, Vec3 position) {
        return PartOf<T>(UIFactory().Spawn(key, position));
    }

    template <class T = Object>
    static Ref<T> SpawnEffect(std::string_view key, Vec3 position, Quat rotation = kNoRotation) {
        return PartOf<T>(EffectFactory().Spawn(key, position, rotation));
    }

    template <class T = Object>
    static Ref<T> SpawnEtcObject(std::string_view key, Vec3 position, Quat rotation = kNoRotation) {
        return PartOf<T>(EtcFactory().Spawn(key, position, rotation));
    }

private:
    template <class T>
    static Ref<T> PartOf(Ref<Object> object) {
        if constexpr (std::same_as<T, Object>) {
            return object;
        } else {
            return object ? object->FindComponent<T>() : nullptr;
        }
    }
};

}  // namespace duelgate
