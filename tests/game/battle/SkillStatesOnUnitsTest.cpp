// The states that skills put on served units, through the units' state holders: the mirror shield's splash, crowd
// control and its replacement, and status effects summed, ended and broken.

#include <limits>

#include <gmock/gmock.h>

#include "SkillField.h"
#include "game/battle/skills/CrowdControl.h"
#include "game/battle/skills/Shield.h"
#include "game/battle/skills/StatusEffect.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/UnitStateController.h"

namespace duelgate::test {
namespace {

using State = EUnitStatusEffectState;
using Apply = EUnitStatusEffectApplyType;
using Part = EUnitStatusEffectApplyPartType;

AttackInfo HitFrom(FieldType side, int damage, DamageType type = DamageType::Melee) {
    return AttackInfo(side, "C0009", damage, type, false, {});
}

TEST(SkillStates, ABrokenMirrorShieldSplashesItsEnemiesInThreeTilesOnce) {
    StateField world;
    const float tile = FieldArea::tileSizeAvg;
    const Ref<StateTestUnit> carrier = world.Spawn(FieldType::SOUTH, 300);
    const Ref<StateTestUnit> near = world.Spawn(FieldType::NORTH, 200, {2.5f * tile, 0, 0});
    const Ref<StateTestUnit> far = world.Spawn(FieldType::NORTH, 200, {4 * tile, 0, 0});
    const Ref<StateTestUnit> ally = world.Spawn(FieldType::SOUTH, 200, {tile, 0, 0});
    // The shield holds 30 for 10 s, and its splash of 50.9 loses the fraction and deals 50.
    carrier->unitStateCon->AddShield(EShieldType::Mirror, 30, 10, EApplyRange::AllUnit, 50.9f);

    // 20 of the 30 are used up and the shield holds, so nobody is splashed yet.
    EXPECT_FALSE(carrier->Attacked(HitFrom(FieldType::NORTH, 20)));
    EXPECT_EQ(near->nowHp, 200);
    // The remaining 10 are taken from the hit of 40 and 30 pass on, so the carrier falls from 300
    // to 270. The shield breaks here, which takes the near enemy from 200 to 150.
    EXPECT_FALSE(carrier->Attacked(HitFrom(FieldType::NORTH, 40)));
    EXPECT_EQ(carrier->nowHp, 270);
    EXPECT_EQ(near->nowHp, 150);
    EXPECT_EQ(far->nowHp, 200);
    EXPECT_EQ(ally->nowHp, 200);
    // With the shield gone, another hit must not splash a second time.
    EXPECT_FALSE(carrier->Attacked(HitFrom(FieldType::NORTH, 40)));
    EXPECT_EQ(near->nowHp, 150);

    // Added twice, it re-arms: the second amount counts, and a break splashes again.
    carrier->unitStateCon->AddShield(EShieldType::Mirror, 100, 10, EApplyRange::AllUnit, 20);
    // The second shield replaces the first and does not add to it: the amount is 10, not 110, and
    // the splash is 30, not 20 or 50.
    carrier->unitStateCon->AddShield(EShieldType::Mirror, 10, 10, EApplyRange::AllUnit, 30);
    EXPECT_EQ(carrier->unitStateCon->mirrorShieldAmount.Get(), 10);
    // A hit that equals the amount already breaks the shield, so the near enemy goes from 150 to
    // 120.
    carrier->Attacked(HitFrom(FieldType::NORTH, 10));
    EXPECT_EQ(near->nowHp, 120);
}

// Only a hit that breaks the shield may splash. Running out of time and the end of the battle both
// have to remove it without one.
TEST(SkillStates, AMirrorShieldThatRunsOutOrOutlivesTheBattleEndsSilently) {
    for (const bool battleEnds : {false, true}) {
        StateField world;
        const Ref<StateTestUnit> carrier = world.Spawn(FieldType::SOUTH, 300);
        const Ref<StateTestUnit> enemy = world.Spawn(FieldType::NORTH, 200, {1, 0, 0});
        // When the battle is to end, the lifetime of 100 s rules out that time removes the shield.
        // Otherwise 1 s runs out within the 1.5 s below.
        carrier->unitStateCon->AddShield(EShieldType::Mirror, 30, battleEnds ? 100 : 1, EApplyRange::AllUnit, 50);
        if (battleEnds) world.SetBattle(false);
        world.stage.Run(1.5);
        EXPECT_EQ(carrier->unitStateCon->mirrorShieldAmount.Get(), 0) << battleEnds;
        // The amount and the Mirror bit are held separately, so both have to be cleared.
        EXPECT_FALSE(HasAny(carrier->unitStateCon->shieldState.Get(), EShieldType::Mirror)) << battleEnds;
        // The enemy stands 1 unit away, so its untouched 200 hit points show that no splash went
        // off.
        EXPECT_EQ(enemy->nowHp, 200) << battleEnds;
    }
}

TEST(SkillStates, ANewCrowdControlReplacesTheHeldOneWithoutItsEnd) {
    StateField world;
    const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    const Ref<StateTestUnit> source = world.Spawn(FieldType::NORTH, 100, {10, 0, 30});
    int breaks = 0;
    // Counts how often the unit is told to break off a channelled skill, next to any handlers it
    // already has.
    unit->skillEvents.OnBreakChanneling.Add([&] { ++breaks; });

    unit->unitStateCon->ApplyCrowdControl(EUnitState::Stun, 0.5f, "");
    world.stage.Run(0.2);
    // The last argument is the source's network id as text, which is how the state finds the unit
    // to provoke towards.
    unit->unitStateCon->ApplyCrowdControl(EUnitState::Provoke, 1, std::to_string(source->NetId()));
    EXPECT_EQ(unit->unitStateCon->UnitState(), EUnitState::Provoke);
    EXPECT_EQ(unit->Target(), source);
    // One break belongs to the stun and one to the provoke. The replaced stun adds none.
    EXPECT_EQ(breaks, 2);
    // At 0.8 s the stun's own 0.5 s are long over. Had it still been running to its end, the unit
    // would have been set back to Normal.
    world.stage.Run(0.6);
    EXPECT_EQ(unit->unitStateCon->UnitState(), EUnitState::Provoke);
    // At 1.4 s the provoke, begun at 0.2 s for 1 s, has ended too.
    world.stage.Run(0.6);
    EXPECT_EQ(unit->unitStateCon->UnitState(), EUnitState::Normal);

    // A provoker that dies frees the unit at once.
    unit->unitStateCon->ApplyCrowdControl(EUnitState::Provoke, 10, std::to_string(source->NetId()));
    // 10 s are far from over after the 0.1 s that follow, so only the source's death can explain
    // the return to Normal.
    source->OnDie(true, false);
    world.stage.Run(0.1);
    EXPECT_EQ(unit->unitStateCon->UnitState(), EUnitState::Normal);
}

TEST(SkillStates, FearRunsFromTheSourceToAPointFiveUnitsFromTheOrigin) {
    StateField world;
    const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 100, {10, 0, 10});
    const Ref<StateTestUnit> source = world.Spawn(FieldType::NORTH, 100, {10, 0, 0});
    CrowdControl_Fear fear;
    fear.Set(unit, 2, std::to_string(source->NetId()));
    // The unit stands 10 units from its source along z, so the direction away is (0, 0, 1), and 5
    // times that is the goal. It is counted from the origin: counted from the unit it would be
    // (10, 0, 15).
    EXPECT_EQ(fear.RunPos(), Vec3(0, 0, 5));

