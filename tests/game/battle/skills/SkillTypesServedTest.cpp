// The skill types on served units of a bare field: the cases that the cards do not show, and the types that no card
// carries (the fighters' and magicians' bonds, the bare casts, the card takers).
#include <string>

#include <gtest/gtest.h>

#include "game/battle/skills/SkillFixtures.h"
#include "game/battle/skills/catalogue/DamageSkillTypes.h"
#include "game/battle/skills/catalogue/SkillType_MonsterReward.h"
#include "game/battle/skills/catalogue/SummonSkillTypes.h"
#include "game/battle/units/AttackInfo.h"
#include "game/battle/units/UnitStateController.h"
#include "game/match/PlayerInfo.h"

namespace duelgate::test {
namespace {

// Data1 is the percentage and Data8 picks what it is taken from: "0" the hit points left, "1" the
// maximum.
TEST(skills, an_extra_hit_takes_its_share_of_the_current_or_the_maximum_hit_points_and_needs_a_target) {
    struct Case {
        const char* hpType;
        int targetHp, targetMaxHp;
        int extra;
    };
    // 10 %: of 455 left, 45 (45.5 truncated); of a maximum of 2000, 200.
    for (const Case c : {Case{"0", 455, 2000, 45}, Case{"1", 455, 2000, 200}}) {
        SCOPED_TRACE(c.hpType);
        StateField world("  SkillType_AddDmg: {skillKey: ST_AddDmg}\n");
        const Ref<StateTestUnit> biter = world.Spawn(FieldType::SOUTH, 500);
        const Ref<StateTestUnit> target = world.Spawn(FieldType::NORTH, c.targetMaxHp, {1, 0, 0});
        // The hit points left are set below the maximum, since at full health both kinds would
        // give the same extra hit.
        target->nowHp = c.targetHp;
        const Ref<SkillType_AddDmg> bite = GiveSkill<SkillType_AddDmg>(
            biter, Row({"10", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, c.hpType}));
        ASSERT_TRUE(bite);
        std::vector<AttackInfo> hits;
        target->unitActionEvents.OnAttacked.Add([&](const AttackInfo& info) { hits.push_back(info); });

        // The target is set by hand and the event raised by hand, so no attack of the unit itself
        // adds a hit to the list.
        biter->SetTargetWithoutCheck(target);
        biter->skillEvents.OnUseSkillAtGiveDamage.Raise();
        EXPECT_TRUE(hits.empty()) << "one frame later";
        world.stage.Frame();
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].dmg, c.extra);
        EXPECT_EQ(hits[0].dmgType, DamageType::Skill);
        EXPECT_EQ(hits[0].ownerField, FieldType::SOUTH);

        // Without a target one frame after the hit, nothing.
        biter->skillEvents.OnUseSkillAtGiveDamage.Raise();
        // The target is dropped after the event but before the frame that would deliver the hit.
        // The count stays at 1, so the skill looks at the target when it strikes and not when it
        // is triggered.
        biter->SetTargetWithoutCheck(nullptr);
        world.stage.Frame();
        EXPECT_EQ(hits.size(), 1u);
        world.stage.TakeProblems();  // The parsers' defaults for the unused columns.
    }
}

TEST(skills, a_guard_of_skills_and_spells_cuts_those_and_leaves_the_others) {
    StateField world("  SkillType_CutOffDmg_Perc: {skillKey: ST_Guard}\n");
    const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 5000);
    const Ref<SkillType_CutOffDmg_Perc> guard = GiveSkill<SkillType_CutOffDmg_Perc>(
        unit, Row({nullptr, "30", nullptr, nullptr, nullptr, nullptr, nullptr, "2"}));
    // The cut is truncated, not the damage left: 30 % of 101 is 30.3, so 30 is taken off and 71
    // remains. Types outside the guard's kind pass through with the full 101.
    for (const auto& [type, left] :
         {std::pair{DamageType::Skill, 71}, std::pair{DamageType::Spell, 71}, std::pair{DamageType::Skill_Building, 71},
          std::pair{DamageType::Range, 101}, std::pair{DamageType::Melee, 101}}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(unit->skillEvents.OnSkillUpdateFromAttackedDamageBefore.Raise(101, type), left);
    }
    // An unknown kind works as melee and says so at each hit it cuts.
    guard->dmgType = static_cast<SkillType_CutOffDmg_Perc::DmgType>(7);
    // Empties the list of earlier reports, so that the counts below belong to the calls made after
    // this point.
    world.stage.TakeProblems();
    EXPECT_EQ(guard->CurOffDmg(101, DamageType::Melee), 71);
    EXPECT_EQ(world.stage.TakeProblems().size(), 1u);
    // Working as melee, the guard lets a ranged hit through whole and has no reason to report.
    EXPECT_EQ(guard->CurOffDmg(101, DamageType::Range), 101);
    EXPECT_TRUE(world.stage.TakeProblems().empty());
    // 13 % of 900 is 117 exactly, though its float is a little less.
    guard->SetSkillData(Row({nullptr, "13", nullptr, nullptr, nullptr, nullptr, nullptr, "2"}), 1);
    // 900 less 117 is 783. Truncating a product that falls just short of 117 would cut only 116
    // and leave 784.
    EXPECT_EQ(unit->skillEvents.OnSkillUpdateFromAttackedDamageBefore.Raise(900, DamageType::Skill), 783);
}

