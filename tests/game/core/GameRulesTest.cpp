/*
 * Checks rules that the game computes from settings, keys and rows: rank by score, key and id
 * parsing, upgrade costs, growth by level and the values of a spell. The inputs are built in the
 * tests themselves. Much of it concerns faulty input, where the code answers with a default and
 * often reports a problem. The Stage collects these reports and TakeProblems hands them over in
 * order, which ties a message to the call that caused it.
 */
#include <gmock/gmock.h>

#include "game/battle/skills/SkillHelper.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/UnitDataPackets.h"
#include "game/core/CardUpgradeData_New.h"
#include "game/core/DateHelper.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::SizeIs;
using G = GlobalGameData;

TEST(GameRules, TheRankLadder) {
    using enum ERankRating;
    // The scores sit on the edges of steps: bronze steps are 50 points wide, so 49 and 50 differ,
    // and silver begins at 250. A score below 0 counts as the lowest rank.
    const std::pair<int, ERankRating> scores[] = {
        {-10, BRONZE_5}, {49, BRONZE_5},     {50, BRONZE_4},   {249, BRONZE_1},  {250, SILVER_5}, {749, SILVER_1},
        {900, GOLD_4},   {2499, PLATINUM_1}, {2500, MASTER_5}, {3699, MASTER_2}, {3700, CHAMPION}};
    for (const auto& [score, rating] : scores) EXPECT_EQ(G::GetRankRating(score, 100), rating) << score;
    // The second argument also bounds CHAMPION: 100 still qualifies at 3700, while 101 stays
    // MASTER_1 even at 9000.
    EXPECT_EQ(G::GetRankRating(9000, 101), MASTER_1);

    // A rank without a step, such as SILVER, looks like its fifth step. Values that have no look
    // of their own, here NONE, DIAMOND_1 and 38, fall back to bronze.
    const std::pair<ERankRating, const char*> looks[] = {{NONE, "bronze_5 bronze_panel 1 00256"},
                                                         {SILVER, "silver_5 silver_panel 1 00257"},
                                                         {GOLD_2, "gold_2 gold_panel 5 00096"},
                                                         {DIAMOND_1, "bronze_5 bronze_panel 1 00256"},
                                                         {MASTER, "master_5 master1_panel 1 00260"},
                                                         {MASTER_1, "master_1 master1_panel 11 00260"},
                                                         {MASTER_4, "master_4 master4_panel 9 00260"},
                                                         {CHAMPION, "champion_1 champion1_panel 11 00259"},
                                                         {ERankRating{38}, "bronze_5 bronze_panel 1 00256"}};
    for (const auto& [rating, look] : looks) {
        EXPECT_EQ(Format("{0} {1} {2} {3}", G::GetRankMarkName(rating), G::GetRankMarkBackPanelName(rating),
                         G::GetMapLevel(rating), G::GetRankRatingTextCode(rating)),
                  look);
    }
}

TEST(GameRules, SettingsReadOnPastFaultyEntries) {
    Stage stage;
    GameSetting rules;
    rules.Initialize(FromJson<std::shared_ptr<GameSettingData>>(R"({"NexusHp": 1000, "KillMonsterCostRatio": 100.9,
        "LoseMonsterCostRatio": 1300, "etcData": "0_9&1_0.5&1_7&x_1&5&3_1/2_-0.5/1_3&6_10"})"));
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("1_7"), HasSubstr("x_1")));
    // An entry applies from its streak upward until a higher one takes over: 2 uses 1_0.5 and 5
    // uses 3_1. Of the two entries for 1 the first stays and the repeat is reported, as is x_1,
    // while the lone 5 is passed over silently. Streak 0 gives 0 despite the entry 0_9.
    for (const auto& [streak, difference] : {std::pair{0, 0.0f}, {2, 0.5f}, {5, 1.0f}}) {
        EXPECT_EQ(rules.GetAvgLvDiffPerLosingStreak(streak), difference);
    }
    EXPECT_EQ(rules.GetAvgLvDiffPerWinningStreak(2), -0.5f);
    EXPECT_EQ(rules.GetMaxAvgLvByRankRating(0), 3);
    EXPECT_EQ(rules.GetMaxAvgLvByRankRating(800), 10);
    EXPECT_EQ(G::Ingame::GetPortalHpByRankScore(rules, 100), 1100);
    EXPECT_EQ(G::Ingame::GetPortalHpByRankScore(rules, 1600), 1300);

    // A second Initialize replaces the earlier settings: without etcData the limit is 11, and the
    // hp stays at NexusHp even for a high score.
    rules.Initialize(std::make_shared<GameSettingData>(GameSettingData{.NexusHp = 20}));
    EXPECT_EQ(rules.GetMaxAvgLvByRankRating(0), 11);
    EXPECT_EQ(G::Ingame::GetPortalHpByRankScore(rules, 1600), 20);
}

