// The skills that work for a whole side, and the small ones, on the real unit templates of a match server: a runner
// for the nexus, a haste for the units around, a raised unit limit, an income at each standby, a free lock, and the
// damage cut of the buildings.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/skills/SkillEvents.h"
#include "game/battle/skills/SkillFixtures.h"
#include "game/battle/skills/catalogue/SideSkills.h"
#include "game/battle/skills/catalogue/SmallSkills.h"
#include "game/battle/units/AttackInfo.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/UnitStateController.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/NetworkSpawner.h"

namespace duelgate::test {
namespace {

constexpr Vec3 kSouthTile{-3, 0, 17};

/// The real field with its units' AI at work.
struct SideField : RealField {
    SideField() : RealField(false) {}

    /// Ends a unit in the standby, which sends it back to the pool.
    void Retire(const Ref<Character>& unit) {
        unit->OnDie(true, false);
        stage.Frame();
    }
};

float SpeedPercent(const Ref<Unit>& unit) {
    return unit->unitStateCon->GetStatusEffectValue(EUnitStatusEffectApplyPartType::Speed,
                                                    EUnitStatusEffectApplyType::Percent);
}

// The buildings

TEST(skills, side_a_building_cuts_each_hit_by_its_share_truncated_and_counts_as_a_building) {
    SideField field;
    const Ref<Character> wall = SideField::Spawn("C2001", FieldType::SOUTH, kSouthTile);
    ASSERT_TRUE(wall);
    const Ref<Skill_ST_B001> sturdy = SkillOf<Skill_ST_B001>(wall);
    ASSERT_TRUE(sturdy);
    EXPECT_TRUE(wall->IsBuilding);
    EXPECT_EQ(wall->unitType(), EUnitType::Building);
    wall->unitStateCon->ApplyCrowdControl(EUnitState::Stun, 2, "");
    EXPECT_EQ(wall->unitStateCon->UnitState(), EUnitState::Normal) << "a building takes no stun";

    struct Case {
        const char* data1;  // Null: the row has no Data1.
        int hit;
        int taken;
    };
    // The wall's own row cuts 10 % at level 1.
    const Case cases[] = {{"25", 10, 8},  {"25", 3, 3},       {"25", 100, 75},   {"10", 100, 90}, {"10", 9, 9},
                          {"20", 55, 44}, {nullptr, 100, 99}, {nullptr, 99, 99}, {"100", 40, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.data1 ? c.data1 : "none") + " of " + std::to_string(c.hit));
        sturdy->SetSkillData(Row({c.data1}), 1);
        wall->nowHp = wall->GetMaxHp();
        wall->Attacked(AttackInfo(FieldType::NORTH, "C0003", c.hit, DamageType::Melee, false, {}));
        EXPECT_EQ(wall->GetMaxHp() - wall->nowHp, c.taken);
        for (const DamageType type : {DamageType::Range, DamageType::Skill, DamageType::Spell})
            EXPECT_EQ(sturdy->DamageCutoff(c.hit, type), c.taken);
    }
    field.stage.TakeProblems();  // The rows without Data1 log their default.

