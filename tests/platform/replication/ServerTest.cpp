/*
 * Plays the server role of replication against peers in the same process and checks the exact
 * messages that come out. A RawPeer stands in for a client: the test queues hand-made messages on
 * it, a stage frame lets the server work through them, and Take hands over what the server has
 * sent since the last Take. Hence many tests take once and drop the result before the part they
 * measure. Problems and notes are collected and emptied in the same way. Two tests use real UDP
 * ports instead, where both ends must be driven until they meet.
 */
#include <gmock/gmock.h>

#include "platform/scene/Template.h"
#include "support/FreePort.h"
#include "support/RawPeer.h"
#include "support/SampleWorld.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::string_literals;
using enum WireMessage;
using testing::_;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Call ids come from the class, kind and name of the call, so a peer can write a call by hand
// without an object of its own.
const uint32_t kCmdScore = CallIdOf("SamplePlayer:Cmd:CmdScore");
const uint32_t kRpcThank = CallIdOf("SamplePlayer:Rpc:RpcThank");
const uint32_t kRpcCast = CallIdOf("SampleSkill:Rpc:RpcCast");

struct ServerWorld : SampleWorld {
    ServerWorld() { manager->StartServer(); }

    // Ready has to go before AskForPlayer, since a connection that is not ready is refused a
    // player; one frame handles both. The newest connection stands last in Connections(), which is
    // how the new player is found.
    Ref<SamplePlayer> Join(RawPeer& client) {
        manager->Serve(client.NearEnd());
        client.Send(Ready);
        client.Send(AskForPlayer);
        stage.Frame();
        return manager->Connections().back()->PlayerObject()->FindComponent<SamplePlayer>();
    }
};

// Before Ready a connection can exchange plain messages such as Echo, but neither the call nor the
// change of hp reaches it. The call is not made up for later; the change shows in the spawn
// message, which carries the present hp of 5 instead of 100.
TEST(replication, only_a_ready_connection_gets_objects) {
    ServerWorld world;
    RawPeer client;
    world.manager->Serve(client.NearEnd());
    client.Send(SampleMessage::Echo, SampleCard{"A"});
    world.stage.Frame();
    const auto tower = Replication::Find(2)->FindComponent<SampleUnit>();
    tower->CallRpcDeal({});
    tower->hp = 5;
    EXPECT_THAT(client.Take(), ElementsAre(MessageOf(SampleMessage::Echo, SampleCard{"A"})));

    client.Send(Ready);
    world.stage.Run(1);
    EXPECT_THAT(client.Take(),
                ElementsAre(MessageOf(SpawnSceneObject, 1, false, "Field/Tower"s, 100, "north"s),
                            MessageOf(SpawnSceneObject, 2, false, "Field/Tower#2"s, 5, "south"s), MessageOf(CaughtUp)));
}

TEST(replication, changes_wait_for_their_interval_but_not_behind_a_call) {
    ServerWorld world;
    RawPeer client;
    world.Join(client);
    const auto unit = world.SpawnWalker();
    const auto skills = unit->GetObject()->FindComponents<SampleSkill>();
    // Switching the unit off does not stop its replication: the changes and calls below still go
    // out.
    unit->SetActive(false);
    client.Take();

    for (int frame = 0; frame < 30; ++frame) {
        --unit->hp;
        world.stage.Frame();
    }
    // Thirty changes in thirty frames leave as five messages, so several steps of hp share one;
    // the last value, 70, is still waiting when the loop ends.
    EXPECT_THAT(client.Take(), SizeIs(5));

    skills[0]->CallRpcCast();
    skills[1]->CallRpcCast();
    const uint32_t id = unit->NetId();
    // No frame has run since the calls: they leave at once and push the waiting hp of 70 out ahead
    // of them. The second call finds nothing more to push. Both skills sit on one object, so the
    // second is addressed by its index, 1.
    EXPECT_THAT(client.Take(), ElementsAre(MessageOf(State, id, 0, 1, 70), MessageOf(ClientCall, kRpcCast, id),
                                           MessageOf(SiblingClientCall, 1, kRpcCast, id)));
    unit->GetObject()->Destroy();
    world.stage.Run(1);
    EXPECT_THAT(client.Take(), ElementsAre(MessageOf(Unspawn, id)));
}