TEST(GameRules, KeysAndProductIds) {
    Stage stage;
    using enum EUnitType;
    const std::pair<const char*, EUnitType> keys[] = {
        {"C0003", Character},         {"C2008", Building}, {"C3001", SubCharacter}, {"M1001", Monster_MiddleBoss},
        {"M2001", Monster_FinalBoss}, {"S0001", Spell},    {"Reset", None},         {"X1", None}};
    for (const auto& [key, type] : keys) EXPECT_EQ(G::GetUnitType(key), type) << key;
    EXPECT_THAT(stage.TakeProblems(), ElementsAre("Helper : GetUnitType, Char(X) not found type"));

    // The level is the last part, however many come before it.
    const std::pair<const char*, const char*> skillKeys[] = {
        {"ST_0001_11", "ST_0001"}, {"ST_0001", "ST_0001"}, {"A_B_CC_D", "A_B_CC"}, {"ST_0001_1_12", "ST_0001_1"}};
    // A skill key has an underscore of its own, so ST_0001 is returned whole and a level is cut
    // off from three parts on.
    for (const auto& [key, original] : skillKeys) EXPECT_EQ(G::GetOriginalUnitSkillKey(key), original) << key;
    // For a spell one underscore is enough to part key and level, so S0001_2 becomes S0001.
    const std::pair<const char*, const char*> spellKeys[] = {
        {"S0001_2", "S0001"}, {"S0001", "S0001"}, {"S_0001_12", "S_0001"}, {"AB_C_DDD", "AB_C"}};
    for (const auto& [key, original] : spellKeys) EXPECT_EQ(G::GetOriginalSpellKey(key), original) << key;
    // The pack number is padded to three digits, and one that cannot be read counts as 1.
    EXPECT_EQ(G::CreateEmoticonId("Pack_12", 2), "EMC012_2");
    EXPECT_EQ(G::CreateEmoticonId("Pack_x", 2), "EMC001_2");
    EXPECT_EQ(G::GetLimitPackageName("LP024"), "00470");
    EXPECT_EQ(G::GetLimitPackageName("cash1034"), "00469");
    // Not the inbox's "Claim all", whose number it shared: a purchase notice names the package.
    EXPECT_EQ(G::GetLimitPackageName("LP001"), "25510");
    for (const char* id : {"lp024", "LP037", "LP02x", "cash1039", ""}) EXPECT_EQ(G::GetLimitPackageName(id), "") << id;
    // A date that cannot be read does not throw: the comparison gives -1 and the difference is an
    // empty time span.
    EXPECT_EQ(DateHelper::DateCompare(G::DateFormat, "never", G::Today()), -1);
    EXPECT_EQ(G::TimeDifference(G::DateFormat, "never", G::Today()), TimeSpan());
}

TEST(GameRules, UpgradesAreLookedUpWhileTheLobbyHasItsTable) {
    using enum ECardClass;
    // No table is set yet, so the count falls back to 1.
    EXPECT_EQ(G::GetMaxPieceCount(ECardClass_Rare), 1);
    const auto table = std::make_shared<CardUpgradeData_New>();
    G::cardUpgradeData = table;
    EXPECT_EQ(G::GetMaxPieceCount(ECardClass_Rare), 3932);
    EXPECT_EQ(G::GetCardConsumePiece(ECardClass_Normal, 3), 12);
    // Far above the last level the piece count still gives a number, whereas the price below is 0
    // for a level without an upgrade.
    EXPECT_EQ(G::GetCardConsumePiece(ECardClass_Normal, 99), 8932);
    for (const int level : {0, 11}) EXPECT_EQ(G::GetCardUpgradePrice(ECardClass_Normal, level), 0);
}

