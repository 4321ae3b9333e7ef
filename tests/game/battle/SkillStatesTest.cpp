// The hook table's rules and the objects that skills put on units: shields, status effects and crowd control.

#include <cmath>
#include <limits>
#include <typeinfo>

#include <gmock/gmock.h>

#include "game/battle/skills/CrowdControl.h"
#include "game/battle/skills/Shield.h"
#include "game/battle/skills/SkillEvents.h"
#include "game/battle/skills/StatusEffect.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using State = EUnitStatusEffectState;
using Apply = EUnitStatusEffectApplyType;
using Part = EUnitStatusEffectApplyPartType;

// No sum of frame times reaches infinity, so an effect set with it has no end by time.
constexpr float kEndless = std::numeric_limits<float>::infinity();

// Every subscriber is given the original arguments, and the answer of the last one added counts.
TEST(SkillHooks, AHookAnswersWithItsLastSubscriberAndNeverChains) {
    SkillEvents events;
    events.OnSkillUpdateFromAttackedDamageBefore.Add([](int damage, DamageType) { return damage / 2; });
    events.OnSkillUpdateFromAttackedDamageBefore.Add([](int damage, DamageType) { return damage - 10; });
    // The last handler gives 100 - 10 = 90. Handing the result of the first one on would give 50 -
    // 10 = 40.
    EXPECT_EQ(events.OnSkillUpdateFromAttackedDamageBefore.Raise(100, DamageType::Melee), 90);

    events.OnCheckUseableSkillAtUpdate.Add([] { return true; });
    events.OnCheckUseableSkillAtUpdate.Add([] { return false; });
    // The answers are not joined by an "or": a skill that says yes is overruled by a later one
    // that says no.
    EXPECT_FALSE(events.OnCheckUseableSkillAtUpdate.Raise());

    events.OnAddedMoveSpeed.Add([](float speed) { return speed * 2; });
    events.OnAddedMoveSpeed.Add([](float speed) { return speed + 1; });
    // 3 + 1 = 4, where a chain would give 3 x 2 + 1 = 7.
    EXPECT_EQ(events.OnAddedMoveSpeed.Raise(3), 4);
}

// Every hook gets a subscriber first, so an empty one afterwards can only be the work of
// Initialize. A hook reads as true while it has a subscriber.
TEST(SkillHooks, InitializeEmptiesTheSkillHooksButNotTheOthers) {
    SkillEvents events;
    const auto nothing = [] {};
    const auto yes = [] { return true; };
    events.OnSkillUpdateAtAllocateEnd.Add(nothing);
    events.OnCheckUseableSkillFromAttack.Add(yes);
    events.OnUseSkillAtUpdate.Add(nothing);
    events.OnAddedDamage.Add([](int damage, DamageType) { return damage; });
    events.OnUseSkillAtStandbyStart.Add(nothing);
    events.OnSkillUpdateFromAttack.Add(nothing);
    events.OnUseSkillAtDie.Add(nothing);
    events.OnBreakChanneling.Add(nothing);
    events.OnUseSkillAtBattleStart.Add(nothing);

    events.Initialize();

    EXPECT_FALSE(events.OnSkillUpdateAtAllocateEnd);
    EXPECT_FALSE(events.OnCheckUseableSkillFromAttack);
    EXPECT_FALSE(events.OnUseSkillAtUpdate);
    EXPECT_FALSE(events.OnAddedDamage);
    EXPECT_FALSE(events.OnUseSkillAtStandbyStart);
    // These four outlive Initialize, so a subscriber that adds itself again after each reset has
    // to check that it is not there already.
    EXPECT_TRUE(events.OnSkillUpdateFromAttack);
    EXPECT_TRUE(events.OnUseSkillAtDie);
    EXPECT_TRUE(events.OnBreakChanneling);
    EXPECT_TRUE(events.OnUseSkillAtBattleStart);
}

