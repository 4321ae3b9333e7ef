// The haste, heal, flask, kin, strike, weakness, charge and drum skills on the real cards, on a match server with the
// real content: who each reaches, by how much, when and for how long.
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/skills/SkillFixtures.h"
#include "game/battle/skills/catalogue/UnitSkills0001.h"
#include "game/battle/skills/catalogue/UnitSkills0005.h"
#include "game/battle/units/AttackInfo.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "game/fx/Fx_Orb.h"
#include "game/match/GameManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/scene/Scenes.h"
#include "support/SeededMatch.h"

namespace duelgate::test {
namespace {

// Taking 34 off z gives z = -17, the mirrored place on the north side, where the tests of a second
// life spawn their units.
constexpr Vec3 kMiddle{0, 0, 17};  // The middle of the south half.

/// The real field; a unit goes `offset` from the middle of the south half.
struct SkillsField : RealField {
    // A negative z in the offset leads towards the north half. Only this method adds kMiddle; a
    // test that moves a unit with SetPosition has to add it itself.
    static Ref<Unit> Spawn(const std::string& key, FieldType side, Vec3 offset, Quat rotation = kNoRotation) {
        return RealField::Spawn(key, side, kMiddle + offset, rotation);
    }
};

// Reads one modifier from the unit's state. The tests take 0 as no effect at all, and a sign tells
// a gain from a loss.
float Value(const Ref<Unit>& unit, EUnitStatusEffectApplyPartType part, EUnitStatusEffectApplyType type) {
    return unit->unitStateCon->GetStatusEffectValue(part, type);
}

// The result is a fraction of the speed, so 0.3 means 30 % faster.
float Haste(const Ref<Unit>& unit) {
    return Value(unit, EUnitStatusEffectApplyPartType::Speed, EUnitStatusEffectApplyType::Percent);
}

// A positive value means that the unit takes more damage: 0.2 turns a hit of 100 into 120.
float Pain(const Ref<Unit>& unit) {
    return Value(unit, EUnitStatusEffectApplyPartType::AttackedDamage, EUnitStatusEffectApplyType::Percent);
}

// The value is negative while the unit is weakened: -0.25 stands for a quarter less damage dealt.
float Weakness(const Ref<Unit>& unit) {
    return Value(unit, EUnitStatusEffectApplyPartType::AttackDamage, EUnitStatusEffectApplyType::Percent);
}

// This reads the same part as Weakness but the fixed type, so it is in points of damage and not a
// fraction. The two stay apart even on one unit.
float Strength(const Ref<Unit>& unit) {
    return Value(unit, EUnitStatusEffectApplyPartType::AttackDamage, EUnitStatusEffectApplyType::Fixed);
}

// The haste: every 6 s of battle, the two hardest-hitting allies within 5 tiles are hastened by 30 % for 4 s.
TEST(skills, st0001_hastens_the_two_hardest_hitting_allies_in_reach_after_six_seconds_for_four) {
    SkillsField field;
    const Ref<Unit> caster = SkillsField::Spawn("C0011", FieldType::SOUTH, {});
    const Ref<Unit> rhino = SkillsField::Spawn("C0044", FieldType::SOUTH, {2 * Tile(), 0, 0});     // Damage 72.
    const Ref<Unit> captain = SkillsField::Spawn("C0001", FieldType::SOUTH, {-3 * Tile(), 0, 0});  // 55.
    const Ref<Unit> fencer = SkillsField::Spawn("C0003", FieldType::SOUTH, {0, 0, Tile()});        // 40.
    // This unit and the enemy below are the same card as the rhino. If the reach or the side were
    // ignored, they would outrank the captain's 55 and take his place among the two.
    const Ref<Unit> far = SkillsField::Spawn("C0044", FieldType::SOUTH, {0, 0, 6 * Tile()});
    const Ref<Unit> enemy = SkillsField::Spawn("C0044", FieldType::NORTH, {-Tile(), 0, -Tile()});
    const Ref<Skill_ST_0001> haste = SkillOf<Skill_ST_0001>(caster);
    ASSERT_TRUE(haste);
    EXPECT_FLOAT_EQ(haste->coolTime, 6);
    EXPECT_FLOAT_EQ(haste->range, 5 * Tile());

    // The two runs enclose the 6 s: the skill is not ready at 5.8 s and is ready at 6.2 s.
    field.stage.Run(5.8);
    EXPECT_FALSE(haste->CheckUseableSkill());
    field.stage.Run(0.4);
    ASSERT_TRUE(haste->CheckUseableSkill());
    haste->UseSkill();
    EXPECT_TRUE(haste->IsUseSkill());
    EXPECT_TRUE(caster->IsChannelingSkill());
    // The blessings fly on after the skill has ended: the charge is empty from its end.
    float chargeAtEnd = -1;
    ASSERT_TRUE(field.stage.RunUntil(
        [&] {
            // The charge is read once, in the first frame after the skill has ended, and -1 marks
            // that this has not happened yet. Read later, it would already have filled again while
            // the blessings were in the air.
            if (chargeAtEnd < 0 && !haste->IsUseSkill()) chargeAtEnd = haste->CurrentCoolTime();
            return chargeAtEnd >= 0 && Haste(rhino) > 0 && Haste(captain) > 0;
        },
        3));
    EXPECT_LT(chargeAtEnd, 0.1f);
    EXPECT_FALSE(caster->IsChannelingSkill());
    EXPECT_FLOAT_EQ(Haste(rhino), 0.3f);
    EXPECT_FLOAT_EQ(Haste(captain), 0.3f);
    EXPECT_EQ(Haste(fencer), 0) << "the third strongest";
    EXPECT_EQ(Haste(far), 0);
    EXPECT_EQ(Haste(enemy), 0);
    EXPECT_EQ(Haste(caster), 0);
    // The wait above ended when both allies were hastened, so the rhino's own 4 s may have begun a
    // little earlier. The check at 3.7 s leaves room for that, and the one at 4.7 s lies past the
    // end.
    field.stage.Run(3.7);
    EXPECT_FLOAT_EQ(Haste(rhino), 0.3f);
    field.stage.Run(1);
    EXPECT_EQ(Haste(rhino), 0) << "over after 4 s";
}

TEST(skills, st0001_with_nobody_in_reach_keeps_its_charge_and_fires_once_an_ally_comes) {
    SkillsField field;
    const Ref<Unit> caster = SkillsField::Spawn("C0011", FieldType::SOUTH, {});
    const Ref<Unit> ally = SkillsField::Spawn("C0003", FieldType::SOUTH, {8 * Tile(), 0, 0});
    const Ref<Skill_ST_0001> haste = SkillOf<Skill_ST_0001>(caster);
    // Setting the charge to its full time stands in for 6 s of battle.
    haste->SetCurrentCoolTime(haste->coolTime);
    haste->UseSkill();
    // UseSkill looks for allies itself and gives up before it starts anything: the caster is not
    // held in a cast, and the full charge is there for the next try.
    EXPECT_FALSE(haste->IsUseSkill());
    EXPECT_FALSE(caster->IsChannelingSkill());
    EXPECT_FLOAT_EQ(haste->CurrentCoolTime(), haste->coolTime);

    // One tile is well within the reach of five, so the same call that was refused above now
    // succeeds without a new charge.
    ally->GetObject()->SetPosition(kMiddle + Vec3{Tile(), 0, 0});
    haste->UseSkill();
    EXPECT_TRUE(haste->IsUseSkill());
    ASSERT_TRUE(field.stage.RunUntil([&] { return Haste(ally) > 0; }, 3));
}

TEST(skills, st0001_an_ally_that_dies_while_the_blessing_flies_gets_nothing) {
    SkillsField field;
    const Ref<Unit> caster = SkillsField::Spawn("C0011", FieldType::SOUTH, {});
    const Ref<Unit> ally = SkillsField::Spawn("C0003", FieldType::SOUTH, {4 * Tile(), 0, 0});
    const Ref<Skill_ST_0001> haste = SkillOf<Skill_ST_0001>(caster);
    haste->SetCurrentCoolTime(haste->coolTime);
    haste->UseSkill();
    // The cast takes 0.3 s; the blessing then flies 8 units at 14 a second.
    field.stage.Run(0.4);
    // The blessing would arrive at about 0.3 + 8 / 14 = 0.87 s, so at 0.4 s it is in the air. The
    // ally was alive when it was chosen, which means that the skill has to check again on arrival.
    ally->Attacked(AttackInfo(FieldType::NORTH, "C0001", 10000, DamageType::Spell, false, {}));
    field.stage.Run(2);
    EXPECT_TRUE(ally->isDie.Get());
    EXPECT_EQ(Haste(ally), 0);
    EXPECT_FALSE(haste->IsUseSkill());
}

// The heal: after 3 attacks, the two damaged allies within 5 tiles with the lowest share of hit points get 70.
TEST(skills, st0002_heals_the_two_lowest_shares_of_damaged_allies_in_reach_by_seventy) {
    SkillsField field;
    const Ref<Unit> healer = SkillsField::Spawn("C0007", FieldType::SOUTH, {});
    struct Case {
        const char* what;
        Vec3 offset;
        float share;
        int healed;
    };
    // Each ally that gets nothing fails just one rule. The one beyond the reach has the lowest
    // share of all, 0.1, so it would be healed first if distance did not count.
    const std::vector<Case> cases = {
        {"lowest share", {Tile(), 0, 0}, 0.3f, 70},
        {"second lowest", {-2 * Tile(), 0, 0}, 0.5f, 70},
        {"third", {0, 0, 2 * Tile()}, 0.8f, 0},
        {"whole", {0, 0, -Tile()}, 1, 0},
        {"beyond the reach", {7 * Tile(), 0, 0}, 0.1f, 0},
    };
    std::vector<Ref<Unit>> allies;
    for (const Case& each : cases) {
        const Ref<Unit> ally = SkillsField::Spawn("C0012", FieldType::SOUTH, each.offset);
        // The hit points are set from the unit's own maximum, so the order of the shares holds
        // whatever the card's figure is.
        ally->nowHp = static_cast<int>(std::lround(static_cast<float>(ally->GetMaxHp()) * each.share));
        allies.push_back(ally);
    }
    const Ref<Unit> enemy = SkillsField::Spawn("C0012", FieldType::NORTH, {Tile(), 0, Tile()});
    // The enemy is damaged and in reach as well, so only its side keeps it from being healed.
    enemy->nowHp = 100;
    const Ref<Skill_ST_0002> heal = SkillOf<Skill_ST_0002>(healer);
    ASSERT_TRUE(heal);

    // With an argument CurrentAttackCount sets the counter, and without one it reads it; the tests
    // charge a skill this way instead of fighting.
    heal->CurrentAttackCount(2);
    EXPECT_FALSE(heal->CheckUseableSkill()) << "two attacks of three";
    heal->CurrentAttackCount(3);
    ASSERT_TRUE(heal->CheckUseableSkill());
    std::vector<int> before;
    for (const Ref<Unit>& ally : allies) before.push_back(ally->nowHp);
    heal->UseSkill();
    field.stage.Run(0.2);
    EXPECT_EQ(allies[0]->nowHp, before[0]) << "still casting";
    // At 0.2 s the cast is still running, and at 1 s the heal has come and the skill is over.
    field.stage.Run(0.8);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(allies[i]->nowHp, before[i] + cases[i].healed);
    }
    EXPECT_EQ(enemy->nowHp, 100);
    EXPECT_FALSE(heal->IsUseSkill());
    EXPECT_EQ(heal->CurrentAttackCount(), 0);
}

TEST(skills, st0002_without_a_damaged_ally_never_starts_and_a_heal_stops_at_the_maximum) {
    SkillsField field;
    const Ref<Unit> healer = SkillsField::Spawn("C0007", FieldType::SOUTH, {});
    const Ref<Unit> ally = SkillsField::Spawn("C0012", FieldType::SOUTH, {Tile(), 0, 0});
    const Ref<Skill_ST_0002> heal = SkillOf<Skill_ST_0002>(healer);
    heal->CurrentAttackCount(5);
    EXPECT_FALSE(heal->CheckUseableSkill());
    // The skill is used although the check has just refused it, to show that UseSkill refuses on
    // its own and leaves the counter alone.
    heal->UseSkill();
    EXPECT_FALSE(heal->IsUseSkill());
    EXPECT_EQ(heal->CurrentAttackCount(), 5) << "the charge is kept";

    // A loss of 30 is enough to make the ally a target. The heal of 70 then gives only those 30.
    ally->nowHp = ally->GetMaxHp() - 30;
    EXPECT_TRUE(heal->CheckUseableSkill());
    heal->UseSkill();
    field.stage.Run(1);
    EXPECT_EQ(ally->nowHp, ally->GetMaxHp());
}

// The flask: after 4 attacks, lobbed where the target stood; enemies within 2 tiles of where it lands take 20 % more
// damage for 4 s.
TEST(skills, st0003_the_flask_lands_where_the_target_stood_and_pains_the_enemies_round_it_for_four_seconds) {
    SkillsField field;
    const Ref<Unit> wizard = SkillsField::Spawn("C0002", FieldType::SOUTH, {});
    const Vec3 spot{0, 0, -4 * Tile()};
    const Ref<Unit> target = SkillsField::Spawn("C0012", FieldType::NORTH, spot);
    // With a radius of 2 tiles, this enemy at 1.5 is caught and the next one at 3 is not. The ally
    // stands just 1 tile from the spot, so only its side spares it.
    const Ref<Unit> beside = SkillsField::Spawn("C0012", FieldType::NORTH, spot + Vec3{1.5f * Tile(), 0, 0});
    const Ref<Unit> beyond = SkillsField::Spawn("C0012", FieldType::NORTH, spot + Vec3{3 * Tile(), 0, 0});
    const Ref<Unit> ally = SkillsField::Spawn("C0012", FieldType::SOUTH, spot + Vec3{-Tile(), 0, 0});
    const Ref<Skill_ST_0003> flask = SkillOf<Skill_ST_0003>(wizard);
    ASSERT_TRUE(flask);
    wizard->SetTarget(target);
    // The range is asserted before the skill is tried, so that a misplaced target shows up here
    // and not as a refusal of the flask.
    ASSERT_TRUE(wizard->IsAttackableRange());
    flask->CurrentAttackCount(4);
    ASSERT_TRUE(flask->CheckUseableSkill());
    flask->UseSkill();
    EXPECT_TRUE(flask->IsUseSkill());
    // The target walks off before the flask is thrown.
    target->GetObject()->SetPosition(kMiddle + spot + Vec3{-4 * Tile(), 0, 0});
    // The pain on the enemy beside the spot marks the landing, and the times below count from
    // there: still on at 3.8 s, gone at 4.2 s.
    ASSERT_TRUE(field.stage.RunUntil([&] { return Pain(beside) > 0; }, 4));
    EXPECT_FLOAT_EQ(Pain(beside), 0.2f);
    EXPECT_EQ(Pain(target), 0) << "it left the spot";
    EXPECT_EQ(Pain(beyond), 0);
    EXPECT_EQ(Pain(ally), 0);
    field.stage.Run(3.8);
    EXPECT_FLOAT_EQ(Pain(beside), 0.2f);
    field.stage.Run(0.4);
    EXPECT_EQ(Pain(beside), 0);
}

TEST(skills, st0003_used_again_while_in_use_starts_nothing_and_rechooses_the_target) {
    SkillsField field;
    const Ref<Unit> wizard = SkillsField::Spawn("C0002", FieldType::SOUTH, {});
    const Ref<Unit> target = SkillsField::Spawn("C0012", FieldType::NORTH, {0, 0, -3 * Tile()});
    const Ref<Skill_ST_0003> flask = SkillOf<Skill_ST_0003>(wizard);
    wizard->SetTarget(target);
    flask->CurrentAttackCount(4);
    flask->UseSkill();
    // The counter is filled again so that a lack of charge cannot be the reason for refusing the
    // second use.
    flask->CurrentAttackCount(4);
    flask->UseSkill();
    EXPECT_EQ(flask->CurrentAttackCount(), 4) << "the second use was not taken";
    field.stage.Run(2);
    EXPECT_FALSE(flask->IsUseSkill());
    // The counter is emptied in the course of the first use and not when it starts, so the 4 set
    // in between are gone too.
    EXPECT_EQ(flask->CurrentAttackCount(), 0);
}

// The kin: at each battle's start, a Mouse Militia counts the carriers of its side, at most 4, and gains 40 hit
// points a counted carrier.
TEST(skills, st0004_counts_the_carriers_of_its_side_up_to_four_and_gains_forty_hit_points_each) {
    struct Case {
        int south;
        int north;
        int southStack;
    };
    // The last case goes past the limit: five carriers give a stack of 4 and 340 + 4 * 40 = 500
    // hit points, not 540. The other two give 380 and 460.
    for (const Case& each : {Case{1, 0, 1}, Case{3, 1, 3}, Case{5, 2, 4}}) {
        SCOPED_TRACE(std::to_string(each.south) + " in the south");
        SkillsField field;
        std::vector<Ref<Unit>> south, north;
        for (int i = 0; i < each.south; ++i)
            south.push_back(SkillsField::Spawn("C0004", FieldType::SOUTH, {(i - 2) * Tile(), 0, 0}));
        for (int i = 0; i < each.north; ++i)
            north.push_back(SkillsField::Spawn("C0004", FieldType::NORTH, {(i - 2) * Tile(), 0, -3 * Tile()}));
        Ref<PlayerField> half;
        ASSERT_TRUE(field.game->ingameMapGroup->TryGetField(FieldType::SOUTH, half));
        // The field may hold records already, so the number is taken first and compared with the
        // one after the placements, which have to add one for each mouse.
        const int records = half->GetAllocatedCharacterCount();
        for (const Ref<Unit>& mouse : south) {
            const Ref<Skill_ST_0004> kin = SkillOf<Skill_ST_0004>(mouse);
            ASSERT_TRUE(kin);
            EXPECT_EQ(kin->nowStack.Get(), 0);
            // The end of a placement files a record with the field, and that record's callback is
            // what starts the count at the battle phase. The stack stays 0 until it is called.
            mouse.As<Character>()->ServerAllocateEnd();
        }
        ASSERT_EQ(half->GetAllocatedCharacterCount(), records + each.south);
        for (const AlloctedCharacterInfo& record : half->GetAllocatedCharacters()) {
            EXPECT_FLOAT_EQ(record.delay, 0.6f);
            // The callback is called by hand, without a change of phase and without waiting for
            // the delay checked above.
            record.onBattlePhase();
        }
        for (const Ref<Unit>& mouse : south) {
            EXPECT_EQ(SkillOf<Skill_ST_0004>(mouse)->nowStack.Get(), each.southStack);
            // The maximum is worked out from the bare 340 and the stack. With several carriers,
            // each callback counts the whole side again, so a gain added at every count would go
            // past this figure.
            EXPECT_EQ(mouse->GetMaxHp(), 340 + 40 * each.southStack);
            EXPECT_EQ(mouse->nowHp, mouse->GetMaxHp()) << "filled up to the new maximum";
        }
        // No placement was ended for the north, and the south's count has gone by without touching
        // its mice.
        for (const Ref<Unit>& mouse : north) {
            EXPECT_EQ(SkillOf<Skill_ST_0004>(mouse)->nowStack.Get(), 0) << "not counted yet";
            EXPECT_EQ(mouse->GetMaxHp(), 340);
        }
        // A count at a placement writes the stack into every carrier of the side at once.
        if (north.empty()) continue;
        // One call on one carrier is enough for the whole side, while the battle phase above ran a
        // callback for each record.
        SkillOf<Skill_ST_0004>(north[0])->UseSkillAtAllocate();
        for (const Ref<Unit>& mouse : north) {
            EXPECT_EQ(SkillOf<Skill_ST_0004>(mouse)->nowStack.Get(), each.north);
            EXPECT_EQ(mouse->GetMaxHp(), 340 + 40 * each.north);
        }
        EXPECT_EQ(south[0]->GetMaxHp(), 340 + 40 * each.southStack) << "the other side is left alone";
    }
}

TEST(skills, st0004_a_relocatable_carrier_keeps_its_record_at_death_and_a_second_life_on_the_other_side_counts_anew) {
    SkillsField field;
    Ref<PlayerField> south;
    ASSERT_TRUE(field.game->ingameMapGroup->TryGetField(FieldType::SOUTH, south));
    const Ref<Unit> mouse = SkillsField::Spawn("C0004", FieldType::SOUTH, {});
    const Ref<Unit> cousin = SkillsField::Spawn("C0004", FieldType::SOUTH, {Tile(), 0, 0});
    const Ref<Character> character = mouse.As<Character>();
    mouse.As<Character>()->ServerAllocateEnd();
    const int records = south->GetAllocatedCharacterCount();
    // The record filed last belongs to this mouse. Its cousin has no record but stands on the same
    // side and counts as a carrier, so the stack is 2 and the maximum 340 + 80 = 420.
    south->GetAllocatedCharacters().back().onBattlePhase();
    EXPECT_EQ(mouse->GetMaxHp(), 420);

    // The lock has to be set before the death, because it decides whether the field keeps the
    // record.
    character->isLocked = true;
    mouse->Attacked(AttackInfo(FieldType::NORTH, "C0001", 10000, DamageType::Spell, false, {}));
    field.stage.Frame();
    EXPECT_EQ(south->GetAllocatedCharacterCount(), records) << "a locked unit may come back";

    // Back from the pool on the other side, alone there: its stack starts again from nothing.
    cousin->Attacked(AttackInfo(FieldType::NORTH, "C0001", 10000, DamageType::Spell, false, {}));
    field.Battle(false);
    field.stage.Frame();
    field.stage.Frame();
    // Both southern mice are dead by now and this one is the only carrier in the north, so a count
    // above 1 could only come from an earlier life or from the other side.
    const Ref<Unit> again = NetworkSpawner::SpawnCharacter(FieldType::NORTH, "C0004", 1, kMiddle - Vec3{0, 0, 34},
                                                           kNoRotation, EPositionState::Battle);
    ASSERT_TRUE(again);
    const Ref<Skill_ST_0004> kin = SkillOf<Skill_ST_0004>(again);
    ASSERT_TRUE(kin);
    // The skill has to point to the unit of this life, and the stack of 2 and the 420 hit points
    // of the last one must be gone before the new count.
    EXPECT_EQ(kin->RefUnit(), again);
    EXPECT_EQ(kin->nowStack.Get(), 0);
    EXPECT_EQ(again->GetMaxHp(), 340);
    field.Battle(true);
    kin->UseSkillAtBattlePhaseStart();
    EXPECT_EQ(kin->nowStack.Get(), 1);
    EXPECT_EQ(again->GetMaxHp(), 380);
    // The problems gathered on the way are taken and dropped, since this test makes no claim about
    // them.
    field.stage.TakeProblems();
}

// The strike: after 4 attacks, 150 % of the captain's 55 damage, 82, and a stun of 1.5 s for a target that lives.
TEST(skills, st0005_strikes_the_target_for_one_and_a_half_times_the_damage_and_stuns_what_lives_and_is_no_building) {
    // Two fields have a second meaning below zero: an hp of -1 leaves the target at its full hit
    // points, and a negative left is the change from full instead of the remainder. That lets the
    // wall be tested without its maximum being written here.
    struct Case {
        const char* key;
        int hp;
        int left;
        bool stunned;
        bool dead;
    };
    // The wall takes its own cut of 10 % off the 82.
    for (const Case& each : {Case{"C0012", 980, 898, true, false}, Case{"C2001", -1, -74, false, false},
                             Case{"C0012", 60, 0, false, true}}) {
        SCOPED_TRACE(std::string(each.key) + " of " + std::to_string(each.hp));
        SkillsField field;
        const Ref<Unit> captain = SkillsField::Spawn("C0001", FieldType::SOUTH, {});
        const Ref<Unit> target = SkillsField::Spawn(each.key, FieldType::NORTH, {0, 0, -Tile()});
        const int full = target->nowHp;
        if (each.hp > 0) target->nowHp = each.hp;
        // The 82 damage takes 980 to 898. For the wall, 82 less a tenth is 73.8, which arrives as
        // 74. The target with 60 stops at 0 and does not go below.
        const int expected = each.left < 0 ? full + each.left : each.left;
        const Ref<Skill_ST_0005> strike = SkillOf<Skill_ST_0005>(captain);
        ASSERT_TRUE(strike);
        captain->SetTarget(target);
        ASSERT_TRUE(captain->IsAttackableRange());
        strike->CurrentAttackCount(4);
        ASSERT_TRUE(strike->CheckUseableSkill());
        strike->UseSkill();
        EXPECT_TRUE(strike->IsUseSkill());
        field.stage.Run(0.2);
        EXPECT_EQ(target->nowHp, each.hp > 0 ? each.hp : full) << "still casting";
        // The wait stops in the very frame of the hit, between 0.2 and 0.4 s after the start. The
        // length of the stun is measured from there.
        ASSERT_TRUE(field.stage.RunUntil([&] { return target->nowHp != (each.hp > 0 ? each.hp : full); }, 0.2));
        EXPECT_EQ(target->nowHp, expected);
        EXPECT_EQ(target->isDie.Get(), each.dead);
        // A comparison of two truth values covers both outcomes: the living unit has to be
        // stunned, and the wall and the dead one must not be.
        EXPECT_EQ(target->unitStateCon->UnitState() == EUnitState::Stun, each.stunned);
        field.stage.Run(0.4);
        EXPECT_FALSE(strike->IsUseSkill());
        EXPECT_EQ(strike->CurrentAttackCount(), 0);
        if (each.stunned) {
            field.stage.Run(1);  // 1.4 s after the strike.
            EXPECT_EQ(target->unitStateCon->UnitState(), EUnitState::Stun);
            // This makes 1.6 s since the strike, just past the 1.5 s of the stun.
            field.stage.Run(0.2);
            EXPECT_NE(target->unitStateCon->UnitState(), EUnitState::Stun);
        }
    }
}

TEST(skills, st0005_a_target_that_dies_during_the_cast_takes_nothing_and_the_charge_is_spent) {
    SkillsField field;
    const Ref<Unit> captain = SkillsField::Spawn("C0001", FieldType::SOUTH, {});
    const Ref<Unit> target = SkillsField::Spawn("C0012", FieldType::NORTH, {0, 0, -Tile()});
    // A second enemy stands close by, so a strike that looked for a new target after the death
    // would show in its hit points.
    const Ref<Unit> other = SkillsField::Spawn("C0012", FieldType::NORTH, {Tile(), 0, -Tile()});
    const Ref<Skill_ST_0005> strike = SkillOf<Skill_ST_0005>(captain);
    captain->SetTarget(target);
    strike->CurrentAttackCount(4);
    strike->UseSkill();
    target->Attacked(AttackInfo(FieldType::SOUTH, "C0001", 10000, DamageType::Spell, false, {}));
    field.stage.Run(1);
    EXPECT_EQ(other->nowHp, other->GetMaxHp());
    EXPECT_FALSE(strike->IsUseSkill());
    // The charge is lost although nobody was hit. The weakness skill behaves differently and keeps
    // its charge when its cast finds nobody.
    EXPECT_EQ(strike->CurrentAttackCount(), 0);
}

// The weakness: after 4 attacks, two random visible enemies within 5 tiles deal 25 % less damage for 4 s.
TEST(skills, st0006_weakens_two_of_the_visible_enemies_in_reach_by_a_quarter_for_four_seconds) {
    SkillsField field;
    const Ref<Unit> ghost = SkillsField::Spawn("C0020", FieldType::SOUTH, {});
    std::vector<Ref<Unit>> visible;
    for (int i = 0; i < 3; ++i)
        visible.push_back(SkillsField::Spawn("C0012", FieldType::NORTH, {(i - 1) * 2 * Tile(), 0, -2 * Tile()}));
    // The hidden enemy stands nearer than the three visible ones, so a choice by distance alone
    // would take it first.
    const Ref<Unit> hidden = SkillsField::Spawn("C0012", FieldType::NORTH, {0, 0, -Tile()});
    hidden->unitStateCon->ApplyStatusEffect("HIDE", EUnitStatusEffectState::Invisible, EUnitStatusEffectApplyType::None,
                                            20, 0, false, "", "");
    const Ref<Unit> far = SkillsField::Spawn("C0012", FieldType::NORTH, {0, 0, -7 * Tile()});
    // The building is an enemy in plain sight and in reach, so only its kind rules it out.
    const Ref<Unit> wall = SkillsField::Spawn("C2001", FieldType::NORTH, {Tile(), 0, Tile()});
    const Ref<Skill_ST_0006> gloom = SkillOf<Skill_ST_0006>(ghost);
    ASSERT_TRUE(gloom);
    gloom->CurrentAttackCount(4);
    ASSERT_TRUE(gloom->CheckUseableSkill());
    gloom->UseSkill();
    // The cast takes 0.4 s. The check at 0.3 s lies before its end, and the wait that follows may
    // last until 0.5 s.
    field.stage.Run(0.3);
    for (const Ref<Unit>& enemy : visible) EXPECT_EQ(Weakness(enemy), 0) << "still casting";
    ASSERT_TRUE(field.stage.RunUntil(
        [&] { return std::ranges::any_of(visible, [](const Ref<Unit>& enemy) { return Weakness(enemy) != 0; }); },
        0.2));
    // Which two are chosen is left to chance, so the test counts the weakened ones and does not
    // name them.
    int weakened = 0;
    for (const Ref<Unit>& enemy : visible) {
        if (Weakness(enemy) == 0) continue;
        EXPECT_FLOAT_EQ(Weakness(enemy), -0.25f);
        ++weakened;
    }
    EXPECT_EQ(weakened, 2);
    EXPECT_EQ(Weakness(hidden), 0);
    EXPECT_EQ(Weakness(far), 0);
    EXPECT_EQ(Weakness(wall), 0);
    field.stage.Run(0.4);
    EXPECT_FALSE(gloom->IsUseSkill());
    EXPECT_EQ(gloom->CurrentAttackCount(), 0);
    field.stage.Run(3.4);  // 3.8 s after.
    EXPECT_EQ(std::ranges::count_if(visible, [](const Ref<Unit>& enemy) { return Weakness(enemy) != 0; }), 2);
    // At 4.2 s after the effect both have recovered; 0.2 s earlier or later than the 4 s keeps the
    // checks clear of single frames.
    field.stage.Run(0.4);
    EXPECT_EQ(std::ranges::count_if(visible, [](const Ref<Unit>& enemy) { return Weakness(enemy) != 0; }), 0);
}

TEST(skills, st0006_with_nobody_left_at_the_end_of_the_cast_waits_0_4_s_and_keeps_its_charge) {
    SkillsField field;
    const Ref<Unit> ghost = SkillsField::Spawn("C0020", FieldType::SOUTH, {});
    const Ref<Unit> enemy = SkillsField::Spawn("C0012", FieldType::NORTH, {0, 0, -2 * Tile()});
    const Ref<Skill_ST_0006> gloom = SkillOf<Skill_ST_0006>(ghost);
    gloom->CurrentAttackCount(4);
    gloom->UseSkill();
    ASSERT_TRUE(gloom->IsUseSkill());
    // The enemy leaves during the cast, to 8 tiles with a reach of 5, so the skill could start but
    // finds nobody when it chooses.
    enemy->GetObject()->SetPosition(kMiddle + Vec3{0, 0, -8 * Tile()});
    field.stage.Run(0.5);  // The cast of 0.4 s has ended.
    EXPECT_FALSE(gloom->IsUseSkill());
    // The skill counts as over while its unit is still held. The cast of 0.4 s and the wait of 0.4
    // s end at 0.8 s, which lies between the checks at 0.5 and 0.9 s.
    EXPECT_TRUE(ghost->IsChannelingSkill());
    field.stage.Run(0.4);
    EXPECT_FALSE(ghost->IsChannelingSkill());
    EXPECT_EQ(gloom->CurrentAttackCount(), 4);
    // The check looks at the charge and not for targets, as the enemy is still 8 tiles away. The
    // heal differs here: its check refuses when no ally is damaged.
    EXPECT_TRUE(gloom->CheckUseableSkill());
    EXPECT_EQ(Weakness(enemy), 0);
}

// The weakness reaches no building: a full charge with only a wall in reach stays for later, and the ghost goes on
// attacking the wall instead of giving up each attack to a skill that finds nobody.
TEST(skills, st0006_with_only_a_building_in_reach_keeps_its_charge_and_the_ghost_attacks_as_usual) {
    SkillsField field;
    const Ref<Unit> ghost = SkillsField::Spawn("C0020", FieldType::SOUTH, {});
    const Ref<Unit> wall = SkillsField::Spawn("C2001", FieldType::NORTH, {0, 0, -2 * Tile()});
    const Ref<Skill_ST_0006> gloom = SkillOf<Skill_ST_0006>(ghost);
    ASSERT_TRUE(gloom);
    gloom->CurrentAttackCount(4);
    ASSERT_TRUE(gloom->CheckUseableSkill());
    const int full = wall->nowHp;
    // From here the ghost acts by itself, with a skill that is charged but has no one to reach.
    // The lock is set again once the wall is hurt, so that the states below are read at rest.
    field.game->UnlockUnitBattleAI();
    ASSERT_TRUE(field.stage.RunUntil([&] { return wall->nowHp < full; }, 4)) << "the ghost never attacked";
    field.game->LockUnitBattleAI();
    EXPECT_FALSE(ghost->IsChannelingSkill());
    EXPECT_FALSE(gloom->IsUseSkill());
    // The attacks on the wall go on counting, so the counter may have passed 4.
    EXPECT_GE(gloom->CurrentAttackCount(), 4);
    EXPECT_EQ(Weakness(wall), 0);
}

// The charge: every 8 s, 2 s straight ahead at 10 units a second, hitting every enemy within 1.5 tiles for half the
// rhino's 72 damage each 0.5 s, the first hit at once; buildings and hidden enemies too.
TEST(skills, st0007_charges_ahead_at_ten_units_a_second_and_hits_all_enemies_round_it_every_half_second) {
    SkillsField field;
    // The turn of 90 degrees makes the rhino face along x, which the assertion below confirms. The
    // others are set along that line, on both sides of it.
    const Ref<Unit> rhino = SkillsField::Spawn("C0044", FieldType::SOUTH, {-8, 0, 0}, FromEuler({0, 90, 0}));
    const Vec3 forward = rhino->GetObject()->Forward();
    ASSERT_NEAR(forward.x, 1, 1e-4);
    // Each enemy is placed to be hit just once, within 3 units of a hit point. From x = -8 the
    // rhino passes -3, 2 and 7 at 0.5, 1 and 1.5 s. At the start the target is 2.2 units off; at
    // 0.5 s the wall is 2.5 off and the target 4.5; at 1 s the hidden one is 2.5 off and the wall
    // 5.6.
    const Ref<Unit> target = SkillsField::Spawn("C0012", FieldType::NORTH, {-7, 0, 2});
    const Ref<Unit> wall = SkillsField::Spawn("C2001", FieldType::NORTH, {-3, 0, 2.5f});
    const Ref<Unit> hidden = SkillsField::Spawn("C0012", FieldType::NORTH, {2, 0, -2.5f});
    hidden->unitStateCon->ApplyStatusEffect("HIDE", EUnitStatusEffectState::Invisible, EUnitStatusEffectApplyType::None,
                                            20, 0, false, "", "");
    // The ally is as near to the start as the target is, mirrored over the path, so only its side
    // spares it.
    const Ref<Unit> ally = SkillsField::Spawn("C0012", FieldType::SOUTH, {-7, 0, -2});
    const Ref<Skill_ST_0007> charge = SkillOf<Skill_ST_0007>(rhino);
    ASSERT_TRUE(charge);
    EXPECT_FLOAT_EQ(charge->dmgCycle.Get(), 0.5f);
    std::vector<std::pair<std::string, AttackInfo>> hits;
    for (const auto& [name, unit] : {std::pair{"target", target}, {"wall", wall}, {"hidden", hidden}, {"ally", ally}}) {
        // The handlers write into one list, so the order of the hits over all units is kept. The
        // name is copied because it belongs to the loop.
        unit->unitActionEvents.OnAttacked.Add([&hits, name](const AttackInfo& info) { hits.push_back({name, info}); });
    }
    field.stage.Run(7.9);
    EXPECT_FALSE(charge->CheckUseableSkill());
    field.stage.Run(0.2);
    rhino->SetTarget(target);
    ASSERT_TRUE(charge->CheckUseableSkill());
    const Vec3 start = rhino->Position();
    charge->UseSkill();
    field.stage.Run(0.3);  // The cast.
    EXPECT_TRUE(hits.empty());
    field.stage.Frame();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].first, "target") << "the first hit comes with the first frame";
    EXPECT_EQ(hits[0].second.dmg, 36);
    EXPECT_EQ(hits[0].second.dmgType, DamageType::Skill);
    // The rhino counts as heavy only for the length of the charge; the type has to be back to none
    // afterwards.
    EXPECT_EQ(rhino->movement->movementType, EMovementType::Heavy);
    field.stage.Run(2.1);
    std::vector<std::string> names;
    for (const auto& [name, info] : hits) {
        names.push_back(name);
        EXPECT_EQ(info.dmg, 36) << name;
    }
    // The comparison of the whole list proves three things at once: the order along the path, one
    // hit for each enemy and none for the ally.
    EXPECT_EQ(names, (std::vector<std::string>{"target", "wall", "hidden"}));
    const float travelled = rhino->Position().x - start.x;
    // The limits leave room below the full 10 * 2 = 20 units and only one unit above it.
    EXPECT_GT(travelled, 16) << "about 20 units in 2 s";
    EXPECT_LT(travelled, 21);
    EXPECT_EQ(rhino->movement->movementType, EMovementType::None);
    field.stage.Run(0.4);
    EXPECT_FALSE(charge->IsUseSkill());
    EXPECT_FALSE(rhino->IsChannelingSkill());
}

