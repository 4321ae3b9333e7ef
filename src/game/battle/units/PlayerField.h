#pragma once

#include <functional>
#include <vector>

#include "game/battle/units/FieldType.h"
#include "game/match/EGameResult.h"
#include "platform/object/Component.h"

namespace duelgate {

class Character;
class Nexus;
class Player;
class SpellStone;

/// A placed character's action at the start of each battle phase, with the wait after it.
struct AlloctedCharacterInfo {
    Ref<Character> character;
    std::function<void()> onBattlePhase;
    float delay = 0;  ///< Seconds.
};

/// One half of the battlefield.
// PENDING: bodies
class PlayerField : public Component {
public:
    void Describe(Fields& fields) override;

    virtual bool CompareFieldType(FieldType fieldType) const { return type == fieldType; }
    Ref<Nexus> Portal() const { return portal; }
    Ref<SpellStone> LeftSpellStone() const { return leftSpellStone; }
    Ref<SpellStone> RightSpellStone() const { return rightSpellStone; }
    Vec3 FieldForward() const;

    void AddAllocatedCharacter(AlloctedCharacterInfo info);
    void RemoveAllocatedCharacter(const Character& character);
    const std::vector<AlloctedCharacterInfo>& GetAllocatedCharacters() const { return allocatedCharacters; }
    int GetAllocatedCharacterCount() const { return static_cast<int>(allocatedCharacters.size()); }
    int GetLockedAllocatedCharacterCount(bool includedFreeLocked) const;

    /// Turns the decoration for the local player.
    void ClientUpdateFlagMat();

    EGameResult gameResult = EGameResult::NONE;
    Ref<Player> owner;
    FieldType type = FieldType::NONE;
    Vec3 GridPos{0};
    Vec3 CamPos{0};
    Quat CamRot{kNoRotation};
    Quat FieldRot{kNoRotation};  ///< Given to the side's units and spells when they are spawned.

protected:
    /// Sets the positions and rotations of the side.
    void OnWake() override;

private:
    Ref<Nexus> portal;
    Ref<SpellStone> leftSpellStone;
    Ref<SpellStone> rightSpellStone;
    Ref<Object> mapGroup;
    std::vector<AlloctedCharacterInfo> allocatedCharacters;
};

}  // namespace duelgate