// DamegeToShield changes its argument: on return, damage holds what is left for the unit. The
// result is true only while the shield still stands.
TEST(Shields, AShieldTakesWhatItCanAndPassesOnTheRest) {
    struct Case {
        int hit, kept, passed;
        bool absorbed;
    };
    // 40 of 100 leaves 60 and the shield holds. Exactly 100 passes nothing on, but the shield is
    // spent and the answer is already false. 130 passes on 30.
    for (const Case& each : {Case{40, 60, 0, true}, Case{100, 0, 0, false}, Case{130, 0, 30, false}}) {
        Shield shield(EShieldType::Normal, 100, 5);
        int damage = each.hit;
        EXPECT_EQ(shield.DamegeToShield(damage), each.absorbed) << each.hit;
        EXPECT_EQ(shield.shieldAmount, each.kept) << each.hit;
        EXPECT_EQ(damage, each.passed) << each.hit;
    }
}

// A caller has to expect a null pointer: None and Mirror_Mask are values of the enum but not kinds
// of shield that can be made.
TEST(Shields, TheFactoryMakesBothKindsAndAMirrorReArms) {
    EXPECT_EQ(Shield::CreateShield(EShieldType::None, 10, 1, 0), nullptr);
    EXPECT_EQ(Shield::CreateShield(EShieldType::Mirror_Mask, 10, 1, 0), nullptr);
    const auto normal = Shield::CreateShield(EShieldType::Normal, 100, 5, 50);
    ASSERT_NE(normal, nullptr);
    const Shield& plain = *normal;
    // On a reference to a polymorphic object, typeid gives the type it was made as, so a
    // Shield_Mirror returned here would be noticed.
    EXPECT_EQ(typeid(plain), typeid(Shield));
    EXPECT_EQ(normal->shieldAmount, 100);

    const auto mirror =
        std::dynamic_pointer_cast<Shield_Mirror>(Shield::CreateShield(EShieldType::Mirror, 80, 4, 12.9f));
    ASSERT_NE(mirror, nullptr);
    // The reflected damage is cut to a whole number, not rounded: 12.9 becomes 12.
    EXPECT_EQ(mirror->reflectDamage, 12);
    EXPECT_EQ(mirror->ShieldType(), EShieldType::Mirror);

    // Puts the shield in a used state, with its splash marked and 3 s gone, so that the reset of
    // both can be seen.
    mirror->isActiveSplash = true;
    mirror->deltaTime = 3;
    // Re-arming replaces every value: the amount becomes 30 and not 80 + 30, and the time starts
    // again from 0 with a lifetime of 6. The fraction of 20.5 is dropped as in the factory.
    mirror->OverloadMirrorShield(30, 6, 20.5f);
    EXPECT_FALSE(mirror->isActiveSplash);
    EXPECT_EQ(mirror->shieldAmount, 30);
    EXPECT_EQ(mirror->shieldTime, 6);
    EXPECT_EQ(mirror->deltaTime, 0);
    EXPECT_EQ(mirror->reflectDamage, 20);
}

// The lifetime counts as passed when it is reached: 4 steps of 0.25 s make exactly 1 s. A quarter
// is exact in binary, so no rounding can shift the step. The limit of 10 keeps a shield that never
// ends from hanging the test.
TEST(Shields, ANormalShieldEndsOnceItsLifetimeHasPassed) {
    Stage stage;
    Shield shield(EShieldType::Normal, 100, 1);
    int steps = 0;
    do {
        stage.Frame(0.25);
        ++steps;
    } while (!shield.Tick() && steps < 10);
    EXPECT_EQ(steps, 4);
    // The Tick that ends the shield also sets its time back to 0.
    EXPECT_EQ(shield.deltaTime, 0);
}