    CrowdControl_Fear lost;
    // When no unit is found under the id, Set still has to work, and the fear ends on its first
    // Tick instead of lasting 2 s.
    lost.Set(unit, 2, "987654");
    world.stage.Frame();
    EXPECT_TRUE(lost.Tick());
}

TEST(SkillStates, ACharmedUnitIsFreeOnceItIsWithinATileOfItsCharmer) {
    StateField world;
    const float tile = FieldArea::tileSizeAvg;
    const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    const Ref<StateTestUnit> near = world.Spawn(FieldType::NORTH, 100, {0.5f * tile, 0, 0});
    const Ref<StateTestUnit> far = world.Spawn(FieldType::NORTH, 100, {5 * tile, 0, 0});
    // Each charmer gets a fresh effect on the same unit. The charm would last 1 s, so an end after
    // one frame comes from the distance: 0.5 tiles is close enough, 5 is not.
    for (const auto& [charmer, freedAtOnce] : {std::pair{near, true}, std::pair{far, false}}) {
        CrowdControl_Fascinated charm;
        charm.Set(unit, 1, std::to_string(charmer->NetId()));
        world.stage.Frame();
        EXPECT_EQ(charm.Tick(), freedAtOnce);
    }
}

// Values are summed for each stat and apply type, while the state bits only say which kinds are
// present. A bit may therefore go only when no effect of its kind is left.
TEST(SkillStates, StatusValuesAddUpAndEachKindClearsItsBitWithItsLastEffect) {
    StateField world;
    const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    UnitStateController& state = *unit->unitStateCon;
    // The two slows carry different names and stand side by side: -0.2 and -0.2 make -0.4. The
    // haste is Fixed, so its 1.5 is not mixed into the percent sum.
    state.ApplyStatusEffect("slowA", State::Slow, Apply::Percent, 1, 0.2f, false, "", "");
    state.ApplyStatusEffect("slowB", State::Slow, Apply::Percent, 2, 0.2f, false, "", "");
    state.ApplyStatusEffect("haste", State::Haste | State::Aura, Apply::Fixed, 2, 1.5f, false, "", "");
    EXPECT_FLOAT_EQ(state.GetStatusEffectValue(Part::Speed, Apply::Percent), -0.4f);
    EXPECT_FLOAT_EQ(state.GetStatusEffectValue(Part::Speed, Apply::Fixed), 1.5f);
    // The Aura bit that came with the haste is left out of the unit's state.
    EXPECT_EQ(state.unitStatusEffectState.Get(), State::Slow | State::Haste);

    // slowA ended after 1 s and slowB runs for 2 s, so half of the percent sum and the Slow bit
    // remain.
    world.stage.Run(1.3);
    EXPECT_FLOAT_EQ(state.GetStatusEffectValue(Part::Speed, Apply::Percent), -0.2f);
    EXPECT_TRUE(state.IncludedUnitStatusEffectState(State::Slow));
    // At 2.3 s the last slow and the haste are both over.
    world.stage.Run(1);
    EXPECT_EQ(state.unitStatusEffectState.Get(), State{});
}

TEST(SkillStates, AnAuraLastsWhileItsSourceLivesNearby) {
    StateField world;
    const float tile = FieldArea::tileSizeAvg;
    const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    const Ref<StateTestUnit> source = world.Spawn(FieldType::NORTH, 100, {tile, 0, 0});
    // An aura's arguments are the source's network id and the reach, split by a bar. Here the
    // reach is 2 tiles and the source stands 1 tile away.
    const std::string args = std::to_string(source->NetId()) + "|" + std::to_string(2 * tile);
    // The duration is 0, yet the effect still holds after 1 s: the source keeps it up, not the
    // time. The value is given as a positive 0.3 and counts as -0.3 for a weakness.
    unit->unitStateCon->ApplyStatusEffect("M001", State::Weakness | State::Aura, Apply::Percent, 0, 0.3f, false, args,
                                          "");
    world.stage.Run(1);
    EXPECT_FLOAT_EQ(unit->unitStateCon->GetStatusEffectValue(Part::AttackDamage, Apply::Percent), -0.3f);
    EXPECT_EQ(unit->unitStateCon->unitStatusEffectState.Get(), State::Weakness);
    // 3 tiles is beyond the reach of 2, so the value and the bit must both go within 0.1 s.
    source->SetPosition({3 * tile, 0, 0});
    world.stage.Run(0.1);
    EXPECT_EQ(unit->unitStateCon->GetStatusEffectValue(Part::AttackDamage, Apply::Percent), 0);
    EXPECT_EQ(unit->unitStateCon->unitStatusEffectState.Get(), State{});
}

TEST(SkillStates, AnEndlessInvisibilityEndsAfterAnAttackOrASpellHit) {
    const float endless = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        DamageType hit;
        bool attacks, ends;
    };
    // The attack case is paired with a Skill hit, which the last case shows to be harmless to the
    // state. Its end can thus come only from the attack.
    for (const Case& each :
         {Case{"attack", DamageType::Skill, true, true}, Case{"spell", DamageType::Spell, false, true},
          Case{"skill hit", DamageType::Skill, false, false}}) {
        SCOPED_TRACE(each.name);
        StateField world;
        const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 100);
        unit->unitStateCon->ApplyStatusEffect("hide", State::Invisible, Apply::None, endless, 0, false, "", "");
        // Time alone must not end the state, so it has to be still there after 0.5 s before
        // anything is done to break it.
        world.stage.Run(0.5);
        ASSERT_TRUE(unit->IsInvisible());
        if (each.attacks) unit->unitActionEvents.OnAttack.Raise();
        // The hit is dealt through Attacked, so the way from a real hit to the held state is
        // covered as well.
        unit->Attacked(HitFrom(FieldType::NORTH, 5, each.hit));
        world.stage.Run(0.1);
        EXPECT_EQ(unit->IsInvisible(), !each.ends);
    }
}

}  // namespace
}  // namespace duelgate::test