TEST(replication, unreliable_changes_are_repeated_at_rest_or_before_a_call) {
    ServerWorld world;
    RawPeer client;
    world.Join(client);
    const auto unit = world.SpawnWalker();
    const auto mover = unit->FindComponent<SampleMover>();
    const uint32_t id = unit->NetId();
    client.Take();

    mover->place = kUp;
    world.stage.Frame();
    mover->yaw = 90;
    world.stage.Run(2);
    // Each change goes out alone under its own bit, place as 1 and yaw as 2. Once the mover rests,
    // a settled state repeats both under 1 | 2 = 3, which makes up for a lost one.
    EXPECT_THAT(client.Take(), ElementsAre(MessageOf(State, id, 1, 1, kUp), MessageOf(State, id, 1, 2, int16_t{90}),
                                           MessageOf(SettledState, id, 1, 3, kUp, int16_t{90})));

    mover->place = kRight;
    world.stage.Frame();
    unit->CallRpcDeal({});
    world.stage.Run(2);
    // The call does not wait for the mover to rest: the settled state goes out just before it, and
    // no second one follows during the rest. Its mask is 1, since the yaw was settled earlier.
    EXPECT_THAT(client.Take(), ElementsAre(_, MessageOf(SettledState, id, 1, 1, kRight), _));
}

TEST(replication, a_player_object_goes_with_its_connection_unless_it_is_kept) {
    // A player object without a connection, spawned by hand. It belongs to nobody, so the thanks
    // sent through it below reach neither client.
    ServerWorld world;
    const Ref<Object> computer = MakeCopy(world.manager->PlayerTemplate());
    Replication::Spawn(computer);
    RawPeer first, second, rejoiner;
    const auto dropped = world.Join(first);
    const auto kept = world.Join(second);
    const auto droppedConnection = dropped->OwnerConnection();
    const uint32_t droppedId = dropped->NetId();
    second.Take();

    computer->FindComponent<SamplePlayer>()->CallRpcThank("nobody");
    dropped->CallRpcThank("the first alone");
    droppedConnection->Disconnect();
    world.stage.Frame();
    EXPECT_FALSE(dropped);
    EXPECT_FALSE(droppedConnection);
    // The second client hears of the removal alone: a call such as RpcThank goes to the owner of
    // the object, not to every client.
    EXPECT_THAT(second.Take(), ElementsAre(MessageOf(Unspawn, droppedId)));

    // From here on a lost connection leaves its player object in the world, and the next one to
    // ask for a player is given that object instead of a new copy.
    world.manager->keepsPlayers = true;
    second.Disconnect();
    world.stage.Frame();
    // The second count is 0 although the computer's object and the kept one are still there: an
    // object without a connection is no player.
    EXPECT_THAT(world.TakeNotes(), ElementsAre("connection 1 left 1 players", "connection 2 left 0 players"));
    EXPECT_EQ(world.Join(rejoiner), kept);
    EXPECT_EQ(rejoiner.Take().back(), MessageOf(Ownership, kept->NetId(), true));
    rejoiner.Send(Command, kCmdScore, kept->NetId(), 4, "back"s);
    world.stage.Frame();
    EXPECT_EQ(kept->score, 4);

    // Ownership follows the connection's present player object. Once the computer's object takes
    // that place, a command to the former one is refused although the sender has not changed.
    world.manager->SetPlayerObject(kept->OwnerConnection(), computer);
    rejoiner.Send(Command, kCmdScore, kept->NetId(), 5, "replaced"s);
    world.stage.Frame();
    EXPECT_THAT(world.stage.TakeProblems(), ElementsAre(HasSubstr("does not own")));
}

