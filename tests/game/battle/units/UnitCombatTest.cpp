#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "UnitFixture.h"
#include "game/battle/units/ByteVector3.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/IntVector2.h"
#include "game/battle/units/Nexus.h"
#include "game/match/GameManagerBase.h"
#include "game/match/ai/IngameRecordData.h"
#include "platform/replication/Replication.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The hit comes from the north side, so the targets in these tests are mostly southern units.
// Without `give` the attacker is told nothing, and no life steal can follow.
AttackInfo HitOf(int damage, DamageType type = DamageType::Melee, AttackInfo::GiveAttackDamage give = {}) {
    return AttackInfo(FieldType::NORTH, "C0009", damage, type, false, std::move(give));
}

// One hit and its outcome. An empty `status` means no effect at all; `fixed` and `percent` are
// then unused.
struct Case {
    const char* name;
    int hp;
    int damage;
    EUnitStatusEffectState status;
    float fixed, percent;
    int hpAfter;
    int shown;  ///< The damage sent and recorded.
    bool died;
};

// Painful works out as (20 + 10) × 1.5 = 45, which leaves 55; multiplying first would give 40. The
// recorded damage is the modified hit, not the hit points lost: the immortal unit loses 39 but
// records 100, and the unit with 40 left records 45.
TEST(unit, a_hit_takes_hit_points_through_the_modifiers) {
    const Case cases[] = {
        {"plain", 100, 30, {}, 0, 0, 70, 30, false},
        {"negative damage heals nothing", 100, -20, {}, 0, 0, 100, 0, false},
        {"painful adds, then multiplies", 100, 20, EUnitStatusEffectState::Painful, 10, 0.5f, 55, 45, false},
        {"immortal keeps one", 40, 100, EUnitStatusEffectState::Immortal, 0, 0, 1, 100, false},
        {"below zero is zero", 40, 45, {}, 0, 0, 0, 45, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        UnitWorld world;
        const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, each.hp);
        if (each.status != EUnitStatusEffectState{}) {
            // The percent effect below is applied even with 0, because Immortal has no amount and
            // would otherwise never reach the unit. The fixed one is needed only where the row
            // gives a value.
            if (each.fixed != 0) {
                unit->unitStateCon->ApplyStatusEffect("fixed", each.status, EUnitStatusEffectApplyType::Fixed, 10,
                                                      each.fixed, true, "", "");
            }
            unit->unitStateCon->ApplyStatusEffect("percent", each.status, EUnitStatusEffectApplyType::Percent, 10,
                                                  each.percent, true, "", "");
        }
        int dieHooks = 0;
        unit->skillEvents.OnUseSkillAtDie.Add([&] { ++dieHooks; });

        EXPECT_EQ(unit->Attacked(HitOf(each.damage)), each.died);
        EXPECT_EQ(unit->nowHp, each.hpAfter);
        EXPECT_EQ(unit->deaths, each.died ? 1 : 0);
        EXPECT_EQ(dieHooks, each.died ? 1 : 0);
        EXPECT_EQ(unit->battleDataRecorder->recvDamage, each.shown);
        EXPECT_EQ(unit->isDie.Get(), each.died);
        EXPECT_EQ(unit->positionState.Get(), each.died ? EPositionState::Die : EPositionState::Battle);
    }
}

/// A match root that keeps the record, and both nexuses at 10 hit points.
class RecordingRoot final : public GameManagerBase {
public:
    EMatchType MatchType() const override { return EMatchType::PERSONAL; }
    void SetMatchType(EMatchType /*type*/) override {}
    EGameManagerType ManagerType() const override { return EGameManagerType::InGameManager; }
};

// Adds a map with one nexus per side and a match root to the plain world, so that deaths are
// recorded and nexuses can be damaged. The tests reach the nexuses through the root, which
// therefore has to be given the map.
struct RecordedWorld : UnitWorld {
    RecordedWorld() {
        const Ref<IngameMapGroup> map = stage
                                            .Build(R"(
Map:
  components:
    IngameMapGroup: {playerFields: [South, North], portals: [South/Nexus, North/Nexus], ingameFieldArea: Grid}
  children:
    South:
      components: {PlayerField: {type: SOUTH, portal: Nexus}}
      children: {Nexus: {components: {NetObject: {}, Nexus: {ownerField: SOUTH, portalFx: Portal}}, children: {Portal: {}}}}
    North:
      components: {PlayerField: {type: NORTH, portal: Nexus}}
      children: {Nexus: {components: {NetObject: {}, Nexus: {ownerField: NORTH, portalFx: Portal}}, children: {Portal: {}}}}
    Grid:
      components: {BoxCollider: {size: [24, 0, 20]}, FieldArea: {tileXcount: 12, tileZcount: 10, fieldGrid: Lines}}
      children: {Lines: {}}
)")
                                            ->FindComponent<IngameMapGroup>();
        Replication::SpawnSceneObjects();
        root = Object::Create("Root")->AddComponent<RecordingRoot>();
        root->ingameMapGroup = map;
        for (const FieldType side : {FieldType::NORTH, FieldType::SOUTH}) map->GetPortal(side)->SetStartNexusHp(10);
    }
    // Runs before the base world is torn down, and is needed because the tests build a new world
    // in each turn of their loops: the root is held by the base class, not just by this struct.
    ~RecordedWorld() { GameManagerBase::Release(); }

    /// The deaths recorded for the side in turn 1.
    std::vector<DiedUnitInfo> Deaths(FieldType side) {
        // Returns a copy, and an empty list when no round has been written yet, so a side without
        // deaths can be checked in the same way.
        const auto& rounds = root->ingameRecordData.playerDatas[side].statusByRound;
        return rounds.empty() ? std::vector<DiedUnitInfo>{} : rounds[0].diedUnitInfos;
    }