    // The table's row: 10 % at level 1.
    sturdy->SetSkillData(*StorageMaster::Instance().skillStorage.GetData("ST_B001", 1), 1);
    EXPECT_FLOAT_EQ(sturdy->defensivePercent, 0.1f);
}

TEST(skills, side_every_building_of_the_roster_carries_the_cut_beside_its_upgrade) {
    SideField field;
    for (const char* key : {"C2001", "C2002", "C2003", "C2004", "C2005"}) {
        SCOPED_TRACE(key);
        const Ref<Character> building = SideField::Spawn(key, FieldType::NORTH, {-3, 0, -17});
        ASSERT_TRUE(building);
        const Ref<Skill_ST_B001> sturdy = SkillOf<Skill_ST_B001>(building);
        ASSERT_TRUE(sturdy);
        EXPECT_EQ(sturdy->SkillKey(), "ST_B001");
        const int before = building->nowHp;
        building->Attacked(AttackInfo(FieldType::SOUTH, "C0003", 200, DamageType::Range, false, {}));
        EXPECT_EQ(before - building->nowHp, 180);
        building->OnDie(true, false);
        field.stage.Frame();
    }
}

// The nexus runner

TEST(skills, side_a_nexus_runner_walks_faster_and_heavier_and_hits_the_nexus_harder_in_each_life) {
    SideField field;
    Ref<Character> goat = SideField::Spawn("C0040", FieldType::SOUTH, kSouthTile, EPositionState::Standby);
    ASSERT_TRUE(goat);
    const Ref<Skill_ST_0039> horns = SkillOf<Skill_ST_0039>(goat);
    ASSERT_TRUE(horns);
    const float withBonus = goat->GetMoveSpeed();  // 20 % at level 1.
    horns->SetSkillData(Row({nullptr, "1", "0"}), 1);
    EXPECT_FLOAT_EQ(withBonus, goat->GetMoveSpeed() * 1.2f);

    struct Case {
        const char* dmg;
        const char* speed;
        float baseSpeed;
        float speedAfter;
        int nexusHit;
        int nexusAfter;
    };
    const Case cases[] = {{"15", "20", 3, 3.6f, 50, 65}, {"1", "50", 2, 3, 1, 2}, {"0", "0", 2, 2, 1, 1}};
    for (const Case& c : cases) {
        horns->SetSkillData(Row({nullptr, c.dmg, c.speed}), 1);
        EXPECT_FLOAT_EQ(horns->AddedMoveSpeed(c.baseSpeed), c.speedAfter);
        EXPECT_EQ(horns->UpdateAttakNexusDamage(c.nexusHit), c.nexusAfter);
    }
    horns->SetSkillData(Row({}), 1);
    EXPECT_EQ(horns->dmg, 1);
    EXPECT_FLOAT_EQ(horns->addPerMoveSpeed, 0.001f);
    field.stage.TakeProblems();
    field.Retire(goat);

    // Back from the pool on the other side, with the table's row: the nexus of the south loses 1 + 1.
    goat = SideField::Spawn("C0040", FieldType::NORTH, {-3, 0, -17});
    ASSERT_EQ(SkillOf<Skill_ST_0039>(goat), horns);
    EXPECT_FLOAT_EQ(goat->GetMoveSpeed(), withBonus);
    goat->movement->movementType = EMovementType::None;
    goat->movement->StartMove();
    EXPECT_EQ(goat->movement->movementType, EMovementType::VeryHeavy);
    const Ref<Nexus> southNexus = field.map->GetPortal(FieldType::SOUTH);
    ASSERT_TRUE(southNexus);
    southNexus->SetNexusHp(20, false);
    goat->AttackNexus();
    EXPECT_EQ(southNexus->NowHp(), 18);

    // The wave spawn is never raised; raised, it would put the nexus first.
    EXPECT_NE(goat->firstPriorityTarget(), Unit::ETargetChangeOrder::Nexus);
    goat->skillEvents.OnUseSkillAtSpawnWave.Raise();
    EXPECT_EQ(goat->firstPriorityTarget(), Unit::ETargetChangeOrder::Nexus);
}

// The haste around

TEST(skills, side_a_drummer_hastens_only_its_own_non_buildings_in_reach_for_one_cool_time) {
    SideField field;
    const Ref<Character> drummer = SideField::Spawn("C0041", FieldType::SOUTH, {0, 0, 20});
    ASSERT_TRUE(drummer);
    const Ref<Skill_ST_0040> drum = SkillOf<Skill_ST_0040>(drummer);
    ASSERT_TRUE(drum);
    // Level 1: every 5 s, 3 tiles, 15 %.
    EXPECT_FLOAT_EQ(drum->coolTime.Get(), 5);
    EXPECT_FLOAT_EQ(drum->range, 3 * Tile());
    EXPECT_FLOAT_EQ(drum->incSpdPerc, 0.15f);
    // Archers that shoot at a wall of the north keep still, so that nobody walks in or out of the reach; so does
    // the drummer, which shoots at it too. A cub of the north bites whatever is nearest.
    drummer->nowHp = 100000;
    SideField::Spawn("C2001", FieldType::NORTH, {0, 0, 20 - 2 * Tile()});
    const Ref<Character> near = SideField::Spawn("C0005", FieldType::SOUTH, {2 * Tile(), 0, 20});
    const Ref<Character> far = SideField::Spawn("C0005", FieldType::SOUTH, {5 * Tile(), 0, 20});
    const Ref<Character> wall = SideField::Spawn("C2001", FieldType::SOUTH, {0, 0, 20 + Tile()});
    const Ref<Character> enemy = SideField::Spawn("C0016", FieldType::NORTH, {-Tile(), 0, 20});
    ASSERT_TRUE(near && far && wall && enemy);
    const float nearSpeed = near->GetMoveSpeed();

    double castAt = 0;
    for (; SpeedPercent(near) == 0 && castAt < 8; castAt += Stage::kFrameSeconds) field.stage.Frame();
    EXPECT_NEAR(castAt, 5, 0.15) << "one cool time of battle";
    EXPECT_FLOAT_EQ(SpeedPercent(near), 0.15f);
    EXPECT_TRUE(near->unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Haste));
    EXPECT_GT(near->GetMoveSpeed(), nearSpeed);
    for (const Ref<Character>& other : {far, wall, enemy, drummer}) EXPECT_EQ(SpeedPercent(other), 0);
    EXPECT_FALSE(drum->IsUseSkill());
    EXPECT_LT(drum->CurrentCoolTime(), 0.1f) << "charging again";