// The drum: every 7 s with an enemy within 13 units, 4 s of +6 damage for the allies within 3 tiles, +12 while two
// drummers of the side were in battle at its start.
TEST(skills, st0008_drums_six_more_damage_into_allies_in_reach_or_twelve_with_two_drummers_for_four_seconds) {
    struct Case {
        int drummers;
        int power;
    };
    for (const Case& each : {Case{1, 6}, Case{2, 12}}) {
        SCOPED_TRACE(std::to_string(each.drummers) + " drummers");
        SkillsField field;
        const Ref<Unit> drummer = SkillsField::Spawn("C0006", FieldType::SOUTH, {});
        // The second drummer stands 5 tiles away, past the 3 tiles of the drum. It still counts,
        // because the count goes by side and not by distance.
        if (each.drummers > 1) SkillsField::Spawn("C0006", FieldType::SOUTH, {0, 0, 5 * Tile()});
        const Ref<Unit> fencer = SkillsField::Spawn("C0003", FieldType::SOUTH, {2 * Tile(), 0, 0});
        const Ref<Unit> far = SkillsField::Spawn("C0003", FieldType::SOUTH, {-4 * Tile(), 0, 0});
        // The tower is an ally one tile away, so it is left out for being a building.
        const Ref<Unit> tower = SkillsField::Spawn("C2001", FieldType::SOUTH, {0, 0, Tile()});
        const Ref<Unit> enemy = SkillsField::Spawn("C0012", FieldType::NORTH, {0, 0, -12});
        const Ref<Skill_ST_0008> drum = SkillOf<Skill_ST_0008>(drummer);
        ASSERT_TRUE(drum);
        // The north's own drummer does not count for the south, nor one of the south's still in standby.
        SkillsField::Spawn("C0006", FieldType::NORTH, {4 * Tile(), 0, -4 * Tile()});
        SkillsField::Spawn("C0006", FieldType::SOUTH, {-4 * Tile(), 0, 4 * Tile()})->positionState =
            EPositionState::Standby;
        // All drummers have to stand before this call, since it takes the count that the next
        // drumming uses.
        Character::AllCharacterUseSkillAtBattleStart();
        EXPECT_EQ(drum->CurAllocatedUnitCount(), each.drummers);

        field.stage.Run(7.1);
        ASSERT_TRUE(drum->CheckUseableSkill());
        drum->UseSkill();
        ASSERT_TRUE(drum->IsUseSkill());
        field.stage.Run(0.2);
        EXPECT_EQ(Strength(fencer), 0) << "still casting";
        // The cast of 0.3 s ends between the two checks, at 0.2 and 0.4 s.
        field.stage.Run(0.2);
        EXPECT_FLOAT_EQ(Strength(fencer), static_cast<float>(each.power));
        EXPECT_EQ(Strength(drummer), 0) << "not itself";
        EXPECT_EQ(Strength(far), 0);
        EXPECT_EQ(Strength(tower), 0);
        EXPECT_EQ(Strength(enemy), 0);
        field.stage.Run(3.6);  // 3.7 s of drumming.
        EXPECT_FLOAT_EQ(Strength(fencer), static_cast<float>(each.power));
        // At 4.8 s after the start the cast, the 4 s of drumming and the 0.3 s after it have all
        // passed.
        field.stage.Run(0.8);
        EXPECT_EQ(Strength(fencer), 0);
        EXPECT_FALSE(drum->IsUseSkill());
        EXPECT_EQ(drum->CurAllocatedUnitCount(), 0) << "the count serves one drumming";

        // A second drumming in the same battle beats at the plain strength.
        drum->SetCurrentCoolTime(drum->coolTime);
        drum->UseSkill();
        field.stage.Run(0.4);
        // The charge was filled by hand and no new count was taken, so even the case with two
        // drummers falls back from 12 to 6.
        EXPECT_FLOAT_EQ(Strength(fencer), 6);
    }
}