    Ref<RecordingRoot> root;
};

// With 30 hit points the first hit of 29 leaves 1, the second kills, and the third is refused, so
// there is one record and one die event. Only a spell gets its own cause; a skill and a building's
// shot both count as killed by a unit. The record holds the ground position, x 2 and z 3, as its
// two coordinates.
TEST(unit, a_death_is_recorded_once_with_its_cause) {
    struct Death {
        DamageType type;
        EUnitDeathType cause;
    };
    for (const Death& each :
         {Death{DamageType::Spell, EUnitDeathType::Die_Spell}, Death{DamageType::Skill, EUnitDeathType::Die_Unit},
          Death{DamageType::Range_Building, EUnitDeathType::Die_Unit}}) {
        SCOPED_TRACE(static_cast<int>(each.type));
        RecordedWorld world;
        const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 30, 10, {2, 0, 3});
        std::vector<bool> complete;
        unit->unitActionEvents.OnUnitDie.Add([&](Ref<Unit>, bool isComplete) { complete.push_back(isComplete); });
        EXPECT_FALSE(unit->Attacked(HitOf(29, each.type)));
        EXPECT_TRUE(unit->Attacked(HitOf(29, each.type)));
        EXPECT_FALSE(unit->Attacked(HitOf(29, each.type))) << "the dead are out of battle position";
        EXPECT_THAT(world.Deaths(FieldType::SOUTH),
                    ElementsAre(testing::FieldsAre("C0001", testing::_, 2.0f, 3.0f, each.cause)));
        EXPECT_THAT(complete, ElementsAre(true));
    }
}

// A unit takes 1 off the nexus, plus whatever the hook adds: 10 − (1 + 2) = 7. The nexus stops at
// 0, as with 2 − 5, yet the recorder still notes the full 5.
TEST(unit, a_unit_that_reaches_the_enemy_nexus_takes_its_damage_off_and_is_spent) {
    struct Reach {
        FieldType side;
        int added;  ///< What the nexus-damage skill hook adds; 0 for no hook.
        int nexusBefore, nexusAfter;
    };
    for (const Reach& each : {Reach{FieldType::SOUTH, 0, 10, 9}, Reach{FieldType::NORTH, 0, 10, 9},
                              Reach{FieldType::SOUTH, 2, 10, 7}, Reach{FieldType::NORTH, 4, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << NameOf(each.side) << " +" << each.added);
        RecordedWorld world;
        const FieldType enemy = each.side == FieldType::SOUTH ? FieldType::NORTH : FieldType::SOUTH;
        const Ref<Nexus> target = world.root->ingameMapGroup->GetPortal(enemy);
        const Ref<Nexus> own = world.root->ingameMapGroup->GetPortal(each.side);
        target->SetNexusHp(each.nexusBefore, false);
        const Ref<ServedUnit> unit = world.Spawn(each.side, 30, 10, {2, 0, 3});
        if (each.added != 0) unit->skillEvents.OnAddedNexusDamage.Add([&](int damage) { return damage + each.added; });
        int nexusHooks = 0;
        std::vector<bool> complete;
        unit->unitActionEvents.OnAttackNexus.Add([&](Ref<Unit>) { ++nexusHooks; });
        unit->unitActionEvents.OnUnitDie.Add([&](Ref<Unit>, bool isComplete) { complete.push_back(isComplete); });

        unit->AttackNexus();
        EXPECT_EQ(target->NowHp(), each.nexusAfter);
        EXPECT_EQ(own->NowHp(), 10);
        EXPECT_EQ(unit->battleDataRecorder->giveDamageToPortal, 1 + each.added);
        EXPECT_EQ(nexusHooks, 1);
        // False tells the listeners that the unit was spent at the nexus; a death by a hit reports
        // true.
        EXPECT_THAT(complete, ElementsAre(false));
        EXPECT_EQ(unit->deaths, 1);
        EXPECT_EQ(unit->nowHp, 30) << "spent, not hit";
        // A northern unit's position is recorded with both signs turned, so (2, 3) is stored as
        // (-2, -3), while a southern one is stored as it stands.
        const float x = each.side == FieldType::NORTH ? -2.0f : 2.0f;
        const float y = each.side == FieldType::NORTH ? -3.0f : 3.0f;
        EXPECT_THAT(world.Deaths(each.side),
                    ElementsAre(testing::FieldsAre("C0001", testing::_, x, y, EUnitDeathType::AttackNexus)));
        EXPECT_THAT(world.Deaths(enemy), IsEmpty());
    }
}

// Standby refuses the hit before any listener hears of it. BattleEnd still counts as a battle
// position: the hit of 5 lands, 50 becomes 45, and the listener runs once.
TEST(unit, a_unit_out_of_battle_position_takes_no_hit) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 50);
    unit->positionState = EPositionState::Standby;
    int attacked = 0;
    unit->unitActionEvents.OnAttacked.Add([&](const AttackInfo&) { ++attacked; });
    EXPECT_FALSE(unit->Attacked(HitOf(500)));
    EXPECT_EQ(unit->nowHp, 50);
    EXPECT_EQ(attacked, 0);

    unit->positionState = EPositionState::BattleEnd;
    EXPECT_FALSE(unit->Attacked(HitOf(5)));
    EXPECT_EQ(unit->nowHp, 45);
    EXPECT_EQ(attacked, 1);
}