    // Out of the reach, the haste runs its one cool time out.
    near->Warp({6 * Tile(), 0, 20}, kNoRotation);
    field.stage.Run(4.8);
    EXPECT_FLOAT_EQ(SpeedPercent(near), 0.15f);
    field.stage.Run(0.4);
    EXPECT_EQ(SpeedPercent(near), 0);

    // With nobody in the reach the charge waits full, and tries again at each step.
    field.stage.Run(3);
    EXPECT_FLOAT_EQ(drum->CurrentCoolTime(), 5);
    EXPECT_FALSE(drum->IsUseSkill());
    near->Warp({2 * Tile(), 0, 20}, kNoRotation);
    field.stage.Run(0.2);
    EXPECT_FLOAT_EQ(SpeedPercent(near), 0.15f);
}

TEST(skills, side_a_drummer_whose_ally_leaves_in_the_frame_of_its_use_pauses_and_recharges_from_nothing) {
    SideField field;
    const Ref<Character> drummer = SideField::Spawn("C0041", FieldType::SOUTH, {0, 0, 20});
    const Ref<Skill_ST_0040> drum = SkillOf<Skill_ST_0040>(drummer);
    const Ref<Character> near =
        SideField::Spawn("C0003", FieldType::SOUTH, {2 * Tile(), 0, 20}, EPositionState::Standby);
    SideField::Spawn("C2001", FieldType::NORTH, {0, 0, 20 - 2 * Tile()});
    drummer->positionState = EPositionState::Standby;  // No charging and no use of its own.
    drum->SetCurrentCoolTime(5);
    drum->UseSkill();
    EXPECT_TRUE(drum->IsUseSkill());
    near->GetObject()->SetPosition({6 * Tile(), 0, 20});
    drummer->positionState = EPositionState::Battle;
    field.stage.Frame();
    field.stage.Run(0.3);
    EXPECT_TRUE(drum->IsUseSkill()) << "the pause";
    EXPECT_FLOAT_EQ(drum->CurrentCoolTime(), 5);
    field.stage.Run(0.2);
    EXPECT_FALSE(drum->IsUseSkill());
    EXPECT_LT(drum->CurrentCoolTime(), 0.2f);
    EXPECT_EQ(SpeedPercent(near), 0);
}