TEST(StatusEffects, TheFactoryMakesTheKindThatTheBitsAskFor) {
    // The Aura bit selects a type of its own for Weakness, Strengthen and Blood_AttackDamage. With
    // Slow, Haste and Immortal it changes nothing about the type made.
    const std::pair<State, const std::type_info*> kinds[] = {
        {State::Slow, &typeid(StatusEffect_Slow)},
        {State::Slow | State::Aura, &typeid(StatusEffect_Slow)},
        {State::Haste | State::Aura, &typeid(StatusEffect_Haste)},
        {State::NoEnemyHaste, &typeid(StatusEffect_Haste)},
        {State::Weakness, &typeid(StatusEffect_Weakness)},
        {State::Weakness | State::Aura, &typeid(StatusEffect_Weakness_Aura)},
        {State::Strengthen | State::Aura, &typeid(StatusEffect_Strengthen_Aura)},
        {State::Immortal | State::Aura, &typeid(StatusEffect_Immortal)},
        {State::Invisible, &typeid(StatusEffect_Invisible)},
        {State::Painful, &typeid(StatusEffect_Painful)},
        {State::Frostbite, &typeid(StatusEffect_Frostbite)},
        {State::Silence, &typeid(StatusEffect_Silence)},
        {State::SignOfDeath, &typeid(StatusEffect_SignOfDeath)},
        {State::CCImmune, &typeid(StatusEffect_CCImmune)},
        {State::Blood_AttackDamage, &typeid(StatusEffect_Blood_AttackDamage)},
        {State::Blood_AttackDamage | State::Aura, &typeid(StatusEffect_Blood_AttackDamage_Aura)},
    };
    for (const auto& [state, kind] : kinds) {
        const auto effect = StatusEffect::CreateStatusEffect(state, Apply::Percent);
        ASSERT_NE(effect, nullptr) << NameOf(state);
        const StatusEffect& made = *effect;
        EXPECT_EQ(typeid(made), *kind) << static_cast<int>(state);
        // The effect keeps the bits exactly as asked for, Aura included, even where the type
        // ignores that bit.
        EXPECT_EQ(effect->EffectType(), state);
        EXPECT_EQ(effect->ApplyType(), Apply::Percent);
    }
    // Strengthen exists only as an aura, Aura alone names no kind, and two kinds in one request
    // are refused. All of these give a null pointer.
    for (const State none : {State::Strengthen, State{0}, State::Aura, State::Slow | State::Haste}) {
        EXPECT_EQ(StatusEffect::CreateStatusEffect(none, Apply::Fixed), nullptr) << static_cast<int>(none);
    }
}

// The strength is set as a positive number and the kind decides its sign: 0.2 counts as -0.2 for
// Slow but as 0.2 for Haste.
TEST(StatusEffects, AValueCountsOnlyForItsStatAndItsOwnApplyType) {
    struct Case {
        State state;
        Part part;
        float value;
    };
    for (const Case& each :
         {Case{State::Haste, Part::Speed, 0.2f}, Case{State::Slow, Part::Speed, -0.2f},
          Case{State::Frostbite, Part::Speed, -0.2f}, Case{State::Weakness, Part::AttackDamage, -0.2f},
          Case{State::Painful, Part::AttackedDamage, 0.2f},
          Case{State::Blood_AttackDamage, Part::Blood_AttackDamage, 0.2f}}) {
        const auto effect = StatusEffect::CreateStatusEffect(each.state, Apply::Percent);
        // These kinds take a null unit, since their value depends only on what Set is given.
        effect->Set(nullptr, 5, 0.2f, "");
        // Going through every stat shows that the value does not leak into another one. A caller
        // can therefore sum over all effects without sorting them by kind first.
        for (const Part part : EnumValues<Part>()) {
            EXPECT_FLOAT_EQ(effect->GetValue(part, Apply::Percent), part == each.part ? each.value : 0)
                << NameOf(each.state) << " " << NameOf(part);
            EXPECT_EQ(effect->GetValue(part, Apply::Fixed), 0) << NameOf(each.state);
        }
    }
    const auto silence = StatusEffect::CreateStatusEffect(State::Silence, Apply::None);
    // Silence carries no value for a stat, so the 3 it is given must not show up as speed.
    silence->Set(nullptr, 5, 3, "");
    EXPECT_EQ(silence->GetValue(Part::Speed, Apply::None), 0);
}

