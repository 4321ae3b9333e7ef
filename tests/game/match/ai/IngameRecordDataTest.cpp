/*
 * Checks how a match is recorded side by side and turn by turn, and how that record is written to
 * JSON and read back. Each Record call picks a side and a round, converts positions, costs or enum
 * values to their stored form and adds them there. The tests call these methods directly and
 * inspect playerDatas, where the round of turn n is at index n - 1. A last test covers a separate
 * recorder that keeps its data by wave.
 */
#include <gmock/gmock.h>

#include "game/battle/units/FieldArea.h"
#include "game/match/ai/IngameRecordData.h"
#include "game/match/ai/NormalGameDataRecorder.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

TEST(match_record, a_turn_grows_the_rounds_before_it_and_a_turn_below_one_or_an_unrecorded_side_is_skipped) {
    IngameRecordData record;
    // Recording turn 3 first creates rounds 1 and 2 as well, left at their defaults, so an index
    // always matches its turn even when earlier turns recorded nothing.
    record.RecordStandbyStart(3, FieldType::SOUTH, 35, 12);
    // A turn of 0 would give index -1, so the call is dropped and its 99s must appear nowhere.
    record.RecordStandbyStart(0, FieldType::SOUTH, 99, 99);
    record.RecordStandbyStart(2, FieldType::NONE, 99, 99);
    // This call makes round 4 but its phase is neither of the two that have a portal field, so the
    // 700 is stored in neither, as the two zero checks below show.
    record.RecordPortalHpAtStartOfTurnState(4, FieldType::SOUTH, EStateType::MonsterPhase, 700);

    const std::vector<PlayerRoundStatus>& rounds = record.playerDatas[FieldType::SOUTH].statusByRound;
    ASSERT_EQ(rounds.size(), 4u);
    // Costs come in as whole tenths and are stored as units: 35 becomes 3.5 and 12 becomes 1.2.
    EXPECT_FLOAT_EQ(rounds[2].haveCost, 3.5f);
    EXPECT_FLOAT_EQ(rounds[2].income, 1.2f);
    EXPECT_EQ(rounds[1].haveCost, 0);
    EXPECT_EQ(rounds[3].portalHpAtStartOfBattle, 0);
    EXPECT_EQ(rounds[3].portalHpAtStartOfStandby, 0);
    EXPECT_TRUE(record.playerDatas[FieldType::NORTH].statusByRound.empty());
    // Still two sides, so the call for NONE didn't add a third entry.
    EXPECT_EQ(record.playerDatas.size(), 2u);
}

TEST(match_record, spells_and_deaths_keep_the_ground_position_negated_for_the_north) {
    IngameRecordData record;
    // The height is dropped and x and z are kept, so (3, 0.5, -7) is stored as 3 and -7 for the
    // south. The same point for the north is stored as -3 and 7, which puts both sides in one
    // point of view.
    record.RecordUseSpell(1, 12.5f, FieldType::SOUTH, "S0001", ESpellStonePosition::Right, {3, 0.5f, -7});
    record.RecordUseSpell(1, 13, FieldType::NORTH, "S0002", ESpellStonePosition::Left, {3, 0.5f, -7});
    // Turn 2 goes to index 1, apart from the spell of turn 1. The north's (-2, 8, 5) turns into 2
    // and -5.
    record.RecordDieUnit(2, 40, FieldType::NORTH, "C0003", {-2, 8, 5}, EUnitDeathType::AttackNexus);

    const PlayerRoundStatus& south = record.playerDatas[FieldType::SOUTH].statusByRound[0];
    EXPECT_THAT(south.usedSpellCards, ElementsAre(FieldsAre("S0001", 12.5f, 1, 3.0f, -7.0f)));
    const std::vector<PlayerRoundStatus>& north = record.playerDatas[FieldType::NORTH].statusByRound;
    EXPECT_THAT(north[0].usedSpellCards, ElementsAre(FieldsAre("S0002", 13.0f, 0, -3.0f, 7.0f)));
    EXPECT_THAT(north[1].diedUnitInfos,
                ElementsAre(FieldsAre("C0003", 40.0f, 2.0f, -5.0f, EUnitDeathType::AttackNexus)));
}

