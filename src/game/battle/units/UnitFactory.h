#pragma once

#include <string>

#include "game/battle/units/EPositionState.h"
#include "game/battle/units/FieldType.h"
#include "platform/math/Vector.h"
#include "platform/object/Ref.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Character;
class IObjectSpawner;
class Monster;
class SubCharacter;
class Unit;

NAMED_ENUM(EFactoryType, Character, Monster, Hero, SubSummonCharacter);

/// Takes a unit from the spawner and fills it: owner, first position state, stat row and skills. The spawner then
/// initialises, registers, places and activates it.
// PENDING: bodies
class UnitFactory {
public:
    Ref<Character> SpawnCharacter(IObjectSpawner& spawner, const std::string& key, int level, EPositionState posState,
                                  Vec3 position, Quat rotation, FieldType owner);
    Ref<SubCharacter> SpawnSubCharacter(IObjectSpawner& spawner, const std::string& key, int level, Vec3 position,
                                        Quat rotation, FieldType owner, EPositionState parentState);

    /// At the parking position, whatever the caller has in mind.
    Ref<Monster> SpawnMonster(IObjectSpawner& spawner, const std::string& key, Quat rotation, int level,
                              FieldType owner);

    /// The one place where a spawned unit gets its row and its skills, and comes back to life.
    static void SetData(EFactoryType type, const std::string& key, Unit& unit, int level);
};

}  // namespace duelgate
