#pragma once

#include <string>
#include <string_view>

#include "game/assets/Factories.h"
#include "game/battle/units/EPositionState.h"
#include "game/battle/units/FieldType.h"

namespace duelgate {

class Character;
class IObjectSpawner;
class Monster;
class SubCharacter;

/// Spawns by key. With a `T` it answers that component of the object; an object that lacks one stays spawned. Units and
/// spells come from the match's network spawner, everything else from the object pool.
// PENDING: the bodies of the units, spells and projectiles
class SpawnMaster {
public:
    static Ref<Character> SpawnCharacter(IObjectSpawner& spawner, const std::string& key, int level,
                                         EPositionState posState, Vec3 position, Quat rotation, FieldType owner);
    static Ref<SubCharacter> SpawnSubCharacter(IObjectSpawner& spawner, const std::string& key, int level,
                                               Vec3 position, Quat rotation, FieldType owner,
                                               EPositionState parentState);
    static Ref<Monster> SpawnMonster(IObjectSpawner& spawner, const std::string& key, Quat rotation, int level,
                                     FieldType owner);
    static Ref<Object> SpawnSpell(IObjectSpawner& spawner, FieldType owner, const std::string& key, int level,
                                  Vec3 position, Quat rotation);
    static Ref<Object> SpawnProjectile(const std::string& key, Vec3 position, Quat rotation);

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