TEST(match_record, a_placed_unit_keeps_its_cell_counted_from_the_back_of_its_own_half) {
    // A grid of 12 × 10 tiles whose halves both have their corner at the origin.
    Stage stage;
    // The box is 24 by 20, so each tile measures 2 by 2. The record isn't given the grid, so it
    // has to be in the stage before a unit is recorded.
    stage.Build("Grid: {components: {BoxCollider: {size: [24, 0, 20]}, FieldArea: {tileXcount: 12, tileZcount: 10}}}");
    stage.Frame();
    IngameRecordData record;
    // For the north the cell is used as it is: x 3 lies in column 1 and z 5 in row 2.
    record.RecordAllocateUnit(1, FieldType::NORTH, "C0001", {3, 0, 5});
    // The same point for the south is counted from the far ends: 11 - 1 gives column 10 and 9 - 2
    // gives row 7.
    record.RecordAllocateUnit(1, FieldType::SOUTH, "C0002", {3, 0, 5});
    // A point in the last tile, column 11 and row 9, must come out as 0 and 0, which checks the
    // edge of the reversed count.
    record.RecordAllocateUnit(1, FieldType::SOUTH, "C0003", {23.5f, 0, 19.5f});

    EXPECT_THAT(record.playerDatas[FieldType::NORTH].statusByRound[0].unitAllocateInfos,
                ElementsAre(FieldsAre("C0001", 1, 2)));
    EXPECT_THAT(record.playerDatas[FieldType::SOUTH].statusByRound[0].unitAllocateInfos,
                ElementsAre(FieldsAre("C0002", 10, 7), FieldsAre("C0003", 0, 0)));
}

TEST(match_record, the_end_gives_the_winner_its_damage_and_the_other_side_the_swap) {
    struct Case {
        FieldType winner;
        FieldType passed;
        FieldType other;
    };
    // With no winner the damage values go to the north as if it had won, so a draw still fills in
    // both sides.
    for (const Case& c : {Case{FieldType::NONE, FieldType::NORTH, FieldType::SOUTH},
                          Case{FieldType::SOUTH, FieldType::SOUTH, FieldType::NORTH}}) {
        IngameRecordData record;
        // Damage given by one side is damage received by the other, so one pair of numbers is
        // enough: 300 and 120 for the side passed, 120 and 300 for its opponent.
        record.RecordEndGameData(c.winner, 300, 120, 9);
        EXPECT_EQ(record.endGameTurn, 9);
        EXPECT_EQ(record.playerDatas[c.passed].giveDamage, 300);
        EXPECT_EQ(record.playerDatas[c.passed].recvDamage, 120);
        EXPECT_EQ(record.playerDatas[c.other].giveDamage, 120);
        EXPECT_EQ(record.playerDatas[c.other].recvDamage, 300);
    }
}

