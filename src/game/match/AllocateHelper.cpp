#include "game/match/AllocateHelper.h"

#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"

namespace duelgate {

namespace {

constexpr float kClearanceTiles = 1.415f;

}  // namespace

bool AllocateHelper::CheckAllocateable(Vec3 point) {
    const float clearance = FieldArea::tileSizeAvg * kClearanceTiles;
    for (const Ref<Character>& character : Unit::GetAllCharacters()) {
        if (!character || !character->isActive || character->isDie) continue;
        if (Distance(character->Position(), point) < clearance) return false;
    }
    return true;
}

void AllocateHelper::AddOffenceUI(Ref<Character> /*character*/, bool /*show*/) {
    // PENDING: the lock button over the character, with the placement's unit buttons.
}

}  // namespace duelgate
