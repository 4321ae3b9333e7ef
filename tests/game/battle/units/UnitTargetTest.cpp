/*
 * Checks how a unit picks its target and how the static range queries of Unit filter, sort and
 * rank what they find. Field puts a south-side finder into a fresh world; the tests spawn units
 * around it at chosen positions and compare the answer with the expected handles. Choosing takes
 * three steps in a fixed order: set the order, refresh the list of enemies in sight, then choose
 * from that list. The queries need no such steps: they write into a vector or reference that the
 * caller passes in, and their return value tells whether the search succeeded.
 */
#include <gmock/gmock.h>

#include "UnitFixture.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/GameHelper.h"
#include "platform/assets/Assets.h"
#include "platform/scene/Template.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Order = Unit::ETargetChangeOrder;

struct Field : UnitWorld {
    Field() : finder(Spawn(FieldType::SOUTH, 100)) {}

    /// Lists the enemies in sight and chooses.
    Ref<Unit> Choose(Order order) {
        finder->SetFirstPriorityTarget(order);
        // The list is a snapshot, so it is refreshed before the choice; a unit spawned since the
        // last refresh would not be in it.
        finder->UpdateTargetList();
        finder->TargetInitialize();
        return finder->Target();
    }

    Ref<ServedUnit> finder;
};

TEST(unit, targets_follow_the_order) {
    {
        Field field;
        const auto first = field.Spawn(FieldType::NORTH, 100, 10, {3, 0, 0});
        field.Spawn(FieldType::NORTH, 100, 10, {-3, 0, 0});
        EXPECT_EQ(field.Choose(Order::Nearest), first) << "of two as near, the one listed first";
    }
    {
        Field field;
        // The building has the lowest hp, 1 against 30 and 60, so it would win if buildings
        // counted. The weak unit also stands farther off than the one with 60, 5 against 2, so
        // distance cannot explain the result.
        const auto building = field.Spawn(FieldType::NORTH, 1, 10, {1, 0, 0});
        building->IsBuilding = true;
        const auto weak = field.Spawn(FieldType::NORTH, 30, 10, {5, 0, 0});
        field.Spawn(FieldType::NORTH, 60, 10, {2, 0, 0});
        EXPECT_EQ(field.Choose(Order::HpLess), weak) << "never a building";
    }
    {
        Field field;
        field.Spawn(FieldType::NORTH, 100, 10, {5, 0, 0});
        const auto near = field.Spawn(FieldType::NORTH, 100, 10, {2, 0, 0});
        EXPECT_EQ(field.Choose(Order::IsBuilding), near) << "without a building, the nearest";
    }
    {
        Field field;
        const auto near = field.Spawn(FieldType::NORTH, 100, 10, {2, 0, 0});
        const auto far = field.Spawn(FieldType::NORTH, 100, 10, {6, 0, 0});
        EXPECT_EQ(field.Choose(Order::Furthermost), far);
        (void)near;
    }
    {
        Field field;
        // Unlike IsBuilding, this order does not fall back to the nearest enemy: with an ordinary
        // unit alone in sight the target stays empty.
        field.Spawn(FieldType::NORTH, 100, 10, {2, 0, 0});
        EXPECT_FALSE(field.Choose(Order::Nexus));
    }
}

TEST(unit, the_target_list_holds_targetable_enemies_in_sight) {
    Field field;
    const auto enemy = field.Spawn(FieldType::NORTH, 100, 10, {5, 0, 0});
    // A unit of no side counts as an enemy of the finder.
    const auto monster = field.Spawn(FieldType::NONE, 100, 10, {0, 0, 5});
    // Left out for its side. The next one is left out for its distance: 22 is beyond sight, 5 is
    // not.
    field.Spawn(FieldType::SOUTH, 100, 10, {1, 0, 0});
    field.Spawn(FieldType::NORTH, 100, 10, {22, 0, 0});
    const auto parked = field.Spawn(FieldType::NORTH, 100, 10, GameHelper::OffenceStayPos);
    field.finder->UpdateTargetList();
    EXPECT_THAT(field.finder->TargetList(), ElementsAre(enemy, monster));

    // Hiding changes neither the place nor the side of the enemy, yet the next refresh drops it
    // from the list.
    enemy->unitStateCon->ApplyStatusEffect("hide", EUnitStatusEffectState::Invisible, EUnitStatusEffectApplyType::Fixed,
                                           10, 0, true, "", "");
    field.finder->UpdateTargetList();
    EXPECT_THAT(field.finder->TargetList(), ElementsAre(monster));
    EXPECT_FALSE(parked->IsTargetable());
}