TEST(skills, st0008_with_no_enemy_within_thirteen_units_drums_for_nothing_while_its_time_runs_down) {
    SkillsField field;
    const Ref<Unit> drummer = SkillsField::Spawn("C0006", FieldType::SOUTH, {-10, 0, 0});
    const Ref<Unit> fencer = SkillsField::Spawn("C0003", FieldType::SOUTH, {-8, 0, 0});
    const Ref<Unit> enemy = SkillsField::Spawn("C0012", FieldType::NORTH, {-10, 0, -12});
    const Ref<Skill_ST_0008> drum = SkillOf<Skill_ST_0008>(drummer);
    drum->SetCurrentCoolTime(drum->coolTime);
    drum->UseSkill();
    // The enemy is 12 units away at this moment, which is near enough for the drum to start. It
    // leaves before the cast is over.
    ASSERT_TRUE(drum->IsUseSkill());
    enemy->GetObject()->SetPosition(kMiddle + Vec3{8, 0, 0});  // 18 units off.
    field.stage.Run(2);
    EXPECT_EQ(Strength(fencer), 0);
    // Losing the enemy takes away the strength but does not cut the skill short: it keeps its full
    // length of about 4.6 s, and the last check comes at 4.8 s.
    EXPECT_TRUE(drum->IsUseSkill());
    field.stage.Run(2.8);  // 0.3 s of cast, 4 s of drumming and 0.3 s after.
    EXPECT_FALSE(drum->IsUseSkill());
    EXPECT_EQ(Strength(fencer), 0);
}

