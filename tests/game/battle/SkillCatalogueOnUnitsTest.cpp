// The monsters' and buildings' skills at work on served units: the strike around a target, the repair of damaged own
// buildings and the aura of a building.

#include <gmock/gmock.h>

#include "game/battle/skills/SkillFixtures.h"
#include "game/battle/skills/catalogue/BuildingSkillTypes.h"
#include "game/battle/skills/catalogue/MonsterSkills.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/UnitStateController.h"

namespace duelgate::test {
namespace {

/// A unit of the field that reaches `attackRange` tiles.
void SetAttackRange(const Ref<StateTestUnit>& unit, float attackRange) {
    auto row = std::make_shared<UnitData>(*unit->data);
    row->attackRange = attackRange;
    unit->SetData(row);
}

TEST(SkillCatalogueOnUnits, AStrikeHitsEveryEnemyAroundTheTargetAndStunsOnlyThoseThatLive) {
    StateField world("  Skill_ST_M002: {skillKey: M002, SkillMotionBeforeDelay: 0.5, SkillMotionAfterDelay: 0.5}\n");
    const float tile = FieldArea::tileSizeAvg;
    const Ref<StateTestUnit> monster = world.Spawn(FieldType::NONE, 2000);
    SetAttackRange(monster, 3);
    const Ref<StateTestUnit> target = world.Spawn(FieldType::SOUTH, 300, {2 * tile, 0, 0});
    const Ref<StateTestUnit> weak = world.Spawn(FieldType::SOUTH, 80, {2.5f * tile, 0, 0});
    const Ref<StateTestUnit> building = world.Spawn(FieldType::NORTH, 300, {2 * tile, 0, 0.5f * tile});
    building->IsBuilding = true;
    const Ref<StateTestUnit> far = world.Spawn(FieldType::SOUTH, 300, {5 * tile, 0, 0});
    const Ref<StateTestUnit> ally = world.Spawn(FieldType::NONE, 300, {2 * tile, 0, -0.5f * tile});
    // A cool time of 30 s, a reach of one tile around the target, 100 damage and a stun of 2 s.
    const Ref<Skill_ST_M002> strike = GiveSkill<Skill_ST_M002>(monster, Row({"30", "1", "100", "2"}));

    monster->SetTarget(target);
    strike->UseSkill();
    EXPECT_TRUE(strike->IsUseSkill());
    EXPECT_TRUE(monster->IsChannelingSkill());
    world.stage.Run(0.4);
    EXPECT_EQ(target->nowHp, 300);  // Still casting.
    world.stage.Run(0.2);
    EXPECT_EQ(target->nowHp, 200);
    EXPECT_EQ(building->nowHp, 200);
    EXPECT_TRUE(weak->isDie);
    EXPECT_EQ(far->nowHp, 300);
    EXPECT_EQ(ally->nowHp, 300);
    EXPECT_EQ(target->unitStateCon->UnitState(), EUnitState::Stun);
    EXPECT_EQ(building->unitStateCon->UnitState(), EUnitState::Normal);  // A building takes no stun.
    EXPECT_EQ(weak->unitStateCon->UnitState(), EUnitState::Normal);
    EXPECT_TRUE(monster->IsChannelingSkill());  // The after-delay.
    world.stage.Run(0.6);
    EXPECT_FALSE(monster->IsChannelingSkill());
    EXPECT_FALSE(strike->IsUseSkill());
    EXPECT_EQ(strike->CurrentCoolTime(), 0);
}

TEST(SkillCatalogueOnUnits, AStrikeBrokenInItsCastUpDealsNothing) {
    StateField world("  Skill_ST_M002: {skillKey: M002, SkillMotionBeforeDelay: 0.5}\n");
    const Ref<StateTestUnit> monster = world.Spawn(FieldType::NONE, 2000);
    SetAttackRange(monster, 3);
    const Ref<StateTestUnit> target = world.Spawn(FieldType::SOUTH, 300, {1, 0, 0});
    const Ref<Skill_ST_M002> strike = GiveSkill<Skill_ST_M002>(monster, Row({"30", "1", "100", "2"}));
    monster->SetTarget(target);
    strike->UseSkill();
    world.stage.Run(0.2);
    monster->unitStateCon->ApplyCrowdControl(EUnitState::Stun, 1, "");
    world.stage.Run(0.5);
    EXPECT_EQ(target->nowHp, 300);
    EXPECT_FALSE(strike->IsUseSkill());
    EXPECT_FALSE(monster->IsChannelingSkill());
}

TEST(SkillCatalogueOnUnits, AMonstersAuraStartsInBattleAndWeakensEnemiesAgainWhenTheyComeBack) {
    StateField world("  Skill_ST_M001: {skillKey: M001}\n");
    const float tile = FieldArea::tileSizeAvg;
    const Ref<StateTestUnit> monster = world.Spawn(FieldType::NONE, 2000);
    const Ref<StateTestUnit> enemy = world.Spawn(FieldType::SOUTH, 300, {tile, 0, 0});
    const Ref<StateTestUnit> building = world.Spawn(FieldType::NORTH, 300, {0, 0, tile});
    building->IsBuilding = true;
    // A range of two tiles and 30 % less damage.
    const Ref<Skill_ST_M001> aura = GiveSkill<Skill_ST_M001>(monster, Row({nullptr, "2", "30"}));
    const auto weakness = [](const Ref<StateTestUnit>& unit) {
        return unit->unitStateCon->GetStatusEffectValue(EUnitStatusEffectApplyPartType::AttackDamage,
                                                        EUnitStatusEffectApplyType::Percent);
    };

    monster->positionState = EPositionState::Standby;
    aura->UseSkill();
    world.stage.Run(0.2);
    EXPECT_FALSE(aura->IsUseSkill());
    EXPECT_EQ(weakness(enemy), 0);

    monster->positionState = EPositionState::Battle;
    world.stage.Run(0.2);  // The unit's step uses it.
    EXPECT_TRUE(aura->IsUseSkill());
    EXPECT_FLOAT_EQ(weakness(enemy), -0.3f);
    EXPECT_EQ(weakness(building), 0);

    enemy->GetObject()->SetPosition({4 * tile, 0, 0});
    world.stage.Run(0.2);
    EXPECT_EQ(weakness(enemy), 0);
    enemy->GetObject()->SetPosition({tile, 0, 0});
    world.stage.Run(0.2);
    EXPECT_FLOAT_EQ(weakness(enemy), -0.3f);
    world.stage.TakeProblems();  // The parsers' defaults for the unused columns.
}

TEST(SkillCatalogueOnUnits, ARepairerHealsOnlyDamagedOwnBuildingsInItsRange) {
    StateField world("  SkillType_BuildingRepair: {skillKey: REPAIR}\n");
    const float tile = FieldArea::tileSizeAvg;
    const Ref<StateTestUnit> repairer = world.Spawn(FieldType::SOUTH, 500);
    repairer->IsBuilding = true;
    repairer->nowHp = 100;  // Itself left out.
    const auto building = [&](FieldType side, Vec3 position, int hp, int maxHp) {
        const Ref<StateTestUnit> unit = world.Spawn(side, maxHp, position);
        unit->IsBuilding = true;
        unit->nowHp = hp;
        return unit;
    };
    const Ref<StateTestUnit> damaged = building(FieldType::SOUTH, {tile, 0, 0}, 1000, 1500);
    const Ref<StateTestUnit> whole = building(FieldType::SOUTH, {0, 0, tile}, 1500, 1500);
    const Ref<StateTestUnit> enemy = building(FieldType::NORTH, {-tile, 0, 0}, 1000, 1500);
    const Ref<StateTestUnit> beyond = building(FieldType::SOUTH, {4 * tile, 0, 0}, 1000, 1500);
    const Ref<StateTestUnit> character = world.Spawn(FieldType::SOUTH, 1500, {0, 0, -tile});
    character->nowHp = 1000;
    // A range of two tiles and a fifth of the maximum hit points.
    const Ref<SkillType_BuildingRepair> repair =
        GiveSkill<SkillType_BuildingRepair>(repairer, Row({nullptr, "2", "20"}));

    repair->UseSkill();
    world.stage.Frame();
    EXPECT_EQ(damaged->nowHp, 1300);
    EXPECT_EQ(whole->nowHp, 1500);
    EXPECT_EQ(enemy->nowHp, 1000);
    EXPECT_EQ(beyond->nowHp, 1000);
    EXPECT_EQ(character->nowHp, 1000);
    EXPECT_EQ(repairer->nowHp, 100);
    world.stage.TakeProblems();  // The parsers' defaults for the unused columns.
}

TEST(SkillCatalogueOnUnits, AnAuraBuildingWeakensItsOwnUnitsInRangeForOneCoolTime) {
    StateField world("  SkillType_AuraSE_Building: {skillKey: AURA}\n");
    const float tile = FieldArea::tileSizeAvg;
    const Ref<StateTestUnit> tower = world.Spawn(FieldType::SOUTH, 500);
    tower->IsBuilding = true;
    const Ref<StateTestUnit> near = world.Spawn(FieldType::SOUTH, 100, {tile, 0, 0});
    const Ref<StateTestUnit> far = world.Spawn(FieldType::SOUTH, 100, {3 * tile, 0, 0});
    const Ref<StateTestUnit> enemy = world.Spawn(FieldType::NORTH, 100, {0, 0, tile});
    const Ref<StateTestUnit> building = world.Spawn(FieldType::SOUTH, 100, {-tile, 0, 0});
    building->IsBuilding = true;
    // A cool time of 4 s, a range of two tiles, 25 % and the kind Weakness_Fixed, applied as a percentage all the same.
    const Ref<SkillType_AuraSE_Building> aura =
        GiveSkill<SkillType_AuraSE_Building>(tower, Row({"4", "2", "25", nullptr, nullptr, nullptr, nullptr, "5"}));

    aura->UseSkill();
    world.stage.Frame();
    world.stage.Frame();
    const auto weakness = [](const Ref<StateTestUnit>& unit) {
        return unit->unitStateCon->GetStatusEffectValue(EUnitStatusEffectApplyPartType::AttackDamage,
                                                        EUnitStatusEffectApplyType::Percent);
    };
    EXPECT_FLOAT_EQ(weakness(near), -0.25f);
    EXPECT_TRUE(near->unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Weakness));
    EXPECT_EQ(weakness(far), 0);
    EXPECT_EQ(weakness(enemy), 0);
    EXPECT_EQ(weakness(building), 0);
    EXPECT_FALSE(aura->IsUseSkill());
    EXPECT_EQ(aura->CurrentCoolTime(), 0);

    // It lasts while the building stands near: moved out of range, the unit loses it at its next step.
    near->GetObject()->SetPosition({4 * tile, 0, 0});
    world.stage.Frame();
    EXPECT_EQ(weakness(near), 0);
    world.stage.TakeProblems();  // The parsers' defaults for the unused columns.
}

}  // namespace
}  // namespace duelgate::test