TEST(match_record, the_document_names_the_sides_and_reads_back) {
    Stage stage;
    IngameRecordData record;
    record.matchType = EMatchType::PERSONAL;
    record.RecordPlayerId(FieldType::NORTH, "u1", "Kim", 250, "C0001");
    // A side without a record is logged and left out, so this user must not turn up in the
    // document.
    record.RecordPlayerId(FieldType::NONE, "u9", "Nobody", 1, "C0001");
    EXPECT_TRUE(
        stage.log.Contains("IngameRecordData : RecordPlayerId, PlayerGameRecordData(NONE, u9, Nobody, 1) is "
                           "not found."));
    record.RecordUnitLock(1, FieldType::NORTH, "C0002", true, 2);
    record.RecordAllocateSpell(1, FieldType::NORTH, "S0003", ESpellStonePosition::Right);
    record.RecordUseEmoticon(4.5f, FieldType::NORTH, "EMC001_1", 1);
    record.RecordUseEmoticon(5.5f, FieldType::NORTH, "EMC001_2", 1);  // Past what the record keeps.
    record.RecordDieUnit(1, 2, FieldType::SOUTH, "M0005", {1, 0, 2}, EUnitDeathType::Die_Spell);

    const std::string json = record.ToJson();
    // Matching the start of the text fixes the order of the fields as well as their values. Sides
    // are written by name, while the match type is written as a number.
    EXPECT_THAT(json, testing::StartsWith(R"({"matchType":1,"playerDatas":{"NORTH":{"id":"u1","nickname":"Kim",)"
                                          R"("rankScore":250,"mainCardNo":"C0001","deckDatas":[],"statusByRound":)"
                                          R"([{"portalHpAtStartOfBattle":0,"portalHpAtStartOfStandby":0,)"));
    EXPECT_THAT(json, testing::HasSubstr(R"("unitLockInfos":[{"key":"C0002","isLocked":true,"freeLockCount":2}])"));
    // Only the first of the two emoticons is there, and the closing bracket right after it proves
    // that the second was dropped.
    EXPECT_THAT(json, testing::HasSubstr(R"("usedEmoticons":[{"key":"EMC001_1","time":4.5}])"));
    // The south's position is written unchanged, and the cause of death is written as its number.
    EXPECT_THAT(json,
                testing::HasSubstr(R"("diedUnitInfos":[{"key":"M0005","time":2.0,"x":1.0,"y":2.0,"deathType":1}])"));
    EXPECT_THAT(json, testing::EndsWith(R"("giveDamage":0,"recvDamage":0}},"endGameTurn":0})"));

    const Json document = Json::Parse(json);
    // The side was written as NORTH and is asked for as north, so the lookup must ignore case for
    // this read to find anything.
    const auto north = document["playerDatas"]["north"].As<PlayerGameRecordData>();
    EXPECT_EQ(north.nickname, "Kim");
    // The spell side comes back as 1, the stored number for Right.
    EXPECT_THAT(north.statusByRound[0].spellAllocateInfos, ElementsAre(FieldsAre("S0003", 1)));
}

TEST(match_record, the_set_aside_record_by_waves_is_made_for_both_sides_and_filled_by_nothing) {
    Stage stage;
    NormalGameDataRecorder recorder;
    // Waves are numbered from 1, so a count of 3 makes the keys 1, 2 and 3 for each side.
    recorder.Initialize(3);
    EXPECT_TRUE(stage.log.Contains("NormalGameDataRecorder : Initialize , WaveCnt(3)"));
    EXPECT_EQ(recorder.Data().MatchType, EMatchType::PERSONAL);
    EXPECT_EQ(recorder.Data().WinnerField, FieldType::NONE);
    PlayerRecordData* north = nullptr;
    PlayerRecordData* none = nullptr;
    // This has to stop the test on failure, because the pointer it fills is used right below.
    ASSERT_TRUE(recorder.TryGetPlayerRecordData(FieldType::NORTH, north));
    EXPECT_FALSE(recorder.TryGetPlayerRecordData(FieldType::NONE, none));
    std::vector<int> waves;
    for (const auto& [wave, record] : north->waveRecordDatas) waves.push_back(wave);
    EXPECT_THAT(waves, ElementsAre(1, 2, 3));
    EXPECT_EQ(recorder.Data().playerRecordDatas.size(), 2u);

    WaveRecordData* wave = nullptr;
    EXPECT_FALSE(recorder.TryGetWaveRecordData(FieldType::NORTH, 1, wave));
    recorder.AddHandCard(FieldType::NORTH, 1, "C0001");
    recorder.AllocateSpell(FieldType::NORTH, 1, "S0001");
    // The wave is reached through the north pointer taken above, because the lookup by wave gives
    // none.
    EXPECT_TRUE(north->waveRecordDatas[1].handCardList.empty());
    EXPECT_TRUE(north->waveRecordDatas[1].allocatedSpellInfoList.empty());
    EXPECT_EQ(recorder.GetLog(), "");

    WaveRecordData filled;
    filled.offencedSpawnedUnitInfoList = {{"C0001", 3, 40, 10, 25}, {"C0002", 2, 15, 0, 5}};
    filled.allocatedSpellInfoList = {{"S0001", 2, true, 60}};
    // Portal damage adds the last value of each unit: 25 + 5 = 30. The spell's damage isn't part
    // of it.
    EXPECT_EQ(filled.GetTotalGivePortalDamage(), 30);
    // Damage to units adds 40 + 15 from the units and 60 from the spell, which makes 115. The
    // number of units spawned doesn't multiply it.
    EXPECT_EQ(filled.GetTotalGiveUnitDamage(), 115);
}

}  // namespace
}  // namespace duelgate::test