// Data1 is the percentage, Data2 the seconds and Data8 the kind, which is matched with its case:
// "Frostbite" is not "frostbite" and leaves the state at its default value.
TEST(skills, a_debuff_takes_only_its_two_lower_case_kinds_and_an_unknown_one_changes_nothing) {
    struct Case {
        const char* kind;
        EUnitStatusEffectState state;
        EUnitStatusEffectApplyPartType part;
    };
    for (const Case c :
         {Case{"frostbite", EUnitStatusEffectState::Frostbite, EUnitStatusEffectApplyPartType::Speed},
          Case{"weakness", EUnitStatusEffectState::Weakness, EUnitStatusEffectApplyPartType::AttackDamage},
          Case{"Frostbite", EUnitStatusEffectState{}, EUnitStatusEffectApplyPartType::Speed}}) {
        SCOPED_TRACE(c.kind);
        StateField world("  SkillType_NormalAttackDebuff: {skillKey: ST_Frost}\n");
        const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 500);
        const Ref<StateTestUnit> target = world.Spawn(FieldType::NORTH, 500, {1, 0, 0});
        const Ref<SkillType_NormalAttackDebuff> debuff = GiveSkill<SkillType_NormalAttackDebuff>(
            unit, Row({"25", "3", nullptr, nullptr, nullptr, nullptr, nullptr, c.kind}));
        // The kind is already read when GiveSkill sets the row, before any hit.
        EXPECT_EQ(debuff->seType, c.state);
        unit->SetTargetWithoutCheck(target);
        unit->skillEvents.OnUseSkillAtGiveDamage.Raise();
        world.stage.Frame();
        const float value = target->unitStateCon->GetStatusEffectValue(c.part, EUnitStatusEffectApplyType::Percent);
        // A debuff is stored as a negative fraction, so 25 % becomes -0.25. For the unknown kind
        // the value stays 0 through all the checks that follow.
        EXPECT_FLOAT_EQ(value, c.state == EUnitStatusEffectState{} ? 0.0f : -0.25f);
        // The two runs enclose the 3 s of the row: the effect still holds at 2.9 s and is gone at
        // 3.1 s.
        world.stage.Run(2.9);
        EXPECT_FLOAT_EQ(target->unitStateCon->GetStatusEffectValue(c.part, EUnitStatusEffectApplyType::Percent), value);
        world.stage.Run(0.2);
        EXPECT_EQ(target->unitStateCon->GetStatusEffectValue(c.part, EUnitStatusEffectApplyType::Percent), 0);
        world.stage.TakeProblems();
    }
}

TEST(skills, the_bare_casts_channel_for_their_time_and_do_nothing_else) {
    struct Case {
        const char* component;
        double seconds;
    };
    // The first two cases give no casting time and last one second; the third sets 2.5 s in the
    // component's text.
    for (const Case c : {Case{"  SkillType_DotDamage_Aura: {skillKey: DOT}\n", 1.0},
                         Case{"  SkillType_Test_OnlyCasting: {skillKey: CAST}\n", 1.0},
                         Case{"  SkillType_Test_OnlyCasting: {skillKey: CAST, castingTime: 2.5}\n", 2.5}}) {
        SCOPED_TRACE(c.component);
        StateField world(c.component);
        const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 500);
        const Ref<StateTestUnit> enemy = world.Spawn(FieldType::NORTH, 500, {1, 0, 0});
        // The lookup goes by the base class, so one loop serves both types. No row is set here,
        // unlike in GiveSkill: these casts run on the component's values alone.
        const Ref<SkillComponent> skill = unit->GetObject()->FindComponent<SkillComponent>();
        unit->skillComponents = {skill};
        skill->SetReferenceUnit(unit);
        skill->UseSkill();
        EXPECT_TRUE(unit->IsChannelingSkill());
        // The checks lie 0.1 s on either side of the expected end, so a cast that is too short
        // fails as well as one that is too long.
        world.stage.Run(c.seconds - 0.1);
        EXPECT_TRUE(unit->IsChannelingSkill());
        EXPECT_TRUE(skill->IsUseSkill());
        world.stage.Run(0.2);
        EXPECT_FALSE(unit->IsChannelingSkill());
        EXPECT_FALSE(skill->IsUseSkill());
        EXPECT_EQ(enemy->nowHp, 500);
        EXPECT_EQ(unit->nowHp, 500);
    }
}

