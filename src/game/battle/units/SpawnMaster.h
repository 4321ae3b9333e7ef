/*
 * Offers static spawning by key in two layers and holds no state. The plain overloads return the
 * unit or object that a factory made, and their template twins trade that result for a component
 * of the same object through PartOfUnit or PartOf. UI, effects and etc objects have only the
 * template layer, which calls its factories inline. A null result passes through both helpers as
 * null, so callers test just the reference they receive.
 */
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

    template <class T>
    static Ref<T> SpawnCharacter(IObjectSpawner& spawner, const std::string& key, int level, EPositionState posState,
                                 Vec3 position, Quat rotation, FieldType owner) {
        // The inner call names no template argument. `T` can't be deduced from the parameters, so
        // overload resolution picks the plain SpawnCharacter and the template doesn't call itself.
        // The other twins below rely on the same rule.
        return PartOfUnit<T>(SpawnCharacter(spawner, key, level, posState, position, rotation, owner));
    }

    template <class T>
    static Ref<T> SpawnSubCharacter(IObjectSpawner& spawner, const std::string& key, int level, Vec3 position,
                                    Quat rotation, FieldType owner, EPositionState parentState) {
        return PartOfUnit<T>(SpawnSubCharacter(spawner, key, level, position, rotation, owner, parentState));
    }

    template <class T>
    static Ref<T> SpawnMonster(IObjectSpawner& spawner, const std::string& key, Quat rotation, int level,
                               FieldType owner) {
        return PartOfUnit<T>(SpawnMonster(spawner, key, rotation, level, owner));
    }

    template <class T>
    static Ref<T> SpawnSpell(IObjectSpawner& spawner, FieldType owner, const std::string& key, int level, Vec3 position,
                             Quat rotation) {
        // The plain overload already returns an Object, so PartOf is enough and the unit step is
        // skipped.
        return PartOf<T>(SpawnSpell(spawner, owner, key, level, position, rotation));
    }

    template <class T>
    static Ref<T> SpawnProjectile(const std::string& key, Vec3 position, Quat rotation) {
        return PartOf<T>(SpawnProjectile(key, position, rotation));
    }

    // With the default `T` the caller gets the spawned object itself, with no component lookup. UI
    // takes no rotation and is spawned with kNoRotation.
    template <class T = Object>
    static Ref<T> SpawnUi(std::string_view key, Vec3 position) {
        return PartOf<T>(UIFactory().Spawn(key, position, kNoRotation));
    }

    template <class T = Object>
    static Ref<T> SpawnEffect(std::string_view key, Vec3 position, Quat rotation = kNoRotation) {
        return PartOf<T>(EffectFactory().Spawn(key, position, rotation));
    }

    template <class T = Object>
    static Ref<T> SpawnEtcObject(std::string_view key, Vec3 position, Quat rotation = kNoRotation) {
        return PartOf<T>(EtcFactory().Spawn(key, position, rotation));
    }

    // The Try forms answer whether the spawned object has a `T`; one without stays spawned.

    template <class T>
    static bool TrySpawnUI(std::string_view key, Vec3 position, Ref<T>& spawned) {
        // Assigns first and tests afterwards, so a false answer leaves `spawned` null and whatever
        // it referred to before is gone.
        return static_cast<bool>(spawned = SpawnUi<T>(key, position));
    }

    template <class T>
    static bool TrySpawnEffect(std::string_view key, Vec3 position, Quat rotation, Ref<T>& spawned) {
        return static_cast<bool>(spawned = SpawnEffect<T>(key, position, rotation));
    }

    template <class T>
    static bool TrySpawnEtcObject(std::string_view key, Vec3 position, Quat rotation, Ref<T>& spawned) {
        return static_cast<bool>(spawned = SpawnEtcObject<T>(key, position, rotation));
    }

private:
    template <class T>
    static Ref<T> PartOf(Ref<Object> object) {
        // Decided at compile time: for `T` = Object the lookup branch is discarded, so
        // FindComponent is not instantiated for Object.
        if constexpr (std::same_as<T, Object>) {
            return object;
        } else {
            return object ? object->FindComponent<T>() : nullptr;
        }
    }

    // Goes from the unit to its object and searches there, so `T` may be a component beside the
    // unit and not just the unit's own type. The unit classes are only declared in this header;
    // code that instantiates this needs the full definition of `Kind` for GetObject.
    template <class T, class Kind>
    static Ref<T> PartOfUnit(const Ref<Kind>& unit) {
        return unit ? PartOf<T>(unit->GetObject()) : nullptr;
    }
};

}  // namespace duelgate