TEST(GameRules, UnitsGrowByLevelAndKeepTheRowThatTheyHold) {
    Stage stage;
    MonsterDataStorage monsters;
    monsters.AddData("M0005", {{.Damage = 30, .hp = 1000}});
    monsters.AddData("M0005", {});
    const auto held = monsters.GetData("M0005", 2);
    // Level 2 adds 5 percent: 30 becomes 31.5, rounded to 32, and 1000 becomes 1050. Level 11 adds
    // 50 percent, so the updated damage of 33 gives 49.5, rounded to 50. The empty duplicate added
    // above did not replace the first row.
    EXPECT_TRUE(held->Damage == 32 && held->hp == 1050);
    monsters.UpdateData("M0005", {{.Damage = 33, .hp = 500}});
    EXPECT_TRUE(held->hp == 1050 && monsters.GetData("M0005", 11)->Damage == 50 && monsters.Count() == 1);
    // A level past the last and an unknown key both give a row with hp 1, but of the two just the
    // level is reported.
    EXPECT_TRUE(monsters.GetData("M0005", 12)->hp == 1 && monsters.GetData("None", 1)->hp == 1);
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("already"), EndsWith("M0005_0_12 : 12")));
    EXPECT_EQ(monsters.GetNoramlMonsterRandomKey(), "M0005");
    EXPECT_EQ(monsters.GetBossMonsterRandomKey(true), "");
    // The counts are unrolled into a list of levels: two of level 1, none for -1 and one of level
    // 3.
    EXPECT_THAT(MonsterWaveData({.lv1 = 2, .lv2 = -1, .lv3 = 1}).lvCount, ElementsAre(1, 1, 3));
}

TEST(GameRules, AMissingSkillRowFallsBackToDefaults) {
    Stage stage;
    const Tracked skill;
    SkillDataStorage skills;
    skills.AddData("ST_1", {.skillLevel = 1, .data1 = "150", .data2 = "far"});
    // Level 12 is still answered with the row of level 1, whose data1 of 150 reads as 1.5 below.
    const auto row = skills.GetData("ST_1", 12);
    EXPECT_FALSE(skills.TryGetData("ST_1", 3));
    EXPECT_EQ(SkillHelper::StringParseToPercent(skill, row->data1, 1), 1.5f);
    // The text is not a number, so the default of 3 is used; like a range that can be read, it
    // counts in tiles and is scaled by tileSizeAvg.
    EXPECT_EQ(SkillHelper::StringParseToRange(skill, row->data2, 3), 3 * FieldArea::tileSizeAvg);
    // Level 4 is looked up as skill level 3, as the report shows. The substitute row has no data1,
    // so parsing reports once more and returns the default 7.
    EXPECT_EQ(SkillHelper::StringParseToInt(skill, skills.GetData("ST_1", 4)->data1, 7), 7);
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("Invalided"), HasSubstr("data(far)"), EndsWith("ST_1 : 3"),
                                                  HasSubstr("null reference")));
}

TEST(GameRules, ASpellAnswersForItsValues) {
    Stage stage;
    const auto written = FromJson<SpellData>(R"({"invoker": {"waitSeconds": 1.5}, "effectors": [
        {"range": 2, "period": 1, "duration": 2.5, "dmageSEModule": {"power": 100}, "statusEffectSEModule": {"power": 0.3}},
        {"range": 3.5, "dmageSEModule": {"power": 7}, "crowdControllSEModule": {"type": 35, "duration": 2}}]})");
    // Written out and read back first, so the checks below also cover what GetJson keeps.
    const auto spell = FromJson<SpellData>(written.GetJson());
    EXPECT_EQ(spell.effectors.at(1).crowdControllSEModule.type, EUnitState::Stun);
    // The first effector hits once per whole period: 2.5 / 1 gives 2 hits of 100, and the second
    // effector adds 7, so 207. The range of 3.5 and the stun of 2 come from the second.
    EXPECT_TRUE(spell.MainRange() == 3.5f && spell.GetTotalDamage() == 207 && spell.GetTotalCCDuration() == 2);
    // The leading number picks the effector, counted from 1, and the middle part its module. The
    // status effect's 0.3 is shown as 30, while the damage power of 100 is shown unchanged. The
    // first effector has no crowd control, so that duration is empty.
    const std::pair<const char*, const char*> paths[] = {
        {"1_casting", "1.5"},  {"1_range", "2"}, {"1_SE_powerPerc", "30"}, {"1_DG_powerPerc", "100"},
        {"1_CC_duration", ""}, {"range", ""},    {"1_XX_count", ""}};
    for (const auto& [path, text] : paths) EXPECT_EQ(spell.GetStringData(path), text) << path;
    EXPECT_EQ(SpellData().GetData("1_range"), 0);
    EXPECT_THAT(stage.TakeProblems(), SizeIs(2));
}

}  // namespace
}  // namespace duelgate::test
