// The tricksters' skills on their real cards, on a match server with the real content: who is hit, for how much, when
// and for how long.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/skills/SkillFixtures.h"
#include "game/battle/skills/catalogue/UnitSkills_0018_0021.h"
#include "game/battle/skills/catalogue/UnitSkills_0022_0026.h"
#include "game/battle/units/AttackComponent.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/UnitStateController.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/time/Clock.h"

namespace duelgate::test {
namespace {

/// The hits that a unit takes from now on.
std::shared_ptr<std::vector<AttackInfo>> Hits(const Ref<Unit>& unit) {
    // The handler holds its own share of the list, so the list outlives this function and stays
    // valid for as long as either the handler or the test keeps it.
    auto hits = std::make_shared<std::vector<AttackInfo>>();
    unit->unitActionEvents.OnAttacked.Add([hits](const AttackInfo& info) { hits->push_back(info); });
    return hits;
}

/// A spell's blow that no unit survives.
AttackInfo Fatal() {
    // The tests use this where a unit has to fall at an exact moment. It belongs to neither side,
    // and its type sets it apart from melee and skill hits in a recorded list.
    return AttackInfo(FieldType::NONE, "S0001", 100000, DamageType::Spell, false, {});
}

// The big claw

TEST(skills, big_claw_strikes_the_target_for_its_rows_damage_after_three_blows_and_counts_again) {
    // Nothing in this test calls the skill. The units fight by themselves, and the test waits for
    // what arrives.
    RealField field(false);
    ASSERT_TRUE(RealField::Spawn("C0021", FieldType::SOUTH, {0, 0, 2}));
    const Ref<Character> wall = RealField::Spawn("C2001", FieldType::NORTH, {0, 0, 0});
    const auto hits = Hits(wall);
    // Eight hits make two full rounds of three blows and a claw, so the second round proves that
    // the count starts again from zero.
    ASSERT_TRUE(field.stage.RunUntil([&] { return hits->size() >= 8; }, 30));
    // Three blows, the claw, three blows, the claw.
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*hits)[i].key, "C0021");
        // With four hits to a round, the claw falls on indexes 3 and 7.
        if (i % 4 == 3) {
            EXPECT_EQ((*hits)[i].dmgType, DamageType::Skill);
            EXPECT_EQ((*hits)[i].dmg, 120);
        } else {
            EXPECT_EQ((*hits)[i].dmgType, DamageType::Melee);
        }
    }
}

TEST(skills, big_claw_spares_a_target_out_of_reach_and_keeps_its_count_when_the_target_falls_in_the_wind_up) {
    RealField field(true);
    const Ref<Character> crab = RealField::Spawn("C0021", FieldType::SOUTH, {0, 0, 2});
    const Ref<Skill_ST_0018> claw = SkillOf<Skill_ST_0018>(crab);
    ASSERT_TRUE(claw);
    EXPECT_EQ(claw->needAttackCount.Get(), 3);
    // Setting the count to the needed three makes the claw ready without fighting for it.
    claw->CurrentAttackCount(3);

    const Ref<Character> far = RealField::Spawn("C0003", FieldType::NORTH, {0, 0, -6});
    crab->SetTarget(far);
    // The target stands 8 units away, at z -6 against the crab's 2. The use is refused at once,
    // before any wind-up or channeling.
    claw->UseSkill();
    EXPECT_FALSE(claw->IsUseSkill()) << "out of reach";

    const Ref<Character> near = RealField::Spawn("C0003", FieldType::NORTH, {0, 0, 0});
    const auto nearHits = Hits(near);
    crab->SetTarget(near);
    claw->UseSkill();
    EXPECT_TRUE(claw->IsUseSkill());
    EXPECT_TRUE(crab->IsChannelingSkill());
    field.stage.Run(0.1);
    // The target dies 0.1 s into the wind-up. The last part of this test shows that the strike
    // comes later than 0.2 s, so the claw finds it already dead.
    near->Attacked(Fatal());
    field.stage.Run(0.5);
    EXPECT_FALSE(claw->IsUseSkill());
    EXPECT_FALSE(crab->IsChannelingSkill());
    // The count is spent by a strike that lands, not by starting the skill. Clearing it at the
    // start would cost the crab three more blows.
    EXPECT_EQ(claw->CurrentAttackCount(), 3) << "the next blow tries again";
    EXPECT_EQ(nearHits->size(), 1u) << "only the spell";

    const Ref<Character> wall = RealField::Spawn("C2001", FieldType::NORTH, {2, 0, 1});
    const auto wallHits = Hits(wall);
    crab->SetTarget(wall);
    claw->UseSkill();
    // The strike is bracketed: nothing at 0.2 s, one hit by 0.4 s, still channeling then, and free
    // again by 0.7 s.
    field.stage.Run(0.2);
    EXPECT_TRUE(wallHits->empty()) << "still winding up";
    field.stage.Run(0.2);
    ASSERT_EQ(wallHits->size(), 1u);
    EXPECT_EQ((*wallHits)[0].dmg, 120);
    EXPECT_EQ((*wallHits)[0].dmgType, DamageType::Skill);
    EXPECT_TRUE(crab->IsChannelingSkill()) << "the follow-through";
    field.stage.Run(0.3);
    EXPECT_FALSE(crab->IsChannelingSkill());
    // This time the claw landed, so the count is spent, unlike after the broken attempt above.
    EXPECT_EQ(claw->CurrentAttackCount(), 0);
}