TEST(unit, a_current_target_stays_while_it_is_as_good) {
    {
        Field field;
        const auto current = field.Spawn(FieldType::NORTH, 100, 10, {0, 0, 4});
        field.finder->SetTarget(current);
        field.Spawn(FieldType::NORTH, 100, 10, {4, 0, 0});
        EXPECT_EQ(field.Choose(Order::Nearest), current) << "as near as the new nearest";
    }
    {
        // With only a building to choose from, a living target stays under MaxHpLess.
        Field field;
        const auto current = field.Spawn(FieldType::NORTH, 100, 10, {30, 0, 0});
        field.finder->SetTarget(current);
        const auto building = field.Spawn(FieldType::NORTH, 10, 10, {2, 0, 0});
        building->IsBuilding = true;
        EXPECT_EQ(field.Choose(Order::MaxHpLess), current);
        // The flag is up after a choice that kept the target, so it cannot be read as a sign that
        // the target was replaced.
        EXPECT_TRUE(field.finder->changedFirstPriorityTarget);
    }
    {
        Field field;
        // This order goes by hp, so 50 at distance 5 replaces 100 at distance 3.
        const auto current = field.Spawn(FieldType::NORTH, 100, 10, {3, 0, 0});
        field.finder->SetTarget(current);
        const auto smaller = field.Spawn(FieldType::NORTH, 50, 10, {5, 0, 0});
        EXPECT_EQ(field.Choose(Order::MaxHpLess), smaller);
        EXPECT_THAT(field.finder->TargetList(), ElementsAre(smaller)) << "the replaced target leaves the list";
    }
    {
        Field field;
        // A unit of the finder's own side is not accepted: the target reads empty afterwards.
        const auto ally = field.Spawn(FieldType::SOUTH, 100, 10, {3, 0, 0});
        field.finder->SetTarget(ally);
        EXPECT_FALSE(field.finder->Target());
    }
}

TEST(unit, range_queries_filter_by_find_type) {
    Field field;
    const auto enemy = field.Spawn(FieldType::NORTH, 100, 10, {2, 0, 0});
    const auto ally = field.Spawn(FieldType::SOUTH, 50, 10, {0, 0, 2});
    // With 40 of 50 hp the ally counts as damaged, which the last filter below asks for.
    ally->nowHp = 40;
    const auto hidden = field.Spawn(FieldType::NORTH, 100, 10, {-2, 0, 0});
    hidden->unitStateCon->ApplyStatusEffect("hide", EUnitStatusEffectState::Invisible,
                                            EUnitStatusEffectApplyType::Fixed, 10, 0, true, "", "");
    const auto stone = field.Spawn(FieldType::NORTH, 100, 10, {0, 0, -2});
    stone->IsSpellStone = true;
    field.Spawn(FieldType::NORTH, 100, 10, {9, 0, 0});

    std::vector<Ref<Unit>> found;
    // An empty filter takes both sides but still leaves out the finder, hidden units and spell
    // stones. The last enemy, at 9, is out of range.
    EXPECT_TRUE(Unit::TryFindUnitAtRangeFromUnit(*field.finder, 3, found, EUnitFindType{}));
    EXPECT_THAT(found, UnorderedElementsAre(enemy, ally));
    // Each query replaces what found held before. IncludeInvisivleUnit adds the hidden unit to the
    // enemies, while the spell stone stays out.
    Unit::TryFindUnitAtRangeFromUnit(*field.finder, 3, found,
                                     EUnitFindType::Enemy | EUnitFindType::IncludeInvisivleUnit);
    EXPECT_THAT(found, UnorderedElementsAre(enemy, hidden));
    // The conditions add up: IncludeFinder lets the finder in, but at full hp it fails Damaged,
    // which leaves the ally.
    Unit::TryFindUnitAtRangeFromUnit(*field.finder, 3, found,
                                     EUnitFindType::OurSide | EUnitFindType::IncludeFinder | EUnitFindType::Damaged);
    EXPECT_THAT(found, ElementsAre(ally));
    // A query that finds nothing empties the vector instead of leaving the earlier result in it.
    EXPECT_FALSE(Unit::TryFindUnitAtRangeFromPos(FieldType::SOUTH, {20, 0, 20}, 3, found, EUnitFindType::Enemy));
    EXPECT_THAT(found, IsEmpty());
    EXPECT_TRUE(Unit::IsExistTargetAtRangeFromUnit(*field.finder, 3, EUnitFindType::Enemy));
}