// The hit of 17 loses 10 to the mirror; the first normal shield takes 5 of the remaining 7 and the
// second takes 2, keeping 3. The hit of 25 uses up all 20 points of shield and takes 5 hit points.
// In both rows the mirror breaks and reflects 7.
TEST(unit, shields_take_the_hit_mirror_first) {
    for (const auto& [damage, hpAfter, normalLeft] : {std::tuple{17, 100, 3}, std::tuple{25, 95, 0}}) {
        SCOPED_TRACE(damage);
        UnitWorld world;
        const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 100);
        const Ref<ServedUnit> enemy = world.Spawn(FieldType::NORTH, 100, 10, {1, 0, 0});
        const Ref<ServedUnit> far = world.Spawn(FieldType::NORTH, 100, 10, {30, 0, 0});
        const Ref<UnitStateController> state = unit->unitStateCon;
        state->AddShield(EShieldType::Mirror, 10, 10, EApplyRange::AllUnit, 7);
        state->AddShield(EShieldType::Normal, 5, 10, EApplyRange::AllUnit, 0);
        state->AddShield(EShieldType::Normal, 5, 10, EApplyRange::AllUnit, 0);
        // Normal shields add up, 5 + 5, and are reported as one amount.
        EXPECT_EQ(state->normalShieldAmount.Get(), 10);
        EXPECT_EQ(state->shieldState.Get(), EShieldType::Normal | EShieldType::Mirror);

        EXPECT_FALSE(unit->Attacked(HitOf(damage)));
        EXPECT_EQ(unit->nowHp, hpAfter);
        EXPECT_EQ(state->normalShieldAmount.Get(), normalLeft);
        EXPECT_EQ(state->mirrorShieldAmount.Get(), 0);
        EXPECT_EQ(state->shieldState.Get(), normalLeft > 0 ? EShieldType::Normal : EShieldType::None);
        EXPECT_EQ(enemy->nowHp, 93) << "the broken mirror shield splashes its enemies once";
        EXPECT_EQ(far->nowHp, 100);
        // What the shields absorb is not recorded as received: 0 for the hit of 17, 5 for the hit
        // of 25.
        EXPECT_EQ(unit->battleDataRecorder->recvDamage, 100 - hpAfter);
    }
}

// The range is compared with whether the unit is a building, so the same shield is refused as
// `NonBuildingUnit` and accepted as `BuildingUnit`. The type `None` creates no shield, and adding
// it must leave the state as it was.
TEST(unit, a_shield_that_building_rules_exclude_is_not_added) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    unit->IsBuilding = true;
    unit->unitStateCon->AddShield(EShieldType::Normal, 5, 10, EApplyRange::NonBuildingUnit, 0);
    unit->unitStateCon->AddShield(EShieldType::None, 5, 10, EApplyRange::AllUnit, 0);
    EXPECT_EQ(unit->unitStateCon->normalShieldAmount.Get(), 0);
    unit->unitStateCon->AddShield(EShieldType::Normal, 5, 10, EApplyRange::BuildingUnit, 0);
    EXPECT_EQ(unit->unitStateCon->normalShieldAmount.Get(), 5);
}

// Guards the nested case. The outer hit of 20 breaks the unit's mirror, which strikes the enemy
// for 50; the enemy's mirror takes 10, breaks, and strikes back for 100, and the unit, now without
// a shield, dies inside its own shield step. The outer hit must then report the death without
// running it a second time.
TEST(unit, a_death_inside_the_shield_step_ends_the_hit_once) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 80);
    const Ref<ServedUnit> enemy = world.Spawn(FieldType::NORTH, 60, 10, {1, 0, 0});
    unit->unitStateCon->AddShield(EShieldType::Mirror, 10, 10, EApplyRange::AllUnit, 50);
    enemy->unitStateCon->AddShield(EShieldType::Mirror, 10, 10, EApplyRange::AllUnit, 100);
    int dieHooks = 0;
    unit->skillEvents.OnUseSkillAtDie.Add([&] { ++dieHooks; });

    // Its mirror splashes the enemy, whose mirror breaks and splashes it back to death.
    EXPECT_TRUE(unit->Attacked(HitOf(20)));
    EXPECT_EQ(unit->deaths, 1);
    EXPECT_EQ(dieHooks, 1);
    EXPECT_EQ(unit->nowHp, 0);
    // The enemy's hit is finished after the unit's death: its mirror took 10 of the 50, so 60 − 40
    // = 20.
    EXPECT_EQ(enemy->nowHp, 20);
    EXPECT_EQ(unit->unitStateCon->shieldState.Get(), EShieldType::None);
}

// The hit of 5 alone would leave 75, so the true result comes from the death inside the hook. In
// the second half the hit is deadly by itself and the die hook calls `OnDie` again. Either way the
// unit dies once.
TEST(unit, a_hook_that_kills_inside_the_hit_ends_it_once) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 80);
    unit->unitActionEvents.OnAttacked.Add([&](const AttackInfo&) { unit->OnDie(true, true); });
    EXPECT_TRUE(unit->Attacked(HitOf(5)));
    EXPECT_EQ(unit->deaths, 1);

    UnitWorld second;
    const Ref<ServedUnit> other = second.Spawn(FieldType::SOUTH, 10);
    other->skillEvents.OnUseSkillAtDie.Add([&] { other->OnDie(true, true); });
    EXPECT_TRUE(other->Attacked(HitOf(50)));
    EXPECT_EQ(other->deaths, 1);
}

// The die hook runs after the hit points reach 0 and before the death is settled, so the hit
// points have to be looked at again after it. Here the hook puts back 1, and the hit reports no
// death.
TEST(unit, the_last_stand_hook_can_keep_a_unit_alive) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 10);
    unit->skillEvents.OnUseSkillAtDie.Add([&] { unit->nowHp = 1; });
    EXPECT_FALSE(unit->Attacked(HitOf(50)));
    EXPECT_EQ(unit->nowHp, 1);
    EXPECT_EQ(unit->deaths, 0);
}