// A pooled object comes back with the same skill component, so whatever the first life left in it
// must be reset, and its hooks must not be added again.
TEST(skills, a_pooled_card_keeps_its_skill_in_a_second_life_on_the_other_side) {
    for (const char* key : {"C0021", "C0022", "C0023", "C0026", "C0027", "C0028"}) {
        SCOPED_TRACE(key);
        RealField field(true);
        field.notifier->turnType = EStateType::Allocateable;
        const Ref<Character> first = RealField::Spawn(key, FieldType::SOUTH, {-3, 0, 17}, EPositionState::Standby);
        ASSERT_EQ(first->skillComponents.size(), 1u);
        const Ref<SkillComponent> skill = first->skillComponents[0];
        // The leftover count of 2 makes a missing reset visible. Cards whose skill does not count
        // attacks skip this part and the count checks below.
        if (const Ref<AttackCountSkill> counted = skill.As<AttackCountSkill>()) counted->CurrentAttackCount(2);
        // The unit dies in the standby phase and position, which returns it to the pool without
        // the course of a death in battle.
        first->OnDie(true, false);
        field.stage.Frame();
        ASSERT_FALSE(first->isActive.Get());

        field.notifier->turnType = EStateType::Battleable;
        const Ref<Character> again = RealField::Spawn(key, FieldType::NORTH, {3, 0, -17});
        // This must hold for the rest to mean anything: a fresh object would pass the checks below
        // without any reset having happened.
        ASSERT_EQ(again, first) << "the pooled object";
        ASSERT_EQ(again->skillComponents.size(), 1u);
        EXPECT_EQ(again->skillComponents[0], skill);
        EXPECT_EQ(skill->RefUnit(), again);
        EXPECT_FALSE(skill->IsUseSkill());
        if (const Ref<AttackCountSkill> counted = skill.As<AttackCountSkill>()) {
            EXPECT_EQ(counted->CurrentAttackCount(), 0) << "a new life starts empty";
            // One landed blow counts once: the hooks were not subscribed twice.
            again->skillEvents.OnSkillUpdateFromAttack.Raise();
            EXPECT_EQ(counted->CurrentAttackCount(), 1);
        }
    }
}

// The first life is on the south side and the second on the north, so a side remembered from the
// first life would show in the target or in the hit's owner.
TEST(skills, big_claw_strikes_for_the_north_in_its_second_life) {
    RealField field(false);
    field.notifier->turnType = EStateType::Allocateable;
    const Ref<Character> crab = RealField::Spawn("C0021", FieldType::SOUTH, {0, 0, 12}, EPositionState::Standby);
    crab->OnDie(true, false);  // A death in the standby sends it back to the pool at once.
    field.stage.Frame();
    field.notifier->turnType = EStateType::Battleable;
    const Ref<Character> again = RealField::Spawn("C0021", FieldType::NORTH, {0, 0, 2});
    ASSERT_EQ(again, crab);
    const Ref<Character> wall = RealField::Spawn("C2001", FieldType::SOUTH, {0, 0, 4});
    const auto hits = Hits(wall);
    ASSERT_TRUE(field.stage.RunUntil([&] { return hits->size() >= 4; }, 20));
    // Index 3 is the fourth hit. Had the first life left a count behind, the claw would come
    // sooner.
    EXPECT_EQ((*hits)[3].dmgType, DamageType::Skill);
    EXPECT_EQ((*hits)[3].dmg, 120);
    EXPECT_EQ((*hits)[3].ownerField, FieldType::NORTH);
}

// The toad bolts