// In a battle that runs by itself, each card's own steps and attacks charge and use its skill.
TEST(skills, kin_and_support_skills_fire_by_themselves_in_a_running_battle) {
    struct Case {
        const char* key;
        const char* sign;
    };
    const std::vector<Case> cases = {{"C0011", "an ally hastened"},    {"C0007", "an ally healed"},
                                     {"C0002", "an enemy pained"},     {"C0001", "an enemy stunned"},
                                     {"C0020", "an enemy weakened"},   {"C0044", "an enemy hit by the skill"},
                                     {"C0006", "an ally strengthened"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.key) + ": " + each.sign);
        SkillsField field;
        field.game->UnlockUnitBattleAI();
        const Ref<Unit> carrier = SkillsField::Spawn(each.key, FieldType::SOUTH, {0, 0, 0}, FromEuler({0, 180, 0}));
        const Ref<Unit> ally = SkillsField::Spawn("C0012", FieldType::SOUTH, {Tile(), 0, 0}, FromEuler({0, 180, 0}));
        ASSERT_TRUE(carrier && ally);
        // The heal needs a damaged ally to fire at all; the other skills are not affected by the
        // missing half.
        ally->nowHp = ally->GetMaxHp() / 2;
        // The haste and the heal face a wall that does not strike back; the others need an enemy that is no building.
        const bool helps = std::string(each.sign) == "an ally hastened" || std::string(each.sign) == "an ally healed";
        const Ref<Unit> enemy = SkillsField::Spawn(helps ? "C2001" : "C0012", FieldType::NORTH, {0, 0, -2 * Tile()});
        bool skillHit = false;
        enemy->unitActionEvents.OnAttacked.Add([&](const AttackInfo& info) {
            // The hit has to be of the skill type and carry the carrier's key, so that the rhino's
            // ordinary attacks do not pass for the charge.
            skillHit = skillHit || (info.dmgType == DamageType::Skill && info.key == each.key);
        });
        const int allyHp = ally->nowHp;
        // The sign is tested in every frame, since some effects would be over again by the end of
        // the wait. A sign that matches none of the texts falls through to the drum's test, so a
        // new case needs its own line here.
        const auto fired = [&] {
            const std::string sign = each.sign;
            if (sign == "an ally hastened") return Haste(ally) > 0;
            if (sign == "an ally healed") return ally->nowHp > allyHp;
            if (sign == "an enemy pained") return Pain(enemy) > 0;
            if (sign == "an enemy stunned") return enemy->unitStateCon->UnitState() == EUnitState::Stun;
            if (sign == "an enemy weakened") return Weakness(enemy) < 0;
            if (sign == "an enemy hit by the skill") return skillHit;
            return Strength(ally) > 0;
        };
        // The limit of 20 s leaves time for the slowest charge, 8 s, and for the steps up to the
        // enemy.
        EXPECT_TRUE(field.stage.RunUntil(fired, 20));
    }
}