TEST(StatusEffects, ASecondApplicationRestartsTheTimeOrKeepsWhatHasPassed) {
    Stage stage;
    // Each kind had 3 s of a 5 s effect, and is set again for 4 s: a restart ends 4 s later, the rest 1 s later.
    const std::pair<State, float> kinds[] = {
        {State::Slow, 4}, {State::CCImmune, 4}, {State::Painful, 1}, {State::Immortal, 1}};
    // Slow and CCImmune start again from 0 and last the full 4 s. Painful and Immortal keep the 3
    // s that have passed, which leaves 4 - 3 = 1 s.
    for (const auto& [state, secondsLeft] : kinds) {
        const auto effect = StatusEffect::CreateStatusEffect(state, Apply::Percent);
        effect->Set(nullptr, 5, 0.1f, "");
        // 12 frames of 0.25 s are the 3 s, and the effect must not end in any of them.
        for (int frame = 0; frame < 12; ++frame) {
            stage.Frame(0.25);
            ASSERT_FALSE(effect->Tick()) << NameOf(state);
        }
        // The new duration replaces the old one in both groups. If the 5 s were kept, the second
        // group would last 2 s more and not 1.
        effect->Set(nullptr, 4, 0.1f, "");
        float lasted = 0;
        do {
            stage.Frame(0.25);
            lasted += 0.25f;
        } while (!effect->Tick() && lasted < 10);
        EXPECT_FLOAT_EQ(lasted, secondsLeft) << NameOf(state);
    }
}

TEST(StatusEffects, AnEndlessStateNeverEndsAndAnAuraWithoutItsSourceEndsAtOnce) {
    Stage stage;
    for (const State state : {State::Immortal, State::CCImmune, State::SignOfDeath}) {
        const auto effect = StatusEffect::CreateStatusEffect(state, Apply::None);
        // Again no unit is given, so these states have to run without one.
        effect->Set(nullptr, kEndless, 0, "");
        // 40 frames of 0.25 s make 10 s, long enough to show that an infinite duration is not
        // treated as one already over.
        for (int frame = 0; frame < 40; ++frame) {
            stage.Frame(0.25);
            ASSERT_FALSE(effect->Tick()) << NameOf(state);
        }
    }
    for (const State aura :
         {State::Weakness | State::Aura, State::Strengthen | State::Aura, State::Blood_AttackDamage | State::Aura}) {
        const auto effect = StatusEffect::CreateStatusEffect(aura, Apply::Percent);
        // With empty arguments there is no source to be near, so the aura ends on its first Tick
        // and does not stay on a unit for good.
        effect->Set(nullptr, 0, 0.3f, "");
        stage.Frame(0.25);
        EXPECT_TRUE(effect->Tick()) << static_cast<int>(aura);
        // Once ended, the aura must count for nothing, although it was set with 0.3.
        EXPECT_EQ(effect->GetValue(Part::AttackDamage, Apply::Percent), 0);
    }
}

// A refused state gives a null pointer and a reported problem, so a caller has to check the
// result.
TEST(CrowdControl, TheFactoryMakesTheSixStatesAndRefusesTheRest) {
    Stage stage;
    for (const EUnitState state : {EUnitState::Fascinated, EUnitState::Fear, EUnitState::Stun,
                                   EUnitState::Transformation, EUnitState::Frozen, EUnitState::Provoke}) {
        const auto control = CrowdControl::CreateStatusEffect(state);
        ASSERT_NE(control, nullptr) << NameOf(state);
        EXPECT_EQ(control->State(), state);
    }
    EXPECT_EQ(CrowdControl::CreateStatusEffect(EUnitState::StunPure), nullptr);
    EXPECT_EQ(CrowdControl::CreateStatusEffect(EUnitState::Normal), nullptr);
    // The list must match in number and order. It therefore also shows that none of the six
    // accepted states reported anything.
    EXPECT_THAT(stage.TakeProblems(),
                ElementsAre(HasSubstr("CrowdControl : CreateStatusEffect, EUnitState(StunPure) is not implemented."),
                            HasSubstr("EUnitState(Normal) is not implemented.")));
}

// The stun gets a null unit and has to end by time alone: 4 frames of 0.25 s reach its 1 s, and
// the Tick on that frame is already the last.
TEST(CrowdControl, ATimedStateEndsAtItsDuration) {
    Stage stage;
    const auto stun = CrowdControl::CreateStatusEffect(EUnitState::Stun);
    stun->Set(nullptr, 1, "");
    int frames = 0;
    do {
        stage.Frame(0.25);
        ++frames;
    } while (!stun->Tick() && frames < 10);
    EXPECT_EQ(frames, 4);
}

}  // namespace
}  // namespace duelgate::test
