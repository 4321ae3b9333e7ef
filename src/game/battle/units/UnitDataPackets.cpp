/*
 * Ties a wave packet to its JSON names, unrolls its counts per level into one entry per monster,
 * and formats a unit's numbers for the log.
 */
#include "game/battle/units/UnitDataPackets.h"

#include <algorithm>

#include "platform/text/Json.h"

namespace duelgate {

std::string UnitDataPacket::GetLog() const {
    return Format(
        "## Unit Data Packet ({0}) ##\n# UnitKey : {0}\n# Hp : {1}\n# Damage : {2}~{3}\n# AttackSpeed : {4}\n"
        "# AttackRange : {5}\n# SightArea : {6}\n# SplashArea : {7}\n###############\n",
        unitKey, hp, MinDamage, MaxDamage, attackSpeed, attackRange, SightArea, SplashArea);
}

void MonsterWaveDataPacket::Map(JsonFields& fields) {
    fields("round", round);
    fields("rewardcost", rewardcost);
    fields("lv1", lv1);
    fields("lv2", lv2);
    fields("lv3", lv3);
    fields("lv4", lv4);
    fields("lv5", lv5);
    fields("lv6", lv6);
    fields("boss", boss);
}

MonsterWaveData::MonsterWaveData(const MonsterWaveDataPacket& packet)
    : round(packet.round), rewardcost(packet.rewardcost), boss(packet.boss) {
    int level = 0;
    for (const int count : {packet.lv1, packet.lv2, packet.lv3, packet.lv4, packet.lv5, packet.lv6}) {
        // The level advances even when a count is 0: counts of 2, 0, 1, 0, 0, 0 give 1, 1, 3. A
        // negative count is raised to 0, as it would otherwise convert to a huge size.
        lvCount.insert(lvCount.end(), std::max(count, 0), ++level);
    }
}

}  // namespace duelgate