// What the clients show: the orbs of the kin, the drum's effect and the charge's dust, one puff a damage cycle.
TEST(skills, kin_drum_and_charge_effects_show_the_stack_the_drumming_and_one_dust_puff_a_cycle) {
    SkillsField field;
    const Ref<Unit> mouse = SkillsField::Spawn("C0004", FieldType::SOUTH, {});
    const Ref<Skill_ST_0004> kin = SkillOf<Skill_ST_0004>(mouse);
    // The hook is called directly with a stack, so the orbs can be checked without a battle or a
    // count.
    kin->HookNowStack(3);
    const Ref<Fx_Orb> orbs = kin->OrbFx();
    ASSERT_TRUE(orbs);
    EXPECT_EQ(orbs->GetObject()->Parent(), mouse->GetObject());
    EXPECT_EQ(orbs->NumberOfOrbs(), 3);
    kin->HookNowStack(9);
    EXPECT_EQ(kin->OrbFx(), orbs) << "one effect for the unit's life";
    // A stack of 9 shows 6 orbs: the number shown is held to what the effect has.
    EXPECT_EQ(orbs->NumberOfOrbs(), 6) << "as many as it has";

    const Ref<Unit> drummer = SkillsField::Spawn("C0006", FieldType::SOUTH, {4 * Tile(), 0, 0});
    const Ref<Skill_ST_0008> drum = SkillOf<Skill_ST_0008>(drummer);
    drum->RpcSkillShot(true);
    const Ref<Fx_Switch> beat = drum->AuraFx();
    ASSERT_TRUE(beat);
    EXPECT_EQ(beat->FxKey(), "KFX_0025");
    EXPECT_EQ(beat->GetObject()->Parent(), drummer->GetObject());
    drum->RpcSkillShot(false);
    // The drum's effect lasts as long as the drumming, unlike the orbs, which stay with the unit
    // and only change their number.
    EXPECT_FALSE(drum->AuraFx());

    const Ref<Unit> rhino = SkillsField::Spawn("C0044", FieldType::SOUTH, {-4 * Tile(), 0, 0});
    const Ref<Skill_ST_0007> charge = SkillOf<Skill_ST_0007>(rhino);
    const auto puffs = [] {
        std::vector<Ref<Fx_OneTime>> found = Scenes::FindAllActive<Fx_OneTime>();
        // The search finds one-time effects in every scene, so those with another key are dropped
        // and only the dust remains.
        std::erase_if(found, [](const Ref<Fx_OneTime>& fx) { return fx->FxKey() != "KFX_0023"; });
        return found;
    };
    // The times at which a puff appears that was not there in the frame before.
    std::vector<double> started;
    std::vector<Ref<Fx_OneTime>> before;
    double now = 0;
    charge->ClientCastingSkill();
    // A puff is new if its object was not seen in the frame before. Overlapping puffs are told
    // apart this way, and an object that is used again after a gap counts as a new one.
    for (; now < 2.5; now += Stage::kFrameSeconds) {
        const std::vector<Ref<Fx_OneTime>> seen = puffs();
        for (const Ref<Fx_OneTime>& fx : seen) {
            if (std::ranges::find(before, fx) == before.end()) started.push_back(now);
        }
        before = seen;
        field.stage.Frame();
    }
    // The puffs are expected at 0, 0.5, 1 and 1.5 s. The loop runs on to 2.5 s, so a fifth one at
    // 2 s would be noticed.
    ASSERT_EQ(started.size(), 4u) << "Data7: 4 puffs";
    for (size_t i = 0; i < started.size(); ++i) EXPECT_NEAR(started[i], 0.5 * static_cast<double>(i), 0.05) << i;
}

