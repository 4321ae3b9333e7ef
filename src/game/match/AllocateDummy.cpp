/*
 * Shows what is being placed as a ghost, with a marker on the target cell and three range rings.
 * Both reserve methods store the key and level first and then call `ReadyReserver`, which reads
 * them to find the ghost and the ranges. `Relocate` moves all parts together, and both ways of
 * ending park them. A set `dummy` is the sign that a placement is being shown.
 */
#include "game/match/AllocateDummy.h"

#include "game/battle/skills/UICharacterSkillData.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/GameHelper.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/UnitData.h"
#include "game/core/StorageMaster.h"
#include "game/match/AllocateHelper.h"
#include "game/match/PlayerInfo.h"
#include "platform/object/Fields.h"
#include "platform/render/Renderer.h"

namespace duelgate {

namespace {

/// The ghosts are made for a footprint of two tiles.
constexpr int kGhostTiles = 2;

Vec3 Raised(Vec3 point, float height) {
    return point + Vec3(0, height, 0);
}

// Zero stands for no skill, an unknown skill or one without a positive range; the ring is then
// scaled to no width.
float SkillRangeTiles(const std::string& skillKey) {
    if (skillKey.empty()) return 0;
    const std::shared_ptr<UICharacterSkillData> skill = StorageMaster::Common::TryGetUICharacterSkillData(skillKey);
    return skill && skill->skillRange > 0 ? skill->skillRange : 0;
}

}  // namespace

REGISTER_COMPONENT(AllocateDummy);

void AllocateDummy::Describe(Fields& fields) {
    fields.Required("allocateGrid", allocateGrid);
    // The two looks may be left out: `SetIsNotCollide` then leaves the marker's material
    // unchanged.
    fields.Optional("allocateableMat", allocateableMat);
    fields.Optional("unallocateableMat", unallocateableMat);
    fields.Required("characterAttackRangeObj", characterAttackRangeObj);
    fields.Required("characterSkill1RangeObj", characterSkill1RangeObj);
    fields.Required("characterSkill2RangeObj", characterSkill2RangeObj);
}

// Replaces the default parking point, which lies 1000 below the origin, so it should run before
// the first ghost is made.
void AllocateDummy::Init() {
    dummyStayPosition = GameHelper::OffenceStayPos;
}

void AllocateDummy::SetIsNotCollide(bool notCollide) {
    // Stored before the checks below, so `IsAllocatable` is right even without a marker or a
    // material.
    isNotCollide = notCollide;
    if (!allocateGrid) return;
    const Ref<Material> look = notCollide ? allocateableMat : unallocateableMat;
    if (!look) return;
    // Inactive parts are included because `ReadyReserver` sets the look before it switches the
    // marker on.
    for (const Ref<Renderer>& renderer : allocateGrid->FindAllInChildren<Renderer>(Inactive::Include)) {
        renderer->SetMaterial(look);
    }
}

Vec3 AllocateDummy::MarkerPosition() const {
    return allocateGrid ? allocateGrid->Position() : Vec3(0);
}

// While no ghost is shown this is the parking point, so a caller needing the target must read it
// before the ghost is parked.
Vec3 AllocateDummy::DummyPosition() const {
    return dummy ? dummy->Position() : dummyStayPosition;
}

Quat AllocateDummy::DummyRotation() const {
    return dummy ? dummy->Rotation() : kNoRotation;
}

void AllocateDummy::ReserverDummy(const HandCardData& allocateUnitData, Vec3 pos, Quat rot, int slot) {
    // Stays false until `Relocate` reports a point on the grid, so a card released without such a
    // move is not allocatable.
    IsInField = false;
    handIdx = slot;
    reserveUnitKey = allocateUnitData.cardKey;
    reserveUnitLevel = allocateUnitData.level;
    ReadyReserver(pos, rot, 0);
}

// Leaves `handIdx` at its last value, since a placed character does not come from the hand.
void AllocateDummy::ReserverCharacter(Ref<Character> character, Vec3 pos) {
    if (!character) return;
    IsInField = false;
    reserveUnitKey = character->unitKey;
    reserveUnitLevel = character->level.Get();
    ReadyReserver(pos, character->Rotation(), kRelocateHeight);
}

void AllocateDummy::ReadyReserver(Vec3 pos, Quat rot, float offsetY) {
    const Vec3 snapped = FieldArea::GetAllocatePositionFromInputPos(PlayerInfo::GetMyFieldType(), pos, kGhostTiles);
    // Kept for `Relocate`, which adds the same height to each new point: 0 for a card, 0.6 for a
    // placed character.
    dummyOffsetY = offsetY;
    dummy = CreateAndGetDummy(reserveUnitKey);
    if (dummy) {
        dummy->SetPosition(Raised(snapped, dummyOffsetY));
        dummy->SetRotation(rot);
    }
    if (allocateGrid) {
        allocateGrid->SetPosition(Raised(snapped, kMarkerHeight));
        // The marker has to be moved first, as the check measures from its position.
        SetIsNotCollide(AllocateHelper::CheckAllocateable(allocateGrid->Position()));
        allocateGrid->SetActive(true);
    }
    const std::shared_ptr<const CharacterData> data =
        StorageMaster::TryGetCharacterData(reserveUnitKey, reserveUnitLevel);
    const Vec3 ringAt = Raised(snapped, kRingHeight);
    // Without character data all three ranges are 0.
    SetRing(characterAttackRangeObj, data ? data->attackRange : 0, ringAt);
    SetRing(characterSkill1RangeObj, data ? SkillRangeTiles(data->skillSlot_1) : 0, ringAt);
    SetRing(characterSkill2RangeObj, data ? SkillRangeTiles(data->skillSlot_2) : 0, ringAt);
}

// Scales width and depth alike and leaves the height at 1. If the inverse tile size were 0.5, a
// range of 4 tiles would give a scale of 2. A range of 0 leaves the ring active but flat to a
// point.
void AllocateDummy::SetRing(Ref<Object> ring, float rangeTiles, Vec3 at) const {
    if (!ring) return;
    const float r = rangeTiles * FieldArea::tileSizeXinverse;
    ring->SetLocalScale(Vec3(r, 1, r));
    ring->SetPosition(at);
    ring->SetActive(true);
}

void AllocateDummy::Relocate(Vec3 changePos, bool isInField) {
    // The rings follow the allowed state of the spot the ghost leaves, so they trail one move behind.
    const bool wasAllocatable = IsAllocatable();
    if (dummy) dummy->SetPosition(Raised(changePos, dummyOffsetY));
    for (const Ref<Object>& ring : {characterAttackRangeObj, characterSkill1RangeObj, characterSkill2RangeObj}) {
        if (!ring) continue;
        ring->SetPosition(Raised(changePos, kRingHeight));
        ring->SetActive(wasAllocatable);
    }
    if (allocateGrid) allocateGrid->SetPosition(Raised(changePos, kMarkerHeight));
    // Reads the marker's new position, so it comes after the move. Off the grid the distance check
    // is skipped and the marker takes the look for a forbidden spot.
    SetIsNotCollide(isInField && AllocateHelper::CheckAllocateable(MarkerPosition()));
    IsInField = isInField;
}

void AllocateDummy::CancelAllocate() {
    Park();
}

void AllocateDummy::AllocateEnd() {
    Park();
}

// The ghost stays in `stayDummies` for the next use and only the reference to the current one is
// dropped. The reserved key, level and hand slot stay readable. Calling it again with nothing
// shown does no harm.
void AllocateDummy::Park() {
    if (dummy) {
        dummy->SetPosition(dummyStayPosition);
        dummy->SetActive(false);
        dummy = nullptr;
    }
    for (const Ref<Object>& part :
         {characterAttackRangeObj, characterSkill1RangeObj, characterSkill2RangeObj, allocateGrid}) {
        if (part) part->SetActive(false);
    }
}

// Looks in `stayDummies` before spawning, so a key already stored is not spawned again.
Ref<Object> AllocateDummy::CreateAndGetDummy(const std::string& unitKey) {
    if (!unitKey.empty() && !stayDummies.Contains(unitKey)) {
        // The ghost's name is the key plus "_D", so a key "A1" asks for "A1_D". A failed spawn is
        // not stored, and the next call tries again.
        if (const Ref<Object> made = SpawnMaster::SpawnEtcObject(unitKey + "_D", dummyStayPosition)) {
            stayDummies.Set(unitKey, made);
        }
    }
    const Ref<Object>* ghost = stayDummies.Find(reserveUnitKey);
    // Callers have to allow for null: the marker and rings then work without a picture.
    if (!ghost || !*ghost) return nullptr;
    (*ghost)->SetActive(true);
    return *ghost;
}

}  // namespace duelgate
