#pragma once

#include <string>
#include <vector>

#include "platform/replication/WireFields.h"

namespace duelgate {

class JsonFields;

// The units of the match's game-data message, with their fields in wire order.

struct MonsterDataPacket {
    std::string unitKey;
    int damage = 0;
    int hp = 0;
    float attackSpeed = 0;
    int SightArea = 0;
    float attackRange = 0;
    int SplashArea = 0;
    float moveSpeed = 0;

    WIRE_FIELDS(unitKey, damage, hp, attackSpeed, SightArea, attackRange, SplashArea, moveSpeed);
};

struct CharacterDataPacket {
    std::string unitKey;
    int damage = 0;
    int hp = 0;
    float attackSpeed = 0;
    int SightArea = 0;
    float attackRange = 0;
    int SplashArea = 0;
    float moveSpeed = 0;
    int cost = 0;
    int attackAngle = 0;
    int skillCount = 0;

    WIRE_FIELDS(unitKey, damage, hp, attackSpeed, SightArea, attackRange, SplashArea, moveSpeed, cost, attackAngle,
                skillCount);
};

/// A unit's numbers for the log.
struct UnitDataPacket {
    std::string unitKey;
    int MinDamage = 0;
    int MaxDamage = 0;
    int hp = 0;
    float attackSpeed = 0;
    int SightArea = 0;
    float attackRange = 0;
    int SplashArea = 0;

    std::string GetLog() const;
};

/// A wave as the backend sends it: how many monsters of each level it has.
struct MonsterWaveDataPacket {
    int round = 0;
    int rewardcost = 0;
    int lv1 = 0, lv2 = 0, lv3 = 0, lv4 = 0, lv5 = 0, lv6 = 0;
    int boss = 0;

    void Map(JsonFields& fields);
};

struct MonsterWaveData {
    explicit MonsterWaveData(const MonsterWaveDataPacket& packet);

    int round;
    int rewardcost;
    std::vector<int> lvCount;  ///< The level of each monster, lowest first.
    int boss;
};

}  // namespace duelgate
