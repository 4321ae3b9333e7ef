/*
 * Checks the state that each side carries through a match: its look-up, cost, unit limit, refunds,
 * phase-end flags and surrender. The tests build a MatchWorld, which supplies both sides, the
 * notifier, the settings and a stage, then set fields by hand, call a side and read it back. Calls
 * that depend on the turn take it from the notifier, so it is set before them, and delayed effects
 * arrive only as the stage runs. Costs registered for a refund are whole points, while held costs
 * and refunds are tenths of a point.
 */
#include <vector>

#include <gmock/gmock.h>

#include "game/battle/units/Character.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/MatchWorld.h"
#include "platform/replication/Replication.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;

// Reads the turns from fromTurn up to fromTurn + count - 1. Several callers include a turn before
// or after the refund, so that one paid too early or too late shows where a 0 is expected.
std::vector<int> ServerRefunds(const PlayerInfo& side, int fromTurn, int count) {
    std::vector<int> amounts;
    for (int turn = fromTurn; turn < fromTurn + count; ++turn) amounts.push_back(side.GetServerIncomeByTurn(turn));
    return amounts;
}

TEST(match, side_look_ups_answer_north_south_and_the_signed_in_user_else_south) {
    MatchWorld world;
    UserInfo::Instance().Id = "me";
    EXPECT_EQ(PlayerInfo::GetPlayerInfo(FieldType::NORTH)->fieldType, FieldType::NORTH);
    // NONE belongs to no side: this look-up returns an empty reference and the Try form returns
    // false, so a caller must test before it dereferences.
    EXPECT_FALSE(PlayerInfo::GetPlayerInfo(FieldType::NONE));
    Ref<PlayerInfo> none;
    EXPECT_FALSE(PlayerInfo::TryGetPlayerInfo(FieldType::NONE, none));
    EXPECT_EQ(PlayerInfo::GetMyFieldType(), FieldType::SOUTH);

    world.north->id = "me";
    EXPECT_EQ(PlayerInfo::GetMyFieldType(), FieldType::NORTH);
    EXPECT_EQ(PlayerInfo::GetPlayerInfoToId("me"), world.north);
}

TEST(match, standby_start_pays_income_and_refunds_and_raises_the_limit_on_even_turns_to_14) {
    MatchWorld world;
    PlayerInfo& side = *world.south;
    side.ServerChangeMaxAllocateUnitCount(5);
    side.SetHaveCost(50);
    side.AddServerIncomeByTurn(2, 3);
    std::vector<int> costs;
    std::vector<int> limits;
    for (int turn = 1; turn <= 16; ++turn) {
        // GiveTurnResources takes no turn, so the notifier must hold the new one before the call.
        world.notifier->nowTurn = turn;
        side.GiveTurnResources();
        costs.push_back(side.HaveCost());
        limits.push_back(side.MaxAllocateUnitCount);
    }
    // Income 0 becomes the increase cost of 3 points; turns 2 to 6 also pay a refund of 6 tenths each.
    EXPECT_THAT(std::vector(costs.begin(), costs.begin() + 7), ElementsAre(80, 116, 152, 188, 224, 260, 290));
    // From 5, the limit gains one on turns 2, 4, 6, 8 and 10, then holds at 10 although turns 12,
    // 14 and 16 are even too.
    EXPECT_THAT(limits, ElementsAre(5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 10, 10, 10, 10, 10));

    // Starting at 9, north reaches 10 on turn 2 and stays there on turn 4, so it is the value 10
    // that stops the growth here, not the number of turns played.
    PlayerInfo& other = *world.north;
    other.ServerChangeMaxAllocateUnitCount(9);
    world.notifier->nowTurn = 2;
    other.GiveTurnResources();
    world.notifier->nowTurn = 4;
    other.GiveTurnResources();
    EXPECT_EQ(other.MaxAllocateUnitCount, 10);
}

