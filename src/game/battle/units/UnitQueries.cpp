// The range queries through which skills, spells, zones and the computer opponent find units, on the server.

#include <cmath>

#include "game/battle/skills/Spell.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitStateController.h"
#include "game/match/GameManagerBase.h"
#include "platform/physics/Queries.h"

namespace duelgate {
namespace {

/// 0 or 1, never -1: a tie broken by a draw.
int RandomTie() {
    return GameManagerBase::MatchRandom().Int(0, 2);
}

// A plain cast to int would turn a difference of 0.3 into 0 and lose the order, so only the sign
// is kept.
int Sign(float difference) {
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

/// Negative puts `a` first.
int Compare(EUnitSortOrderType order, const Unit& finder, const Unit& a, const Unit& b) {
    switch (order) {
        // Gives -1, 0 or 1 without looking at the units. Two calls for the same pair may disagree,
        // so a caller cannot count on a consistent order.
        case EUnitSortOrderType::Random: return GameManagerBase::MatchRandom().Int(-1, 2);
        case EUnitSortOrderType::HpRateAscending: {
            // Both values are cast before dividing, so 50 of 200 gives 0.25 and not the 0 of an
            // integer division.
            const float rateA = static_cast<float>(a.nowHp) / static_cast<float>(a.GetMaxHp());
            const float rateB = static_cast<float>(b.nowHp) / static_cast<float>(b.GetMaxHp());
            return rateA == rateB ? RandomTie() : Sign(rateA - rateB);
        }
        case EUnitSortOrderType::HpAscending: return a.nowHp == b.nowHp ? RandomTie() : (a.nowHp < b.nowHp ? -1 : 1);
        case EUnitSortOrderType::DamageDescending: {
            // A unit without a stat row counts as 0 damage and so comes after those that deal any.
            const int damageA = a.data ? a.data->Damage : 0;
            const int damageB = b.data ? b.data->Damage : 0;
            return damageA == damageB ? RandomTie() : (damageA > damageB ? -1 : 1);
        }
        case EUnitSortOrderType::DistanceDescending: {
            const float distanceA = Distance(finder.Position(), a.Position());
            const float distanceB = Distance(finder.Position(), b.Position());
            // The operands are swapped to put the farther unit first: with a at 3 and b at 5 the
            // sign of 2 is 1, and b leads.
            return distanceA == distanceB ? RandomTie() : Sign(distanceB - distanceA);
        }
        default: return a.unitKey.compare(b.unitKey) < 0 ? -1 : a.unitKey == b.unitKey ? 0 : 1;
    }
}

// Reads the flags of findType in opposite pairs. A pair restricts only when exactly one of its two
// flags is set; both or neither lets either kind through. With Enemy alone a unit of the reference
// side fails, while OurSide and Enemy together accept both sides. Spell stones fail whatever the
// flags.
bool CommonFilter(FieldType reference, const Unit& target, EUnitFindType findType) {
    if (target.IsSpellStone) return false;
    const bool ourSide = HasAny(findType, EUnitFindType::OurSide);
    const bool enemy = HasAny(findType, EUnitFindType::Enemy);
    if (ourSide != enemy) {
        const bool same = target.ownerFieldType == reference;
        if (ourSide && !same) return false;
        if (enemy && same) return false;
    }
    const bool buildings = HasAny(findType, EUnitFindType::BuildingUnit);
    const bool nonBuildings = HasAny(findType, EUnitFindType::NonBuildingUnit);
    if (buildings != nonBuildings) {
        if (nonBuildings && target.IsBuilding) return false;
        if (buildings && !target.IsBuilding) return false;
    }
    const bool damaged = HasAny(findType, EUnitFindType::Damaged);
    const bool nonDamaged = HasAny(findType, EUnitFindType::NonDamaged);
    if (damaged != nonDamaged) {
        if (nonDamaged && target.nowHp < target.GetMaxHp()) return false;
        if (damaged && target.nowHp >= target.GetMaxHp()) return false;
    }
    const bool melee = HasAny(findType, EUnitFindType::MeleeUnit);
    const bool ranged = HasAny(findType, EUnitFindType::RangeUnit);
    if (melee != ranged) {
        const float range = target.GetAttackRange();
        // Melee is a range above 0 and up to 3 average tiles, ranged is 4 tiles or more. With a
        // tile of 2, a range of 6 is melee, 8 is ranged, and 7 matches neither filter when it is
        // used alone.
        if (melee && (range > 3 * FieldArea::tileSizeAvg || range <= 0)) return false;
        if (ranged && range < 4 * FieldArea::tileSizeAvg) return false;
    }
    return true;
}

bool InvisibilityFilter(const Unit& target, EUnitFindType findType) {
    return HasAny(findType, EUnitFindType::IncludeInvisivleUnit) || !target.IsInvisible();
}

}  // namespace

LayerMask Unit::UnitLayers() {
    return LayerMask(Layer(kUnitLayerName));
}

// Collects the units whose objects touch the sphere, in the order the physics query reports them.
// Objects without a Unit are skipped, and the search in found keeps a unit from being listed
// twice.
std::vector<Ref<Unit>> Unit::UnitsInSphere(Vec3 centre, float range, LayerMask layers) {
    std::vector<Ref<Unit>> found;
    for (const Ref<Object>& object : FindTouchingSphere(centre, range, layers)) {
        const Ref<Unit> unit = object ? object->FindComponent<Unit>() : Ref<Unit>();
        if (unit && std::ranges::find(found, unit) == found.end()) found.push_back(unit);
    }
    return found;
}

std::vector<Ref<Unit>> Unit::UnitsInBox(const Object& origin, float width, float dist) {
    // The box begins at the origin and reaches forward, so its centre lies half the distance
    // ahead. Width 2 and distance 6 give a centre 3 ahead and half sizes 1, 1 and 3: it covers 0
    // to 6 ahead and 1 to either side.
    const OrientedBox box{origin.Position() + origin.Forward() * (dist / 2), Vec3(width / 2, width / 2, dist / 2),
                          origin.Rotation()};
    std::vector<Ref<Unit>> found;
    for (const Ref<Object>& object : FindTouchingBox(box, UnitLayers())) {
        const Ref<Unit> unit = object ? object->FindComponent<Unit>() : Ref<Unit>();
        if (unit && std::ranges::find(found, unit) == found.end()) found.push_back(unit);
    }
    return found;
}

int Unit::CompareForOrder(EUnitSortOrderType orderType, const Unit& finder, const Unit& a, const Unit& b) {
    return Compare(orderType, finder, a, b);
}

bool Unit::CompareToUnitFindType(const Unit& finder, const Unit& target, EUnitFindType findType) {
    if (!CommonFilter(finder.ownerFieldType, target, findType)) return false;
    if (!HasAny(findType, EUnitFindType::IncludeFinder) && finder.NetId() == target.NetId()) return false;
    return InvisibilityFilter(target, findType);
}

// A spell supplies only its owner's side. There is no finder to leave out, so IncludeFinder plays
// no part here.
bool Unit::CompareToUnitFindType(const Spell& spell, const Unit& target, EUnitFindType findType) {
    return CommonFilter(spell.ownerFieldType, target, findType) && InvisibilityFilter(target, findType);
}

bool Unit::CompareToUnitFindType(FieldType fieldType, const Unit& target, EUnitFindType findType) {
    return CommonFilter(fieldType, target, findType) && InvisibilityFilter(target, findType);
}

bool Unit::IsExistTargetAtRangeFromUnit(const Unit& finder, float range, EUnitFindType findType) {
    return IsExistTargetAtRangeFromUnit<Unit>(finder, range, findType);
}

bool Unit::TryFindUnitAtRangeFromUnit(const Unit& finder, float range, std::vector<Ref<Unit>>& targets,
                                      EUnitFindType findType) {
    return TryFindAllUnitsAtRangeFromUnit<Unit>(finder, range, targets, findType);
}

bool Unit::TryFindUnitAtRangeFromSpell(const Spell& spell, Vec3 orgPos, float range, std::vector<Ref<Unit>>& targets,
                                       EUnitFindType findType) {
    // The list is emptied first, so earlier results are lost even when nothing is found.
    targets.clear();
    for (const Ref<Unit>& unit : UnitsInSphere(orgPos, range, UnitLayers())) {
        // The sphere query reports a unit as soon as its edge touches, so the distance to its
        // position is checked as well. With range 5, a unit at 5.4 whose collider reaches in to
        // 4.9 is dropped; one at exactly 5 stays.
        if (CompareToUnitFindType(spell, *unit, findType) && Distance(orgPos, unit->Position()) <= range) {
            targets.push_back(unit);
        }
    }
    return !targets.empty();
}

bool Unit::TryFindUnitAtRangeFromPos(const Unit& finder, Vec3 orgPos, float range, std::vector<Ref<Unit>>& targets,
                                     EUnitFindType findType) {
    targets.clear();
    for (const Ref<Unit>& unit : UnitsInSphere(orgPos, range, UnitLayers())) {
        if (CompareToUnitFindType(finder, *unit, findType) && Distance(orgPos, unit->Position()) <= range) {
            targets.push_back(unit);
        }
    }
    return !targets.empty();
}

bool Unit::TryFindUnitAtRangeFromPos(FieldType fieldType, Vec3 orgPos, float range, std::vector<Ref<Unit>>& targets,
                                     EUnitFindType findType) {
    targets.clear();
    for (const Ref<Unit>& unit : UnitsInSphere(orgPos, range, UnitLayers())) {
        if (CompareToUnitFindType(fieldType, *unit, findType) && Distance(orgPos, unit->Position()) <= range) {
            targets.push_back(unit);
        }
    }
    return !targets.empty();
}

bool Unit::TryFindSortedUnitAtRangeFromUnit(const Unit& finder, float range, int targetCount,
                                            std::vector<Ref<Unit>>& targets, EUnitFindType findType,
                                            EUnitSortOrderType orderType) {
    return TryFindSortedAllUnitsAtRangeFromUnit<Unit>(finder, range, targetCount, targets, findType, orderType);
}

bool Unit::TryFindUnitAtStraightRangeFromUnit(const Unit& finder, float width, float dist,
                                              std::vector<Ref<Unit>>& targets, EUnitFindType findType) {
    return TryFindUnitAtStraightRangeFromPos(finder, *finder.GetObject(), width, dist, targets, findType);
}

// Touching the box is enough here: unlike the sphere queries there is no further check of the
// unit's position.
bool Unit::TryFindUnitAtStraightRangeFromPos(const Unit& finder, const Object& orgTransform, float width, float dist,
                                             std::vector<Ref<Unit>>& targets, EUnitFindType findType) {
    targets.clear();
    for (const Ref<Unit>& unit : UnitsInBox(orgTransform, width, dist)) {
        if (CompareToUnitFindType(finder, *unit, findType)) targets.push_back(unit);
    }
    return !targets.empty();
}

// Looks for the character with the most matching units around it. Characters of both sides are
// candidates, since finderField only filters the units that are counted. The comparison is strict,
// so the first of equals wins: counts 2, 4, 4 pick the second character. With minTargetCount 5
// that same search returns false, yet target still holds it, so the result must be checked before
// target is used.
bool Unit::TryFindUnitAtMostUnitsNearby(FieldType finderField, float range, EUnitFindType findType,
                                        Ref<Character>& target, int minTargetCount) {
    int best = -1;
    target = nullptr;
    const auto& characters = GetAllCharacters();
    for (size_t i = 0; i < characters.size(); ++i) {
        const Ref<Character> character = characters[i];
        if (!character || !character->IsTargetable()) continue;
        std::vector<Ref<Unit>> found;
        if (TryFindUnitAtRangeFromPos(finderField, character->Position(), range, found, findType) &&
            static_cast<int>(found.size()) > best) {
            target = character;
            best = static_cast<int>(found.size());
        }
    }
    return target && best >= minTargetCount;
}

}  // namespace duelgate