TEST(skills, toad_tea_turns_the_two_farthest_enemies_in_range_into_toads_for_two_seconds) {
    // Five enemies force a choice, two are exactly enough, and one leaves a bolt without a second
    // target.
    struct Case {
        int enemies;
        std::vector<int> toads;  ///< By index; enemy i stands 2 + 2i units away.
    };
    // With five enemies the distances are 2, 4, 6, 8 and 10, so the farthest two are those at
    // indexes 3 and 4.
    for (const Case& test : {Case{5, {3, 4}}, Case{2, {0, 1}}, Case{1, {0}}}) {
        SCOPED_TRACE(test.enemies);
        RealField field(true);
        const Ref<Character> witch = RealField::Spawn("C0022", FieldType::SOUTH, {0, 0, 10});
        const Ref<Skill_ST_0019> tea = SkillOf<Skill_ST_0019>(witch);
        ASSERT_TRUE(tea);
        std::vector<Ref<Character>> enemies;
        for (int i = 0; i < test.enemies; ++i) {
            enemies.push_back(RealField::Spawn("C0003", FieldType::NORTH, {0, 0, 8.0f - 2.0f * i}));
        }
        // Beyond the six tiles and a wall: neither is looked at.
        const Ref<Character> beyond = RealField::Spawn("C0003", FieldType::NORTH, {0, 0, -10});
        // The wall is only 4 units from the witch, well in range, so its kind must rule it out and
        // not its distance. In the case with one enemy, a skill that accepted walls would have it
        // as a second target.
        const Ref<Character> wall = RealField::Spawn("C2001", FieldType::NORTH, {0, 0, 14});
        const auto isToad = [](const Ref<Character>& unit) {
            return unit->unitStateCon->UnitState() == EUnitState::Transformation;
        };

        tea->CurrentAttackCount(4);
        ASSERT_TRUE(tea->CheckUseableSkill());
        tea->UseSkill();
        // The wait ends when every expected enemy is a toad, as the two bolts need not land in the
        // same frame.
        ASSERT_TRUE(field.stage.RunUntil(
            [&] {
                for (const int i : test.toads)
                    if (!isToad(enemies[i])) return false;
                return true;
            },
            3));
        // This is the moment of the last landing. The first toad may have turned slightly earlier,
        // which the tolerance of 0.15 s has to cover along with the frame length.
        const double struck = Clock::Now();
        // The enemies not chosen are checked at the same moment, while the toads are still toads.
        for (int i = 0; i < test.enemies; ++i) {
            const bool expected = std::ranges::find(test.toads, i) != test.toads.end();
            EXPECT_EQ(isToad(enemies[i]), expected) << "enemy " << i;
        }
        EXPECT_FALSE(isToad(beyond));
        EXPECT_EQ(wall->unitStateCon->UnitState(), EUnitState::Normal);
        field.stage.Run(0.5);
        EXPECT_EQ(tea->CurrentAttackCount(), 0);
        EXPECT_FALSE(witch->IsChannelingSkill());

        const Ref<Character> first = enemies[test.toads.front()];
        ASSERT_TRUE(field.stage.RunUntil([&] { return !isToad(first); }, 3));
        EXPECT_NEAR(Clock::Now() - struck, 2.0, 0.15) << "the row's two seconds";
    }
}

TEST(skills, toad_tea_with_nobody_left_after_the_wind_up_pauses_and_keeps_its_count) {
    RealField field(true);
    const Ref<Character> witch = RealField::Spawn("C0022", FieldType::SOUTH, {0, 0, 10});
    const Ref<Skill_ST_0019> tea = SkillOf<Skill_ST_0019>(witch);
    EXPECT_FALSE(tea->CheckUseableSkill()) << "no enemy near";
    const Ref<Character> enemy = RealField::Spawn("C0003", FieldType::NORTH, {4, 0, 10});
    tea->CurrentAttackCount(4);
    ASSERT_TRUE(tea->CheckUseableSkill());
    tea->UseSkill();
    field.stage.Run(0.1);
    // The enemy was 4 units away when the skill began and is now some 30 away. Targets are
    // therefore looked for again after the wind-up, not kept from the check.
    enemy->Warp({0, 0, -20});
    // At 0.55 s the use is over while the channeling goes on; by 0.85 s the witch is free again.
    field.stage.Run(0.45);
    EXPECT_FALSE(tea->IsUseSkill());
    EXPECT_TRUE(witch->IsChannelingSkill()) << "the pause";
    field.stage.Run(0.3);
    EXPECT_FALSE(witch->IsChannelingSkill());
    // No bolt flew, so the count of 4 stays and the skill can be tried again without new attacks.
    EXPECT_EQ(tea->CurrentAttackCount(), 4);
    EXPECT_EQ(enemy->unitStateCon->UnitState(), EUnitState::Normal);
}

// The mine

