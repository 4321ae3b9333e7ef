#pragma once

#include <functional>
#include <optional>

#include "game/battle/units/FieldType.h"
#include "game/battle/units/IntVector2.h"
#include "platform/object/Component.h"

namespace duelgate {

class AllocatedGridPosInfo;
class BoxCollider;
class Random;
struct CharacterData;

/// The placement grid of the match scene. Its tile sizes are the unit of every distance in the tables. Cells count
/// from the back edge of each half toward the middle, so SOUTH's numbering is mirrored in both axes.
///
/// The members are static: every caller reaches the grid through the class. On a client the grid object moves onto
/// the local player's half; the corners of both halves are measured once, when it starts, and do not move with it.
class FieldArea : public Component {
public:
    /// World units to a tile, the unit of every distance in the tables.
    static inline float tileSizeAvg = 2;

    static inline float tileSizeX = 2;
    static inline float tileSizeZ = 2;
    static inline float tileSizeXinverse = 0.5f;
    static inline float tileSizeZinverse = 0.5f;

    /// The mean of the two inverses, not the inverse of `tileSizeAvg`.
    static inline float tileSizeInverseAvg = 0.5f;

    void Describe(Fields& fields) override;

    static Ref<FieldArea> fieldArea() { return instance; }
    float TileXCount() const { return tileXcount; }
    float TileZCount() const { return tileZcount; }

    /// Snaps a touch so that a footprint of `unitSize` tiles lies inside the half.
    static Vec3 GetAllocatePositionFromInputPos(FieldType fieldType, Vec3 inputPos, int unitSize);
    static Vec3 GetAllocatePosFromGridPos(int gridPosX, int gridPosY, FieldType fieldType);

    /// With a fixed 0.5 cells to a world unit, which recorded play and the tutorial rely on.
    static IntVector2 GetGridPosFromAllocatePos(Vec3 allocatePos, FieldType fieldType);

    /// Whether a point of the ground is finite and on the side's own half, by that half's corner and the tile counts.
    /// The placement commands accept no other point.
    static bool IsOnOwnGrid(FieldType fieldType, Vec3 position);

    /// Whether a point of the ground is finite and within the field: both halves and the ground between them, the
    /// ground that takes a spell's cast.
    static bool IsOnField(Vec3 position);

    static Vec3 GetFieldBasePos(Vec3 pos, FieldType fieldType);
    static Vec3 GetFieldForward(FieldType fieldType);
    static bool IsFieldArea(const Object& targetObject);
    static void SetActiveGrid(bool isActive);
    static void SetFieldAreaTransform(Ref<Object> parent, Vec3 worldPos);
    static std::optional<IntVector2> TryGetRandomGridPos(int startGridPosZ, const CharacterData& cData,
                                                         const AllocatedGridPosInfo& allocatedGridPosInfo);

    /// The same pick with a given generator, on a grid of `gridXCount` × `gridZCount` cells of which `canAllocate`
    /// says whether a cell is free.
    static std::optional<IntVector2> TryGetRandomGridPos(Random& random, int startGridPosZ, const CharacterData& cData,
                                                         int gridXCount, int gridZCount,
                                                         const std::function<bool(int x, int z)>& canAllocate);

protected:
    void OnWake() override;

    /// Measures the corners of both halves.
    void OnStart() override;

private:
    static inline Ref<FieldArea> instance;
    static inline Ref<Object> areaObject;

    float tileXcount = 12;
    float tileZcount = 8;
    Ref<Object> fieldGrid;
    Ref<BoxCollider> fieldCollider;
    Vec3 southLeftBottom{0};
    Vec3 northLeftBottom{0};
};

}  // namespace duelgate