TEST(replication, the_server_drops_hostile_messages) {
    ServerWorld world;
    RawPeer hostile, honest, stranger;
    const uint32_t own = world.Join(hostile)->NetId();
    const uint32_t other = world.Join(honest)->NetId();
    world.manager->Serve(stranger.NearEnd());
    honest.Take();
    const std::string before = world.Snapshot();

    // Sends one packet and runs one frame, then expects exactly one problem. TakeProblems empties
    // the list, so each case is judged alone, and a packet that failed twice would fail the test.
    const auto expectDropped = [&](RawPeer& sender, const std::string& packet, const std::string& reason) {
        sender.SendBytes(packet);
        world.stage.Frame();
        EXPECT_THAT(world.stage.TakeProblems(), ElementsAre(HasSubstr(reason))) << Hex(packet);
    };
    // A complete command that would be accepted. Most cases bend it in one place, and it is sent
    // unchanged at the end to show that it was good.
    const std::string sound = MessageOf(Command, kCmdScore, own, 1, "x"s);
    // A message opens with two bytes of length and two of type. Cut to 3 bytes it ends inside that
    // head; cut by one byte, or 70000 bytes too long, it contradicts the length it announces. The
    // rest are well formed but have wrong contents, a wrong target or a wrong moment.
    const std::pair<std::string, std::string> cases[] = {
        {"", "ends too soon"},
        {sound.substr(0, 3), "ends too soon"},
        {sound.substr(0, sound.size() - 1), "announces"},
        {sound + std::string(70000, 'x'), "announces"},
        {MessageOf(Command, kCmdScore, own, 1), "ends too soon"},
        {MessageOf(Command, kCmdScore, own, 1, "x"s, 0), "1 bytes too long"},
        {MessageOf(Command, kCmdScore, own, 1, uint16_t{40000}), "ReadString() too long: 40000"},
        {MessageOf(Command, kCmdScore, other, 1, "x"s), "does not own"},
        {MessageOf(Command, kCmdScore, 999, 1, "x"s), "no object 999"},
        {MessageOf(Command, 77, own), "no call 77"},
        {MessageOf(SiblingCommand, -1, kCmdScore, own, 1, "x"s), "no call"},
        {MessageOf(Command, kRpcThank, own, "x"s), "RPC RpcThank called on server."},
        {MessageOf(ClientCall, kRpcThank, other, "x"s), "RPC RpcThank called on server."},
        {MessageOf(State, other, 0, 1, 5), "is unknown"},
        {MessageOf(Ownership, other, true), "is unknown"},
        {MessageOf(1000), "type 1000 is unknown"},
        {MessageOf(SampleMessage::Farewell), "ends too soon"},
        {MessageOf(Ready), "ready already"},
        {MessageOf(AskForPlayer), "player object already"},
    };
    for (const auto& [packet, reason] : cases) expectDropped(hostile, packet, reason);
    // The stranger is connected but was never ready, so it may not have a player and owns nothing.
    expectDropped(stranger, MessageOf(AskForPlayer), "not ready");
    expectDropped(stranger, sound, "does not own");

    for (int i = 0; i < 1000; ++i) stranger.SendBytes("");
    world.stage.Frame();
    // Of the thousand empty packets 98 are reported; with the two refusals above that makes 100
    // for this sender.
    EXPECT_THAT(world.stage.TakeProblems(), SizeIs(98));
    EXPECT_EQ(world.Snapshot(), before);
    EXPECT_THAT(honest.Take(), IsEmpty());

    hostile.SendBytes(sound);
    world.stage.Frame();
    // Nineteen refusals have not cost the sender its connection: its good command still runs, and
    // the other client sees the score become 1.
    EXPECT_THAT(honest.Take(), ElementsAre(MessageOf(State, own, 0, 1, 1)));
}

TEST(replication, a_client_that_takes_nothing_is_disconnected_before_memory_runs_out) {
    // A plain SampleWorld, because the port must be set before the server starts, and ServerWorld
    // starts it in its constructor.
    SampleWorld world;
    world.manager->port = FreePort();
    ASSERT_TRUE(world.manager->StartServer());
    const auto client = ConnectOverUdp("127.0.0.1", world.manager->port, 60);
    // Both ends need driving here: Poll moves the client's side of the handshake on, and the frame
    // moves the server's.
    ASSERT_TRUE(WaitFor([&] {
        client->Poll();
        world.stage.Frame();
        return !world.manager->Connections().empty();
    }));

    const auto connection = world.manager->Connections().front();
    // 1000 messages of 30000 bytes make 30 million bytes, and from here on nothing polls the
    // client to take them up. One frame is enough for the server to give the connection up.
    for (int i = 0; i < 1000; ++i) connection->Send(SampleMessage::Echo, std::string(30000, 'x'));
    world.stage.Frame();
    EXPECT_FALSE(connection);
}

