// The small skills that carry no card: a staged cast with two model parts, a mark at death, and two that do nothing.
// What they hook, and what they do over time, on served units.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/skills/SkillEvents.h"
#include "game/battle/skills/SkillFixtures.h"
#include "game/battle/skills/catalogue/SmallSkills.h"

namespace duelgate::test {
namespace {

/// The names of the unit's skill hooks, once for each subscriber.
std::vector<std::string> SubscribedHooks(const SkillEvents& e) {
    // The order of this table is the order of the result, so a case with several hooks must list
    // them as they stand here: CheckAtAllocateEnd comes before AtAllocateEnd.
    const std::vector<std::pair<const char*, int>> hooks = {
        {"CheckBeforeAllocate", e.OnCheckUseableSkillBeforeAllocate.Count()},
        {"BeforeAllocate", e.OnUseSkillBeforeAllocate.Count()},
        {"UpdateAtAllocateEnd", e.OnSkillUpdateAtAllocateEnd.Count()},
        {"CheckAtAllocateEnd", e.OnCheckUseableSkillAtAllocateEnd.Count()},
        {"AtAllocateEnd", e.OnUseSkillAtAllocateEnd.Count()},
        {"AtRegistWave", e.OnUseSkillAtRegistWave.Count()},
        {"AtSpawnWave", e.OnUseSkillAtSpawnWave.Count()},
        {"FromAttack", e.OnSkillUpdateFromAttack.Count()},
        {"CheckFromAttack", e.OnCheckUseableSkillFromAttack.Count()},
        {"AtAttack", e.OnUseSkillAtAttack.Count()},
        {"AtGiveDamage", e.OnUseSkillAtGiveDamage.Count()},
        {"AtPosition", e.OnUseSkillAtPosition.Count()},
        {"CheckAtUpdate", e.OnCheckUseableSkillAtUpdate.Count()},
        {"AtUpdate", e.OnUseSkillAtUpdate.Count()},
        {"AtDie", e.OnUseSkillAtDie.Count()},
        {"AtDestory", e.OnUseSkillAtDestory.Count()},
        {"AtThrowCard", e.OnUseSkillAtThrowCard.Count()},
        {"DamageBefore", e.OnSkillUpdateFromAttackedDamageBefore.Count()},
        {"DamageAfter", e.OnSkillUpdateFromAttackedDamageAfter.Count()},
        {"AddedDamage", e.OnAddedDamage.Count()},
        {"AddedNexusDamage", e.OnAddedNexusDamage.Count()},
        {"CheckAtAttacked", e.OnCheckUseableSkillAtAttacked.Count()},
        {"AtAttacked", e.OnUseSkillAtAttacked.Count()},
        {"AddedMoveSpeed", e.OnAddedMoveSpeed.Count()},
        {"FromMove", e.OnSkillUpdateFromMove.Count()},
        {"BattlePhaseEnd", e.OnSkillUpdateFromBattelPhaseEnd.Count()},
        {"BreakChanneling", e.OnBreakChanneling.Count()},
        {"AtStandbyStart", e.OnUseSkillAtStandbyStart.Count()},
        {"AtStandbyEnd", e.OnUseSkillAtStandbyEnd.Count()},
        {"AtBattleStart", e.OnUseSkillAtBattleStart.Count()},
    };
    std::vector<std::string> names;
    // This inserts as many copies of the name as there are subscribers. A count of 0 adds nothing,
    // and a hook taken twice gives its name twice, so a double subscription fails the comparison
    // with the expected list.
    for (const auto& [name, count] : hooks) names.insert(names.end(), count, name);
    return names;
}

// One skill and what it must show. The component text both builds the unit's prefab and names the
// case in a failure.
struct HookCase {
    const char* component;
    // Each case creates its own skill type but returns it as the base, so one loop can check them
    // all.
    std::function<Ref<SkillComponent>(const Ref<StateTestUnit>&)> give;
    std::vector<std::string> hooks;
    bool useable;
};

// A hook added to or dropped from a skill has to be matched in this table. The expected list is
// exact, so an extra subscription fails just as a missing one does.
TEST(skills, small_skills_hook_only_what_they_answer_and_give_their_checks) {
    const std::vector<HookCase> cases = {
        {"Skill_ST_0062: {skillKey: ST_0062}", [](auto& u) { return GiveSkill<Skill_ST_0062>(u, Row({})); }, {}, true},
        {"Skill_ST_0065: {skillKey: ST_0065}",
         [](auto& u) { return GiveSkill<Skill_ST_0065>(u, Row({"1"})); },
         {"AtDie"},
         true},
        {"Skill_ST_1001: {skillKey: ST_1001}", [](auto& u) { return GiveSkill<Skill_ST_1001>(u, Row({})); }, {}, false},
        {"Skill_ST_ASLT: {skillKey: ST_ASLT}", [](auto& u) { return GiveSkill<Skill_ST_ASLT>(u, Row({})); }, {}, true},
        {"Skill_ST_B001: {skillKey: ST_B001}",
         [](auto& u) { return GiveSkill<Skill_ST_B001>(u, Row({"10"})); },
         {"DamageBefore"},
         true},
        {"Skill_ST_COAT: {skillKey: ST_COAT}",
         [](auto& u) { return GiveSkill<Skill_ST_COAT>(u, Row({})); },
         {"CheckAtAllocateEnd", "AtAllocateEnd"},
         true},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.component);
        // The two leading spaces and the newline make the entry one line of the indented component
        // list, the same shape that the other tests pass as a literal.
        StateField world(std::string("  ") + c.component + "\n");
        const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 100);
        const Ref<SkillComponent> skill = c.give(unit);
        EXPECT_EQ(SubscribedHooks(unit->skillEvents), c.hooks);
        // The check is called directly, not through a hook, so it gives an answer even for a skill
        // that subscribes to nothing.
        EXPECT_EQ(skill->CheckUseableSkill(), c.useable);
        // Bound again at the next spawn, it subscribes nothing more.
        skill->SetReferenceUnit(unit);
        EXPECT_EQ(SubscribedHooks(unit->skillEvents), c.hooks);
    }
}