// The unit limit

TEST(skills, side_a_quartermaster_raises_its_sides_limit_while_it_lives_and_follows_its_side_into_a_second_life) {
    SideField field;
    field.south->ServerChangeMaxAllocateUnitCount(6);
    field.north->ServerChangeMaxAllocateUnitCount(6);
    const Ref<Character> owl = SideField::Spawn("C0042", FieldType::SOUTH, kSouthTile, EPositionState::Standby);
    ASSERT_TRUE(owl);
    const Ref<Skill_ST_0041> bunk = SkillOf<Skill_ST_0041>(owl);
    ASSERT_TRUE(bunk);
    EXPECT_EQ(field.south->MaxAllocateUnitCount.Get(), 7);
    EXPECT_EQ(field.north->MaxAllocateUnitCount.Get(), 6);

    // Two more with a row of Data2 = 2, then the unit dies: the next recomputation gives the base.
    bunk->SetSkillData(Row({nullptr, "2"}), 1);
    field.south->ServerAddMaxAllocateUnitCount(0);
    EXPECT_EQ(field.south->MaxAllocateUnitCount.Get(), 8);
    field.Retire(owl);
    EXPECT_EQ(field.south->MaxAllocateUnitCount.Get(), 8) << "not recomputed yet";
    field.south->ServerAddMaxAllocateUnitCount(0);
    EXPECT_EQ(field.south->MaxAllocateUnitCount.Get(), 6);

    // The parked object comes back for the north: its raise goes there, and the south's stays at the base.
    const Ref<Character> again = SideField::Spawn("C0042", FieldType::NORTH, {-3, 0, -17}, EPositionState::Standby);
    ASSERT_EQ(again, owl) << "the parked object is used again";
    field.stage.Frame();
    EXPECT_EQ(bunk->ServedSide(), field.north);
    EXPECT_EQ(field.north->MaxAllocateUnitCount.Get(), 7);
    EXPECT_FALSE(field.south->onAddedMaxAllocate.Has(bunk.Get(), &Skill_ST_0041::OnAddedMaxAllocate));
    field.south->ServerAddMaxAllocateUnitCount(1);
    EXPECT_EQ(field.south->MaxAllocateUnitCount.Get(), 7) << "the base raise alone";
    field.north->ServerAddMaxAllocateUnitCount(1);
    EXPECT_EQ(field.north->MaxAllocateUnitCount.Get(), 8);
}

TEST(skills, side_quartermasters_of_one_side_add_up_and_a_fallen_one_masks_no_living_one) {
    SideField field;
    field.south->ServerChangeMaxAllocateUnitCount(6);
    field.north->ServerChangeMaxAllocateUnitCount(6);
    const Ref<Character> first = SideField::Spawn("C0042", FieldType::SOUTH, kSouthTile, EPositionState::Standby);
    const Ref<Character> second =
        SideField::Spawn("C0042", FieldType::SOUTH, kSouthTile + Vec3{2 * Tile(), 0, 0}, EPositionState::Standby);
    const Ref<Character> theirs = SideField::Spawn("C0042", FieldType::NORTH, {-3, 0, -17}, EPositionState::Standby);
    ASSERT_TRUE(first && second && theirs);
    EXPECT_EQ(field.south->MaxAllocateUnitCount.Get(), 8);
    EXPECT_EQ(field.north->MaxAllocateUnitCount.Get(), 7);

    // The second subscribed last; fallen, it answers for the first, which still lives.
    field.Retire(second);
    field.south->ServerAddMaxAllocateUnitCount(0);
    EXPECT_EQ(field.south->MaxAllocateUnitCount.Get(), 7);
    field.Retire(first);
    field.south->ServerAddMaxAllocateUnitCount(0);
    EXPECT_EQ(field.south->MaxAllocateUnitCount.Get(), 6);
    field.north->ServerAddMaxAllocateUnitCount(0);
    EXPECT_EQ(field.north->MaxAllocateUnitCount.Get(), 7);
}

