#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/units/FieldType.h"
#include "game/battle/units/IntVector2.h"
#include "game/match/DeckData.h"
#include "game/match/EMatchType.h"
#include "game/match/IngameUserInfoData.h"
#include "platform/object/Ref.h"

namespace duelgate {

class Spell;
class Unit;

// Deprecated: records of a match by waves, a form of the match record that was set aside. A match keeps
// `IngameRecordData`; nothing builds these.

/// Deprecated. A character that stood in a side's defence in one wave.
struct DefencedUnitInfo {
    std::string cardNo;
    int32_t cost = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t giveDamage = 0;
    int32_t recvDamage = 0;
};

/// Deprecated. A unit that a side sent in one wave.
struct OffencedSpawnedUnitInfo {
    std::string cardNo;
    int32_t cost = 0;
    int32_t giveDamage = 0;
    int32_t recvDamage = 0;
    int32_t giveDamageToPortal = 0;
};

/// Deprecated. A spell that a side placed in one wave.
struct AllocatedSpellInfo {
    std::string cardNo;
    int32_t cost = 0;
    bool isUsed = false;
    int32_t giveDamage = 0;
};

/// Deprecated. One side's wave.
struct WaveRecordData {
    /// The nexus damage of the wave's offence.
    int32_t GetTotalGivePortalDamage() const;

    /// The unit damage of the wave's offence and of its spells.
    int32_t GetTotalGiveUnitDamage() const;

    std::vector<std::string> handCardList;
    std::map<uint32_t, DefencedUnitInfo> defencedUnitInfoDic;
    std::map<uint32_t, OffencedSpawnedUnitInfo> offencedSpawnedUnitInfoDic;
    std::vector<DefencedUnitInfo> defencedUnitInfoList;
    std::vector<OffencedSpawnedUnitInfo> offencedSpawnedUnitInfoList;
    std::vector<AllocatedSpellInfo> allocatedSpellInfoList;
};

/// Deprecated. One side's waves.
struct PlayerRecordData {
    int32_t RankScore = 0;
    std::string ID;
    int32_t GiveDamageToPortal = 0;
    std::vector<std::string> deckList;
    std::map<int32_t, WaveRecordData> waveRecordDatas;
};

/// Deprecated. A match by waves.
struct NewIngameRecordData {
    std::string guid;
    int32_t Season = 0;
    std::string NorthID;
    std::string SouthID;
    EMatchType MatchType = EMatchType::NONE;
    std::map<FieldType, PlayerRecordData> playerRecordDatas;
    FieldType WinnerField = FieldType::SOUTH;
};

/// Deprecated. A friend match by waves.
struct NewFriendGameRecordData {
    std::string guid;
    std::string NorthID;
    std::string SouthID;
    EMatchType MatchType = EMatchType::NONE;
    FieldType WinnerField = FieldType::SOUTH;
};

/// Deprecated. Holds a record by waves and writes nothing into it: its operations of play do nothing.
class NormalGameDataRecorder {
public:
    /// A new ranked record: both sides, each with the waves 1 to `waveCnt`, and no winner.
    void Initialize(int waveCnt);

    bool TryGetPlayerRecordData(FieldType fieldType, PlayerRecordData*& record);

    /// Always false: no wave is looked up.
    bool TryGetWaveRecordData(FieldType fieldType, int wave, WaveRecordData*& record);

    /// Empty.
    std::string GetLog() const { return {}; }

    // These do nothing.
    void SetPlayerData(FieldType /*fieldType*/, const IngameUserInfoData& /*playerData*/,
                       const std::vector<DeckData>& /*deck*/, const std::string& /*mapSkinAttData*/) {}
    void AddHandCard(FieldType /*fieldType*/, int /*wave*/, const std::string& /*handCardKey*/) {}
    void AddHandCards(FieldType /*fieldType*/, int /*wave*/, const std::vector<std::string>& /*handCardKeys*/) {}
    void AllocateDefenceUnit(FieldType /*fieldType*/, int /*wave*/, Ref<Unit> /*unit*/, IntVector2 /*gridPos*/) {}
    void UpdateDefenceUnit(FieldType /*fieldType*/, int /*wave*/, Ref<Unit> /*unit*/) {}
    void SendOffenceUnit(FieldType /*fieldType*/, int /*wave*/, Ref<Unit> /*unit*/) {}
    void UpdateOffenceUnit(FieldType /*fieldType*/, int /*wave*/, Ref<Unit> /*unit*/) {}
    void AllocateSpell(FieldType /*fieldType*/, int /*wave*/, const std::string& /*spellKey*/) {}
    void UseSpell(FieldType /*fieldType*/, int /*wave*/, Ref<Spell> /*spell*/) {}

    const NewIngameRecordData& Data() const { return *m_Data; }

private:
    std::shared_ptr<NewIngameRecordData> m_Data = std::make_shared<NewIngameRecordData>();
};

}  // namespace duelgate