TEST(skills, hurt_feelings_hides_after_a_second_and_blows_up_near_an_enemy_for_one_drawn_amount) {
    struct Case {
        const char* min;
        const char* max;
    };
    // The first case leaves a real range to draw from. The second has equal ends, where the draw
    // can give nothing but 130.
    for (const Case& test : {Case{"110", "150"}, Case{"130", "130"}}) {
        SCOPED_TRACE(test.min);
        RealField field(true);
        const Ref<Character> bomb = RealField::Spawn("C0023", FieldType::SOUTH, {0, 0, 8});
        const Ref<Skill_ST_0020> mine = SkillOf<Skill_ST_0020>(bomb);
        ASSERT_TRUE(mine);
        // The row is copied, so changing the two damage limits here does not touch the stored row
        // that other tests read.
        SkillData row = *StorageMaster::TryGetSkillData("ST_0020", 1);
        row.data3 = test.min;
        row.data4 = test.max;
        mine->SetSkillData(row, 1);
        EXPECT_EQ(mine->coolTime.Get(), 1);

        // The limit of one second is bracketed: not useable at 0.9 s, useable at 1.1 s.
        field.stage.Run(0.9);
        EXPECT_FALSE(mine->CheckUseableSkill()) << "a second of battle first";
        field.stage.Run(0.2);
        ASSERT_TRUE(mine->CheckUseableSkill());
        mine->UseSkill();  // As the unit's step does.
        EXPECT_TRUE(bomb->IsInvisible());

        // Two within the blast, one hidden among them, and one outside; an ally and a wall in the blast.
        const Ref<Character> trigger = RealField::Spawn("C0012", FieldType::NORTH, {3.5f, 0, 8});
        // Distances from the bomb at z 8 are 3.5 for the trigger, 3 for the hidden unit, 4.5 for
        // the one outside, 2 for the ally and about 2.8 for the wall. The last two are spared for
        // what they are, not for where they stand.
        const Ref<Character> hidden = RealField::Spawn("C0012", FieldType::NORTH, {-3, 0, 8});
        // The blast has to reach invisible units too, although they may be left out of an ordinary
        // choice of target.
        hidden->unitStateCon->ApplyStatusEffect("test", EUnitStatusEffectState::Invisible,
                                                EUnitStatusEffectApplyType::None, 100, 0, false, "", "");
        const Ref<Character> outside = RealField::Spawn("C0012", FieldType::NORTH, {0, 0, 3.5f});
        const Ref<Character> ally = RealField::Spawn("C0012", FieldType::SOUTH, {0, 0, 10});
        const Ref<Character> wall = RealField::Spawn("C2001", FieldType::NORTH, {-2, 0, 10});
        const auto triggerHits = Hits(trigger);
        const int full = trigger->GetMaxHp();
        // One frame with an enemy in reach is enough to light the fuse, and from then on the bomb
        // can be seen.
        field.stage.Frame();
        EXPECT_TRUE(mine->IsBomb());
        EXPECT_FALSE(bomb->IsInvisible()) << "the fuse shows it";
        // Checking for full health at 0.6 s and then allowing 0.3 s more brackets the fuse of 0.7
        // s.
        field.stage.Run(0.6);
        EXPECT_EQ(trigger->nowHp, full) << "the fuse burns 0.1 + 0.6 s";
        ASSERT_TRUE(field.stage.RunUntil([&] { return !triggerHits->empty(); }, 0.3));

        // The amount is read from the lost hit points, so it is what really arrived and can be
        // compared with the loss of the hidden unit below.
        const int dealt = full - trigger->nowHp;
        EXPECT_GE(dealt, std::stoi(test.min));
        EXPECT_LE(dealt, std::stoi(test.max));
        EXPECT_EQ((*triggerHits)[0].dmgType, DamageType::Skill_Building);
        // One amount is drawn for the whole blast. A draw for each victim would make these two
        // differ in most runs of the first case.
        EXPECT_EQ(hidden->GetMaxHp() - hidden->nowHp, dealt) << "the same amount, hidden or not";
        EXPECT_EQ(outside->nowHp, outside->GetMaxHp());
        EXPECT_EQ(ally->nowHp, ally->GetMaxHp());
        EXPECT_EQ(wall->nowHp, wall->GetMaxHp());
        EXPECT_TRUE(bomb->isDie.Get()) << "spent in the blast";
        EXPECT_FALSE(mine->IsBomb());
        EXPECT_FALSE(mine->IsUseSkill());
    }
}

TEST(skills, hurt_feelings_hit_by_a_spell_before_it_hides_or_dead_in_the_fuse_never_blows_up) {
    for (const bool spellFirst : {true, false}) {
        SCOPED_TRACE(spellFirst ? "spell before hiding" : "death in the fuse");
        RealField field(true);
        const Ref<Character> bomb = RealField::Spawn("C0023", FieldType::SOUTH, {0, 0, 8});
        const Ref<Skill_ST_0020> mine = SkillOf<Skill_ST_0020>(bomb);
        // A single point of damage leaves the bomb alive, so it is the spell hit itself, and not
        // its death, that keeps it from hiding.
        if (spellFirst) bomb->Attacked(AttackInfo(FieldType::NORTH, "S0007", 1, DamageType::Spell, false, {}));
        field.stage.Run(1.1);
        // The check stands before the use as in the unit's own step. After a spell it must refuse,
        // even though the second has passed.
        if (mine->CheckUseableSkill()) mine->UseSkill();
        EXPECT_EQ(bomb->IsInvisible(), !spellFirst);
        const Ref<Character> enemy = RealField::Spawn("C0012", FieldType::NORTH, {3, 0, 8});
        field.stage.Frame();
        EXPECT_EQ(mine->IsBomb(), !spellFirst);
        // The fuse was lit in the frame before, so this death falls between the lighting and the
        // blast.
        if (!spellFirst) bomb->Attacked(Fatal());
        // Two seconds are far more than the fuse needs, so a blast that was only late would still
        // be noticed.
        field.stage.Run(2);
        EXPECT_EQ(enemy->nowHp, enemy->GetMaxHp());
        EXPECT_EQ(bomb->isDie.Get(), !spellFirst);
    }
}

// The coconuts