TEST(match, refunds_split_a_cost_over_the_ratio_dropping_the_remainder_and_add_up) {
    MatchWorld world;
    world.south->AddServerIncomeByTurn(4, 3);
    // 3 points are 30 tenths, and 30 / 5 turns is 6 on each of turns 4 to 8; turns 3 and 9 get
    // nothing.
    EXPECT_THAT(ServerRefunds(*world.south, 3, 7), ElementsAre(0, 6, 6, 6, 6, 6, 0));
    world.south->AddServerIncomeByTurn(5, 3);
    // The second cost covers turns 5 to 9. It adds to the first where they overlap, 6 + 6 = 12 on
    // turns 5 to 8, and does not replace it.
    EXPECT_THAT(ServerRefunds(*world.south, 4, 6), ElementsAre(6, 12, 12, 12, 12, 6));

    // The ratio is cut to whole turns, 3.9 to 3. Then 70 tenths / 3 gives 23 a turn, and the one
    // tenth left over is not paid.
    world.setting.IncomeCostRatio = 3.9f;
    world.north->AddServerIncomeByTurn(1, 7);
    EXPECT_THAT(ServerRefunds(*world.north, 1, 4), ElementsAre(23, 23, 23, 0));

    // A ratio below 1 cuts to zero turns, a divisor that must not be used; the expected result is
    // no refund at all.
    world.setting.IncomeCostRatio = 0.5f;
    world.north->AddServerIncomeByTurn(10, 7);
    EXPECT_EQ(world.north->GetServerIncomeByTurn(10), 0);
}

/// A match root of no particular kind.
class RefundRoot final : public GameManagerBase {
public:
    EMatchType MatchType() const override { return EMatchType::PERSONAL; }
    void SetMatchType(EMatchType /*type*/) override {}
    EGameManagerType ManagerType() const override { return EGameManagerType::InGameManager; }
};

TEST(match, standby_end_refunds_only_a_sides_unkept_plain_characters_from_the_next_turn) {
    MatchWorld world;
    const Ref<RefundRoot> root = Object::Create("Root")->AddComponent<RefundRoot>();
    root->IngameSetting().IncomeCostRatio = 5;
    // The defaults describe a unit that qualifies for a refund, so each row below spells out only
    // the flag that rules it out.
    struct Placed {
        FieldType side;
        bool locked = false;
        bool building = false;
        int freeLocks = 0;
        bool spellStone = false;
    };
    const Placed placed[] = {
        {FieldType::SOUTH},                   // Refunded: 3 points over 5 turns.
        {FieldType::SOUTH, true},             // Kept.
        {FieldType::SOUTH, false, true},      // A building.
        {FieldType::SOUTH, false, false, 1},  // Still has a free lock.
        {FieldType::SOUTH, false, false, 0, true},
        {FieldType::NORTH},  // Refunded to its own side.
    };
    for (const Placed& each : placed) {
        const Ref<Object> unit = world.stage.Build("Unit: {components: {NetObject: {}, Character: {unitKey: C0001}}}");
        Replication::Spawn(unit);
        const Ref<Character> character = unit->FindComponent<Character>();
        character->ownerFieldType = each.side;
        character->isActive = true;
        // All rows share the same active standby state, which leaves the side and the flags as the
        // only differences between them.
        character->positionState = EPositionState::Standby;
        character->isLocked = each.locked;
        character->IsBuilding = each.building;
        character->IsSpellStone = each.spellStone;
        character->SyncSetFreeLockCount(each.freeLocks, false);
    }
    world.stage.Frame();
    // Turn 3 is the turn being closed, so the refunds start on turn 4. One refunded unit gives 6 a
    // turn; a second one counted for south by mistake would raise its total above that.
    root->ServerApplyConfirmedIncomeByTurn(3);
    EXPECT_THAT(ServerRefunds(*world.south, 3, 7), ElementsAre(0, 6, 6, 6, 6, 6, 0));
    EXPECT_THAT(ServerRefunds(*world.north, 3, 7), ElementsAre(0, 6, 6, 6, 6, 6, 0));
    world.stage.TakeProblems();
}

TEST(match, forecast_recomputed_twice_keeps_the_last_refund_turn) {
    MatchWorld world;
    PlayerInfo& side = *world.south;
    side.SetServerIncomeByTurn(3, 4);
    // Turn 3 shows the server's own 4, and the cost of 2 points adds 20 / 5 = 4 on turns 4 to 8.
    // Rebuilding must start afresh: adding to the old forecast would give 8 and then 12.
    for (int again = 0; again < 3; ++again) GameManagerBase::RebuildClientIncomeByTurn(side, 3, 5, {2});
    std::vector<int> forecast;
    for (int turn = 3; turn <= 9; ++turn) forecast.push_back(side.GetClientIncomeByTurn(turn));
    EXPECT_THAT(forecast, ElementsAre(4, 4, 4, 4, 4, 4, 0));
}

