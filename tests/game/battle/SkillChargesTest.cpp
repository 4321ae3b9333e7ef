// Skills on a unit: their subscriptions, the two charges, and the states that reach the unit's skills.

#include <limits>

#include <gmock/gmock.h>

#include "SkillField.h"
#include "game/battle/skills/AttackCountSkill.h"
#include "game/battle/skills/CoolTimeSkill.h"
#include "game/battle/skills/CrowdControl.h"
#include "game/battle/skills/SkillHelper.h"
#include "game/battle/skills/StatusEffect.h"
#include "game/battle/skills/UnitSkillManager.h"
#include "game/battle/units/Unit.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "platform/object/Fields.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using State = EUnitStatusEffectState;

// Has no behaviour of its own. It exists so that a GameNetworkManagerBase is on the stage under a
// registered component name.
class SkillTestNetwork final : public GameNetworkManagerBase {};

/// Counts its uses; Data1 is its charge.
class TestCoolSkill final : public CoolTimeSkill {
public:
    // The first data text is the charge in seconds, so SetUp(5, ...) gives a coolTime of 5.
    void DataSetting(const DataTexts& data) override { coolTime = SkillHelper::StringParseToFloat(*this, data[0], 1); }
    void UseSkill() override { ++uses; }
    Routine ActiveSkill(std::string) override { co_return; }
    int uses = 0;
};

// Data1 is the number of attacks needed. UseSkill only raises the flag and nothing here lowers it,
// so a test can see when something else ends the use.
class TestCountSkill final : public AttackCountSkill {
public:
    void DataSetting(const DataTexts& data) override {
        needAttackCount = SkillHelper::StringParseToInt(*this, data[0], 1);
    }
    void UseSkill() override { isUseSkill = true; }
    Routine ActiveSkill(std::string) override { co_return; }
};

// The stage and template texts name components by type, so all three must be registered before a
// bench is built.
REGISTER_COMPONENT(SkillTestNetwork);
REGISTER_COMPONENT(TestCoolSkill);
REGISTER_COMPONENT(TestCountSkill);

/// A served unit with one skill of each charge, and the match's network manager that charging asks for.
struct SkillBench : StateField {
    // The base is built first with the two skill lines, so they are already in the unit template
    // when Spawn copies it. The skills are found on the finished unit afterwards. They get their
    // data and their unit only in SetUp, which each test calls itself.
    SkillBench()
        : StateField(
              "  TestCoolSkill: {skillKey: COOL, skillActiveType: Cooltime}\n"
              "  TestCountSkill: {skillKey: COUNT, skillActiveType: AttactCount}\n") {
        network = stage.Build("Network: {components: {SkillTestNetwork: {}}}")->FindComponent<SkillTestNetwork>();
        // The manager loads the match's data as it wakes; this test has none, and that is not its concern.
        stage.Frame();
        stage.TakeProblems();
        unit = Spawn(FieldType::SOUTH, 100);
        cool = unit->FindComponent<TestCoolSkill>();
        count = unit->FindComponent<TestCountSkill>();
        // SetUp and the refresh loop in the first test walk this list, so a skill left out of it
        // would get neither its unit nor its action handler.
        unit->skillComponents = {cool, count};
    }

    // Gives both skills their data before they meet the unit and the registry. It may run more
    // than once on the same bench: the unit's event handlers must not double, while the registry
    // does list the skill again.
    void SetUp(int coolSeconds, int needAttacks) {
        SkillData coolRow, countRow;
        coolRow.data1 = std::to_string(coolSeconds);
        countRow.data1 = std::to_string(needAttacks);
        cool->SetSkillData(coolRow, 1);
        count->SetSkillData(countRow, 1);
        for (const Ref<SkillComponent> skill : unit->skillComponents) {
            skill->SetReferenceUnit(unit);
            registry.RegistSkillComponent(skill->SkillKey(), skill);
        }
    }

    Ref<SkillTestNetwork> network;
    Ref<StateTestUnit> unit;
    Ref<TestCoolSkill> cool;
    Ref<TestCountSkill> count;
    UnitSkillManager registry;
};

