#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/battle/skills/ESpellStonePosition.h"
#include "game/battle/units/DamageType.h"
#include "game/battle/units/FieldType.h"
#include "game/match/DeckData.h"
#include "game/match/EMatchType.h"
#include "game/match/EStateType.h"
#include "platform/math/Vector.h"
#include "platform/text/Json.h"

namespace duelgate {

struct UnitAllocateInfo {
    std::string key;
    int x = 0;  ///< Grid column.
    int y = 0;  ///< Grid row.

    void Map(JsonFields& fields) {
        fields("key", key);
        fields("x", x);
        fields("y", y);
    }
};

struct SpellAllocateInfo {
    std::string key;
    int slotNo = 0;

    void Map(JsonFields& fields) {
        fields("key", key);
        fields("slotNo", slotNo);
    }
};

struct UnitLockInfo {
    std::string key;
    bool isLocked = false;
    int freeLockCount = 0;

    void Map(JsonFields& fields) {
        fields("key", key);
        fields("isLocked", isLocked);
        fields("freeLockCount", freeLockCount);
    }
};

/// `x` and `y` are the ground position's x and z, negated for the north side.
struct UsedSpellCardInfo {
    std::string key;
    float useTime = 0;
    int slotNo = 0;
    float x = 0;
    float y = 0;

    void Map(JsonFields& fields) {
        fields("key", key);
        fields("useTime", useTime);
        fields("slotNo", slotNo);
        fields("x", x);
        fields("y", y);
    }
};

/// `x` and `y` as in `UsedSpellCardInfo`.
struct DiedUnitInfo {
    std::string key;
    float time = 0;
    float x = 0;
    float y = 0;
    EUnitDeathType deathType = EUnitDeathType::Die_Unit;

    void Map(JsonFields& fields) {
        fields("key", key);
        fields("time", time);
        fields("x", x);
        fields("y", y);
        fields("deathType", deathType);
    }
};

struct UsedEmoticonInfo {
    std::string key;
    float time = 0;

    void Map(JsonFields& fields) {
        fields("key", key);
        fields("time", time);
    }
};

/// One side in one turn.
struct PlayerRoundStatus {
    int portalHpAtStartOfBattle = 0;
    int portalHpAtStartOfStandby = 0;
    float haveCost = 0;  ///< Points.
    float income = 0;    ///< Points.
    std::vector<UnitLockInfo> unitLockInfos;
    std::vector<UnitAllocateInfo> unitAllocateInfos;
    std::vector<SpellAllocateInfo> spellAllocateInfos;
    std::vector<UsedSpellCardInfo> usedSpellCards;
    std::vector<DiedUnitInfo> diedUnitInfos;

    void Map(JsonFields& fields) {
        fields("portalHpAtStartOfBattle", portalHpAtStartOfBattle);
        fields("portalHpAtStartOfStandby", portalHpAtStartOfStandby);
        fields("haveCost", haveCost);
        fields("income", income);
        fields("unitLockInfos", unitLockInfos);
        fields("unitAllocateInfos", unitAllocateInfos);
        fields("spellAllocateInfos", spellAllocateInfos);
        fields("usedSpellCards", usedSpellCards);
        fields("diedUnitInfos", diedUnitInfos);
    }
};

/// One side's record; entry n - 1 of `statusByRound` belongs to turn n.
struct PlayerGameRecordData {
    std::string id;
    std::string nickname;
    int rankScore = 0;
    std::string mainCardNo;
    std::vector<DeckData> deckDatas;
    std::vector<PlayerRoundStatus> statusByRound;
    std::vector<UsedEmoticonInfo> usedEmoticons;
    int giveDamage = 0;
    int recvDamage = 0;

    void Map(JsonFields& fields) {
        fields("id", id);
        fields("nickname", nickname);
        fields("rankScore", rankScore);
        fields("mainCardNo", mainCardNo);
        fields("deckDatas", deckDatas);
        fields("statusByRound", statusByRound);
        fields("usedEmoticons", usedEmoticons);
        fields("giveDamage", giveDamage);
        fields("recvDamage", recvDamage);
    }
};

/// The match server's account of one match, per side and per turn. A side that is not recorded (NONE) is skipped, and
/// a turn below 1 is ignored.
class IngameRecordData {
public:
    IngameRecordData();

    void RecordPlayerId(FieldType fieldType, const std::string& id, const std::string& nickname, int rankScore,
                        const std::string& mainCardNo);
    void RecordStandbyStart(int nowTurn, FieldType fieldType, int haveCost, int income);
    void RecordAllocateUnit(int nowTurn, FieldType fieldType, const std::string& unitKey, Vec3 allocPos);
    void RecordAllocateSpell(int nowTurn, FieldType fieldType, const std::string& spellKey,
                             ESpellStonePosition spellStonePosition);
    void RecordUnitLock(int nowTurn, FieldType fieldType, const std::string& unitKey, bool isLocked, int freeLockCount);
    void RecordUseSpell(int nowTurn, float time, FieldType fieldType, const std::string& spellKey,
                        ESpellStonePosition spellStonePosition, Vec3 usePos);
    void RecordDieUnit(int nowTurn, float time, FieldType fieldType, const std::string& unitKey, Vec3 diePos,
                       EUnitDeathType deathType);
    void RecordPortalHpAtStartOfTurnState(int nowTurn, FieldType fieldType, EStateType turnState, int hp);
    /// Keeps no more than `most` uses of a side: the rest of them are not recorded.
    void RecordUseEmoticon(float time, FieldType fieldType, const std::string& emoticonNo, int most);
    void RecordEndGameData(FieldType winField, int winFieldGiveDmg, int winFieldRecvDmg, int endGameTurn);

    /// The JSON document the backend keeps.
    std::string ToJson() const;

    EMatchType matchType = EMatchType::NONE;
    std::map<FieldType, PlayerGameRecordData> playerDatas;
    int endGameTurn = 0;

private:
    /// The side's entry of the turn, made with those before it; none for a side that is not recorded or a turn below 1.
    PlayerRoundStatus* Round(int nowTurn, FieldType fieldType);
};

}  // namespace duelgate
