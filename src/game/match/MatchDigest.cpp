#include "game/match/MatchDigest.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/Unit.h"
#include "game/match/PlayerInfo.h"
#include "platform/text/Format.h"

namespace duelgate {

namespace {

constexpr float kTileSize = 2;

/// The tiles of the field have their edges at even x and odd z, so a unit that stands on a tile's centre is far from
/// an edge. Rounded to tenths first, as positions travel.
int Tile(float coordinate, float edgeOffset) {
    const float tenths = std::round(coordinate * 10) / 10;
    return static_cast<int>(std::floor((tenths + edgeOffset) / kTileSize));
}

struct UnitEntry {
    std::string key;
    int side = 0;
    int hp = 0;
    int tileX = 0;
    int tileZ = 0;

    auto Order() const { return std::tie(side, key, tileX, tileZ, hp); }
    bool operator<(const UnitEntry& other) const { return Order() < other.Order(); }
};

std::string SideDigest(FieldType side) {
    const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(side);
    const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch();
    const Ref<Nexus> nexus = map ? map->GetPortal(side) : Ref<Nexus>();
    return Format("{0} cost {1} nexus {2}", NameOf(side), info ? info->haveCost.Get() : -1,
                  nexus ? nexus->NowHp() : -1);
}

}  // namespace

std::string MatchDigest() {
    std::vector<UnitEntry> entries;
    for (const Ref<Unit>& unit : Unit::GetAllUnits()) {
        if (!unit || !unit->isActive || unit->isDie) continue;
        const Vec3 at = unit->Position();
        entries.push_back(
            {unit->unitKey, static_cast<int>(unit->ownerFieldType.Get()), unit->nowHp, Tile(at.x, 0), Tile(at.z, 1)});
    }
    std::sort(entries.begin(), entries.end());
    std::string digest = SideDigest(FieldType::NORTH) + "; " + SideDigest(FieldType::SOUTH) + ";";
    for (const UnitEntry& entry : entries) {
        digest += Format(" {0}/{1}/{2}@{3},{4}", entry.key, entry.side, entry.hp, entry.tileX, entry.tileZ);
    }
    return digest;
}

}  // namespace duelgate