TEST(skills, coconut_rain_hits_full_within_a_tile_of_the_landing_and_half_out_to_a_tile_and_a_half) {
    // The same card throws both times and only the building flag differs, so any change in the
    // hit's type comes from that flag. The damage must stay the same.
    for (const bool asBuilding : {false, true}) {
        SCOPED_TRACE(asBuilding ? "thrown by a building" : "thrown by a character");
        RealField field(true);
        const Ref<Character> kid = RealField::Spawn("C0026", FieldType::SOUTH, {0, 0, 12});
        kid->IsBuilding = asBuilding;
        const Ref<Skill_ST_0021> rain = SkillOf<Skill_ST_0021>(kid);
        ASSERT_TRUE(rain);
        const int full = kid->GetDamage();
        ASSERT_EQ(full, 44);
        const Vec3 landing{0, 0, 2};
        // The offset is measured from the landing point, and expected is the loss of hit points,
        // with 0 for a unit that must be spared.
        struct Target {
            const char* key;
            FieldType side;
            Vec3 offset;
            int expected;
        };
        // Half of 44 is 22. The wall at 2.5 units is in the half ring and takes 10 % less, which
        // is 19.8 and arrives as 20. The last unit is well inside the full circle but is an ally.
        const std::vector<Target> targets = {
            {"C0012", FieldType::NORTH, {0.5f, 0, 0}, full},
            {"C0012", FieldType::NORTH, {0, 0, Tile()}, full},  // Exactly a tile away.
            {"C0012", FieldType::NORTH, {-2.9f, 0, 0}, 22},
            {"C2001", FieldType::NORTH, {0, 0, -2.5f}, 20},  // Less the wall's own cut of 10 %.
            {"C0012", FieldType::NORTH, {3.3f, 0, 0}, 0},    // Beyond the tile and a half.
            {"C0012", FieldType::SOUTH, {0, 0, 0.3f}, 0},
        };
        std::vector<Ref<Character>> units;
        std::vector<std::shared_ptr<std::vector<AttackInfo>>> hits;
        for (const Target& target : targets) {
            units.push_back(RealField::Spawn(target.key, target.side, landing + target.offset));
            hits.push_back(Hits(units.back()));
        }
        // The height of the landing point plays no part.
        rain->UseSkillAtPosition(landing + Vec3{0, 5, 0});
        // No time passes between the call and these checks, so the whole damage has to be dealt
        // inside UseSkillAtPosition.
        for (size_t i = 0; i < targets.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(units[i]->GetMaxHp() - units[i]->nowHp, targets[i].expected);
            if (targets[i].expected == 0) continue;
            ASSERT_EQ(hits[i]->size(), 1u);
            EXPECT_EQ((*hits[i])[0].dmgType, asBuilding ? DamageType::Skill_Building : DamageType::Skill);
            EXPECT_EQ((*hits[i])[0].fxKey, "KFX_0030");
            EXPECT_EQ((*hits[i])[0].key, "C0026");
        }
    }
}

// Here the kid throws by itself. Every recorded hit must be of the skill's type, so a throw that
// also dealt an ordinary attack hit would fail.
TEST(skills, coconut_rain_is_how_the_kids_thrown_coconuts_deal_their_damage) {
    RealField field(false);
    ASSERT_TRUE(RealField::Spawn("C0026", FieldType::SOUTH, {0, 0, 8}));
    const Ref<Character> wall = RealField::Spawn("C2001", FieldType::NORTH, {0, 0, 0});
    const auto hits = Hits(wall);
    // Two hits show that the second throw deals its damage in the same way as the first.
    ASSERT_TRUE(field.stage.RunUntil([&] { return hits->size() >= 2; }, 10));
    for (const AttackInfo& hit : *hits) {
        EXPECT_EQ(hit.dmgType, DamageType::Skill);
        EXPECT_EQ(hit.fxKey, "KFX_0030");
        EXPECT_EQ(hit.dmg, 44) << "the wall stands where the coconut lands";
    }
}

// The ambush

TEST(skills, soft_paws_hides_at_each_battle_start_and_multiplies_its_first_blow_of_each_phase) {
    RealField field(true);
    // The cat begins in standby because its battle-start record is made when the allocation ends,
    // a step that a unit spawned straight into battle would not show.
    const Ref<Character> cat = RealField::Spawn("C0027", FieldType::SOUTH, {-3, 0, 17}, EPositionState::Standby);
    const Ref<Skill_ST_0022> paws = SkillOf<Skill_ST_0022>(cat);
    ASSERT_TRUE(paws);
    Ref<PlayerField> south;
    ASSERT_TRUE(field.game->ingameMapGroup->TryGetField(FieldType::SOUTH, south));
    const int before = south->GetAllocatedCharacterCount();
    cat->ServerAllocateEnd();
    ASSERT_EQ(south->GetAllocatedCharacterCount(), before + 1);
    // The copy carries the callback for the start of a battle. The test calls it by hand below, in
    // place of a running match.
    const AlloctedCharacterInfo record = south->GetAllocatedCharacters().back();
    EXPECT_EQ(record.character, cat);
    EXPECT_FLOAT_EQ(record.delay, 0.4f);

    cat->ChangePositionState(EPositionState::Battle);
    for (int phase = 0; phase < 2; ++phase) {
        SCOPED_TRACE(phase);
        // Calling the record stands for the start of a battle phase. The second round calls the
        // same record again, so it must work for more than one phase.
        record.onBattlePhase();
        EXPECT_TRUE(cat->IsInvisible());
        // The change of target order is not expected at once; it is read after two frames.
        field.stage.Frame();
        field.stage.Frame();
        EXPECT_EQ(cat->firstPriorityTarget(), Unit::ETargetChangeOrder::MaxHpLess);

        // The movement type is put back to None first, so a Heavy afterwards can come only from
        // the handler of OnStartMove.
        cat->movement->movementType = EMovementType::None;
        cat->movement->OnStartMove.Raise(cat->movement);
        EXPECT_EQ(cat->movement->movementType, EMovementType::Heavy) << "heavy while it stalks";

        // Raise returns the damage after the subscribers have changed it. The first blow turns 41
        // into 102 and uses up the bonus, so the same question asked again returns 41 unchanged.
        EXPECT_EQ(cat->skillEvents.OnAddedDamage.Raise(41, DamageType::Melee), 102);
        EXPECT_EQ(cat->firstPriorityTarget(), Unit::ETargetChangeOrder::Nearest);
        EXPECT_EQ(cat->skillEvents.OnAddedDamage.Raise(41, DamageType::Melee), 41);
        // The same reset as before the blow, but now the handler has to leave the type alone.
        cat->movement->movementType = EMovementType::None;
        cat->movement->OnStartMove.Raise(cat->movement);
        EXPECT_EQ(cat->movement->movementType, EMovementType::None) << "no longer after the first blow";

        record.onBattlePhase();
        EXPECT_TRUE(paws->IsAlreadyUsed()) << "once a phase";
        // The end of the phase clears both flags. Without that the second round would find the
        // ambush already used and neither hide nor multiply.
        cat->BattlePhaseEndProcess();
        EXPECT_FALSE(paws->IsAlreadyUsed());
        EXPECT_FALSE(paws->IsAlreadyAttack());
        // Whatever state is left is removed, so in the next round the invisibility can come only
        // from the new battle start.
        cat->unitStateCon->ClearUnitState();
    }
}