// 50 + 30 gives 80, and another 30 stops at 100 instead of 110. An empty effect key falls back to
// the default heal effect, while a given key is shown as it is. A unit at 0 is neither healed nor
// given an effect, which is why only two effects are listed.
TEST(unit, healing_stops_at_the_maximum_and_skips_the_dead) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    unit->nowHp = 50;
    unit->HealHp(30, Vec3(1), "");
    EXPECT_EQ(unit->nowHp, 80);
    unit->HealHp(30, Vec3(1), "CFX_0099");
    EXPECT_EQ(unit->nowHp, 100);
    unit->nowHp = 0;
    unit->HealHp(30, Vec3(1), "");
    EXPECT_EQ(unit->nowHp, 0);
    EXPECT_THAT(world.TakeEffects(), ElementsAre("CFX_0011", "CFX_0099"));
}

// A fifth of 50 heals 10, from 50 to 60. The building and skill hits pass through the same
// callback but neither heal nor show the effect, so one effect is left after three hits.
TEST(unit, life_steal_heals_from_plain_attacks_only) {
    UnitWorld world;
    const Ref<ServedUnit> attacker = world.Spawn(FieldType::NORTH, 100);
    const Ref<ServedUnit> victim = world.Spawn(FieldType::SOUTH, 500, 10, {5, 0, 0});
    attacker->unitStateCon->ApplyStatusEffect("blood", EUnitStatusEffectState::Blood_AttackDamage,
                                              EUnitStatusEffectApplyType::Percent, 10, 0.2f, true, "", "");
    attacker->nowHp = 50;
    victim->Attacked(HitOf(50, DamageType::Melee, attacker->GiveAttackDamageCallback()));
    EXPECT_EQ(attacker->nowHp, 60);
    victim->Attacked(HitOf(50, DamageType::Melee_Building, attacker->GiveAttackDamageCallback()));
    victim->Attacked(HitOf(50, DamageType::Skill, attacker->GiveAttackDamageCallback()));
    EXPECT_EQ(attacker->nowHp, 60);
    EXPECT_THAT(world.TakeEffects(), ElementsAre("CFX_0048"));

    // The unit's own handler outlasts its death, once.
    attacker->OnDie(true, true);
    EXPECT_EQ(attacker->unitActionEvents.OnGiveAttackDamage.Count(), 1);
    // The unit is brought back by hand and given the effect again, so that the next hit tests the
    // handler itself. One handler heals 0.2 × 100 = 20; a doubled one would end at 90.
    attacker->isDie = false;
    attacker->positionState = EPositionState::Battle;
    attacker->nowHp = 50;
    attacker->unitStateCon->ApplyStatusEffect("blood", EUnitStatusEffectState::Blood_AttackDamage,
                                              EUnitStatusEffectApplyType::Percent, 10, 0.2f, true, "", "");
    victim->Attacked(HitOf(100, DamageType::Range, attacker->GiveAttackDamageCallback()));
    EXPECT_EQ(attacker->nowHp, 70);
}

// The share is taken from the hit as the target's modifiers leave it: with 10 of pain, (20 + 10) ×
// 0.5 = 15. Shields do not reduce it, so a fifth of 50 stays 10 although 30 are absorbed. The
// result is truncated: 10 × 0.05 = 0.5 heals nothing, but the effect is still shown.
TEST(unit, life_steal_takes_its_share_of_the_hit_after_the_targets_modifiers_and_before_its_shields) {
    struct Steal {
        const char* name;
        int damage;
        float share;
        int shield;     ///< on the target
        float painful;  ///< fixed, on the target
        int healed;
    };
    const Steal cases[] = {
        {"a fifth of 50", 50, 0.2f, 0, 0, 10},
        {"truncated to nothing", 10, 0.05f, 0, 0, 0},
        {"the shield's part counts", 50, 0.2f, 30, 0, 10},
        {"the target's pain counts", 20, 0.5f, 0, 10, 15},
    };
    for (const Steal& each : cases) {
        SCOPED_TRACE(each.name);
        UnitWorld world;
        const Ref<ServedUnit> attacker = world.Spawn(FieldType::NORTH, 100);
        const Ref<ServedUnit> victim = world.Spawn(FieldType::SOUTH, 500, 10, {5, 0, 0});
        attacker->unitStateCon->ApplyStatusEffect("blood", EUnitStatusEffectState::Blood_AttackDamage,
                                                  EUnitStatusEffectApplyType::Percent, 10, each.share, true, "", "");
        if (each.shield != 0)
            victim->unitStateCon->AddShield(EShieldType::Normal, each.shield, 10, EApplyRange::AllUnit, 0);
        if (each.painful != 0) {
            victim->unitStateCon->ApplyStatusEffect("pain", EUnitStatusEffectState::Painful,
                                                    EUnitStatusEffectApplyType::Fixed, 10, each.painful, true, "", "");
        }
        attacker->nowHp = 50;
        // Drops the effects collected so far, so that the check below sees only what the hit
        // shows.
        world.TakeEffects();
        victim->Attacked(HitOf(each.damage, DamageType::Range, attacker->GiveAttackDamageCallback()));
        EXPECT_EQ(attacker->nowHp, 50 + each.healed);
        EXPECT_THAT(world.TakeEffects(), ElementsAre("CFX_0048")) << "shown even for nothing";
    }
}