TEST(unit, reach_decides_melee_and_ranged) {
    struct Reach {
        float tiles;
        bool melee, ranged;
    };
    // The bounds leave a gap: 3 is still melee and 4 is already ranged, while 3.5 is neither, so a
    // unit can match none of the two types.
    for (const Reach& each : {Reach{3, true, false}, Reach{3.5f, false, false}, Reach{4, false, true}}) {
        SCOPED_TRACE(each.tiles);
        Field field;
        const auto target = field.Spawn(FieldType::NORTH, 100, 10, {1, 0, 0});
        // The row is copied and replaced through SetData, so other holders of the old row do not
        // see the changed range. The range that counts is the target's, not the finder's.
        auto row = std::make_shared<UnitData>(*target->data);
        row->attackRange = each.tiles;
        target->SetData(row);
        EXPECT_EQ(Unit::CompareToUnitFindType(*field.finder, *target, EUnitFindType::MeleeUnit), each.melee);
        EXPECT_EQ(Unit::CompareToUnitFindType(*field.finder, *target, EUnitFindType::RangeUnit), each.ranged);
    }
}

TEST(unit, sorted_queries_sort_only_when_they_found_more) {
    Field field;
    const auto a = field.Spawn(FieldType::NORTH, 90, 10, {1, 0, 0}, "C0003");
    const auto b = field.Spawn(FieldType::NORTH, 30, 10, {0, 0, 1}, "C0001");
    const auto c = field.Spawn(FieldType::NORTH, 60, 10, {-1, 0, 0}, "C0002");
    std::vector<Ref<Unit>> found;
    ASSERT_TRUE(Unit::TryFindUnitAtRangeFromUnit(*field.finder, 3, found, EUnitFindType::Enemy));
    // Kept apart because the later calls overwrite found.
    const std::vector<Ref<Unit>> hitOrder = found;

    // The argument after the range limits how many units come back. With three found and three
    // allowed the hp order is not applied, so a caller cannot rely on the result being sorted.
    Unit::TryFindSortedUnitAtRangeFromUnit(*field.finder, 3, 3, found, EUnitFindType::Enemy,
                                           EUnitSortOrderType::HpAscending);
    EXPECT_EQ(found, hitOrder);
    // Three were found and two are allowed, so the units are sorted before the cut: of 30, 60 and
    // 90 the first two remain.
    Unit::TryFindSortedUnitAtRangeFromUnit(*field.finder, 3, 2, found, EUnitFindType::Enemy,
                                           EUnitSortOrderType::HpAscending);
    EXPECT_THAT(found, ElementsAre(b, c));
    Unit::TryFindSortedUnitAtRangeFromUnit(*field.finder, 3, 1, found, EUnitFindType::Enemy,
                                           EUnitSortOrderType::HpDescending);
    EXPECT_THAT(found, ElementsAre(b)) << "by key";
    // One draw could give two different units by luck, so it is repeated.
    for (int round = 0; round < 20; ++round) {
        Unit::TryFindSortedUnitAtRangeFromUnit(*field.finder, 3, 2, found, EUnitFindType::Enemy,
                                               EUnitSortOrderType::Random);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_NE(found[0], found[1]);
    }
    EXPECT_FALSE(Unit::TryFindSortedUnitAtRangeFromUnit(*field.finder, 3, 2, found, EUnitFindType::OurSide,
                                                        EUnitSortOrderType::Random));
    (void)a;
}