// Two set-ups must leave the handler counts of one. If each set-up added its own handlers, the
// counts below would be 2, 4 and 2 instead of 1, 2 and 1.
TEST(SkillCharges, SkillsSubscribeOnceAndTheirActionHandlersOutlastARefresh) {
    SkillBench bench;
    bench.SetUp(5, 3);
    bench.SetUp(5, 3);  // A pooled unit set up again.
    EXPECT_EQ(bench.unit->skillEvents.OnCheckUseableSkillAtUpdate.Count(), 1);
    EXPECT_EQ(bench.unit->skillEvents.OnBreakChanneling.Count(), 2);
    EXPECT_EQ(bench.unit->unitActionEvents.OnAttacked.Count(), 1);

    std::vector<Ref<SkillComponent>> listed;
    ASSERT_TRUE(bench.registry.TryGetSkillComponents("COUNT", listed));
    // The registry does not filter duplicates: the one COUNT skill was registered by both set-ups
    // and is listed twice.
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_FALSE(bench.registry.TryGetSkillComponents("NONE", listed));

    // What a refresh does to the action events, and then asks of the skills, twice over.
    for (int time = 0; time < 2; ++time) {
        // Initialize drops the action handlers, so each skill has to be asked to subscribe again
        // or a mana burn would no longer reach it.
        bench.unit->unitActionEvents.Initialize();
        for (const Ref<SkillComponent> skill : bench.unit->skillComponents) skill->RegistActionEvent();
        // One request more than needed, right after the loop has already subscribed the skill. The
        // count must still be 1, so RegistActionEvent has to cope with a handler that is present.
        bench.count->RegistActionEvent();
    }
    EXPECT_EQ(bench.unit->unitActionEvents.OnAttacked.Count(), 1);

    // A full charge of 3 shows that the surviving handler still works, not just that it is
    // counted. ManaBurn is one flag among others here, so it has to be tested as a bit and not by
    // equality.
    bench.count->CurrentAttackCount(3);
    bench.unit->unitActionEvents.OnAttacked.Raise(
        AttackInfo(FieldType::NORTH, "C0001", 10, DamageType::Range | DamageType::ManaBurn, false, {}));
    EXPECT_EQ(bench.count->CurrentAttackCount(), 0);
}

// Follows one charge through filling, standing by and recovery. The steps build on each other, so
// the values expected later depend on the earlier ones.
TEST(SkillCharges, ACoolTimeFillsOnlyInBattleAndUpToItsCharge) {
    SkillBench bench;
    bench.SetUp(5, 3);
    // 7 s in battle are 2 s more than the charge needs. The time stops at 5, which makes the rate
    // 5 / 5 = 1.
    bench.stage.Run(7);
    EXPECT_FLOAT_EQ(bench.cool->CurrentCoolTime(), 5);
    EXPECT_FLOAT_EQ(bench.cool->GetSkillActiveCoolRate(), 1);
    EXPECT_TRUE(bench.cool->CheckUseableSkill());

    // The charge is emptied first, so that 2 s in Standby can show that nothing is added outside
    // battle.
    bench.cool->Initialize();
    bench.unit->positionState = EPositionState::Standby;
    bench.stage.Run(2);
    EXPECT_EQ(bench.cool->CurrentCoolTime(), 0);

    bench.unit->positionState = EPositionState::Battle;
    // The first argument is a share of the whole charge: 2 would be 10 s of a 5 s charge, but only
    // 5 arrive.
    bench.cool->RecoverySkillGauge(2, 0);
    EXPECT_FLOAT_EQ(bench.cool->CurrentCoolTime(), 5);
    // The second argument is a flat amount and is not capped on arrival: 5 + 1.5 stands at 6.5
    // until the next frame in battle brings it back to 5.
    bench.cool->RecoverySkillGauge(0, 1.5f);
    EXPECT_FLOAT_EQ(bench.cool->CurrentCoolTime(), 6.5f);
    bench.stage.Frame();
    EXPECT_FLOAT_EQ(bench.cool->CurrentCoolTime(), 5);
}

// Recovery by a share has to end in a whole number of attacks, so the rounding rule decides the
// result whenever the share falls on a half.
TEST(SkillCharges, AnAttackCountRecoversByHalvesToEvenAndAtMostOneCharge) {
    struct Case {
        int need;
        float percent;
        int fixed, added;
    };
    // Half of 3 is 1.5 and becomes 2, while half of 5 is 2.5 and also becomes 2, where rounding
    // halves up would give 3. A share of 2 on a need of 4 would be 8 and is held to 4. The last
    // case adds a flat 1 with no share.
    for (const Case& each : {Case{3, 0.5f, 0, 2}, Case{5, 0.5f, 0, 2}, Case{4, 2, 0, 4}, Case{4, 0, 1, 1}}) {
        SkillBench bench;
        bench.SetUp(5, each.need);
        bench.count->RecoverySkillGauge(each.percent, static_cast<float>(each.fixed));
        EXPECT_EQ(bench.count->CurrentAttackCount(), each.added) << each.need << " " << each.percent;
    }
}

