/*
 * Forwards spawn calls to a factory built for that one call and hands back its result unchanged,
 * so nothing is kept between calls. Characters, sub-characters and monsters share UnitFactory,
 * while spells and projectiles have a factory each. The caller's spawner is passed on for units
 * and spells.
 */
#include "game/battle/units/SpawnMaster.h"

#include "game/battle/skills/Spell.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/Projectile.h"
#include "game/battle/units/SubCharacter.h"
#include "game/battle/units/UnitFactory.h"

namespace duelgate {

Ref<Character> SpawnMaster::SpawnCharacter(IObjectSpawner& spawner, const std::string& key, int level,
                                           EPositionState posState, Vec3 position, Quat rotation, FieldType owner) {
    return UnitFactory().SpawnCharacter(spawner, key, level, posState, position, rotation, owner);
}

Ref<SubCharacter> SpawnMaster::SpawnSubCharacter(IObjectSpawner& spawner, const std::string& key, int level,
                                                 Vec3 position, Quat rotation, FieldType owner,
                                                 EPositionState parentState) {
    return UnitFactory().SpawnSubCharacter(spawner, key, level, position, rotation, owner, parentState);
}

// Takes no position, unlike the other spawns, so a caller can't choose the monster's place through
// this call.
Ref<Monster> SpawnMaster::SpawnMonster(IObjectSpawner& spawner, const std::string& key, Quat rotation, int level,
                                       FieldType owner) {
    return UnitFactory().SpawnMonster(spawner, key, rotation, level, owner);
}

Ref<Object> SpawnMaster::SpawnSpell(IObjectSpawner& spawner, FieldType owner, const std::string& key, int level,
                                    Vec3 position, Quat rotation) {
    return SpellFactory().Spawn(spawner, owner, key, level, position, rotation);
}

// Takes no spawner, owner or level: only the key and the placement reach the factory.
Ref<Object> SpawnMaster::SpawnProjectile(const std::string& key, Vec3 position, Quat rotation) {
    return ProjectileFactory().Spawn(key, position, rotation);
}

}  // namespace duelgate
