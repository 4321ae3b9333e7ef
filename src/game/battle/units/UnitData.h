#pragma once

#include <string>

namespace duelgate {

class JsonFields;

/// The numbers of a unit at one level. Distances are in tiles.
struct UnitData {
    /// From this attack range on, a unit counts as ranged.
    static constexpr float kRangedFromTiles = 4;

    std::string unitKey;
    int Damage = 1;
    int hp = 1;
    float attackSpeed = 1;  ///< Stretches the time of an attack: larger is slower.
    int SightArea = 1;
    float attackRange = 1;
    int SplashArea = 0;
    int cost = 1;         ///< In whole points.
    float moveSpeed = 1;  ///< Tiles a second.
    std::string skillSlot_1;
    std::string skillSlot_2;

    bool IsMeleeUnitData() const { return attackRange < kRangedFromTiles; }
    std::string GetLog() const;
    void Map(JsonFields& fields);
};

/// Of a character, a building or a sub-character.
struct CharacterData : UnitData {};

struct MonsterData : UnitData {};

}  // namespace duelgate
