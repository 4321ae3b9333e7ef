#pragma once

#include <string>
#include <vector>

#include "game/battle/units/IntVector2.h"
#include "platform/assets/Asset.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class JsonFields;

NAMED_ENUM(EStandbyBehaviourType, AllocateAiUnit, AllocateAiSpell, OffenceTransferUnitPos, DirectOffenceAllocateUnit,
           AllocatePlayerUnit, OffenceAllAiUnit, OffenceAllPlayerUnit);
NAMED_ENUM(EBattleBehaviourType, SpawnNewOffencer, UseSpellEnemyCharacter, UseSpellEnemyMonster, UseSpellAllyOffencer,
           UseSpellAllyDeffencer);
NAMED_ENUM(EBehaviourConditionType, None = 0, OtherKillMonster = 1, MyKillMonster = 2, OtherNexusHp = 4, MyNexusHp = 8,
           OtherTotalKillMonster = 16, MyTotalKillMonster = 32, OtherCost = 64, MyCost = 128, OtherNexusHpDamage = 256,
           MyNexusHpDamage = 512);
NAMED_ENUM(ECompareType, None = 0, Less = 1, EquelLess = 2, Equal = 4, EqualOver = 8, Over = 16);

/// The card that a step acts with.
struct AiCard {
    std::string key;
    int level = 1;

    void Describe(Fields& fields);
    void Map(JsonFields& fields);
};

/// When a step may act: a measure of the AI's situation compared with a value.
struct AiCondition {
    EBehaviourConditionType conditionType = EBehaviourConditionType::None;
    ECompareType compareType = ECompareType::None;
    int conditionValue = 0;

    void Describe(Fields& fields);
    void Map(JsonFields& fields);
};

/// What every step has. `IsSuccessedSequence` marks a battle step that was carried out; it is never cleared.
struct AiBehaviourSequence {
    AiCondition condition;
    AiCard card;
    bool IsSuccessedSequence = false;

    void Describe(Fields& fields);
    void Map(JsonFields& fields);
};

/// A step of the standby: place a character or a spell. The grid's columns are 1 to 9 and its rows 1 to 11.
struct AiStandbyBehaviourSequence : AiBehaviourSequence {
    EStandbyBehaviourType behaviourType = EStandbyBehaviourType::AllocateAiUnit;
    IntPosition pos;
    int count = 1;

    void Describe(Fields& fields);
    void Map(JsonFields& fields);
};

/// A step of the battle, which may act `time` seconds after the battle began.
struct AiBattleBehaviourSequence : AiBehaviourSequence {
    EBattleBehaviourType behaviourType = EBattleBehaviourType::SpawnNewOffencer;
    float time = 0;
    int count = 1;

    void Describe(Fields& fields);
    void Map(JsonFields& fields);
};

struct AiStandByPhaseSequences {
    std::vector<AiStandbyBehaviourSequence> behaviourSequence;

    void Describe(Fields& fields);
    void Map(JsonFields& fields);
};

struct AiBattlePhaseSequences {
    std::vector<AiBattleBehaviourSequence> behaviourSequence;

    void Describe(Fields& fields);
    void Map(JsonFields& fields);
};

/// The script of one turn.
struct AiTurnSequence {
    AiStandByPhaseSequences standbyPhaseSequence;
    AiBattlePhaseSequences battlePhaseSequence;

    void Describe(Fields& fields);
    void Map(JsonFields& fields);
};

/// A whole script: one turn script per turn, the first for the first turn.
struct PlayerAiData {
    int monsterLevel = 1;
    std::vector<AiTurnSequence> Sequences;

    void Describe(Fields& fields);
    void Map(JsonFields& fields);
};

/// A designer's script for one side of a match, authored as content. `isUpdate` marks it for the data-table sync
/// tool, which lists and unmarks it.
class AiDataAsset : public Asset {
public:
    void Describe(Fields& fields) override;

    /// The script as one compact line of JSON: members by field name, enumerations as integers.
    std::string GetJson() const;

    std::string id;
    std::string description;
    std::string gamesettingName = "default";
    int mapSkinIdx = 0;
    bool isUpdate = false;
    PlayerAiData data;
};

}  // namespace duelgate
