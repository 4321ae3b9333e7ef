/*
 * Builds up the record of a match in memory and writes it out as one JSON document. Most recording
 * calls go through Round, which finds the side's entry for a turn and creates it on demand, so
 * turns may be reported without being opened first. Ids, emoticons and damage totals belong to the
 * side as a whole and are looked up directly in playerDatas. Positions and costs are converted on
 * the way in, so ToJson writes the stored values as they are.
 */
#include "game/match/ai/IngameRecordData.h"

#include "game/battle/units/FieldArea.h"
#include "platform/log/Log.h"
#include "platform/text/Json.h"

namespace duelgate {

namespace {

/// The two ground coordinates that a record keeps of a world position: x and z, both negated for the north side.
std::pair<float, float> RecordedGround(FieldType fieldType, Vec3 position) {
    // On the ground (3, -5) is stored as (-3, 5) for north and unchanged for south, which puts
    // both sides' records in one orientation. The height is dropped.
    const float sign = fieldType == FieldType::NORTH ? -1.0f : 1.0f;
    return {position.x * sign, position.z * sign};
}

}  // namespace

// Both sides exist from the start, and the recording methods only look sides up. That is why a
// call for NONE finds nothing and has no effect.
IngameRecordData::IngameRecordData() {
    playerDatas.emplace(FieldType::NORTH, PlayerGameRecordData{});
    playerDatas.emplace(FieldType::SOUTH, PlayerGameRecordData{});
}

void IngameRecordData::RecordPlayerId(FieldType fieldType, const std::string& id, const std::string& nickname,
                                      int rankScore, const std::string& mainCardNo) {
    const auto found = playerDatas.find(fieldType);
    if (found == playerDatas.end()) {
        Log::Info("{0} : {1}, PlayerGameRecordData({2}, {3}, {4}, {5}) is not found.", "IngameRecordData",
                  "RecordPlayerId", fieldType, id, nickname, rankScore);
        return;
    }
    found->second.id = id;
    found->second.nickname = nickname;
    found->second.rankScore = rankScore;
    found->second.mainCardNo = mainCardNo;
}

// Turn 3 on an empty record grows the list to three entries and returns the one at index 2; turns
// 1 and 2 keep default values. The pointer is good only until the list grows again, so callers use
// it at once and don't keep it.
PlayerRoundStatus* IngameRecordData::Round(int nowTurn, FieldType fieldType) {
    const auto found = playerDatas.find(fieldType);
    // The turn has to be checked before the cast below, where a negative number would turn into a
    // huge size.
    if (found == playerDatas.end() || nowTurn < 1) return nullptr;
    std::vector<PlayerRoundStatus>& rounds = found->second.statusByRound;
    // Only ever grows, so a late report for an earlier turn doesn't cut off the later ones.
    if (rounds.size() < static_cast<size_t>(nowTurn)) rounds.resize(nowTurn);
    return &rounds[nowTurn - 1];
}

void IngameRecordData::RecordStandbyStart(int nowTurn, FieldType fieldType, int haveCost, int income) {
    if (PlayerRoundStatus* round = Round(nowTurn, fieldType)) {
        // Costs come in as tenths of a point: 35 is stored as 3.5.
        round->haveCost = static_cast<float>(haveCost) * 0.1f;
        round->income = static_cast<float>(income) * 0.1f;
    }
}

void IngameRecordData::RecordAllocateUnit(int nowTurn, FieldType fieldType, const std::string& unitKey, Vec3 allocPos) {
    if (PlayerRoundStatus* round = Round(nowTurn, fieldType)) {
        const IntVector2 cell = FieldArea::GetGridPosFromAllocatePos(allocPos, fieldType);
        round->unitAllocateInfos.push_back({unitKey, cell.x, cell.y});
    }
}

void IngameRecordData::RecordAllocateSpell(int nowTurn, FieldType fieldType, const std::string& spellKey,
                                           ESpellStonePosition spellStonePosition) {
    if (PlayerRoundStatus* round = Round(nowTurn, fieldType)) {
        // The stone position is stored as its enum number, so renumbering ESpellStonePosition
        // would change the meaning of records already written.
        round->spellAllocateInfos.push_back({spellKey, static_cast<int>(spellStonePosition)});
    }
}

void IngameRecordData::RecordUnitLock(int nowTurn, FieldType fieldType, const std::string& unitKey, bool isLocked,
                                      int freeLockCount) {
    if (PlayerRoundStatus* round = Round(nowTurn, fieldType)) {
        round->unitLockInfos.push_back({unitKey, isLocked, freeLockCount});
    }
}

void IngameRecordData::RecordUseSpell(int nowTurn, float time, FieldType fieldType, const std::string& spellKey,
                                      ESpellStonePosition spellStonePosition, Vec3 usePos) {
    if (PlayerRoundStatus* round = Round(nowTurn, fieldType)) {
        const auto [x, y] = RecordedGround(fieldType, usePos);
        round->usedSpellCards.push_back({spellKey, time, static_cast<int>(spellStonePosition), x, y});
    }
}

void IngameRecordData::RecordDieUnit(int nowTurn, float time, FieldType fieldType, const std::string& unitKey,
                                     Vec3 diePos, EUnitDeathType deathType) {
    if (PlayerRoundStatus* round = Round(nowTurn, fieldType)) {
        const auto [x, y] = RecordedGround(fieldType, diePos);
        round->diedUnitInfos.push_back({unitKey, time, x, y, deathType});
    }
}

void IngameRecordData::RecordPortalHpAtStartOfTurnState(int nowTurn, FieldType fieldType, EStateType turnState,
                                                        int hp) {
    // The turn's entry is created even when the state is neither of the two below; in that case no
    // health value is stored.
    PlayerRoundStatus* round = Round(nowTurn, fieldType);
    if (!round) return;
    if (turnState == EStateType::Allocateable) {
        round->portalHpAtStartOfStandby = hp;
    } else if (turnState == EStateType::Battleable) {
        round->portalHpAtStartOfBattle = hp;
    }
}

void IngameRecordData::RecordUseEmoticon(float time, FieldType fieldType, const std::string& emoticonNo, int most) {
    const auto found = playerDatas.find(fieldType);
    if (found == playerDatas.end()) return;
    std::vector<UsedEmoticonInfo>& used = found->second.usedEmoticons;
    // The limit counts the whole match, not a turn. std::ssize is signed, so a limit of zero or
    // less records nothing.
    if (std::ssize(used) < most) used.push_back({emoticonNo, time});
}

void IngameRecordData::RecordEndGameData(FieldType winField, int winFieldGiveDmg, int winFieldRecvDmg,
                                         int endGameTurn) {
    this->endGameTurn = endGameTurn;
    // Without a winner the figures are taken as north's. With SOUTH winning, 120 given and 80
    // received, south stores 120 and 80 while north stores the mirror image, 80 and 120.
    const FieldType winner = winField == FieldType::NONE ? FieldType::NORTH : winField;
    const FieldType loser = winner == FieldType::NORTH ? FieldType::SOUTH : FieldType::NORTH;
    if (const auto found = playerDatas.find(winner); found != playerDatas.end()) {
        found->second.giveDamage = winFieldGiveDmg;
        found->second.recvDamage = winFieldRecvDmg;
    }
    if (const auto found = playerDatas.find(loser); found != playerDatas.end()) {
        found->second.giveDamage = winFieldRecvDmg;
        found->second.recvDamage = winFieldGiveDmg;
    }
}

std::string IngameRecordData::ToJson() const {
    Json sides = Json::Object();
    // Each side is keyed by the text of its FieldType, whereas matchType below is written as a
    // number.
    for (const auto& [side, record] : playerDatas) sides.Set(duelgate::ToText(side), Json(record));
    const Json document = {
        {"matchType", static_cast<int>(matchType)}, {"playerDatas", std::move(sides)}, {"endGameTurn", endGameTurn}};
    return document.Write();
}

}  // namespace duelgate
