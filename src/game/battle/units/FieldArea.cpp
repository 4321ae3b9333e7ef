/*
 * Turns points of the ground into cells of the two placement halves and back, checks points
 * against those halves, and picks a free cell at random for a unit. Waking takes the shared tile
 * sizes from the box collider and starting measures the two corners, so the conversions depend on
 * both having run. They reach the corners and tile counts through the one `instance`, which the
 * last grid to wake takes over. The random pick uses none of that state: it works from a
 * generator, a grid size and a test for free cells.
 */
#include "game/battle/units/FieldArea.h"

#include <algorithm>
#include <cmath>

#include "game/battle/units/AllocatedGridPosInfo.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/UnitData.h"
#include "game/core/GlobalGameData.h"
#include "game/match/GameManagerBase.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/object/Fields.h"
#include "platform/physics/Collider.h"

namespace duelgate {

REGISTER_COMPONENT(FieldArea);

namespace {

constexpr std::string_view kNotImplemented = "FieldArea : {0}, FieldType({1}) is not implemented.";

/// Half-way values go to the even neighbour, as the snapping of a touch expects.
float RoundHalfToEven(float value) {
    // `nearbyint` follows the current rounding mode, which is half-to-even by default: 2.5 gives 2
    // and 3.5 gives 4, where `std::round` would give 3 and 4.
    return std::nearbyint(value);
}

/// A footprint of an odd size is centred in a tile, and one exactly on a grid line goes to the lower half-tile.
float SnapToTileCentre(float tiles) {
    const float rounded = RoundHalfToEven(tiles);
    // 3.2 rounds to 3 and lies above it, so it gives 3.5; 3.7 rounds to 4 and lies below it, so it
    // gives 3.5 too. Exactly 3 gives 2.5.
    return tiles <= rounded ? rounded - 0.5f : rounded + 0.5f;
}

float ClampFootprint(float cell, float half, float count) {
    if (cell <= half) return half;
    if (cell >= count - half) return count - half;
    return cell;
}

}  // namespace

void FieldArea::Describe(Fields& fields) {
    fields.Optional("tileXcount", tileXcount);
    fields.Optional("tileZcount", tileZcount);
    fields.Optional("fieldGrid", fieldGrid);
}

void FieldArea::OnWake() {
    instance = this;
    areaObject = GetObject();
    fieldCollider = FindComponent<BoxCollider>();
    if (!fieldCollider) {
        Log::Error("{0}, the grid has no box collider.", Here());
        // Without a collider the static sizes keep the values they had, and `OnStart` leaves both
        // corners at zero.
        return;
    }
    // A collider 24 units wide with 12 columns gives tiles of 2 units. The counts divide here, so
    // they must not be zero.
    tileSizeX = fieldCollider->size.x / tileXcount;
    tileSizeZ = fieldCollider->size.z / tileZcount;
    tileSizeAvg = (tileSizeX + tileSizeZ) * 0.5f;
    tileSizeXinverse = 1 / tileSizeX;
    tileSizeZinverse = 1 / tileSizeZ;
    tileSizeInverseAvg = (tileSizeXinverse + tileSizeZinverse) * 0.5f;
}

void FieldArea::OnStart() {
    const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch();
    if (!map || !fieldCollider) return;
    const Vec3 size = fieldCollider->size;
    const auto cornerOf = [size](const Ref<PlayerField>& field) {
        // `GridPos` is taken as the centre of the half: a centre x of 0 and a width of 24 put the
        // corner at -12. The height is dropped, so both corners lie at zero height.
        return Vec3{field->GridPos.x - size.x * 0.5f, 0, field->GridPos.z - size.z * 0.5f};
    };
    if (const Ref<PlayerField> south = map->GetField(FieldType::SOUTH)) southLeftBottom = cornerOf(south);
    if (const Ref<PlayerField> north = map->GetField(FieldType::NORTH)) northLeftBottom = cornerOf(north);
}

// Works in tiles from the corner of the half: first snap, then clamp, then back to world units.
// The clamp moves by whole tiles from a snapped value, so the result stays aligned. A side other
// than NORTH is measured from SOUTH's corner. A grid must have woken, since `instance` is used
// unchecked.
Vec3 FieldArea::GetAllocatePositionFromInputPos(FieldType fieldType, Vec3 inputPos, int unitSize) {
    const Vec3 corner = fieldType == FieldType::NORTH ? instance->northLeftBottom : instance->southLeftBottom;
    const Vec3 d = inputPos - corner;
    const float a = d.x * tileSizeXinverse;
    const float b = d.z * (1 / tileSizeZ);
    float column = 0;
    float row = 0;
    // An even footprint has its centre on a grid line: 2 tiles centred on 4 cover 3 to 5. An odd
    // one has it in the middle of a tile: 3 tiles centred on 4.5 cover 3 to 6.
    if (unitSize % 2 == 0) {
        column = RoundHalfToEven(a);
        row = RoundHalfToEven(b);
    } else {
        column = SnapToTileCentre(a);
        row = SnapToTileCentre(b);
    }
    const float half = static_cast<float>(unitSize) * 0.5f;
    column = ClampFootprint(column, half, instance->tileXcount);
    row = ClampFootprint(row, half, instance->tileZcount);
    return Vec3{column * tileSizeX, d.y, row * tileSizeZ} + corner;
}

Vec3 FieldArea::GetAllocatePosFromGridPos(int gridPosX, int gridPosY, FieldType fieldType) {
    if (fieldType == FieldType::SOUTH) {
        // Mirrors the cell: with 12 columns, cell 3 lies 9 tiles from the corner, which is 18
        // units with tiles of 2. Cell 0 lands on the far edge.
        const float column = std::trunc(std::abs(static_cast<float>(gridPosX) - instance->tileXcount));
        const float row = std::trunc(std::abs(static_cast<float>(gridPosY) - instance->tileZcount));
        return Vec3{column * tileSizeX, 0, row * tileSizeZ} + instance->southLeftBottom;
    }
    // Any side but the two halves is logged and then handled as NORTH, so the caller still gets a
    // position.
    if (fieldType != FieldType::NORTH) Log::Error(kNotImplemented, ThisMethod(), fieldType);
    return Vec3{static_cast<float>(gridPosX) * tileSizeX, 0, static_cast<float>(gridPosY) * tileSizeZ} +
           instance->northLeftBottom;
}

IntVector2 FieldArea::GetGridPosFromAllocatePos(Vec3 allocatePos, FieldType fieldType) {
    constexpr float kCellsPerUnit = 0.5f;
    if (fieldType == FieldType::SOUTH) {
        const Vec3 d = (allocatePos - instance->southLeftBottom) * kCellsPerUnit;
        // Undoes the mirroring: 18 units from the corner are 9 cells, and 12 - 9 gives cell 3.
        // Both values are floats, so `IntVector2` truncates them, and 3.4 becomes 3.
        return {instance->tileXcount - d.x, instance->tileZcount - d.z};
    }
    if (fieldType != FieldType::NORTH) Log::Error(kNotImplemented, ThisMethod(), fieldType);
    const Vec3 d = (allocatePos - instance->northLeftBottom) * kCellsPerUnit;
    return {d.x, d.z};
}

bool FieldArea::IsOnOwnGrid(FieldType fieldType, Vec3 position) {
    if (!instance || !std::isfinite(position.x) || !std::isfinite(position.z)) return false;
    if (fieldType != FieldType::NORTH && fieldType != FieldType::SOUTH) return false;
    const Vec3 corner = fieldType == FieldType::NORTH ? instance->northLeftBottom : instance->southLeftBottom;
    const float x = position.x - corner.x;
    const float z = position.z - corner.z;
    // Both edges count as inside, so a point exactly on the outer line is accepted.
    return x >= 0 && x <= instance->tileXcount * tileSizeX && z >= 0 && z <= instance->tileZcount * tileSizeZ;
}

bool FieldArea::IsOnField(Vec3 position) {
    if (!instance || !std::isfinite(position.x) || !std::isfinite(position.z)) return false;
    const Vec3 size{instance->tileXcount * tileSizeX, 0, instance->tileZcount * tileSizeZ};
    const Vec3& north = instance->northLeftBottom;
    const Vec3& south = instance->southLeftBottom;
    // Spans from the lower corner to the higher corner plus one length, whichever half comes
    // first. Starts of -20 and 4 with a length of 16 accept -20 to 20, including the gap from -4
    // to 4.
    const auto within = [](float value, float start, float otherStart, float length) {
        return value >= std::min(start, otherStart) && value <= std::max(start, otherStart) + length;
    };
    return within(position.x, north.x, south.x, size.x) && within(position.z, north.z, south.z, size.z);
}

Vec3 FieldArea::GetFieldBasePos(Vec3 pos, FieldType fieldType) {
    // The sign of all three components flips for NORTH, the height included.
    return fieldType == FieldType::NORTH ? -pos : pos;
}

Vec3 FieldArea::GetFieldForward(FieldType fieldType) {
    switch (fieldType) {
        case FieldType::SOUTH: return {0, 0, -1};
        case FieldType::NORTH: return {0, 0, 1};
        // `NONE` is an expected value with no direction, so it gives the zero vector without the
        // error that an unknown side logs.
        case FieldType::NONE: return Vec3{0};
        default: Log::Error(kNotImplemented, ThisMethod(), fieldType); return Vec3{0};
    }
}

bool FieldArea::IsFieldArea(const Object& targetObject) {
    return areaObject && areaObject.Get() == &targetObject;
}

void FieldArea::SetActiveGrid(bool isActive) {
    if (instance && instance->fieldGrid) instance->fieldGrid->SetActive(isActive);
}

void FieldArea::SetFieldAreaTransform(Ref<Object> parent, Vec3 worldPos) {
    if (!areaObject) return;
    areaObject->SetParent(parent);
    areaObject->SetLocalPosition(Vec3{0});
    areaObject->SetLocalRotation(kNoRotation);
    // The world position is set last and so replaces the zero local position. The cleared local
    // rotation stays, which keeps the grid aligned with its new parent.
    areaObject->SetPosition(worldPos);
}

std::optional<IntVector2> FieldArea::TryGetRandomGridPos(int startGridPosZ, const CharacterData& cData,
                                                         const AllocatedGridPosInfo& allocatedGridPosInfo) {
    return TryGetRandomGridPos(GameManagerBase::MatchRandom(), startGridPosZ, cData, allocatedGridPosInfo.GridXCount(),
                               allocatedGridPosInfo.GridZCount(),
                               [&](int x, int z) { return allocatedGridPosInfo.CheckCanAllocate(x, z); });
}

std::optional<IntVector2> FieldArea::TryGetRandomGridPos(Random& random, int startGridPosZ, const CharacterData& cData,
                                                         int gridXCount, int gridZCount,
                                                         const std::function<bool(int x, int z)>& canAllocate) {
    const int X = gridXCount;
    const int Z = gridZCount;
    const auto searchRow = [&](int row, bool isNarrow) -> std::optional<IntVector2> {
        // One number is drawn for each row searched, so a change to the order or number of rows
        // also changes what later draws from the same generator give.
        const int start = random.Int(0, isNarrow ? X - 4 : X - 1);
        for (int i = 0; i <= X - 2; ++i) {
            // With 12 columns the wide search covers columns 1 to 11, each tried once in the 11
            // passes. The narrow one covers columns 3 to 8, so some are tried twice; its modulus
            // needs more than 6 columns.
            const int x = isNarrow ? (start + i) % (X - 6) + 3 : (start + i) % (X - 1) + 1;
            if (canAllocate(x, row)) return IntVector2{x, row};
        }
        return std::nullopt;
    };
    // Every second row from `from`, toward the middle (up) or the back (down).
    const auto walk = [&](int from, bool isUp, bool isNarrow) -> std::optional<IntVector2> {
        // With 8 rows, a start at 3 gives 3, 5, 7 going up and 3, 1 going down. Row 0 and the rows
        // between are never tried, so the pick can fail while cells are still free.
        for (int row = from; isUp ? row < Z : row > 0; row += isUp ? 2 : -2) {
            if (auto cell = searchRow(row, isNarrow)) return cell;
        }
        return std::nullopt;
    };
    // The second direction is walked only if the first finds nothing. It searches the starting row
    // again, from a new random column.
    const auto bothWays = [&](int from, bool upFirst, bool isNarrow) {
        if (auto cell = walk(from, upFirst, isNarrow)) return cell;
        return walk(from, !upFirst, isNarrow);
    };

    // `std::clamp` needs its bounds in order, so the grid must have at least 2 rows.
    int z0 = std::clamp(startGridPosZ, 1, Z - 1);
    const bool isBuilding = GlobalGameData::GetUnitType(cData.unitKey) == EUnitType::Building;
    // These two keys draw their starting row at random and use the narrow columns. The cap keeps
    // the row on the grid: with `z0` 4 and 8 rows, a draw of 8 becomes 7.
    if (cData.unitKey == "C2005") {
        return bothWays(std::min(random.Int(z0, z0 + 5), Z - 1), true, true);
    }
    if (cData.unitKey == "C2001") {
        return bothWays(std::min(random.Int(std::max(1, z0 - 5), z0 + 5), Z - 1), true, true);
    }
    if (cData.IsMeleeUnitData()) {
        // Faster melee units start further back: from `z0` 5, a speed of 3 starts at row 1 and a
        // speed of 2.5 at row 3. The faster case must be tested first, because it also meets the
        // slower limit.
        if (!isBuilding && cData.moveSpeed >= 2.8f) {
            z0 = std::max(1, z0 - 4);
        } else if (!isBuilding && cData.moveSpeed >= 2.4f) {
            z0 = std::max(1, z0 - 2);
        }
        return bothWays(z0, true, false);
    }
    // Other units search toward the back first: from `z0` 5 a non-building starts at 3 and tries
    // 3, 1, then 3, 5, 7. A building starts at its own row.
    if (!isBuilding) z0 = std::max(1, z0 - 2);
    return bothWays(z0, false, false);
}

}  // namespace duelgate
