#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/units/FieldType.h"
#include "game/match/devmodes/AiDataAsset.h"
#include "platform/object/Component.h"

namespace duelgate {

class Nexus;
class Player;
class PlayerField;
class PlayerInfo;
class SpellStone;
class Unit;

/// Plays one side of a match on the server from a designer's script: in each standby it places the script's
/// characters and spells, and in each battle it casts its spells where they reach the most units. It acts on the
/// server's state directly, never through player commands.
///
/// It has no behaviour of its own: a host sets it up with `SetPlayer` and `SetAiSequence`, runs `StartSequenceInit`,
/// attaches the three handlers to the units and nexuses, and then runs `StandbySequenceProcess` at each standby's
/// beginning, `BattleSequenceProcess` in each frame of a battle and `SequenceEnd` at each turn's end. A host that calls
/// `SetPlayer` sets `aiNexus` itself.
class PlayerAiBase : public Component {
public:
    /// How near a character must stand to the scripted cell to be the one a transfer means.
    static constexpr float kTransferReach = 1.0f;

    void SetPlayer(Ref<Player> p);

    /// Keeps the script's own list, into which the battle steps' done marks and the cost conditions are written.
    void SetAiSequence(std::vector<AiTurnSequence>& sequences);

    Routine StartSequenceInit();
    Routine StandbySequenceProcess();
    void BattleSequenceProcess();
    void SequenceEnd();

    void OnUnitDie(Ref<Unit> unit, bool isCompleteDie);
    void OnAttackNexus(Ref<Unit> unit);
    void OnDamagedNexus(Ref<Nexus> dmgedNexus);

    bool CheckSequenceCondition(AiBehaviourSequence& bs);
    void StandbyBehaviour(AiStandbyBehaviourSequence& bs);
    void BattleBehaviour(AiBattleBehaviourSequence& bs, float time);

    Ref<Player> aiPlayer;
    Ref<PlayerField> aiField;
    Ref<PlayerInfo> aiInfo;
    Ref<Nexus> aiNexus;
    Ref<SpellStone> leftSpellStone;
    Ref<SpellStone> rightSpellStone;
    int nowSequence = 0;
    std::vector<AiTurnSequence>* aiSequences = nullptr;  ///< The script's own list; not owned.
    int myKillMonsterCount = 0;
    int myPrevTurnKillMonsterCount = 0;
    int myTotalKillMonsterCount = 0;
    int myNexusDamage = 0;
    std::vector<uint32_t> diedUnitIdList;
    std::vector<uint32_t> leakUnitIdList;
    float timer = 0;

private:
    int SequenceCount() const { return aiSequences ? static_cast<int>(aiSequences->size()) : 0; }
    FieldType AiSide() const;

    /// Takes the held cost down by the card's, not below 0.
    void Pay(const std::string& cardKey);

    /// Places a character of the step on a side's grid; false if the key is not a character's.
    void AllocateUnit(const AiStandbyBehaviourSequence& bs, FieldType side, bool pays);
};

}  // namespace duelgate