TEST(skills, small_a_staged_cast_shows_the_first_part_then_both_then_neither_and_channels_for_two_seconds) {
    StateField world("  Skill_ST_0062: {skillKey: ST_0062}\n");
    const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    const Ref<Skill_ST_0062> cast = GiveSkill<Skill_ST_0062>(unit, Row({}));
    // The test supplies the two parts itself and starts them hidden, so that the first use has a
    // visible change to make.
    cast->parts2 = Object::Create("Parts2");
    cast->parts3 = Object::Create("Parts3");
    cast->parts2->SetParent(unit->GetObject(), KeepPose::Local);
    cast->parts3->SetParent(unit->GetObject(), KeepPose::Local);
    cast->parts2->SetActive(false);
    cast->parts3->SetActive(false);

    struct Step {
        bool parts2;
        bool parts3;
    };
    // Each step holds the visibility expected after one more use. The fourth equals the first,
    // which shows that the stages go round in a cycle of three and do not stop at the last.
    for (const Step& after : {Step{true, false}, Step{true, true}, Step{false, false}, Step{true, false}}) {
        cast->UseSkill();
        EXPECT_TRUE(cast->IsUseSkill());
        EXPECT_TRUE(unit->IsChannelingSkill());
        // The times add up within one cast: 0.9 s, then 1.1 s when the parts must have changed,
        // 1.9 s when it still channels, and 2.1 s when it must be over.
        world.stage.Run(0.9);
        cast->UseSkill();  // Once at a time.
        world.stage.Run(0.2);
        EXPECT_EQ(cast->parts2->IsActive(), after.parts2);
        EXPECT_EQ(cast->parts3->IsActive(), after.parts3);
        world.stage.Run(0.8);
        EXPECT_TRUE(unit->IsChannelingSkill());
        // The end is bracketed between 1.9 and 2.1 s. Had the call at 0.9 s restarted the cast,
        // the channel would last until about 2.9 s and fail here.
        world.stage.Run(0.2);
        EXPECT_FALSE(unit->IsChannelingSkill());
        EXPECT_FALSE(cast->IsUseSkill());
        EXPECT_EQ(cast->parts2->IsActive(), after.parts2) << "a second use inside the first changed nothing";
        EXPECT_EQ(cast->parts3->IsActive(), after.parts3);
    }
}