TEST(match, cost_gifts_come_once_each_after_their_delays) {
    MatchWorld world;
    PlayerInfo& side = *world.north;
    side.SetHaveCost(0);
    side.ServerRegistGiveCost(20, 1);
    side.ServerRegistGiveCost(50, 3);
    // The checks sit just before and after each delay: 0.9 s and 1.1 s for the first gift, 2.9 s
    // and 3.1 s for the second. The final one at 5.1 s shows that neither gift repeats.
    world.stage.Run(0.9);
    EXPECT_EQ(side.HaveCost(), 0);
    world.stage.Run(0.2);
    EXPECT_EQ(side.HaveCost(), 20);
    world.stage.Run(1.8);
    EXPECT_EQ(side.HaveCost(), 20);
    world.stage.Run(0.2);
    EXPECT_EQ(side.HaveCost(), 70);
    world.stage.Run(2);
    EXPECT_EQ(side.HaveCost(), 70);
}

TEST(match, limit_filter_answers_for_the_current_limit_and_leaves_the_base) {
    MatchWorld world;
    PlayerInfo& side = *world.south;
    side.ServerChangeMaxAllocateUnitCount(6);
    side.onAddedMaxAllocate.Add([](int base) { return base + 1; });
    // Adding 0 leaves the base at 6 but makes the side apply the filter, which turns 6 into 7. The
    // filtered result must not be written back to the base, or each later update would add one
    // more.
    side.ServerAddMaxAllocateUnitCount(0);
    EXPECT_EQ(side.OriginMaxAllocateUnitCount(), 6);
    EXPECT_EQ(side.MaxAllocateUnitCount, 7);
}

TEST(match, both_ended_the_standby_by_the_connected_sides) {
    MatchWorld world;
    struct Case {
        bool northConnected, southConnected, northEnded, southEnded, both;
    };
    // With both sides connected, both must have ended. With one connected, its flag alone decides,
    // whatever the absent side holds. With neither connected, north's flag alone is not enough.
    for (const Case& each : {Case{true, true, true, false, false}, Case{true, true, true, true, true},
                             Case{false, true, true, false, false}, Case{true, false, true, false, true},
                             Case{false, false, false, true, true}, Case{false, false, true, false, false}}) {
        world.north->isConnected = each.northConnected;
        world.south->isConnected = each.southConnected;
        world.north->SetStandbyEnd(each.northEnded);
        world.south->SetStandbyEnd(each.southEnded);
        EXPECT_EQ(PlayerInfo::IsBothStandbyEnd(), each.both)
            << each.northConnected << each.southConnected << each.northEnded << each.southEnded;
    }
    // The last case leaves north's flag set and both sides disconnected. The reset must clear that
    // flag, and being disconnected must not make IsStandbyEnd true by itself.
    PlayerInfo::SetBothStandbyEnd(false);
    EXPECT_FALSE(world.north->IsStandbyEnd() || world.south->IsStandbyEnd());

    // Unlike the standby flag, the intro counts as ended for a disconnected side even when it was
    // just set to false.
    world.north->isConnected = false;
    world.north->SetIntroEnd(false);
    EXPECT_TRUE(world.north->IsIntroEnd());
}

TEST(match, only_the_first_surrender_counts_and_ends_the_game_after_its_delay) {
    MatchWorld world;
    int gameEnds = 0;
    world.north->onGameEnd.Add([&] { ++gameEnds; });
    world.stage.Run(2);
    world.north->Surrender();
    const float firstTime = world.north->SurrenderTime();
    world.stage.Run(1.4);
    EXPECT_EQ(gameEnds, 0);
    // The first surrender is 1.4 s old here and its delay has not run out. Neither this call nor
    // the repeat may start another count, so the end comes once, between 1.4 s and 1.6 s.
    world.south->Surrender();
    world.north->Surrender();  // Sent again after the other side gave up: it must not make north the later one.
    EXPECT_EQ(world.north->SurrenderTime(), firstTime);
    EXPECT_LT(world.north->SurrenderTime(), world.south->SurrenderTime());
    world.stage.Run(0.2);
    EXPECT_EQ(gameEnds, 1);
    world.stage.Run(3);
    EXPECT_EQ(gameEnds, 1);
}

}  // namespace
}  // namespace duelgate::test
