/*
 * Puts one living character at the origin and probes points around it, to find where
 * AllocateHelper starts to accept a placement.
 */
#include <gtest/gtest.h>

#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/UnitFixture.h"
#include "game/match/AllocateHelper.h"
#include "game/match/ClientMatchScene.h"

namespace duelgate::test {
namespace {

TEST(match, a_placement_needs_a_tile_and_a_half_of_clearance_from_every_living_character) {
    UnitWorld world;
    const Ref<Character> character = PlaceStandbyCharacter(world.stage, FieldType::SOUTH, {0, 0, 0});
    Replication::Spawn(character->GetObject());
    world.stage.TakeProblems();

    const float clearance = FieldArea::tileSizeAvg * 1.415f;
    EXPECT_FALSE(AllocateHelper::CheckAllocateable({clearance - 0.01f, 0, 0}));
    // Height counts towards the distance as well, so a point straight above is refused too.
    EXPECT_FALSE(AllocateHelper::CheckAllocateable({0, clearance - 0.01f, 0}));
    // The limit itself is accepted; only a shorter distance is refused.
    EXPECT_TRUE(AllocateHelper::CheckAllocateable({clearance, 0, 0}));
    EXPECT_TRUE(AllocateHelper::CheckAllocateable({0, 0, -clearance - 0.01f}));

    character->isDie = true;
    EXPECT_TRUE(AllocateHelper::CheckAllocateable({0.5f, 0, 0}));
    // Alive again, so that the next check rests on the network state alone.
    character->isDie = false;
    character->SetNetworkActive(false);
    EXPECT_TRUE(AllocateHelper::CheckAllocateable({0.5f, 0, 0}));
    world.stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
