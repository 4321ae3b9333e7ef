/*
 * Holds one side's fixed placement and the list of characters placed on it. The side's type must
 * be set before OnWake, which derives the grid, camera and unit rotations from it. The character
 * list is a plain vector in the order of adding, shared by the add, remove and count methods.
 */
#include "game/battle/units/PlayerField.h"

#include <algorithm>

#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/Nexus.h"
#include "game/match/PlayerInfo.h"
#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(PlayerField);

namespace {

Quat AboutUp(float degrees) {
    return RotationAbout(kUp, degrees);
}

}  // namespace

void PlayerField::Describe(Fields& fields) {
    fields.Required("type", type);
    fields.Required("portal", portal);
    fields.Optional("leftSpellStone", leftSpellStone);
    fields.Optional("rightSpellStone", rightSpellStone);
    fields.Optional("mapGroup", mapGroup);
}

// The two sides mirror each other across z = 0, and on each the camera and the units are turned
// half a turn apart. A type outside the three cases leaves the members as they were.
void PlayerField::OnWake() {
    switch (type) {
        case FieldType::SOUTH:
            GridPos = {0, 0, 17};
            CamPos = {0, 0, 12.5f};
            CamRot = AboutUp(0);
            FieldRot = AboutUp(-180);
            break;
        case FieldType::NORTH:
            GridPos = {0, 0, -17};
            CamPos = {0, 0, -12.5f};
            CamRot = AboutUp(-180);
            FieldRot = AboutUp(0);
            break;
        case FieldType::NONE:
            GridPos = Vec3{0};
            CamPos = Vec3{0};
            CamRot = kNoRotation;
            FieldRot = kNoRotation;
            break;
        default: break;
    }
}

Vec3 PlayerField::FieldForward() const {
    return GetObject()->Forward();
}

void PlayerField::AddAllocatedCharacter(AlloctedCharacterInfo info) {
    allocatedCharacters.push_back(std::move(info));
}

// Matches by object identity and removes the first match only, so a character added twice keeps
// its second entry. The others keep their order, and an unknown character changes nothing.
void PlayerField::RemoveAllocatedCharacter(const Character& character) {
    const auto found = std::find_if(allocatedCharacters.begin(), allocatedCharacters.end(),
                                    [&](const AlloctedCharacterInfo& info) { return info.character == &character; });
    if (found != allocatedCharacters.end()) allocatedCharacters.erase(found);
}

// Counts a character once even if it is locked both ways. With one character locked, one having
// only a free lock count of 1 and one entry empty, the result is 1 without free locks and 2 with
// them.
int PlayerField::GetLockedAllocatedCharacterCount(bool includedFreeLocked) const {
    return static_cast<int>(std::count_if(allocatedCharacters.begin(), allocatedCharacters.end(),
                                          [includedFreeLocked](const AlloctedCharacterInfo& info) {
                                              if (!info.character) return false;
                                              return info.character->isLocked ||
                                                     (includedFreeLocked && info.character->FreeLockCount() > 0);
                                          }));
}

void PlayerField::ClientUpdateFlagMat() {
    ClientUpdateFlagMat(PlayerInfo::GetMyFieldType());
}

void PlayerField::ClientUpdateFlagMat(FieldType mySide) {
    if (!mapGroup) return;
    // Only NORTH gets the half turn; SOUTH and NONE both get no rotation.
    mapGroup->SetRotation(mySide == FieldType::NORTH ? AboutUp(180) : kNoRotation);
}

}  // namespace duelgate
