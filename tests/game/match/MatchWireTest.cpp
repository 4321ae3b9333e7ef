#include <string>

#include <gmock/gmock.h>

#include "game/match/MatchWorld.h"
#include "platform/replication/Wire.h"

namespace duelgate::test {
namespace {

std::string InitialBytes(const Replicated& part) {
    WireWriter writer;
    part.GetSyncedState().WriteInitial(writer);
    return writer.Bytes();
}

TEST(match, notifier_and_side_state_travel_in_their_order_and_forms) {
    MatchWorld world;
    world.notifier->nowTurn = 300;
    world.notifier->turnType = EStateType::MonsterPhase;
    world.notifier->isLastOffence = true;
    // The turn packed in two bytes, the state in four, then the two flags.
    EXPECT_EQ(InitialBytes(*world.notifier), std::string("\xF1\x3C\x42\x00\x00\x00\x00\x01", 8));

    PlayerInfo& side = *world.north;
    side.deckCardCount = 25;
    side.id = "ab";
    side.ServerChangeMaxAllocateUnitCount(5);
    side.SetIntroEnd(true);
    side.SetHaveCost(250);
    side.income = 30;
    // Packed counts, the id with its 16-bit length, the side in four bytes, the flag, then cost and income.
    EXPECT_EQ(InitialBytes(side), std::string("\x19\x02\x00"
                                              "ab"
                                              "\xFF\xFF\xFF\xFF\x05\x05\x01\xF1\x0A\x1E",
                                              15));
}

}  // namespace
}  // namespace duelgate::test
