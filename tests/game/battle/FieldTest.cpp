/*
 * Checks the geometry of the battlefield and what stands on it: tiles, snapping, each side's
 * nexus, placed characters and spell stones, and the search for a free cell. FieldStage builds the
 * map from the scene text, starts its server and steps a frame, after which the static functions
 * of FieldArea and SpellStone answer for that map. SOUTH lies at positive z and looks towards
 * negative z, NORTH the other way round, so many cases come in mirrored pairs. Invalid input is
 * checked together with the number of problems it reports, and TakeProblems empties that list.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/UnitData.h"
#include "platform/animation/Animator.h"
#include "platform/math/Random.h"
#include "platform/replication/ReplicationManager.h"
#include "support/Stage.h"

namespace duelgate::test {

/// The match server of the field's tests: it opens no socket.
class FieldServer : public ReplicationManager {};
// Makes the class known by name, so that the scene text below can create it as a component.
REGISTER_COMPONENT(FieldServer);

namespace {

/// The match scene's field: both halves of 12 × 10 tiles of 2 × 2, centred at z = ±17.
constexpr std::string_view kMap = R"(
Map:
  components:
    FieldServer: {}
    IngameMapGroup:
      playerFields: [South, North]
      portals: [South/Nexus, North/Nexus]
      ingameFieldArea: Grid
  children:
    South:
      components: {PlayerField: {type: SOUTH, portal: Nexus, leftSpellStone: Left, rightSpellStone: Right}}
      children:
        Nexus:
          components: {NetObject: {}, Nexus: {ownerField: SOUTH, portalFx: Portal}}
          children: {Portal: {}}
        Left: {components: {NetObject: {}, SpellStone: {ownerField: SOUTH, position: Left}}}
        Right: {components: {NetObject: {}, SpellStone: {ownerField: SOUTH, position: Right}}}
    North:
      components: {PlayerField: {type: NORTH, portal: Nexus}}
      children:
        Nexus:
          components: {NetObject: {}, Nexus: {ownerField: NORTH, portalFx: Portal, IsCantDestroy: true}}
          children: {Portal: {}}
    Grid:
      components:
        BoxCollider: {size: [24, 0, 20]}
        FieldArea: {tileXcount: 12, tileZcount: 10, fieldGrid: Lines}
      children: {Lines: {}}
)";

struct FieldStage : Stage {
    FieldStage() {
        map = Build(kMap)->FindComponent<IngameMapGroup>();
        // The server sits on the same object as the map group. It is started before the first
        // frame, so the net objects take that frame with a running server.
        map->FindComponent<FieldServer>()->StartServer();
        Frame();
    }

    Ref<IngameMapGroup> map;
};

TEST(Field, TheTilesAndTheHalvesFollowTheScene) {
    FieldStage stage;
    // The box of 24 by 20 is divided by 12 and 10 tiles, which gives 2 both ways; the inverse of
    // the average is therefore 0.5.
    EXPECT_EQ(FieldArea::tileSizeX, 2);
    EXPECT_EQ(FieldArea::tileSizeZ, 2);
    EXPECT_EQ(FieldArea::tileSizeAvg, 2);
    EXPECT_EQ(FieldArea::tileSizeInverseAvg, 0.5f);
    EXPECT_EQ(FieldArea::fieldArea()->TileZCount(), 10);

    const Ref<PlayerField> south = stage.map->GetField(FieldType::SOUTH);
    const Ref<PlayerField> north = stage.map->GetField(FieldType::NORTH);
    EXPECT_EQ(south->GridPos, Vec3(0, 0, 17));
    EXPECT_EQ(north->GridPos, Vec3(0, 0, -17));
    // The camera stands 4.5 nearer to the middle than the grid's centre: 17 - 4.5 = 12.5.
    EXPECT_EQ(south->CamPos, Vec3(0, 0, 12.5f));
    // Rotations are compared by the angle between them, with a small tolerance for rounding.
    EXPECT_NEAR(AngleBetween(south->FieldRot, RotationAbout(kUp, 180)), 0, 0.01);
    EXPECT_NEAR(AngleBetween(north->CamRot, RotationAbout(kUp, 180)), 0, 0.01);
    EXPECT_EQ(north->FieldRot, kNoRotation);
    EXPECT_EQ(FieldArea::GetFieldForward(FieldType::SOUTH), Vec3(0, 0, -1));
    EXPECT_EQ(FieldArea::GetFieldForward(FieldType::NORTH), Vec3(0, 0, 1));
    // NORTH turns a point half way round the vertical axis, so x and z both change sign; for SOUTH
    // it stays as it is.
    EXPECT_EQ(FieldArea::GetFieldBasePos({1, 0, 3}, FieldType::NORTH), Vec3(-1, 0, -3));
    EXPECT_EQ(FieldArea::GetFieldBasePos({1, 0, 3}, FieldType::SOUTH), Vec3(1, 0, 3));
}

TEST(Field, CellsCountFromTheBackOfEachHalfAndComeBack) {
    FieldStage stage;
    struct Case {
        FieldType side;
        int x, y;
        Vec3 position;
    };
    // NORTH's corner is (-12, -27), SOUTH's far corner (12, 27): row 0 is the back edge of each half.
    for (const Case& c : {Case{FieldType::NORTH, 0, 0, {-12, 0, -27}}, Case{FieldType::NORTH, 1, 1, {-10, 0, -25}},
                          Case{FieldType::NORTH, 6, 10, {0, 0, -7}}, Case{FieldType::SOUTH, 0, 0, {12, 0, 27}},
                          Case{FieldType::SOUTH, 1, 1, {10, 0, 25}}, Case{FieldType::SOUTH, 11, 7, {-10, 0, 13}},
                          Case{FieldType::SOUTH, 6, 10, {0, 0, 7}}}) {
        // NORTH counts up from its corner and SOUTH down: cell (11, 7) of SOUTH is 12 - 22 = -10
        // and 27 - 14 = 13. Row 10 is the front edge of the half. The next check takes the same
        // position back to its cell.
        EXPECT_EQ(FieldArea::GetAllocatePosFromGridPos(c.x, c.y, c.side), c.position) << NameOf(c.side) << c.x << c.y;
        EXPECT_EQ(FieldArea::GetGridPosFromAllocatePos(c.position, c.side), IntVector2(c.x, c.y)) << NameOf(c.side);
    }
    // A point inside a tile belongs to the tile's lower corner: 1.5 / 2 = 0.75 gives column 0 and
    // 2.5 / 2 = 1.25 gives row 1.
    EXPECT_EQ(FieldArea::GetGridPosFromAllocatePos({-10.5f, 0, -24.5f}, FieldType::NORTH), IntVector2(0, 1));

    // A side that has no half counts as NORTH, with an error.
    EXPECT_EQ(FieldArea::GetAllocatePosFromGridPos(1, 1, FieldType::NONE), Vec3(-10, 0, -25));
    EXPECT_EQ(stage.TakeProblems().size(), 1);
    // A value outside the enum has no direction at all and gives the zero vector, again with one
    // problem.
    EXPECT_EQ(FieldArea::GetFieldForward(static_cast<FieldType>(7)), Vec3(0));
    EXPECT_EQ(stage.TakeProblems().size(), 1);
}

TEST(Field, ATouchSnapsSoThatTheFootprintStaysOnTheHalf) {
    FieldStage stage;
    struct Case {
        float tilesX;  // From NORTH's corner, 5.2 tiles deep.
        int unitSize;
        float column;
        float row;
    };
    // An even footprint snaps to a tile line, an odd one to a tile's centre, and halves go to the
    // even number: for size 2, 2.5 gives 2 but 3.5 gives 4. For size 1, 3.2 - 0.5 = 2.7 rounds to
    // 3 and gives 3.5. Then half the footprint is kept from the edges: size 2 stays within 1 to
    // 11, and size 3 at 11.9 ends at 12 - 1.5 = 10.5.
    for (const Case& c :
         {Case{2.5f, 2, 2, 5}, Case{3.5f, 2, 4, 5}, Case{3.0f, 1, 2.5f, 5.5f}, Case{3.2f, 1, 3.5f, 5.5f},
          Case{-4, 2, 1, 5}, Case{15, 2, 11, 5}, Case{0.2f, 1, 0.5f, 5.5f}, Case{11.9f, 3, 10.5f, 5.5f}}) {
        // The height of 0.3 must come through unchanged; the snap concerns x and z.
        const Vec3 touch{-12 + c.tilesX * 2, 0.3f, -27 + 5.2f * 2};
        const Vec3 snapped = FieldArea::GetAllocatePositionFromInputPos(FieldType::NORTH, touch, c.unitSize);
        EXPECT_EQ(snapped, Vec3(-12 + c.column * 2, 0.3f, -27 + c.row * 2)) << c.tilesX << " " << c.unitSize;
    }
    // SOUTH snaps in its own half, by its corner of smallest x and z.
    EXPECT_EQ(FieldArea::GetAllocatePositionFromInputPos(FieldType::SOUTH, {0.9f, 0, 30}, 2), Vec3(0, 0, 25));
}

TEST(Field, OnlyAFinitePointOfTheSidesOwnHalfIsOnItsGrid) {
    FieldStage stage;
    // NaN compares false with any bound, so a check that looks for points outside the half would
    // let it through; a point has to be proved inside. The edges themselves count as inside.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        FieldType side;
        Vec3 point;
        bool onGrid;
    };
    for (const Case& c : {
             Case{FieldType::NORTH, {0, 0, -17}, true},
             Case{FieldType::NORTH, {-12, 0, -27}, true},      // The corner.
             Case{FieldType::NORTH, {12, 0, -7}, true},        // The far corner, at the middle of the field.
             Case{FieldType::NORTH, {0, 5, -17}, true},        // The height is the placement's to set.
             Case{FieldType::NORTH, {0, 0, 17}, false},        // The enemy's half.
             Case{FieldType::NORTH, {0, 0, 0}, false},         // Between the halves.
             Case{FieldType::NORTH, {12.01f, 0, -17}, false},  // Off the side.
             Case{FieldType::NORTH, {0, 0, -27.5f}, false},    // Behind the back edge.
             Case{FieldType::NORTH, {nan, 0, -17}, false},
             Case{FieldType::NORTH, {0, 0, -inf}, false},
             Case{FieldType::SOUTH, {-3, 0, 20}, true},
             Case{FieldType::SOUTH, {-3, 0, -20}, false},
             Case{FieldType::SOUTH, {inf, 0, 20}, false},
             Case{FieldType::SOUTH, {0, 0, nan}, false},
             Case{FieldType::NONE, {0, 0, 17}, false},
         }) {
        EXPECT_EQ(FieldArea::IsOnOwnGrid(c.side, c.point), c.onGrid)
            << NameOf(c.side) << " " << c.point.x << " " << c.point.y << " " << c.point.z;
    }
}

TEST(Field, TheGridMovesToAPlayersHalfButKeepsItsCorners) {
    FieldStage stage;
    const Ref<Object> grid = FieldArea::fieldArea()->GetObject();
    EXPECT_TRUE(FieldArea::IsFieldArea(*grid));
    EXPECT_FALSE(FieldArea::IsFieldArea(*stage.map->GetObject()));

    FieldArea::SetFieldAreaTransform(stage.map->GetField(FieldType::SOUTH)->GetObject(), {0, 0, 17});
    EXPECT_EQ(grid->Position(), Vec3(0, 0, 17));
    // The grid object now stands at SOUTH, yet NORTH's cell (1, 1) is where it was before the
    // move: cells are not worked out from the object's present position.
    EXPECT_EQ(FieldArea::GetAllocatePosFromGridPos(1, 1, FieldType::NORTH), Vec3(-10, 0, -25));

    // The child is looked up before it is switched off, so the later checks do not depend on
    // finding an inactive object.
    const Ref<Object> lines = grid->FindChild("Lines");
    FieldArea::SetActiveGrid(false);
    EXPECT_FALSE(lines->IsActive());
    FieldArea::SetActiveGrid(true);
    EXPECT_TRUE(lines->IsActive());
}

TEST(Field, TheMapFindsEachSidesFieldAndNexus) {
    FieldStage stage;
    Ref<PlayerField> field;
    Ref<Nexus> portal;
    ASSERT_TRUE(stage.map->TryGetField(FieldType::NORTH, field));
    EXPECT_EQ(field->type, FieldType::NORTH);
    ASSERT_TRUE(stage.map->TryGetPortal(FieldType::SOUTH, portal));
    EXPECT_TRUE(portal->CompareFieldType(FieldType::SOUTH));
    EXPECT_EQ(field->Portal(), stage.map->GetPortal(FieldType::NORTH));
    // The variable still holds NORTH's field from above. A failed lookup has to clear it, so a
    // caller cannot go on with the old one; the same goes for the portal.
    EXPECT_FALSE(stage.map->TryGetField(FieldType::NONE, field));
    EXPECT_FALSE(field);
    EXPECT_FALSE(stage.map->TryGetPortal(FieldType::NONE, portal));
    EXPECT_FALSE(portal);
    EXPECT_EQ(IngameMapGroup::OfMatch(), stage.map);
}

TEST(Field, AMapWithoutAnimatorsStillKnowsWhetherItsGatewayIsOpen) {
    FieldStage stage;
    stage.map->GateWayOpen(1);
    EXPECT_TRUE(stage.map->isGateWayOpened());
    // Opening twice and closing once leaves the gateway closed, so the state is a plain flag and
    // not a count.
    stage.map->GateWayOpen(1);
    stage.map->GateWayClose(1);
    EXPECT_FALSE(stage.map->isGateWayOpened());
}

NAMED_ENUM(NexusEvent, GameEnd, Damaged);

struct NexusCase {
    bool cantDestroy;
    int startHp;
    int setHp;
    bool isDmg;
    int endHp;
    std::vector<NexusEvent> events;
};

TEST(Field, TheNexusEndsTheGameBelowOneUnlessItMustNotFall) {
    FieldStage stage;
    // At 0 with damage the end of the game is announced before the damage. Without damage -3 is
    // stored as it is and just the end is announced. A nexus that must not fall stops at 5 here: 3
    // and 4 both become 5, while 6 stays.
    for (const NexusCase& c : {
             NexusCase{false, 10, 0, true, 0, {NexusEvent::GameEnd, NexusEvent::Damaged}},
             NexusCase{false, 10, -3, false, -3, {NexusEvent::GameEnd}},
             NexusCase{false, 10, 9, true, 9, {NexusEvent::Damaged}},
             NexusCase{false, 10, 1, false, 1, {}},
             NexusCase{true, 10, 3, true, 5, {NexusEvent::Damaged}},
             NexusCase{true, 10, 4, false, 5, {}},
             NexusCase{true, 10, 6, true, 6, {NexusEvent::Damaged}},
         }) {
        // In the scene NORTH's nexus is the one marked IsCantDestroy, so the case's flag picks the
        // side.
        const Ref<Nexus> nexus = stage.map->GetPortal(c.cantDestroy ? FieldType::NORTH : FieldType::SOUTH);
        nexus->SetStartNexusHp(c.startHp);
        EXPECT_EQ(nexus->MaxHp(), c.startHp);
        std::vector<NexusEvent> events;
        nexus->onGameEnd.Add(stage.map.Get(), [&] { events.push_back(NexusEvent::GameEnd); });
        nexus->onNexusDamaged.Add(stage.map.Get(), [&](Ref<Nexus> damaged) {
            EXPECT_EQ(damaged, nexus);
            events.push_back(NexusEvent::Damaged);
        });
        nexus->SetNexusHp(c.setHp, c.isDmg);
        EXPECT_EQ(nexus->NowHp(), c.endHp) << c.setHp;
        EXPECT_EQ(nexus->MaxHp(), c.startHp);
        EXPECT_EQ(events, c.events) << c.setHp;
        // The same two nexuses serve all the cases. The handlers refer to this round's local list,
        // so they have to be removed before it goes out of scope.
        nexus->onGameEnd.RemoveAll();
        nexus->onNexusDamaged.RemoveAll();
    }
}

TEST(Field, AHalfKeepsItsPlacedCharactersInOrderAndCountsTheLockedOnes) {
    FieldStage stage;
    const auto place = [&] { return stage.Build("Unit: {components: {Character: {}}}")->FindComponent<Character>(); };
    // Three characters cover the kinds that are counted: one locked, one with a free lock and one
    // with neither.
    const Ref<Character> locked = place();
    locked->isLocked = true;
    const Ref<Character> freed = place();
    freed->SyncSetFreeLockCount(1, false);
    const Ref<Character> loose = place();
    const Ref<PlayerField> field = stage.map->GetField(FieldType::SOUTH);
    for (const Ref<Character>& character : {locked, freed, loose, locked}) field->AddAllocatedCharacter({character});
    EXPECT_EQ(field->GetAllocatedCharacterCount(), 4);
    // The locked character is in the list twice and counts twice, which gives 2; with true the one
    // with the free lock is added, which gives 3.
    EXPECT_EQ(field->GetLockedAllocatedCharacterCount(false), 2);
    EXPECT_EQ(field->GetLockedAllocatedCharacterCount(true), 3);

    // Only the first record of a character that is listed twice goes.
    field->RemoveAllocatedCharacter(*locked);
    std::vector<Ref<Character>> left;
    for (const AlloctedCharacterInfo& info : field->GetAllocatedCharacters()) left.push_back(info.character);
    EXPECT_EQ(left, (std::vector<Ref<Character>>{freed, loose, locked}));
    // Removing a character that was never placed changes nothing.
    field->RemoveAllocatedCharacter(*place());
    EXPECT_EQ(field->GetAllocatedCharacterCount(), 3);
    Unit::Release();
    stage.TakeProblems();  // the free lock goes to no client
}

TEST(Field, ASideTakesItsFreeStonesLeftFirstAndFreesOneByCasting) {
    FieldStage stage;
    const Ref<SpellStone> left = SpellStone::GetSpellStone(FieldType::SOUTH, ESpellStonePosition::Left);
    const Ref<SpellStone> right = SpellStone::GetSpellStone(FieldType::SOUTH, ESpellStonePosition::Right);
    ASSERT_TRUE(left && right);
    EXPECT_FALSE(SpellStone::GetSpellStone(FieldType::SOUTH, ESpellStonePosition::None));
    EXPECT_FALSE(SpellStone::GetSpellStone(FieldType::NORTH, ESpellStonePosition::Left));  // Its field has none.
    EXPECT_FALSE(SpellStone::GetSpellStone(FieldType::NONE, ESpellStonePosition::Left));   // No such field.
    EXPECT_TRUE(stage.TakeProblems().empty());
    // Asking for None or for a side without stones is quietly answered with nothing, but a
    // position outside the enum reports a problem.
    EXPECT_FALSE(SpellStone::GetSpellStone(FieldType::SOUTH, static_cast<ESpellStonePosition>(5)));
    EXPECT_EQ(stage.TakeProblems().size(), 1);

    Ref<SpellStone> free;
    // Looking for a free stone does not take it: the side still counts as having no spell until
    // SetSpell is called.
    ASSERT_TRUE(SpellStone::TryGetAllocatableSpellStone(FieldType::SOUTH, free));
    EXPECT_EQ(free, left);
    EXPECT_FALSE(SpellStone::IsAllocatedSpell(FieldType::SOUTH));

    left->SetSpell("S0003", 7, 3.5f);
    EXPECT_EQ(left->spellKey.Get(), "S0003");
    EXPECT_EQ(left->level, 7);
    EXPECT_EQ(left->spellArea, 3.5f);
    EXPECT_TRUE(SpellStone::IsAllocatedSpell(FieldType::SOUTH));
    ASSERT_TRUE(SpellStone::TryGetAllocatableSpellStone(FieldType::SOUTH, free));
    EXPECT_EQ(free, right);
    right->SetSpell("S0001", 1, 2);
    // With both stones taken the lookup fails and clears the variable, which held the right stone
    // until then.
    EXPECT_FALSE(SpellStone::TryGetAllocatableSpellStone(FieldType::SOUTH, free));
    EXPECT_FALSE(free);

    // Use hands out the key and frees the stone in one step, so a second call gives None. The left
    // stone is then offered again while the right one stays taken.
    EXPECT_EQ(left->Use(), "S0003");
    EXPECT_TRUE(left->isAllocatable());
    EXPECT_EQ(left->level, 7);  // A freed stone keeps its level and area.
    EXPECT_EQ(left->Use(), "None");
    ASSERT_TRUE(SpellStone::TryGetAllocatableSpellStone(FieldType::SOUTH, free));
    EXPECT_EQ(free, left);

    // Without a side of the signed-in user, this client plays south.
    EXPECT_EQ(SpellStone::GetMySpellStoneAtClient(ESpellStonePosition::Right), right);
    EXPECT_TRUE(SpellStone::IsMySpellStone(left->GetObject()));
    EXPECT_FALSE(SpellStone::IsMySpellStone(stage.Build("Rock: {}")));
    EXPECT_FALSE(SpellStone::IsMySpellStone(nullptr));
}

// Fills in the fields that the cases of the placement search vary; the rest keep their defaults.
CharacterData Unit_(std::string key, float attackRange, float moveSpeed) {
    CharacterData data;
    data.unitKey = std::move(key);
    data.attackRange = attackRange;
    data.moveSpeed = moveSpeed;
    return data;
}

TEST(Field, AComputersPlacementLooksForAFreeCellFromItsUnitsRow) {
    // A plain stage without a map is enough, because the search gets the grid's size as arguments.
    Stage stage;
    // The fixed seed makes a run repeatable, as the search draws on the random source.
    Random random(7);
    struct Case {
        CharacterData unit;
        int startRow;
        std::vector<int> rows;  // In the order searched, on a grid of 12 × 10 that is full.
    };
    // Rows go in steps of 2. A melee unit of speed 2.5 starts at 5 - 2 = 3, walks forward 3, 5, 7,
    // 9 and then back 3, 1. A ranged one walks back first. The start is brought inside the half
    // before the step back: 15 becomes 9 and then 7, whereas stepping back first would leave it at
    // 9.
    for (const Case& c : {
             Case{Unit_("C0003", 1, 3.0f),
                  5,
                  {1, 3, 5, 7, 9, 1}},  // A fast melee unit goes back 4; each walk tries the start.
             Case{Unit_("C0003", 1, 2.5f), 5, {3, 5, 7, 9, 3, 1}},  // A slower one 2.
             Case{Unit_("C0003", 1, 2.0f), 5, {5, 7, 9, 5, 3, 1}},
             Case{Unit_("C2002", 1, 3.0f), 5, {5, 7, 9, 5, 3, 1}},  // A building stays.
             Case{Unit_("C0005", 5, 2.0f), 5, {3, 1, 3, 5, 7, 9}},  // A ranged unit goes back 2, then looks back first.
             Case{Unit_("C0005", 5, 2.0f), 15, {7, 5, 3, 1, 7, 9}},  // The start row stays inside the half.
         }) {
        std::vector<int> rows;
        const auto none = FieldArea::TryGetRandomGridPos(random, c.startRow, c.unit, 12, 10, [&](int x, int z) {
            EXPECT_TRUE(x >= 1 && x <= 11) << x;
            // Several columns may be tried in a row, so a row is noted when it differs from the
            // last one noted. Returning false calls the cell taken, which drives the search
            // through to its end and an empty result.
            if (rows.empty() || rows.back() != z) rows.push_back(z);
            return false;
        });
        EXPECT_FALSE(none);
        EXPECT_EQ(rows, c.rows) << c.unit.unitKey << " " << c.unit.moveSpeed << " " << c.startRow;
    }

    // The first free cell wins; the narrow order of the two wide buildings keeps to columns 3 to 8.
    const auto cell = FieldArea::TryGetRandomGridPos(random, 5, Unit_("C0003", 1, 2.0f), 12, 10,
                                                     [](int x, int z) { return z == 7 && x == 4; });
    EXPECT_EQ(cell, IntVector2(4, 7));
    // The columns depend on random draws, so the bounds are checked over twenty searches. The
    // counter shows that cells were really tried, since the check inside the callback would pass
    // if it were never called.
    for (int i = 0; i < 20; ++i) {
        int columns = 0;
        FieldArea::TryGetRandomGridPos(random, 5, Unit_("C2005", 1, 0), 12, 10, [&](int x, int) {
            EXPECT_TRUE(x >= 3 && x <= 8) << x;
            ++columns;
            return false;
        });
        EXPECT_GT(columns, 0);
    }
}

TEST(Field, TheRecordsKeepAStonesPlaceAsACell) {
    Stage stage;
    for (const auto& [pos, cell] : {std::pair{ESpellStonePosition::Left, Vec2(-1, 0)},
                                    {ESpellStonePosition::Right, Vec2(1, 0)},
                                    {ESpellStonePosition::None, Vec2(0, 0)}}) {
        // The side is kept in x as -1, 1 or 0, and the next line reads it back.
        EXPECT_EQ(SpellStone::GetGridPosFromAllocatePos(pos), cell);
        EXPECT_EQ(SpellStone::GetAllocatePosFromGridPos(cell), pos);
    }
    EXPECT_TRUE(stage.TakeProblems().empty());
    // The cell (0, 0) is a valid None and reports nothing; (0, 1) belongs to no stone, so it also
    // gives None but with a problem.
    EXPECT_EQ(SpellStone::GetAllocatePosFromGridPos({0, 1}), ESpellStonePosition::None);
    EXPECT_EQ(stage.TakeProblems().size(), 1);
}

}  // namespace
}  // namespace duelgate::test