/// The cards of the kin and support skills.
const std::vector<std::string> kKinAndSupportCards = {"C0011", "C0007", "C0002", "C0004",
                                                      "C0001", "C0020", "C0044", "C0006"};

// Whole matches of random play with decks of the cards of these skills alone, so that cards added to the tables change
// nothing here: each of these skills is used on both sides, and pooled units use theirs again in a later life.
TEST(skills, kin_and_support_skills_are_all_used_in_seeded_matches_on_both_sides) {
    const std::vector<std::string> keys = {"ST_0001", "ST_0002", "ST_0003", "ST_0004",
                                           "ST_0005", "ST_0006", "ST_0007", "ST_0008"};
    // These totals run over all matches, because a single seed need not bring every skill into
    // play on both sides. The carriers only feed the printed figures.
    std::map<std::string, int> uses;
    std::map<std::string, std::set<FieldType>> sides;
    std::map<std::string, std::set<const Unit*>> carriers;
    // Skills that a pooled unit used in more than one of its lives.
    int laterLives = 0;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SeededMatch match(seed, kKinAndSupportCards);
        // These maps are keyed by the addresses of units and skills, which mean nothing after
        // their match, so each seed starts with empty ones.
        std::map<const SkillComponent*, bool> wasUsing;
        std::map<const Unit*, int> lifeOf;
        std::map<const Unit*, bool> wasAlive;
        std::map<const SkillComponent*, std::set<int>> livesOfComponent;

        // The limit of an hour of match time stops a game that does not come to an end; what
        // happened until then still counts.
        for (double seconds = 0; seconds < 3600 && GameTurnBase::CurrentState() != EStateType::EndGame;
             seconds += Stage::kFrameSeconds) {
            match.Step();
            for (const Ref<Character>& unit : Unit::GetAllCharacters()) {
                if (!unit) continue;
                const bool alive = unit->isActive && !unit->isDie;
                bool& aliveBefore = wasAlive[unit.Get()];
                // A step from not alive to alive begins a new life, so a unit back from the pool
                // goes from 1 to 2. The flag is updated before the dead are skipped, as otherwise
                // a death would go unseen and the next life would not be counted.
                if (alive && !aliveBefore) ++lifeOf[unit.Get()];
                aliveBefore = alive;
                if (!alive) continue;
                for (const Ref<SkillComponent>& skill : unit->skillComponents) {
                    if (!skill || std::ranges::find(keys, skill->SkillKey()) == keys.end()) continue;
                    if (unit->IsBattlePosState()) carriers[skill->SkillKey()].insert(unit.Get());
                    const Ref<Skill_ST_0004> kin = skill.As<Skill_ST_0004>();
                    // The kin is never in use in the sense of the others, so a stack above 0
                    // stands for its use.
                    const bool using_ = kin ? kin->nowStack.Get() > 0 : skill->IsUseSkill();
                    bool& was = wasUsing[skill.Get()];
                    // Only the change from idle to in use counts, or a use would be counted in
                    // every frame it lasts. A unit that dies in mid-use leaves its flag set, and
                    // the first idle frame of its next life clears it.
                    if (using_ && !was) {
                        ++uses[skill->SkillKey()];
                        sides[skill->SkillKey()].insert(unit->ownerFieldType.Get());
                        livesOfComponent[skill.Get()].insert(lifeOf[unit.Get()]);
                    }
                    was = using_;
                }
            }
        }
        // A skill counts here once for each match, however many lives it was used in, as long as
        // there were at least two.
        laterLives += static_cast<int>(
            std::ranges::count_if(livesOfComponent, [](const auto& entry) { return entry.second.size() > 1; }));
    }
    std::string figures;
    for (const std::string& key : keys) {
        figures += key + ": " + std::to_string(uses[key]) + " uses, " + std::to_string(sides[key].size()) + " sides, " +
                   std::to_string(carriers[key].size()) + " units\n";
        EXPECT_GT(uses[key], 0) << key;
        EXPECT_EQ(sides[key].size(), 2u) << key;
    }
    // Without this check the test could pass with every skill used in first lives alone, and the
    // reset through the pool would not be shown.
    EXPECT_GT(laterLives, 0);
    std::cout << figures << laterLives << " skills used in more than one life of a pooled unit\n";
}