// Death resets the unit for its next use. The setup moves each value off its default first,
// because a reset could not be told from a value that was never changed.
TEST(unit, a_refresh_removes_other_listeners_and_resets_the_unit) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    const Ref<ServedUnit> enemy = world.Spawn(FieldType::NORTH, 100, 10, {3, 0, 0});
    int attacked = 0;
    unit->unitActionEvents.OnAttacked.Add([&](const AttackInfo&) { ++attacked; });
    unit->unitStateCon->ApplyCrowdControl(EUnitState::Stun, 10, "");
    unit->unitStateCon->SetIncreaseHp(20);
    unit->SetFirstPriorityTarget(Unit::ETargetChangeOrder::HpLess);
    unit->UpdateTargetList();
    unit->TargetInitialize();
    // Stops the test if no target was found; the empty target after the death would otherwise
    // prove nothing.
    ASSERT_EQ(unit->Target(), enemy);

    // 500 is more than the unit can hold even with the 20 extra hit points, so this hit is sure to
    // kill. The listener still hears this hit and is removed afterwards.
    unit->Attacked(HitOf(500));
    EXPECT_EQ(attacked, 1);
    EXPECT_EQ(unit->unitActionEvents.OnAttacked.Count(), 0);
    EXPECT_EQ(unit->UnitState(), EUnitState::Normal);
    EXPECT_EQ(unit->unitStateCon->IncreaseHp(), 0);
    EXPECT_EQ(unit->firstPriorityTarget(), Unit::ETargetChangeOrder::Nearest);
    EXPECT_FALSE(unit->Target());
    EXPECT_EQ(unit->TargetCount(), 0);
}

// The unit can still be asked about its state after `DestroySelf`, because the object is only
// marked as free, not deleted. The destroy hook runs once.
TEST(unit, destroying_frees_the_object_for_the_pool) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    int destroyHooks = 0;
    unit->skillEvents.OnUseSkillAtDestory.Add([&] { ++destroyHooks; });
    unit->DestroySelf();
    EXPECT_FALSE(unit->GetNetworkActive());
    EXPECT_EQ(destroyHooks, 1);
}

// Switching the object off and on again must neither list the unit twice nor add its own damage
// handler a second time.
TEST(unit, the_lists_keep_each_unit_once_until_release) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    world.Spawn(FieldType::NONE, 100, 10, {4, 0, 0});
    unit->GetObject()->SetActive(false);
    unit->GetObject()->SetActive(true);
    EXPECT_EQ(Unit::GetAllUnits().size(), 2u);
    EXPECT_EQ(unit->unitActionEvents.OnGiveAttackDamage.Count(), 1);
    EXPECT_EQ(Unit::GetAllUnits([](const Unit& each) { return each.ownerFieldType == FieldType::NONE; }).size(), 1u);

    EXPECT_TRUE(Unit::IsExistPositionStateUnit(EPositionState::Battle, false, false));
    unit->positionState = EPositionState::BattleEnd;
    EXPECT_FALSE(Unit::IsExistPositionStateUnit(EPositionState::Battle, false, false));
    // With the last flag set, a unit in BattleEnd counts as being in Battle; without it, only the
    // exact state does. `InCludedPosState` takes the wider view too.
    EXPECT_TRUE(Unit::IsExistPositionStateUnit(EPositionState::Battle, false, true));
    EXPECT_TRUE(unit->InCludedPosState(EPositionState::Battle));
    EXPECT_TRUE(Unit::IsExistFieldUnit(FieldType::SOUTH));
    EXPECT_FALSE(Unit::IsExistFieldUnit(FieldType::NORTH));

    Unit::Release();
    EXPECT_THAT(Unit::GetAllUnits(), IsEmpty());
}

// The getters work out their values from the row and the current effects at each call, so an
// effect shows at once. A weakness of 50 on a damage of 40 gives -10: the getter does not clamp,
// the hit does.
TEST(unit, stats_follow_the_row_and_the_effects) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 100, 40);
    EXPECT_EQ(unit->GetDamage(), 40);
    unit->unitStateCon->ApplyStatusEffect("weak", EUnitStatusEffectState::Weakness, EUnitStatusEffectApplyType::Fixed,
                                          10, 50, true, "", "");
    EXPECT_EQ(unit->GetDamage(), -10) << "a weakness may outweigh the damage; the hit then counts as 0";
    unit->unitStateCon->ApplyStatusEffect("haste", EUnitStatusEffectState::Haste, EUnitStatusEffectApplyType::Percent,
                                          10, 5, true, "", "");
    EXPECT_FLOAT_EQ(unit->GetAttackSpeed(), 0.5f);
    // Fear replaces the move speed with its own value instead of scaling it.
    unit->unitStateCon->ApplyCrowdControl(EUnitState::Fear, 10, "");
    EXPECT_FLOAT_EQ(unit->GetMoveSpeed(), unit->MoveSpeed_Fear);
    unit->unitStateCon->SetIncreaseHp(25);
    EXPECT_EQ(unit->GetMaxHp(), 125);
    // The cast forces in the size value 9, for which both sizes must still give usable numbers.
    unit->unitSizeType = static_cast<Unit::EUnitSize>(9);
    EXPECT_FLOAT_EQ(unit->unitSize(), 2.0f);
    EXPECT_FLOAT_EQ(unit->unitDeathFxSize(), 1.4f);
}

