/*
 * Sets up an empty match record by waves and adds up the damage of one wave. Initialize replaces
 * the whole record, so a pointer obtained from TryGetPlayerRecordData must not be used after a
 * later Initialize.
 */
#include "game/match/ai/NormalGameDataRecorder.h"

#include "platform/log/Log.h"

namespace duelgate {

int32_t WaveRecordData::GetTotalGivePortalDamage() const {
    int32_t total = 0;
    for (const OffencedSpawnedUnitInfo& unit : offencedSpawnedUnitInfoList) total += unit.giveDamageToPortal;
    return total;
}

int32_t WaveRecordData::GetTotalGiveUnitDamage() const {
    int32_t total = 0;
    for (const OffencedSpawnedUnitInfo& unit : offencedSpawnedUnitInfoList) total += unit.giveDamage;
    // Damage to the portal is left out of this sum: units with 30 and 20 and a spell with 15 give
    // 65.
    for (const AllocatedSpellInfo& spell : allocatedSpellInfoList) total += spell.giveDamage;
    return total;
}

void NormalGameDataRecorder::Initialize(int waveCnt) {
    Log::Info("{0} : {1} , WaveCnt({2})", "NormalGameDataRecorder", "Initialize", waveCnt);
    m_Data = std::make_shared<NewIngameRecordData>();
    m_Data->MatchType = EMatchType::PERSONAL;
    for (const FieldType side : {FieldType::NORTH, FieldType::SOUTH}) {
        PlayerRecordData record;
        // Waves are keyed from 1, so a count of 3 gives keys 1, 2 and 3, and a count of 0 gives
        // none.
        for (int wave = 1; wave <= waveCnt; ++wave) record.waveRecordDatas.emplace(wave, WaveRecordData{});
        m_Data->playerRecordDatas.emplace(side, std::move(record));
    }
    m_Data->WinnerField = FieldType::NONE;
}

bool NormalGameDataRecorder::TryGetPlayerRecordData(FieldType fieldType, PlayerRecordData*& record) {
    const auto found = m_Data->playerRecordDatas.find(fieldType);
    // The out pointer is set to null on a miss, so no earlier value survives in the caller.
    record = found == m_Data->playerRecordDatas.end() ? nullptr : &found->second;
    return record != nullptr;
}

bool NormalGameDataRecorder::TryGetWaveRecordData(FieldType /*fieldType*/, int /*wave*/, WaveRecordData*& record) {
    record = nullptr;
    return false;
}

}  // namespace duelgate