// The record decides whether the cat hides again in a later phase, so it may be dropped only when
// the cat is not kept after its death.
TEST(skills, soft_paws_keeps_its_battle_start_record_while_the_cat_may_come_back) {
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "not kept");
        RealField field(true);
        const Ref<Character> cat = RealField::Spawn("C0027", FieldType::SOUTH, {-3, 0, 17}, EPositionState::Standby);
        Ref<PlayerField> south;
        ASSERT_TRUE(field.game->ingameMapGroup->TryGetField(FieldType::SOUTH, south));
        cat->ServerAllocateEnd();
        // This count includes the cat, as it is taken after the allocation ended. Losing the
        // record therefore shows as one less.
        const int placed = south->GetAllocatedCharacterCount();
        cat->isLocked = locked;
        cat->ChangePositionState(EPositionState::Battle);
        cat->Attacked(Fatal());
        field.stage.Frame();
        EXPECT_EQ(south->GetAllocatedCharacterCount(), locked ? placed : placed - 1);
    }
}

// The flanking warp

TEST(skills, your_wish_sends_two_of_three_melee_allies_behind_the_farthest_enemy) {
    RealField field(true);
    const Ref<Character> genie = RealField::Spawn("C0028", FieldType::SOUTH, {0, 0, 10});
    const Ref<Skill_ST_0025> wish = SkillOf<Skill_ST_0025>(genie);
    ASSERT_TRUE(wish);
    EXPECT_FLOAT_EQ(wish->mineCharFindRange, 6 * Tile());
    // All three melee allies are in range, one more than the wish takes, so a choice must be made.
    const std::vector<Ref<Character>> melee = {RealField::Spawn("C0003", FieldType::SOUTH, {3, 0, 10}),
                                               RealField::Spawn("C0003", FieldType::SOUTH, {-3, 0, 10}),
                                               RealField::Spawn("C0016", FieldType::SOUTH, {0, 0, 13})};
    const Ref<Character> archer = RealField::Spawn("C0005", FieldType::SOUTH, {0, 0, 7});
    // Two enemies equally far, and one nearer: the first of the two is chosen.
    const Ref<Character> first = RealField::Spawn("C0003", FieldType::NORTH, {5, 0, 4});
    // Both far enemies are about 7.8 units from the genie, while the nearer one is 4 away. The tie
    // goes to the one spawned first.
    const Ref<Character> second = RealField::Spawn("C0003", FieldType::NORTH, {-5, 0, 4});
    const Ref<Character> nearer = RealField::Spawn("C0003", FieldType::NORTH, {0, 0, 6});
    const Vec3 spot = first->Position();

    EXPECT_FALSE(wish->CheckUseableSkill()) << "no count yet";
    wish->CurrentAttackCount(4);
    ASSERT_TRUE(wish->CheckUseableSkill());
    wish->UseSkill();
    // An ally that is away is kept below the field, so its height tells whether it is gone.
    const auto parked = [&] {
        int count = 0;
        for (const Ref<Character>& unit : melee) count += unit->Position().y < Unit::kParkedBelowHeight ? 1 : 0;
        return count;
    };
    // The wait stops at the first frame with anybody gone, and both must be gone by then: they
    // leave together.
    ASSERT_TRUE(field.stage.RunUntil([&] { return parked() > 0; }, 1));
    EXPECT_EQ(parked(), 2) << "two, drawn at random";
    // The enemy turns while they are away: they land behind it as it faces now.
    first->SetRotation(FromEuler({0, 90, 0}));
    // The point lies two units behind the enemy and is worked out after the turn. A landing fixed
    // when the allies left would be in another place and fail.
    const Vec3 landing = spot - 2.0f * first->GetObject()->Forward();
    ASSERT_TRUE(field.stage.RunUntil([&] { return parked() == 0; }, 1));
    int moved = 0;
    // Which two were drawn is not known, so the test counts the arrivals and does not name them.
    for (const Ref<Character>& unit : melee) {
        if (Distance(unit->Position(), landing) < 0.01f) ++moved;
    }
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(archer->Position(), Vec3(0, 0, 7)) << "not a melee character";
    EXPECT_EQ(genie->Position(), Vec3(0, 0, 10)) << "never itself";
    field.stage.Run(0.5);
    EXPECT_FALSE(wish->IsUseSkill());
    // The wish was carried out, so the count is spent.
    EXPECT_EQ(wish->CurrentAttackCount(), 0);
    EXPECT_FALSE(genie->IsChannelingSkill());
    (void)second;
    (void)nearer;
}

