#pragma once

#include <string>

#include "game/match/HandCardData.h"
#include "platform/collections/OrderedMap.h"
#include "platform/object/Component.h"

namespace duelgate {

class Character;
class Material;
class Renderer;

/// The ghost of a card or a placed character being placed: the character's see-through picture, the marker of the
/// target cell, whose look says whether the placement is allowed, and the rings of its attack and skill ranges. One
/// ghost is made for each card key on first use and parked out of sight when not shown.
class AllocateDummy : public Component {
public:
    /// Raises the marker just above the ground, and the rings a little more.
    static constexpr float kMarkerHeight = 0.031f;
    static constexpr float kRingHeight = 0.5f;

    /// A character being moved is shown a little above the ground.
    static constexpr float kRelocateHeight = 0.6f;

    void Describe(Fields& fields) override;

    /// Shows the ghost of a hand card at the snapped point.
    void ReserverDummy(const HandCardData& allocateUnitData, Vec3 pos, Quat rot, int handIdx);

    /// Shows the ghost of a placed character where it stands.
    void ReserverCharacter(Ref<Character> character, Vec3 pos);

    /// Moves the ghost, the marker and the rings; a point on the grid is already snapped.
    void Relocate(Vec3 changePos, bool isInField);

    void CancelAllocate();
    void AllocateEnd();
    Ref<Object> CreateAndGetDummy(const std::string& unitKey);
    void Init();

    /// Clear of characters and on the grid.
    bool IsAllocatable() const { return isNotCollide && IsInField; }
    bool IsUnitAllocating() const { return static_cast<bool>(dummy); }
    bool IsNotCollide() const { return isNotCollide; }
    void SetIsNotCollide(bool notCollide);

    Ref<Object> Dummy() const { return dummy; }
    Ref<Object> AllocateGrid() const { return allocateGrid; }
    Vec3 MarkerPosition() const;
    Vec3 DummyPosition() const;
    Quat DummyRotation() const;
    const std::string& ReserveUnitKey() const { return reserveUnitKey; }
    int ReserveUnitLevel() const { return reserveUnitLevel; }
    int HandIdx() const { return handIdx; }

private:
    void ReadyReserver(Vec3 pos, Quat rot, float offsetY);
    void Park();
    void SetRing(Ref<Object> ring, float rangeTiles, Vec3 at) const;

    Ref<Object> dummy;
    float dummyOffsetY = 0;
    Ref<Object> allocateGrid;
    Ref<Material> allocateableMat;
    Ref<Material> unallocateableMat;
    Ref<Object> characterAttackRangeObj;
    Ref<Object> characterSkill1RangeObj;
    Ref<Object> characterSkill2RangeObj;
    Vec3 dummyStayPosition{0, -1000, 0};
    OrderedMap<std::string, Ref<Object>> stayDummies;
    bool isNotCollide = false;
    bool IsInField = false;
    int handIdx = -1;
    std::string reserveUnitKey;
    int reserveUnitLevel = 0;
};

}  // namespace duelgate