// Fixed weakness comes off first, then the percentage: (100 − 30) × 0.5 = 35, where the other
// order would give 20. The fraction is cut off, so 7 × 0.75 = 5.25 deals 5. A negative result
// stays negative in the getter, and the target then loses nothing.
TEST(unit, the_damage_dealt_adds_the_fixed_values_then_multiplies_and_truncates) {
    struct Dealt {
        const char* name;
        int damage;
        float fixedWeakness, percentWeakness;
        int dealt;    ///< `GetDamage`
        int hpAfter;  ///< of a target with 200
    };
    const Dealt cases[] = {
        {"plain", 100, 0, 0, 100, 100},
        {"20 % weakness", 100, 0, 0.2f, 80, 120},
        {"fixed first, then the percent", 100, 30, 0.5f, 35, 165},
        {"truncated", 7, 0, 0.25f, 5, 195},
        {"outweighed: the hit counts as 0", 100, 150, 0, -50, 200},
    };
    for (const Dealt& each : cases) {
        SCOPED_TRACE(each.name);
        UnitWorld world;
        const Ref<ServedUnit> attacker = world.Spawn(FieldType::NORTH, 100, each.damage);
        const Ref<ServedUnit> target = world.Spawn(FieldType::SOUTH, 200, 10, {1, 0, 0});
        const Ref<UnitStateController> state = attacker->unitStateCon;
        if (each.fixedWeakness != 0) {
            state->ApplyStatusEffect("fixed", EUnitStatusEffectState::Weakness, EUnitStatusEffectApplyType::Fixed, 10,
                                     each.fixedWeakness, true, "", "");
        }
        if (each.percentWeakness != 0) {
            state->ApplyStatusEffect("percent", EUnitStatusEffectState::Weakness, EUnitStatusEffectApplyType::Percent,
                                     10, each.percentWeakness, true, "", "");
        }
        EXPECT_EQ(attacker->GetDamage(), each.dealt);
        EXPECT_FALSE(target->Attacked(HitOf(attacker->GetDamage())));
        EXPECT_EQ(target->nowHp, each.hpAfter);
        // The recorder must agree with the hit points lost, including 0 for the outweighed hit.
        EXPECT_EQ(target->battleDataRecorder->recvDamage, 200 - each.hpAfter);
    }
}

// Stun, charm and slow are each tried on four kinds of unit. A building refuses a stun but accepts
// a charm, and takes a slow only when the call allows buildings. Immune units and spell stones
// refuse all of these; only the no-enemy haste gets through to them.
TEST(unit, immune_buildings_and_spell_stones_refuse_what_they_must) {
    struct Carrier {
        const char* name;
        bool immune, building, spellStone;
        bool stun, charm, slow, slowOnBuildings;  ///< accepted
    };
    const Carrier cases[] = {
        {"plain", false, false, false, true, true, true, true},
        {"crowd-control immune", true, false, false, false, false, false, false},
        {"building", false, true, false, false, true, false, true},
        {"spell stone", false, false, true, false, false, false, false},
    };
    for (const Carrier& each : cases) {
        SCOPED_TRACE(each.name);
        UnitWorld world;
        const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 100);
        const Ref<ServedUnit> charmer = world.Spawn(FieldType::NORTH, 100, 10, {8, 0, 0});
        const Ref<UnitStateController> state = unit->unitStateCon;
        if (each.immune) {
            state->ApplyStatusEffect("immune", EUnitStatusEffectState::CCImmune, EUnitStatusEffectApplyType::None, 10,
                                     0, true, "", "");
        }
        unit->IsBuilding = each.building;
        unit->IsSpellStone = each.spellStone;
        // Reads the state anew at each call, so it can be used after both slow attempts.
        const auto held = [&] { return state->IncludedUnitStatusEffectState(EUnitStatusEffectState::Slow); };

        state->ApplyCrowdControl(EUnitState::Stun, 10, "");
        EXPECT_EQ(state->UnitState(), each.stun ? EUnitState::Stun : EUnitState::Normal);
        state->ApplyCrowdControl(EUnitState::Fascinated, 10, std::to_string(charmer->NetId()));
        // An accepted charm replaces the stun. A refused one must leave what was there before: the
        // stun if it was accepted, otherwise Normal.
        EXPECT_EQ(state->UnitState(), each.charm  ? EUnitState::Fascinated
                                      : each.stun ? EUnitState::Stun
                                                  : EUnitState::Normal);
        state->ApplyStatusEffect("slow", EUnitStatusEffectState::Slow, EUnitStatusEffectApplyType::Percent, 10, 0.2f,
                                 false, "", "");
        EXPECT_EQ(held(), each.slow);
        // The same key and values again, with only the flag for buildings changed, so a different
        // answer can come only from that flag.
        state->ApplyStatusEffect("slow", EUnitStatusEffectState::Slow, EUnitStatusEffectApplyType::Percent, 10, 0.2f,
                                 true, "", "");
        EXPECT_EQ(held(), each.slowOnBuildings);
        // The no-enemy haste of the battle reaches every unit.
        state->ApplyStatusEffect("NoEnemy", EUnitStatusEffectState::NoEnemyHaste, EUnitStatusEffectApplyType::Percent,
                                 10, 2, true, "", "");
        EXPECT_TRUE(state->IncludedUnitStatusEffectState(EUnitStatusEffectState::NoEnemyHaste));
    }
}

// The filter halves 0.6 seconds to 0.3. The stun therefore still holds at 0.2 and is over at 0.4,
// a moment at which the unfiltered stun would still be running.
TEST(unit, a_crowd_controls_duration_passes_the_holders_filter) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    const Ref<UnitStateController> state = unit->unitStateCon;
    state->onApplyCrowdControl.Add([](float seconds) { return seconds * 0.5f; });
    state->ApplyCrowdControl(EUnitState::Stun, 0.6f, "");
    world.stage.Run(0.2);
    EXPECT_EQ(state->UnitState(), EUnitState::Stun);
    world.stage.Run(0.2);
    EXPECT_EQ(state->UnitState(), EUnitState::Normal);
}