TEST(SkillCharges, AnAttackCountCountsLandedAttacksAndOnlyAManaBurnEmptiesIt) {
    SkillBench bench;
    bench.SetUp(5, 3);
    // Each raise stands for one landed attack, so three of them meet the need of 3 and the rate is
    // 3 / 3 = 1.
    for (int attack = 0; attack < 3; ++attack) bench.unit->skillEvents.OnSkillUpdateFromAttack.Raise();
    EXPECT_TRUE(bench.unit->skillEvents.OnCheckUseableSkillFromAttack.Raise());
    EXPECT_FLOAT_EQ(bench.count->GetSkillActiveCoolRate(), 1);

    // An ordinary hit must leave the charge at 3. The next hit differs only in the ManaBurn flag,
    // so the flag alone accounts for the drop to 0.
    bench.unit->unitActionEvents.OnAttacked.Raise(
        AttackInfo(FieldType::NORTH, "C0001", 10, DamageType::Melee, false, {}));
    EXPECT_EQ(bench.count->CurrentAttackCount(), 3);
    bench.unit->unitActionEvents.OnAttacked.Raise(
        AttackInfo(FieldType::NORTH, "C0001", 10, DamageType::Melee | DamageType::ManaBurn, false, {}));
    EXPECT_EQ(bench.count->CurrentAttackCount(), 0);
}

TEST(SkillCharges, SilenceEmptiesEveryChargeAndACrowdControlsEndFreesTheSkills) {
    SkillBench bench;
    bench.SetUp(5, 3);
    // Both charges are partly filled, 4 of 5 s and 2 of 3 attacks, so that a drop to 0 is visible.
    bench.cool->SetCurrentCoolTime(4);
    bench.count->CurrentAttackCount(2);
    const auto silence = StatusEffect::CreateStatusEffect(State::Silence, EUnitStatusEffectApplyType::None);
    // The charges are emptied by Set itself: they are checked with no frame or Tick in between.
    silence->Set(bench.unit, 2, 0, "");
    EXPECT_EQ(bench.cool->CurrentCoolTime(), 0);
    EXPECT_EQ(bench.count->CurrentAttackCount(), 0);

    bench.count->UseSkill();
    ASSERT_TRUE(bench.count->IsUseSkill());
    const auto stun = CrowdControl::CreateStatusEffect(EUnitState::Stun);
    // The stun is held by the test and not by the unit's state holder, so the test has to call
    // Tick itself after each frame. Its 0.5 s take two frames of 0.25 s. The skill stays in use
    // while the stun runs and is freed by the Tick that ends it.
    stun->Set(bench.unit, 0.5f, "");
    bench.stage.Frame(0.25);
    EXPECT_FALSE(stun->Tick());
    EXPECT_TRUE(bench.count->IsUseSkill());
    bench.stage.Frame(0.25);
    EXPECT_TRUE(stun->Tick());
    EXPECT_FALSE(bench.count->IsUseSkill());
}

// Attacks and hits reach the effect through the unit's action events. The factory is not given the
// unit, so the effect can subscribe in Set at the earliest, and the events must be raised after
// it.
TEST(SkillCharges, AttackingBreaksAnEndlessInvisibilityAtOnceAndATimedOneAtItsEnd) {
    struct Case {
        float duration;
        DamageType hit;
        bool attacks;
        int endsAfterFrames;  // 0: not within 8 frames.
    };
    const float endless = std::numeric_limits<float>::infinity();
    // With 1 s to run, the attack does not shorten the effect: it ends on frame 4, as 4 x 0.25 =
    // 1. An endless one ends on the first Tick after an attack or a Spell hit, but a Skill hit
    // leaves it running.
    for (const Case& each : {Case{endless, DamageType::Melee, true, 1}, Case{1, DamageType::Melee, true, 4},
                             Case{endless, DamageType::Spell, false, 1}, Case{endless, DamageType::Skill, false, 0}}) {
        SkillBench bench;
        const auto invisible = StatusEffect::CreateStatusEffect(State::Invisible, EUnitStatusEffectApplyType::None);
        invisible->Set(bench.unit, each.duration, 0, "");
        if (each.attacks) bench.unit->unitActionEvents.OnAttack.Raise();
        bench.unit->unitActionEvents.OnAttacked.Raise(AttackInfo(FieldType::NORTH, "S0001", 10, each.hit, false, {}));
        int frames = 0;
        bool ended = false;
        while (!ended && frames < 8) {
            bench.stage.Frame(0.25);
            ++frames;
            ended = invisible->Tick();
        }
        // An effect still running after 8 frames is counted as 0, to match the table's mark for
        // it.
        EXPECT_EQ(ended ? frames : 0, each.endsAfterFrames) << each.duration << " " << NameOf(each.hit);
        // An ended effect must have taken its OnAttack handler off the unit, or later attacks
        // would still call it.
        if (each.endsAfterFrames) EXPECT_EQ(bench.unit->unitActionEvents.OnAttack.Count(), 0);
    }
}

}  // namespace
}  // namespace duelgate::test