// Every card of these skills keeps its skill through the pool: dead in one standby, back on the other side in the
// next, bound to the unit of its new life with an empty charge.
TEST(skills, kin_and_support_cards_keep_their_skills_in_a_second_life_on_the_other_side) {
    SkillsField field;
    field.Battle(false);
    for (const std::string& key : kKinAndSupportCards) {
        SCOPED_TRACE(key);
        const Ref<Unit> unit =
            NetworkSpawner::SpawnCharacter(FieldType::SOUTH, key, 1, kMiddle, kNoRotation, EPositionState::Standby);
        ASSERT_TRUE(unit);
        // Each of these cards carries exactly one skill, so the first entry is the one to follow.
        ASSERT_EQ(unit->skillComponents.size(), 1u);
        const Ref<SkillComponent> skill = unit->skillComponents[0];
        unit->OnDie(true, true);
        field.stage.Frame();
        const Ref<Unit> again = NetworkSpawner::SpawnCharacter(FieldType::NORTH, key, 1, kMiddle - Vec3{0, 0, 34},
                                                               kNoRotation, EPositionState::Standby);
        // The pool has to hand back the same object. If a new one were made, the checks below
        // would say nothing about a second life.
        ASSERT_EQ(again, unit);
        ASSERT_EQ(again->skillComponents.size(), 1u);
        // The component is kept and not built anew, so whatever the last life left in it must be
        // cleared: the side it reads through its unit, the charge and the state of use.
        EXPECT_EQ(again->skillComponents[0], skill);
        EXPECT_EQ(skill->RefUnit(), again);
        EXPECT_EQ(skill->RefUnit()->ownerFieldType.Get(), FieldType::NORTH);
        EXPECT_EQ(skill->GetSkillActiveCoolRate(), 0);
        EXPECT_FALSE(skill->IsUseSkill());
        // The manager lists the skills by key, and a component that was taken out at the death has
        // to be found there again.
        std::vector<Ref<SkillComponent>> listed;
        ASSERT_TRUE(field.game->unitSkillManager.TryGetSkillComponents(skill->SkillKey(), listed));
        EXPECT_NE(std::ranges::find(listed, skill), listed.end());
        // The unit dies before the next card's turn, so that each round begins without the one
        // before.
        again->OnDie(true, false);
        field.stage.Frame();
    }
}

}  // namespace
}  // namespace duelgate::test