// The holder removes at most one expired status effect and one crowd control per fixed step. Three
// effects that expire together thus take three steps to go, and the combined Slow flag stays up
// until the last has ended.
TEST(unit, the_state_holder_ends_one_of_each_per_step) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    const Ref<UnitStateController> state = unit->unitStateCon;
    for (const char* key : {"a", "b", "c"}) {
        state->ApplyStatusEffect(key, EUnitStatusEffectState::Slow, EUnitStatusEffectApplyType::Fixed, 0.01f, 1, true,
                                 "", "");
    }
    // The key "a" is already held, so this renews that effect. A fourth entry would keep Slow up
    // after the third step.
    state->ApplyStatusEffect("a", EUnitStatusEffectState::Slow, EUnitStatusEffectApplyType::Fixed, 0.01f, 1, true, "",
                             "");
    state->ApplyCrowdControl(EUnitState::Stun, 10, "");
    // A new crowd control takes the place of the one before it. When the provoke ends, the state
    // is Normal, and the longer stun does not come back.
    state->ApplyCrowdControl(EUnitState::Provoke, 0.01f, "");
    EXPECT_EQ(state->UnitState(), EUnitState::Provoke);
    EXPECT_TRUE(state->IncludedUnitStatusEffectState(EUnitStatusEffectState::Slow));

    world.stage.Frame(Clock::kFixedStepSeconds);
    EXPECT_EQ(state->UnitState(), EUnitState::Normal);
    EXPECT_TRUE(state->IncludedUnitStatusEffectState(EUnitStatusEffectState::Slow));
    world.stage.Frame(Clock::kFixedStepSeconds);
    EXPECT_TRUE(state->IncludedUnitStatusEffectState(EUnitStatusEffectState::Slow));
    world.stage.Frame(Clock::kFixedStepSeconds);
    EXPECT_FALSE(state->IncludedUnitStatusEffectState(EUnitStatusEffectState::Slow));
}

// In Standby the stun and the slow are dropped, not kept for later; only the no-enemy haste is
// accepted. Both effects are allowed on buildings, so position alone makes the difference.
TEST(unit, crowd_control_and_effects_wait_for_the_battle) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    const Ref<UnitStateController> state = unit->unitStateCon;
    unit->positionState = EPositionState::Standby;
    state->ApplyCrowdControl(EUnitState::Stun, 10, "");
    state->ApplyStatusEffect("s", EUnitStatusEffectState::Slow, EUnitStatusEffectApplyType::Fixed, 1, 1, true, "", "");
    state->ApplyStatusEffect("n", EUnitStatusEffectState::NoEnemyHaste, EUnitStatusEffectApplyType::Fixed, 1, 1, true,
                             "", "");
    EXPECT_EQ(state->UnitState(), EUnitState::Normal);
    EXPECT_EQ(state->unitStatusEffectState.Get(), EUnitStatusEffectState::NoEnemyHaste);

    unit->positionState = EPositionState::Battle;
    // Now in battle, the unit is made a building to show that the stun is still refused, for the
    // other reason, while the charm passes even with empty arguments.
    unit->IsBuilding = true;
    state->ApplyCrowdControl(EUnitState::Stun, 10, "");
    EXPECT_EQ(state->UnitState(), EUnitState::Normal);
    state->ApplyCrowdControl(EUnitState::Fascinated, 10, "");
    EXPECT_EQ(state->UnitState(), EUnitState::Fascinated);
}

// Bytes drop the fraction and wrap at 256: 3.9 becomes 3, -1 becomes 255 and 256 becomes 0. The
// integer vector cuts toward zero, so -0.5 gives 0, where rounding down would give -1. A default
// `IntPosition` is (1, 1), not the origin.
TEST(unit, wire_vectors_truncate_and_wrap) {
    const ByteVector3 bytes(Vec3(3.9f, -1, 256));
    EXPECT_EQ(bytes.x, 3);
    EXPECT_EQ(bytes.y, 255);
    EXPECT_EQ(bytes.z, 0);
    EXPECT_EQ(IntVector2(2.7f, -0.5f), IntVector2(2, 0));
    EXPECT_EQ(IntPosition(), IntPosition(1, 1));
}

// Each normal shield keeps its own time: the one of 5 expires in the first step, and the total
// falls from 12 to 7.
TEST(unit, shields_end_by_their_time_and_the_mirror_with_the_battle) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    const Ref<UnitStateController> state = unit->unitStateCon;
    state->AddShield(EShieldType::Normal, 5, 0.01f, EApplyRange::AllUnit, 0);
    state->AddShield(EShieldType::Normal, 7, 10, EApplyRange::AllUnit, 0);
    state->AddShield(EShieldType::Mirror, 10, 10, EApplyRange::AllUnit, 3);
    world.stage.Frame(Clock::kFixedStepSeconds);
    EXPECT_EQ(state->normalShieldAmount.Get(), 7);
    EXPECT_EQ(state->mirrorShieldAmount.Get(), 10);

    // The mirror has most of its 10 seconds left, so only the end of the battle turn can remove
    // it. The normal shield does not depend on the turn and stays.
    UnitWorld::battleTurn = false;
    world.stage.Frame(Clock::kFixedStepSeconds);
    EXPECT_EQ(state->mirrorShieldAmount.Get(), 0);
    EXPECT_EQ(state->shieldState.Get(), EShieldType::Normal);
    EXPECT_EQ(unit->nowHp, 100) << "an ended mirror shield does not splash";
}