TEST(skills, small_a_mark_at_death_stays_until_the_skill_is_set_up_again) {
    StateField world("  Skill_ST_0065: {skillKey: ST_0065}\n");
    const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    const Ref<Skill_ST_0065> mark = GiveSkill<Skill_ST_0065>(unit, Row({"3"}));
    EXPECT_EQ(mark->addCost, 3);
    EXPECT_FALSE(mark->IsUseSkill());
    // The hook is raised by hand while the unit lives, so the mark can be watched without the
    // clearing that a real death brings.
    unit->skillEvents.OnUseSkillAtDie.Raise();
    EXPECT_TRUE(mark->IsUseSkill());
    world.stage.Run(1);
    EXPECT_TRUE(mark->IsUseSkill()) << "only a set-up or a clearing of the skills ends it";
    mark->SetReferenceUnit(unit);
    EXPECT_FALSE(mark->IsUseSkill());

    // A deadly hit marks it, and the unit's death then clears its skills.
    int marks = 0;
    // The mark has to be sampled while the hook is being raised, since it is already gone once
    // Attacked returns. A total of 1 means that the hook came once with the mark set.
    unit->skillEvents.OnUseSkillAtDie.Add([&] { marks += mark->IsUseSkill() ? 1 : 0; });
    // 500 damage against a unit of 100 hit points is sure to kill.
    unit->Attacked(AttackInfo(FieldType::NORTH, "C0003", 500, DamageType::Melee, false, {}));
    EXPECT_TRUE(unit->isDie.Get());
    EXPECT_EQ(marks, 1);
    EXPECT_FALSE(mark->IsUseSkill());

    // A row without its first value gives an addCost of 1 and does not keep the 3 of the earlier
    // set-up. It also reports a problem, which is taken below.
    mark->SetSkillData(Row({}), 1);
    EXPECT_EQ(mark->addCost, 1);
    world.stage.TakeProblems();  // The missing Data1.
}

TEST(skills, small_the_skills_of_nothing_end_their_use_after_a_frame_or_half_a_second) {
    StateField world("  Skill_ST_1001: {skillKey: ST_1001}\n  Skill_ST_ASLT: {skillKey: ST_ASLT}\n");
    const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    const Ref<Skill_ST_1001> never = GiveSkill<Skill_ST_1001>(unit, Row({}));
    const Ref<Skill_ST_ASLT> idle = GiveSkill<Skill_ST_ASLT>(unit, Row({}));
    // The routines are started directly, because UseSkill on the idle skill leaves nothing in use
    // to wait for, as the later check shows.
    const RoutineHandle frame = never->StartRoutine(never->ActiveSkill({}));
    const RoutineHandle half = idle->StartRoutine(idle->ActiveSkill({}));
    world.stage.Frame();
    world.stage.Frame();
    EXPECT_FALSE(frame.IsRunning());
    // After two frames and 0.4 s the longer routine is still short of its half second; another 0.2
    // s takes it past.
    world.stage.Run(0.4);
    EXPECT_TRUE(half.IsRunning());
    world.stage.Run(0.2);
    EXPECT_FALSE(half.IsRunning());
    idle->UseSkill();
    EXPECT_FALSE(idle->IsUseSkill());
    // Neither skill is in use here, so breaking and initializing them must cope with having
    // nothing to undo, and must not subscribe a hook on the way.
    never->BreakSkill();
    idle->BreakSkill();
    never->Initialize();
    idle->Initialize();
    EXPECT_EQ(SubscribedHooks(unit->skillEvents), std::vector<std::string>{});
}

TEST(skills, small_client_calls_keep_their_ids_under_their_class_names) {
    StateField world("  Skill_ST_0062: {skillKey: ST_0062}\n  Skill_ST_ASLT: {skillKey: ST_ASLT}\n");
    const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    // The ids are written out as literals, so a change of name that alters an id fails here. The
    // components are read straight from the spawned object, with no row given to them first.
    EXPECT_EQ(unit->GetObject()->FindComponent<Skill_ST_0062>()->CallRpcEndSkill.Id(), 0xB5476938u);
    EXPECT_EQ(unit->GetObject()->FindComponent<Skill_ST_ASLT>()->CallRpcOpenOffenceButton.Id(), 0xA59CC6E2u);
}

}  // namespace
}  // namespace duelgate::test