TEST(skills, a_test_summon_without_its_template_values_channels_completes_the_death_and_summons_nothing) {
    StateField world("  SkillType_Test_Summon_OnEvent: {skillKey: TSUM}\n");
    const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 500);
    // With no text in the row the count of summons comes out as 0, which is the case this test is
    // about.
    const Ref<SkillType_Test_Summon_OnEvent> summon = GiveSkill<SkillType_Test_Summon_OnEvent>(unit, Row({}));
    EXPECT_EQ(summon->summonCount, 0);
    const size_t units = Unit::GetAllUnits().size();
    // The unit keeps its hit points and only the event is raised, so isDie can turn true here only
    // as a result of the skill.
    unit->skillEvents.OnUseSkillAtDie.Raise();
    EXPECT_TRUE(unit->IsChannelingSkill());
    // The death is completed between 0.85 and 0.95 s, and the channelling is over by 1.15 s.
    // Something that waits for the death must therefore not expect it in the frame of the event.
    world.stage.Run(0.85);
    EXPECT_FALSE(unit->isDie.Get());
    world.stage.Run(0.1);
    EXPECT_TRUE(unit->isDie.Get());
    world.stage.Run(0.2);
    EXPECT_FALSE(unit->IsChannelingSkill());
    EXPECT_FALSE(summon->IsUseSkill());
    EXPECT_EQ(Unit::GetAllUnits().size(), units);
}

TEST(skills, a_summon_of_an_unknown_event_says_so_once_and_still_answers_the_death) {
    StateField world("  SkillType_Summon_OnEvent: {skillKey: SUM}\n");
    const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 500);
    const Ref<SkillType_Summon_OnEvent> summon = GiveSkill<SkillType_Summon_OnEvent>(
        unit, Row({"1", "2", nullptr, nullptr, nullptr, nullptr, nullptr, "C9999"}));
    const std::vector<std::string> problems = world.stage.TakeProblems();
    // Setting the row may report other things too, so the message is picked out by its text and
    // must occur exactly once.
    EXPECT_EQ(std::ranges::count_if(problems, [](const std::string& p) { return p.find("EEventType(1)") != p.npos; }),
              1);
    unit->skillEvents.OnUseSkillAtDie.Raise();
    EXPECT_TRUE(summon->IsUseSkill());
    unit->skillEvents.OnUseSkillAtDie.Raise();  // Once per death.
    // The second raise neither restarts nor prolongs the skill: 0.3 s later it is no longer in
    // use.
    world.stage.Run(0.3);
    EXPECT_FALSE(summon->IsUseSkill());
    world.stage.TakeProblems();  // The unknown unit key of the row is not in the pool.
}

// On a match server that has only the south side's state, a boss whose reward goes to the north, alone or shared in
// a tie, gives the south its part and nothing to the side that is not there.
TEST(skills, a_boss_reward_passes_over_a_side_that_is_not_there) {
    struct Case {
        const char* type;
        int north, south;
        int southCost;
    };
    // At 0:0 the sides tie and the south gets its part of the cost, 15. At 40:40 they tie as well,
    // but the reward is a card, so the cost stays 0. At 90:10 the north wins and the south gets
    // nothing.
    for (const Case c : {Case{"0", 0, 0, 15}, Case{"1", 40, 40, 0}, Case{"0", 90, 10, 0}}) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.north) + ":" + std::to_string(c.south));
        StateField world("  SkillType_MonsterReward: {skillKey: ST_Reward}\n");
        world.stage.Build("South: {components: {NetObject: {}, PlayerInfo: {fieldType: SOUTH}}}");
        world.stage.Frame();
        const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
        // The test depends on the north being absent, so this is asserted before the reward is set
        // up.
        ASSERT_TRUE(south && !PlayerInfo::GetPlayerInfo(FieldType::NORTH));
        // Starting from zero makes the cost read at the end the reward alone.
        south->SetHaveCost(0);
        const Ref<StateTestUnit> boss = world.Spawn(FieldType::NONE, 500);
        // One side is a std::string so that the texts are compared and not the pointers.
        const bool isCost = c.type == std::string("0");
        const Ref<SkillType_MonsterReward> reward = GiveSkill<SkillType_MonsterReward>(
            boss, Row({isCost ? "3" : "C1005", "1", nullptr, nullptr, nullptr, nullptr, nullptr, c.type}));
        ASSERT_TRUE(reward);
        // The damage totals are written directly, since the reward depends on these sums and no
        // fight is needed to reach them.
        reward->northFieldTotalDmg = c.north;
        reward->southFieldTotalDmg = c.south;
        boss->nowHp = 0;
        boss->OnDie(true, false);
        world.stage.Run(5.5);
        EXPECT_EQ(south->HaveCost(), c.southCost);
        world.stage.TakeProblems();
        // The player list is static and outlasts the world of a case, so it is released inside the
        // loop; the next case must find only its own south.
        PlayerInfo::Release();
    }
}

TEST(skills, a_launcher_flies_its_rocket_up_and_away_from_each_viewer) {
    // Positive z is the south half, so a rocket seen from the south flies towards negative z and
    // one seen from the north towards positive z. The y of 1 takes both upwards.
    EXPECT_EQ(SkillType_TakeCard_0039::FlightDirection(FieldType::NORTH), Vec3(0, 1, 1));
    EXPECT_EQ(SkillType_TakeCard_0039::FlightDirection(FieldType::SOUTH), Vec3(0, 1, -1));
}

}  // namespace
}  // namespace duelgate::test