// A northern win clears the units at or below the line in z, a southern win those at or above it,
// and no winner clears both ends, here -6 and 6. A unit exactly on the line dies too. All four
// units are southern, so the position decides, not the owner.
TEST(unit, the_end_of_match_sweep_kills_beyond_its_line) {
    struct Sweep {
        FieldType winner;
        float progress;
        std::vector<int> deaths;  // of the units at z -6, -2, 2, 6
    };
    const Sweep sweeps[] = {
        {FieldType::NORTH, -2, {1, 1, 0, 0}},
        {FieldType::SOUTH, 2, {0, 0, 1, 1}},
        {FieldType::NONE, 6, {1, 0, 0, 1}},
    };
    for (const Sweep& sweep : sweeps) {
        SCOPED_TRACE(static_cast<int>(sweep.winner));
        UnitWorld world;
        std::vector<Ref<ServedUnit>> units;
        for (const float z : {-6.0f, -2.0f, 2.0f, 6.0f})
            units.push_back(world.Spawn(FieldType::SOUTH, 10, 1, {0, 0, z}));
        Unit::EndGameAfterUnitClear(sweep.winner, sweep.progress);
        std::vector<int> deaths;
        for (const auto& unit : units) deaths.push_back(unit->deaths);
        EXPECT_EQ(deaths, sweep.deaths);
    }
}

// A death removes the listeners from the unit's events, so the skill's handlers have to be added
// again each time. Two deaths would show both mistakes: no attack counted if they were lost, more
// than one if they piled up.
TEST(unit, the_skills_action_handlers_outlast_each_death_once) {
    UnitWorld world;
    const Ref<ServedUnit> unit = world.Spawn(FieldType::SOUTH, 10);
    const Ref<ServedUnitSkill> skill = unit->GetObject()->FindComponent<ServedUnitSkill>();
    // The unit has to know the skill before it dies, since that is how its handlers can be put
    // back after the listeners are cleared.
    unit->skillComponents.push_back(skill);
    skill->SetReferenceUnit(unit);
    skill->RegistActionEvent();
    for (int life = 0; life < 2; ++life) {
        unit->Attacked(HitOf(50));
        unit->isDie = false;
        unit->positionState = EPositionState::Battle;
        unit->nowHp = 10;
    }
    EXPECT_EQ(unit->deaths, 2);
    unit->unitActionEvents.OnAttack.Raise();
    EXPECT_EQ(skill->attacks, 1);
    EXPECT_EQ(unit->unitActionEvents.OnGiveAttackDamage.Count(), 1);
}

// A fraction such as 0.13 has no exact float: the stored value lies just below it, so 900 times
// that value is slightly under 117 and would be cut to 116. The tests demand the result of the
// decimal as written, for damage dealt, damage suffered and life stolen alike. Several fractions
// are summed first: 90 × (1 + 0.1 + 0.2) = 117.
TEST(unit, shares_of_damage_take_each_fraction_as_the_decimal_of_its_table) {
    enum class Share { Dealt, Suffered, Stolen };
    struct Exact {
        const char* name;
        Share share;
        int whole;  ///< the row's damage, or the hit
        std::vector<float> fractions;
        int result;
    };
    const Exact cases[] = {
        {"60 at +5 %", Share::Dealt, 60, {0.05f}, 63},
        {"100 at +17 %", Share::Dealt, 100, {0.17f}, 117},
        {"90 at +30 %", Share::Dealt, 90, {0.3f}, 117},
        {"90 at +10 % and +20 %", Share::Dealt, 90, {0.1f, 0.2f}, 117},
        {"pain: 60 at +5 %", Share::Suffered, 60, {0.05f}, 63},
        {"pain: 90 at +10 % and +20 %", Share::Suffered, 90, {0.1f, 0.2f}, 117},
        {"life steal: 13 % of 900", Share::Stolen, 900, {0.13f}, 117},
    };
    for (const Exact& each : cases) {
        SCOPED_TRACE(each.name);
        UnitWorld world;
        const Ref<ServedUnit> attacker = world.Spawn(FieldType::NORTH, 1000, each.whole);
        const Ref<ServedUnit> victim = world.Spawn(FieldType::SOUTH, 2000, 10, {1, 0, 0});
        const Ref<ServedUnit> source = world.Spawn(FieldType::NORTH, 100, 10, {0, 0, 1});
        // The aura takes the net id of a source unit in its arguments, which is why a third unit
        // is spawned on the attacker's side.
        const std::string args = Format("{0}|10", source->NetId());
        for (size_t at = 0; at < each.fractions.size(); ++at) {
            // Each fraction needs its own key, because a repeated key renews the effect instead of
            // adding to it.
            const std::string key = Format("share {0}", at);
            const float fraction = each.fractions[at];
            if (each.share == Share::Dealt) {
                attacker->unitStateCon->ApplyStatusEffect(
                    key, EUnitStatusEffectState::Strengthen | EUnitStatusEffectState::Aura,
                    EUnitStatusEffectApplyType::Percent, 10, fraction, true, args, "");
            } else if (each.share == Share::Suffered) {
                victim->unitStateCon->ApplyStatusEffect(key, EUnitStatusEffectState::Painful,
                                                        EUnitStatusEffectApplyType::Percent, 10, fraction, true, "",
                                                        "");
            } else {
                attacker->unitStateCon->ApplyStatusEffect(key, EUnitStatusEffectState::Blood_AttackDamage,
                                                          EUnitStatusEffectApplyType::Percent, 10, fraction, true, "",
                                                          "");
            }
        }
        // Half of the 1000 hit points are taken away so that the heal has room and is not cut at
        // the maximum.
        attacker->nowHp = 500;
        victim->Attacked(HitOf(each.share == Share::Dealt ? attacker->GetDamage() : each.whole, DamageType::Melee,
                               attacker->GiveAttackDamageCallback()));
        // Stolen life is read from what the attacker gained, the other two shares from what the
        // victim lost.
        EXPECT_EQ(each.share == Share::Stolen ? attacker->nowHp - 500 : 2000 - victim->nowHp, each.result);
    }
}
}  // namespace
}  // namespace duelgate::test