// The genie falling, and going back to the pool, while its allies are away does not leave them off the field: they
// land as they would have.
TEST(skills, your_wish_lands_its_allies_even_when_the_genie_falls_while_they_are_away) {
    RealField field(true);
    const Ref<Character> genie = RealField::Spawn("C0028", FieldType::SOUTH, {0, 0, 10});
    const Ref<Skill_ST_0025> wish = SkillOf<Skill_ST_0025>(genie);
    ASSERT_TRUE(wish);
    const Ref<Character> ally = RealField::Spawn("C0003", FieldType::SOUTH, {3, 0, 10});
    const Ref<Character> enemy = RealField::Spawn("C0003", FieldType::NORTH, {5, 0, 4});
    // The enemy does not turn in this test, so the landing point can be worked out before the
    // allies leave.
    const Vec3 landing = enemy->Position() - 2.0f * enemy->GetObject()->Forward();
    wish->CurrentAttackCount(4);
    ASSERT_TRUE(wish->CheckUseableSkill());
    wish->UseSkill();
    // The genie must fall while the ally is away; killed any sooner, it would merely break the
    // cast.
    ASSERT_TRUE(field.stage.RunUntil([&] { return ally->Position().y < Unit::kParkedBelowHeight; }, 1));
    // Its death, and its return to the pool that follows.
    genie->Attacked(AttackInfo(FieldType::NORTH, "C0001", 100000, DamageType::Spell, false, {}));
    ASSERT_TRUE(genie->isDie.Get());
    // The genie goes back to the pool at once. The landing must not hang on the genie's own
    // routines, or the ally would stay below the field.
    genie->DestroySelf();
    ASSERT_TRUE(field.stage.RunUntil([&] { return ally->Position().y >= Unit::kParkedBelowHeight; }, 1))
        << "still off the field";
    EXPECT_LT(Distance(ally->Position(), landing), 0.01f);
    // Besides its place, the ally must have its battle state back, as a unit ready to fight.
    EXPECT_TRUE(ally->IsBattlePosState());
}

// A blow that was already swinging when the wish parked its striker or its mark does not land across the distance: a
// pinata knight struck down while away would drop its imps off the field, where no battle ever reaches them.
TEST(skills, your_wish_parks_its_allies_out_of_a_blow_that_was_swinging) {
    // Both directions matter: the ally may be the one whose blow is under way, or the one about to
    // be struck.
    for (const bool allyStrikes : {false, true}) {
        SCOPED_TRACE(allyStrikes ? "the ally swings" : "the ally is swung at");
        RealField field(true);
        const Ref<Character> genie = RealField::Spawn("C0028", FieldType::SOUTH, {0, 0, 10});
        const Ref<Skill_ST_0025> wish = SkillOf<Skill_ST_0025>(genie);
        ASSERT_TRUE(wish);
        const Ref<Character> pinata = RealField::Spawn("C0055", FieldType::SOUTH, {3, 0, 10});
        const Ref<Character> enemy = RealField::Spawn("C0003", FieldType::NORTH, {3, 0, 9});
        const Ref<Character> striker = allyStrikes ? pinata : enemy;
        const Ref<Character> struck = allyStrikes ? enemy : pinata;
        // With one hit point left, a blow that lands in spite of the distance would kill and could
        // not be overlooked.
        struck->nowHp = 1;
        const auto hits = Hits(struck);

        // The blow falls a quarter second into the half second that the ally is away, which begins when the genie's
        // 0.4 s cast is over.
        const float blow = 0.1f + striker->attackComponent->BeforeDelayTime() * striker->GetAttackSpeed();
        // The blow is timed for 0.65 s after the wish, while the ally is away from 0.4 to 0.9 s.
        // If a blow took 0.5 s, for example, the swing would have to start at 0.15 s.
        const float lead = 0.4f + 0.25f - blow;
        ASSERT_GT(lead, 0) << "the swing starts while the ally is still on the field";
        wish->CurrentAttackCount(4);
        ASSERT_TRUE(wish->CheckUseableSkill());
        wish->UseSkill();
        field.stage.Run(lead);
        ASSERT_GT(pinata->Position().y, Unit::kParkedBelowHeight);
        // The target is set and the attack started by hand, so that the swing begins at exactly
        // the computed moment.
        striker->SetTargetWithoutCheck(struck);
        striker->attackComponent->AttackDecision();
        ASSERT_TRUE(striker->attackComponent->IsAttackDelay());
        // The swing is already running when the ally leaves, which is the case under test.
        ASSERT_TRUE(field.stage.RunUntil([&] { return pinata->Position().y < Unit::kParkedBelowHeight; }, 1));
        EXPECT_TRUE(field.stage.RunUntil([&] { return pinata->Position().y > Unit::kParkedBelowHeight; }, 1))
            << "the ally lands on the field";
        // One more second after the landing lets a delayed blow show itself before the list is
        // checked.
        field.stage.Run(1);

        EXPECT_TRUE(hits->empty());
        EXPECT_FALSE(struck->isDie.Get());
        // The swing has to end even though it hit nothing, or the striker would be left waiting
        // inside an attack.
        EXPECT_FALSE(striker->attackComponent->IsAttackDelay()) << "the attack is over";
    }
}

