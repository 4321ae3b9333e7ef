#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/battle/skills/ESpellStonePosition.h"
#include "game/match/HandCardData.h"
#include "platform/object/Component.h"

namespace duelgate {

class AllocateDummy;
class Character;
class InGameUI_UnitButton;
class Player;
class SpellStone;
class UIManager_InGame;
struct InputData;
enum class EInputType : int32_t;

/// The client's placement controller of a match. In the standby phase it turns the local player's touches into
/// placements: a character card through the ghost on the own half of the grid, a spell card onto one of the side's
/// two stones, a placed character to another spot. It keeps a player from sending what cannot succeed, sends the
/// player object's commands and waits for the answer; the server checks everything again. Its clearance rule is also
/// the server's. It also shows, hides and closes the buttons that float over placed characters.
class AllocateHelper : public Component {
public:
    struct AllocatingSpellData {
        std::string spellKey = "None";
        ESpellStonePosition pos = ESpellStonePosition::None;
        int handIdx = -1;
    };

    /// The wait of a refusal's toast, in seconds.
    static constexpr float kToastSeconds = 0.5f;

    void Describe(Fields& fields) override;

    /// False while a living, active character of either side stands nearer to the point than 1.415 average tiles;
    /// one exactly that far does not block.
    static bool CheckAllocateable(Vec3 point);

    /// Once the match's player objects are ready.
    void Init();
    bool ReserveAllocateCharacter(const HandCardData& allocateUnitData, Vec3 allocatePos, int handIdx);
    bool ReserveAllocatedCharacterRelocate(Ref<Character> character);
    bool ReserveAllocateSpell(const std::string& spellKey, Ref<SpellStone> stone, int handIdx);
    void CancelAllocate(bool isTurnEndCancel, bool isInitCardSelect);

    /// The server's answer to a placement.
    void AllocateEnd();

    /// The listener of the match's touches.
    void InputRelocateCharacter(InputData& inputData, EInputType type);

    /// Moves the ghost, or the spell's choice of stone, to what lies under the screen point.
    void Relocate(Vec3 screenPos);

    /// Ends the placement where the finger is lifted: sends it, or cancels with a toast.
    void CompleteAllocate(Vec3 screenPos);

    void ShowAllUnitBtns();
    void HideAllUnitBtns();
    void CloseAllUnitBtns();
    void UpdateAllUnitBtns();
    void OpenOffenceUI();

    /// Adds the lock button over a placed character of the own side, shown or hidden.
    void AddOffenceUI(Ref<Character> character, bool isOpen);
    bool CheckBuildingUnit(Ref<Character> unit) const;
    void SetCharacterSpawnRotation(Quat rotation) { spawnRotation = rotation; }

    /// The ghost is shown, a spell is chosen, or a request waits for its answer.
    bool isAllocating() const;
    bool isAllocatedCharacterRelocating() const { return static_cast<bool>(allocatedCharacterRelocate); }
    bool IsMyAllocateComplete() const { return isMyAllocateComplete; }
    void SetMyAllocateComplete(bool complete) { isMyAllocateComplete = complete; }
    bool IsRequesting() const { return isRequesting; }
    const AllocatingSpellData& AllocateSpellData() const { return allocateSpellData; }
    Ref<AllocateDummy> Dummy() const { return allocateDummy; }

    std::function<void(const std::string& cardKey, Vec3 position)> OnAllocatedUnit;
    std::function<void(const AllocatingSpellData& data)> OnAllocatedSpell;
    std::function<bool()> OnOffenceButtonOpen;
    std::vector<Ref<InGameUI_UnitButton>> unitBtns;

protected:
    void OnStart() override;

private:
    void ResetSpellData() { allocateSpellData = AllocatingSpellData{}; }
    void CloseAllocInfo() const;
    void CloseSpellStoneMarker() const;

    /// Cancels, deselecting the card, and shows a toast.
    void CancelWithToast(std::string_view textNo);
    void SendSpell();
    bool IsChosenStoneFree() const;
    bool IsGuardOpen() const { return !OnOffenceButtonOpen || OnOffenceButtonOpen(); }
    static Ref<Player> LocalPlayer();

    Ref<AllocateDummy> allocateDummy;
    AllocatingSpellData allocateSpellData;
    Ref<Character> allocatedCharacterRelocate;
    Quat spawnRotation{kNoRotation};
    bool isRequesting = false;
    bool isMyAllocateComplete = false;
    bool isInitialised = false;
    Ref<UIManager_InGame> ingameUiManager;
    Ref<Object> nowPickObject;
};

}  // namespace duelgate