// The standby income

TEST(skills, side_a_lucky_cat_adds_its_tenths_of_cost_two_seconds_into_each_standby_while_it_lives) {
    SideField field;
    field.Battle(false);
    const Ref<Character> cat = SideField::Spawn("C0043", FieldType::SOUTH, kSouthTile, EPositionState::Standby);
    ASSERT_TRUE(cat);
    const Ref<Skill_ST_0042> paw = SkillOf<Skill_ST_0042>(cat);
    ASSERT_TRUE(paw);
    EXPECT_EQ(paw->incIncome, 5);  // 0.5 at level 1.
    field.south->SetHaveCost(30);
    field.north->SetHaveCost(30);

    Character::AllCharacterUseSkillAtStandbyStart();
    field.stage.Run(1.9);
    EXPECT_EQ(field.south->HaveCost(), 30);
    field.stage.Run(0.2);
    EXPECT_EQ(field.south->HaveCost(), 35);
    EXPECT_EQ(field.north->HaveCost(), 30);
    field.stage.Run(3);
    EXPECT_EQ(field.south->HaveCost(), 35) << "once a standby";

    struct Case {
        const char* data3;
        int tenths;
    };
    for (const Case& c : {Case{"1.5", 15}, Case{"0.25", 2}, Case{"1", 10}, Case{"0.7", 7}, Case{"0.05", 0}}) {
        SCOPED_TRACE(c.data3);
        paw->SetSkillData(Row({nullptr, "1", c.data3}), 1);
        EXPECT_EQ(paw->incIncome, c.tenths);
    }
    paw->SetSkillData(Row({}), 1);
    EXPECT_EQ(paw->incIncome, 10);
    field.stage.TakeProblems();

    // A unit that is not alive gains nothing.
    paw->SetSkillData(Row({nullptr, "1", "1.5"}), 1);
    cat->isDie = true;
    cat->skillEvents.OnUseSkillAtStandbyStart.Raise();
    field.stage.Run(2.5);
    EXPECT_EQ(field.south->HaveCost(), 35);
    cat->isDie = false;
    cat->skillEvents.OnUseSkillAtStandbyStart.Raise();
    field.stage.Run(2.5);
    EXPECT_EQ(field.south->HaveCost(), 50);
}

// The free lock

TEST(skills, side_a_raincoat_frog_gets_one_free_lock_at_the_first_placement_end_of_each_spawn) {
    SideField field;
    field.Battle(false);
    Ref<Character> frog = SideField::Spawn("C0045", FieldType::SOUTH, kSouthTile, EPositionState::Standby);
    ASSERT_TRUE(frog);
    const Ref<Skill_ST_COAT> coat = SkillOf<Skill_ST_COAT>(frog);
    ASSERT_TRUE(coat);
    // The spawn of a placement is its first placement end.
    EXPECT_EQ(frog->FreeLockCount(), 1);
    EXPECT_TRUE(coat->AppliedSkill());
    frog->ServerAllocateEnd();
    EXPECT_EQ(frog->FreeLockCount(), 1) << "a second placement end of the same spawn";
    field.Retire(frog);
    EXPECT_EQ(frog->FreeLockCount(), 0);

    // A second life, on the other side, earns one again.
    frog = SideField::Spawn("C0045", FieldType::NORTH, {-3, 0, -17}, EPositionState::Standby);
    ASSERT_EQ(SkillOf<Skill_ST_COAT>(frog), coat);
    EXPECT_EQ(frog->FreeLockCount(), 1);
    frog->ServerAllocateEnd();
    EXPECT_EQ(frog->FreeLockCount(), 1);

    // Set up again without a placement end, the next one gives it.
    coat->Initialize();
    frog->ServerAllocateEnd();
    EXPECT_EQ(frog->FreeLockCount(), 2);
}

}  // namespace
}  // namespace duelgate::test