TEST(unit, the_crowd_query_picks_the_first_character_with_the_most_units_around) {
    Field field;
    // The wiring of unitStateCon matters here: one character is hidden below by a status effect
    // applied through it.
    field.stage.AddAsset("Template", "ServedCharacter", R"(
layer: Unit
components:
  NetObject: {}
  Character: {unitStateCon: .}
  UnitStateController: {refUnit: .}
  CapsuleCollider: {radius: 0.5, rise: 1}
)");
    const auto character = [&](Vec3 position) {
        const Ref<Object> object = MakeCopy(Assets::Find<Template>("ServedCharacter")->Root(), position, kNoRotation);
        Replication::Spawn(object);
        const Ref<Character> made = object->FindComponent<Character>();
        // The copy comes from the template and not from the world's Spawn, so the test itself sets
        // its side, life, hp and battle position.
        made->ownerFieldType = FieldType::SOUTH;
        made->SetNetworkActive(true);
        made->isDie = false;
        made->nowHp = 10;
        made->positionState = EPositionState::Battle;
        return made;
    };
    // Enemies within 3 of each character: one, two, two (a tie, listed later) and three (but it is hidden).
    const Ref<Character> one = character({0, 0, 10});
    const Ref<Character> two = character({20, 0, 10});
    const Ref<Character> tie = character({40, 0, 10});
    const Ref<Character> hidden = character({-20, 0, 10});
    hidden->unitStateCon->ApplyStatusEffect("hide", EUnitStatusEffectState::Invisible,
                                            EUnitStatusEffectApplyType::Fixed, 10, 0, true, "", "");
    // The characters stand 20 apart and the range is 3, so no enemy is counted for two of them.
    for (const Vec3 enemy : {Vec3(1, 0, 10), Vec3(21, 0, 10), Vec3(19, 0, 10), Vec3(41, 0, 10), Vec3(39, 0, 10),
                             Vec3(-21, 0, 10), Vec3(-19, 0, 10), Vec3(-20, 0, 11)}) {
        field.Spawn(FieldType::NORTH, 100, 10, enemy);
    }
    field.stage.TakeProblems();
    struct Ask {
        int minTargetCount;
        bool answer;
    };
    // The best visible count is 2, so a minimum of 1 or 2 is met and 3 is not. Because found is
    // filled either way, a caller must go by the return value and not by found.
    for (const Ask& ask : {Ask{1, true}, Ask{2, true}, Ask{3, false}}) {
        Ref<Character> found;
        EXPECT_EQ(
            Unit::TryFindUnitAtMostUnitsNearby(FieldType::SOUTH, 3, EUnitFindType::Enemy, found, ask.minTargetCount),
            ask.answer)
            << ask.minTargetCount;
        EXPECT_EQ(found, two) << "handed back even when too few are around";
    }
    // Around a point there is no finder to leave out: each visible character counts itself, and the first stays.
    Ref<Character> found;
    EXPECT_TRUE(Unit::TryFindUnitAtMostUnitsNearby(FieldType::SOUTH, 3, EUnitFindType::OurSide, found, 1));
    EXPECT_EQ(found, one);
    EXPECT_FALSE(Unit::TryFindUnitAtMostUnitsNearby(FieldType::SOUTH, 3, EUnitFindType::OurSide, found, 2));
    (void)tie;
}

TEST(unit, a_straight_query_looks_ahead_of_the_finder) {
    Field field;
    // The finder looks along positive z. The strip is 2 wide and 6 long, so 4 ahead is inside,
    // while 4 behind and 5 to the side are not.
    const auto ahead = field.Spawn(FieldType::NORTH, 100, 10, {0, 0, 4});
    field.Spawn(FieldType::NORTH, 100, 10, {0, 0, -4});
    field.Spawn(FieldType::NORTH, 100, 10, {5, 0, 4});
    std::vector<Ref<Unit>> found;
    EXPECT_TRUE(Unit::TryFindUnitAtStraightRangeFromUnit(*field.finder, 2, 6, found, EUnitFindType::Enemy));
    EXPECT_THAT(found, ElementsAre(ahead));
}

TEST(unit, the_most_forward_unit_depends_on_the_side) {
    Field field;
    // For the north side forward means a higher z, so 2 is ahead of -8; for the south side it is
    // the reverse. Without a side there is no direction, and the query fails.
    const auto back = field.Spawn(FieldType::NORTH, 100, 10, {0, 0, -8});
    const auto front = field.Spawn(FieldType::NORTH, 100, 10, {0, 0, 2});
    const std::vector<Ref<Unit>> units{back, front};
    Ref<Unit> found;
    EXPECT_TRUE(Unit::TryFindMostForwardUnitInUnits(FieldType::NORTH, units, found));
    EXPECT_EQ(found, front);
    EXPECT_TRUE(Unit::TryFindMostBackwardUnitInUnits(FieldType::NORTH, units, found));
    EXPECT_EQ(found, back);
    EXPECT_TRUE(Unit::TryFindMostForwardUnitInUnits(FieldType::SOUTH, units, found));
    EXPECT_EQ(found, back);
    EXPECT_FALSE(Unit::TryFindMostForwardUnitInUnits(FieldType::NONE, units, found));
}

TEST(unit, the_combined_id_splits_again) {
    Field field;
    const auto other = field.Spawn(FieldType::NORTH, 100, 10, {3, 0, 0});
    // Both net ids are packed into one 32-bit number, so neither may outgrow its part if the two
    // getters are to return them unchanged.
    const uint32_t combined = Unit::CombineAttackerAndTargetId(*field.finder, *other);
    EXPECT_EQ(Unit::GetAttackerId(combined), field.finder->NetId());
    EXPECT_EQ(Unit::GetTargetId(combined), other->NetId());
    // SetTarget also takes a net id and resolves it to the unit.
    field.finder->SetTarget(Unit::GetTargetId(combined));
    EXPECT_EQ(field.finder->Target(), other);
}

}  // namespace
}  // namespace duelgate::test
