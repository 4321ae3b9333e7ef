/*
 * Plays a player's end of the match and the confirmation of a placement by calling the Rpc methods
 * straight on a Player, then stepping the stage's clock. Each test builds the two-nexus map and a
 * player object in a MatchWorld. SetPlayerObject ties the player to the host's own connection and
 * so makes it the own player; without that call it stays another's. The results are read from the
 * stage's log, the activity of the portal effects and the forecast kept by the north side.
 */
#include <string>

#include <gmock/gmock.h>

#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/MatchWorld.h"
#include "game/match/Player.h"
#include "platform/replication/Replication.h"

namespace duelgate::test {
namespace {

// Looked for as a part of the stage's log. One test waits for it and another needs it to stay
// away, so it has to follow the wording of the logged message.
constexpr std::string_view kEnded = "GameEndSequence, the match has ended";

// The owner's end of a match: the loser's nexus goes, then the result follows 2.5 s later; in a standby the view first
// turns to the battle for 2 s.
TEST(game_end, the_owners_client_destroys_the_losers_nexus_and_ends_after_its_waits) {
    struct Case {
        EGameResult result;
        EStateType state;
        bool northDestroyed;
        bool southDestroyed;
        // Time from RpcGameEnd to the logged end: 2.5 in a battle, and 2 + 2.5 = 4.5 when the call
        // comes in Allocateable.
        float seconds;
    };
    for (const Case& c : {
             Case{EGameResult::WIN, EStateType::Battleable, true, false, 2.5f},
             Case{EGameResult::LOSE, EStateType::Battleable, false, true, 2.5f},
             Case{EGameResult::DRAW, EStateType::Battleable, false, false, 2.5f},
             Case{EGameResult::WIN, EStateType::Allocateable, true, false, 4.5f},
         }) {
        SCOPED_TRACE(std::string(NameOf(c.result)) + " in " + std::string(NameOf(c.state)));
        MatchWorld world;
        // MatchWorld starts as a plain server. It is stopped here and started again as a host
        // below, once the map and the player exist, because the host brings the connection that
        // the player is tied to.
        world.manager->Stop();
        world.stage.Build(kTwoNexusMap);
        const Ref<Object> me = world.stage.Build("Me: {components: {NetObject: {}, Player: {}}}");
        world.manager->StartHost();
        world.stage.Frame();
        world.manager->SetPlayerObject(world.manager->Connections().front(), me);
        world.stage.Frames(2);
        world.notifier->ChangeNextState(c.state);
        const Ref<Player> player = me->FindComponent<Player>();
        ASSERT_TRUE(player->IsOwnPlayer());
        // The own player takes the south, so a WIN puts out the north portal and a LOSE the south
        // one.
        player->RpcSetPlayerField(FieldType::SOUTH);
        const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch();
        const auto portal = [&](FieldType side) { return map->GetPortal(side)->PortalFx(); };

        player->RpcGameEnd(c.result, EMatchType::FRIENDSHIP);
        EXPECT_EQ(player->MyField()->gameResult, c.result);
        // Read before another frame runs: the gateway has to be open as soon as the call returns,
        // and only in the standby case.
        EXPECT_EQ(map->isGateWayOpened(), c.state == EStateType::Allocateable);
        // Brackets the end within 0.2 s on either side: for 2.5 the log is read at 2.3 and again
        // at 2.7, for 4.5 at 4.3 and 4.7.
        world.stage.Run(c.seconds - 0.2f);
        EXPECT_FALSE(world.stage.log.Contains(kEnded));
        world.stage.Run(0.4f);
        EXPECT_TRUE(world.stage.log.Contains(kEnded));
        EXPECT_EQ(!portal(FieldType::NORTH)->IsActive(), c.northDestroyed);
        EXPECT_EQ(!portal(FieldType::SOUTH)->IsActive(), c.southDestroyed);
        // The result screen follows; these sides have no fields of their own, so it finds no result to show.
        world.stage.Frames(3);
        EXPECT_THAT(world.stage.TakeProblems(), testing::Each(testing::HasSubstr("none of win, loss and draw")));
    }
}

// Another player's object ignores the call: only the owner plays its end of the match.
TEST(game_end, another_players_object_ignores_the_end) {
    MatchWorld world;
    world.stage.Build(kTwoNexusMap);
    const Ref<Object> other = world.stage.Build("Other: {components: {NetObject: {}, Player: {}}}");
    // The server was already running when the map and this player were built, so they are spawned
    // by hand. The other tests build first and start the host afterwards.
    Replication::SpawnSceneObjects();
    world.stage.Frame();
    const Ref<Player> player = other->FindComponent<Player>();
    ASSERT_FALSE(player->IsOwnPlayer());
    player->RpcGameEnd(EGameResult::WIN, EMatchType::PERSONAL);
    // Longer than the longest wait of an owner, 4.5 s, so a late end would show as well.
    world.stage.Run(5);
    EXPECT_FALSE(world.stage.log.Contains(kEnded));
    EXPECT_TRUE(IngameMapGroup::OfMatch()->GetPortal(FieldType::NORTH)->PortalFx()->IsActive());
}

// The owner's client rebuilds its refund forecast once its placement is confirmed: from the server's refunds of the
// current turn on; no other client does.
TEST(game_end, a_confirmed_placement_rebuilds_the_owners_refund_forecast) {
    for (const bool isOwn : {true, false}) {
        SCOPED_TRACE(isOwn ? "own" : "another's");
        MatchWorld world;
        world.manager->Stop();
        world.stage.Build(kTwoNexusMap);
        world.stage.Build("Root: {components: {InGameManager: {ingameMapGroup: Map}}}");
        const Ref<Object> me = world.stage.Build("Me: {components: {NetObject: {}, Player: {}}}");
        world.manager->StartHost();
        world.stage.Frame();
        if (isOwn) world.manager->SetPlayerObject(world.manager->Connections().front(), me);
        world.stage.Frames(2);
        world.stage.TakeProblems();
        GameManagerBase::Instance()->IngameSetting().IncomeCostRatio = 3;
        world.notifier->ChangeNextState(EStateType::Allocateable);
        const Ref<Player> player = me->FindComponent<Player>();
        player->fieldType = FieldType::NORTH;
        // Four refunds counted from the current turn: 4 now, 5 on the next turn, then 6 and 7.
        world.north->RpcSyncIncomeByTurn(GameTurnBase::NowTurn(), {4, 5, 6, 7});

        player->RpcAllocateEnd();
        const int turn = GameTurnBase::NowTurn();
        const std::vector<int> forecast{world.north->GetClientIncomeByTurn(turn),
                                        world.north->GetClientIncomeByTurn(turn + 1),
                                        world.north->GetClientIncomeByTurn(turn + 3)};
        // The owner reads 4, 5 and 7 for the turns +0, +1 and +3. For another's player the same
        // refunds have arrived, yet the forecast stays at zero.
        EXPECT_EQ(forecast, isOwn ? std::vector<int>({4, 5, 7}) : std::vector<int>({0, 0, 0}));
    }
}

}  // namespace
}  // namespace duelgate::test