// Every new spawn gets the next id, even when the one just freed is lower. After kMaxNetId the
// count starts over and passes 1 and 2, which the towers still hold, so the walker ends up with 3.
TEST(replication, network_ids_go_round_below_their_limit) {
    ServerWorld world;
    const auto unit = world.SpawnWalker();
    for (uint32_t id = unit->NetId(); id <= kMaxNetId; ++id) {
        // ASSERT and not EXPECT, so that one wrong id ends the test instead of failing again on
        // each later round.
        ASSERT_EQ(unit->NetId(), id);
        Replication::Unspawn(unit->GetObject());
        Replication::Spawn(unit->GetObject());
    }
    EXPECT_EQ(unit->NetId(), 3u);
}

TEST(replication, a_role_ends_from_inside_a_handler_or_with_its_manager) {
    ServerWorld world;
    RawPeer client;
    const auto player = world.Join(client);
    const auto tower = Replication::Find(1)->FindComponent<SampleUnit>();
    // A command is meant to be called on a client; on a server without one it is reported and not
    // run.
    player->CallCmdScore(1, "");
    EXPECT_THAT(world.stage.TakeProblems(), ElementsAre("Command function CmdScore called on server."));

    // The server stops while the handler of this message is still running, with a command queued
    // behind it. That command must not touch the player, which is gone by then.
    client.Send(SampleMessage::Farewell, true);
    client.Send(Command, kCmdScore, player->NetId(), 1, "x"s);
    world.stage.Frame();
    EXPECT_FALSE(world.manager->IsRunning());
    EXPECT_FALSE(player);
    // The tower belongs to the scene, so it outlives the server and only loses its role; the next
    // start gives it the role back.
    EXPECT_FALSE(tower->IsServer());

    world.manager->StartServer();
    EXPECT_TRUE(tower->IsDedicatedServer());
    world.manager->DestroyComponent();
    world.stage.Frames(2);
    EXPECT_FALSE(Replication::IsServerActive());
}

TEST(replication, a_host_runs_hooks_and_commands_at_once_and_client_calls_once) {
    SampleWorld world;
    world.manager->StartHost();
    const auto unit = world.SpawnWalker();
    EXPECT_TRUE(unit->IsServer() && unit->IsClient());
    world.stage.Frames(2);
    EXPECT_THAT(world.TakeNotes(), ElementsAre(_, _, "walker spawned with hp 100 among 4"));

    const auto player = world.manager->ServerConnection()->PlayerObject()->FindComponent<SamplePlayer>();
    EXPECT_TRUE(player->IsOwnPlayer());
    // The host's own connection has id 0; the clients in the tests above count from 1.
    EXPECT_EQ(player->OwnerConnection()->Id(), 0);
    unit->hp = 40;
    player->CallCmdScore(3, "hosting");
    EXPECT_EQ(player->score, 3);
    // No frame has run since the change and the command, yet the hook has left its note and the
    // score is 3. The thanks that the command sends back are a client call and are not here yet:
    // they come with the next frames.
    EXPECT_THAT(world.TakeNotes(), ElementsAre("hp 100 to 40"));

    // The call is still on its way when its object is destroyed, so it is dropped and leaves no
    // note below.
    unit->CallRpcDeal({{"too late"}});
    unit->GetObject()->DestroyNow();
    world.manager->ServerConnection()->Send(SampleMessage::Echo, SampleCard{"A"});
    world.stage.Run(1);
    EXPECT_THAT(world.TakeNotes(), ElementsAre("thanked for hosting with 3", "echo A"));

    Replication::Unspawn(player->GetObject());
    world.stage.Frame();
    EXPECT_FALSE(world.manager->ServerConnection()->PlayerObject());
}

// The rival holds the port until the test ends. A server without a port is of no use and reports
// failure, while a host still has its own player to serve.
TEST(replication, a_taken_port_stops_a_server_but_not_a_host) {
    SampleWorld world;
    world.manager->port = FreePort();
    const auto rival = ListenOnUdp("127.0.0.1", world.manager->port, 1, 1);
    EXPECT_FALSE(world.manager->StartServer());
    EXPECT_THAT(world.stage.TakeProblems(), ElementsAre(HasSubstr("cannot listen")));
    world.manager->StartHost();
    EXPECT_TRUE(world.stage.RunUntil([&] { return world.manager->PlayerCount() == 1; }));
}

}  // namespace
}  // namespace duelgate::test
