#pragma once

#include <string>

#include "game/match/HandCardData.h"
#include "platform/object/Component.h"

namespace duelgate {

class Character;

/// The ghost of a card or character being placed, with its target cell and range rings.
// PENDING: the placement preview; only what the placement calls is declared.
class AllocateDummy : public Component {
public:
    void ReserverDummy(const HandCardData& allocateUnitData, Vec3 pos, Quat rot, int handIdx);
    void ReserverCharacter(Ref<Character> character, Vec3 pos);
    void Relocate(Vec3 changePos, bool isInField);
    void CancelAllocate();
    void AllocateEnd();
    Ref<Object> CreateAndGetDummy(const std::string& unitKey);
    void Init();

    bool IsAllocatable() const;
    bool IsUnitAllocating() const;
};

}  // namespace duelgate