TEST(skills, your_wish_with_no_enemy_left_in_range_pauses_and_keeps_its_count) {
    RealField field(true);
    const Ref<Character> genie = RealField::Spawn("C0028", FieldType::SOUTH, {0, 0, 10});
    const Ref<Skill_ST_0025> wish = SkillOf<Skill_ST_0025>(genie);
    const Ref<Character> friendUnit = RealField::Spawn("C0003", FieldType::SOUTH, {3, 0, 10});
    const Ref<Character> enemy = RealField::Spawn("C0003", FieldType::NORTH, {0, 0, 4});
    wish->CurrentAttackCount(4);
    ASSERT_TRUE(wish->CheckUseableSkill());
    wish->UseSkill();
    field.stage.Run(0.1);
    // The enemy was 6 units away at the check and is now 30 away, so the search after the wind-up
    // finds nobody.
    enemy->Warp({0, 0, -20});
    // At 0.6 s the use is over but the pause still holds the genie; by 1.0 s it is free.
    field.stage.Run(0.5);
    EXPECT_FALSE(wish->IsUseSkill());
    EXPECT_TRUE(genie->IsChannelingSkill());
    field.stage.Run(0.4);
    EXPECT_FALSE(genie->IsChannelingSkill());
    EXPECT_EQ(wish->CurrentAttackCount(), 4);
    // With no enemy to land behind, the ally must not be sent away at all.
    EXPECT_EQ(friendUnit->Position(), Vec3(3, 0, 10));
}

// The building that only dies

TEST(skills, the_dying_building_skill_ends_its_unit_once_when_a_hit_takes_its_last_hit_point) {
    StateField world("  Skill_ST_0026: {skillKey: HATCH}\n");
    const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 300);
    const Ref<Skill_ST_0026> skill = unit->GetObject()->FindComponent<Skill_ST_0026>();
    ASSERT_TRUE(skill);
    EXPECT_TRUE(dynamic_cast<const BuildingSkill*>(skill.Get())) << "its unit is made a building";
    SkillData row;
    // The first value becomes needTurn and the eighth becomes spawnUnitKey, as the checks below
    // show.
    row.data1 = "3";
    row.data8 = "C2001";
    // The skill came with the prefab and not through the fixture's helper, so the test makes the
    // links itself: it lists the skill on the unit, gives it the row and then binds it.
    unit->skillComponents = {skill};
    skill->SetSkillData(row, 1);
    skill->SetReferenceUnit(unit);
    EXPECT_EQ(skill->needTurn, 3);
    EXPECT_EQ(skill->spawnUnitKey, "C2001");
    EXPECT_EQ(skill->nowTurn, 0);

    // The death comes inside the hit, before the hit's own last steps.
    std::vector<std::string> steps;
    std::vector<bool> deaths;
    unit->unitActionEvents.OnUnitDie.Add([&](Ref<Unit>, bool isCompleteDie) {
        deaths.push_back(isCompleteDie);
        steps.push_back("death");
    });
    // This handler is added after the skill was bound, and it records where the death falls in
    // relation to the hit's last steps.
    unit->skillEvents.OnSkillUpdateFromAttackedDamageAfter.Add([&] { steps.push_back("after the hit"); });
    unit->skillEvents.OnUseSkillAtStandbyStart.Raise();  // Nothing to hatch.
    EXPECT_FALSE(unit->isDie.Get());
    // 299 of 300 hit points leave one, so the unit lives and Attacked returns false. The skill
    // must not end it here.
    EXPECT_FALSE(unit->Attacked(AttackInfo(FieldType::NORTH, "C0001", 299, DamageType::Melee, false, {})));
    EXPECT_TRUE(deaths.empty());
    // 5 damage against the last point is the deadly hit, and Attacked returns true.
    EXPECT_TRUE(unit->Attacked(AttackInfo(FieldType::NORTH, "C0001", 5, DamageType::Melee, false, {})));
    EXPECT_TRUE(unit->isDie.Get());
    // The list must hold a single entry. A death from the skill and another from the hit itself
    // would give two.
    EXPECT_EQ(deaths, std::vector<bool>{true}) << "one complete death";
    // The first entry belongs to the hit of 299. The other two belong to the deadly hit, where the
    // death comes first and the handler added by the test runs after it.
    EXPECT_EQ(steps, (std::vector<std::string>{"after the hit", "death", "after the hit"}));
}

}  // namespace
}  // namespace duelgate::test
