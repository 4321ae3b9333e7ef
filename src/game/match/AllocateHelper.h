#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/battle/skills/ESpellStonePosition.h"
#include "game/match/HandCardData.h"
#include "platform/object/Component.h"

namespace duelgate {

class Character;
class InGameUI_UnitButton;
class SpellStone;
struct InputData;
enum class EInputType : int32_t;

/// The client's placement controller of a match. Its clearance rule is also the server's.
// PENDING: the placement itself (the ghost, the spell choice, the requests and the unit buttons), with the client's
// placement.
class AllocateHelper : public Component {
public:
    struct AllocatingSpellData {
        std::string spellKey = "None";
        ESpellStonePosition pos = ESpellStonePosition::None;
        int handIdx = -1;
    };

    /// False while a living, active character of either side stands nearer to the point than 1.415 average tiles;
    /// one exactly that far does not block.
    static bool CheckAllocateable(Vec3 point);

    void Init();
    bool ReserveAllocateCharacter(const HandCardData& allocateUnitData, Vec3 allocatePos, int handIdx);
    bool ReserveAllocatedCharacterRelocate(Ref<Character> character);
    bool ReserveAllocateSpell(const std::string& spellKey, Ref<SpellStone> stone, int handIdx);
    void CancelAllocate(bool isTurnEndCancel, bool isInitCardSelect);
    void AllocateEnd();

    void ShowAllUnitBtns();
    void HideAllUnitBtns();
    void CloseAllUnitBtns();
    void UpdateAllUnitBtns();
    void OpenOffenceUI();
    /// Adds the lock button over a placed character of the own side, shown or hidden.
    void AddOffenceUI(Ref<Character> character, bool show);
    bool CheckBuildingUnit(Ref<Character> unit) const;
    void SetCharacterSpawnRotation(Quat rotation);

    bool isAllocating() const;
    bool isAllocatedCharacterRelocating() const;
    bool IsMyAllocateComplete() const { return isMyAllocateComplete; }
    void SetMyAllocateComplete(bool complete) { isMyAllocateComplete = complete; }

    std::function<void(const std::string&, Vec3)> OnAllocatedUnit;
    std::function<void(const AllocatingSpellData&)> OnAllocatedSpell;
    std::function<bool()> OnOffenceButtonOpen;
    std::vector<Ref<InGameUI_UnitButton>> unitBtns;

private:
    bool isMyAllocateComplete = false;
};

}  // namespace duelgate
