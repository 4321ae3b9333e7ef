/*
 * Tests the client side of replication against a hand-driven server. ClientWorld joins a sample
 * world to a RawPeer, through which a test sends single messages and reads what the client sent
 * back. Messages take effect when the stage runs a frame, so the tests send, run a frame and then
 * look at the notes, problems and objects. They cover joining, state changes, commands, pooled
 * objects, stopping at awkward moments and malformed packets.
 */
#include <gmock/gmock.h>

#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "support/FreePort.h"
#include "support/RawPeer.h"
#include "support/SampleWorld.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::string_literals;
using enum WireMessage;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

constexpr uint32_t kWalkerId = 7;
constexpr uint32_t kPlayerId = 8;

// Calls travel as ids worked out from these texts, so a changed class or method name must be
// changed here too.
const uint32_t kCmdScore = CallIdOf("SamplePlayer:Cmd:CmdScore");
const uint32_t kRpcDeal = CallIdOf("SampleUnit:Rpc:RpcDeal");
const uint32_t kRpcCast = CallIdOf("SampleSkill:Rpc:RpcCast");

// Holds the complete initial state of a Walker after its place and rotation. Leaving out its tail,
// as a case further down does, makes the message end too soon.
std::string WalkerSpawn(uint32_t id) {
    return MessageOf(SpawnCopy, id, false, "Walker"s, kRight, kNoRotation, 60, "scout"s, kUp, int16_t{0},  //
                     1, 0.f, 0.f, 0.f, 2, 0.f, 0.f, 0.f);
}

// Connect may be called again after a disconnect, since it starts with a fresh peer each time.
struct ClientWorld : SampleWorld {
    void Connect() {
        server = {};
        manager->StartClient(server.NearEnd());
        server.Send(SpawnSceneObject, 2, false, "Field/Tower#2"s, 5, "south"s);
        // The tower and the walker come before CaughtUp and so belong to the initial state. The
        // player follows it, marked as the client's own. One frame then handles all of them.
        server.SendBytes(WalkerSpawn(kWalkerId));
        server.Send(CaughtUp);
        server.Send(SpawnCopy, kPlayerId, true, "Player"s, Vec3(0), kNoRotation, 0);
        stage.Frame();
    }

    RawPeer server;
};

TEST(replication, a_client_runs_hooks_for_changes_but_not_for_the_initial_state) {
    ClientWorld world;
    world.Connect();
    EXPECT_THAT(world.server.Take(), ElementsAre(MessageOf(Ready), MessageOf(AskForPlayer)));
    // Both notes count two objects, so the spawn hooks run only once the whole initial state is
    // there, and not as each object arrives.
    EXPECT_THAT(world.TakeNotes(), ElementsAre("south spawned with hp 5 among 2", "scout spawned with hp 60 among 2"));
    EXPECT_EQ(Replication::Find(2)->SiblingPlace(), 1);
    EXPECT_EQ(Replication::Find(kWalkerId)->Position(), kRight);

    // After the object's id come the component's index, a mask of the fields that follow, and
    // their values.
    world.server.Send(State, kWalkerId, 0, 1, 59);
    world.server.Send(State, kWalkerId, 1, 1, Vec3(3));
    // Repeats the position already reached, so it must leave no note. Only the next one, with 4,
    // is a change.
    world.server.Send(SettledState, kWalkerId, 1, 1, Vec3(3));
    world.server.Send(SettledState, kWalkerId, 1, 1, Vec3(4));
    // The index 1 reaches the skill at level 2, while the plain call below reaches the one at
    // level 1.
    world.server.Send(SiblingClientCall, 1, kRpcCast, kWalkerId);
    world.server.Send(ClientCall, kRpcCast, kWalkerId);
    world.stage.Frame();
    EXPECT_THAT(world.TakeNotes(),
                ElementsAre("hp 60 to 59", "moved to 3", "moved to 4", "cast at level 2", "cast at level 1"));
}

TEST(replication, a_client_sends_commands_for_its_own_player_alone) {
    ClientWorld world;
    world.Connect();
    // Drops the messages of the handshake, so that the last check sees only the commands.
    world.server.Take();
    const auto player = Replication::Find(kPlayerId)->FindComponent<SamplePlayer>();
    player->CallCmdScore(300, "win");
    player->CallRpcThank("");
    EXPECT_THAT(world.stage.TakeProblems(), ElementsAre("RPC Function RpcThank called on client."));

    // Once the player is no longer its own, the client must send nothing for it. The single
    // command expected at the end is the one from before.
    world.server.Send(Ownership, kPlayerId, false);
    world.stage.Frame();
    player->CallCmdScore(1, "lost");
    EXPECT_FALSE(world.manager->ServerConnection()->PlayerObject());
    EXPECT_THAT(world.server.Take(), ElementsAre(MessageOf(Command, kCmdScore, kPlayerId, 300, "win"s)));
}

TEST(replication, a_restarted_client_gets_its_objects_from_the_pool_again) {
    ClientWorld world;
    const Ref<Object> pooled = MakeInactiveCopy(world.walkerTemplate);
    // The first function supplies the object for a spawn and the second takes it back. They must
    // be registered before Connect, whose frame already spawns the walker.
    Replication::RegisterTemplate(world.walkerTemplate, {[&](Vec3, Quat) {
                                                             pooled->SetActive(true);
                                                             return pooled;
                                                         },
                                                         [](Ref<Object> object) { object->SetActive(false); }});
    world.Connect();
    const Ref<Object> tower = Replication::Find(2);
    const Ref<Object> player = Replication::Find(kPlayerId);
    world.TakeNotes();

    world.server.Disconnect();
    world.stage.Frame();
    EXPECT_THAT(world.TakeNotes(), ElementsAre("disconnected"));
    EXPECT_FALSE(world.manager->IsRunning());
    // The walker goes back to the pool switched off, while the player, which has no such
    // functions, is destroyed and its reference becomes empty.
    EXPECT_FALSE(pooled->IsActive());
    EXPECT_FALSE(player);

    world.Connect();
    EXPECT_THAT(world.TakeNotes(), SizeIs(2));
    // The tower belongs to the scene, so the restarted client finds the same object again instead
    // of making one.
    EXPECT_EQ(Replication::Find(2), tower);
    EXPECT_EQ(Replication::Find(kWalkerId), pooled);

    world.server.Send(SampleMessage::Farewell, true);
    // Sent right behind the farewell, this spawn must have no effect when both are waiting in the
    // same frame.
    world.server.SendBytes(WalkerSpawn(20));
    world.stage.Frame();
    EXPECT_THAT(world.TakeNotes(), IsEmpty());
    EXPECT_FALSE(pooled->IsActive());
}

TEST(replication, a_client_that_stops_while_an_object_is_made_leaves_none_behind) {
    ClientWorld world;
    Ref<Object> made;
    // Stops the client in the middle of a spawn and still returns an object. Nothing owns it by
    // then, so the client has to destroy it, which empties the reference.
    Replication::RegisterTemplate(world.walkerTemplate, {[&](Vec3, Quat) {
                                      world.manager->Stop();
                                      return made = MakeCopy(world.walkerTemplate);
                                  }});
    world.Connect();
    EXPECT_FALSE(world.manager->IsRunning());
    EXPECT_FALSE(made);
}

TEST(replication, a_client_that_reaches_no_server_is_told) {
    SampleWorld world;
    world.manager->timeoutSeconds = 0.2f;
    // The first port has no server behind it and the second is not a valid port at all. Both must
    // end in the same note and not in an exception.
    for (const int port : {FreePort(), -1}) {
        world.manager->port = port;
        world.manager->StartClient();
        ASSERT_TRUE(WaitFor([&] {
            world.stage.Frame();
            return !world.manager->IsRunning();
        }));
        EXPECT_THAT(world.TakeNotes(), ElementsAre("disconnected"));
    }
}

TEST(replication, a_client_drops_hostile_messages_whole) {
    ClientWorld world;
    world.Connect();
    world.TakeNotes();
    // Taken before the first packet, because all the packets together must leave the world as it
    // is here.
    const std::string before = world.Snapshot();
    const size_t objectCount = Scenes::TopObjects().size();

    // Each packet is paired with a part of the problem it must cause. A mask of 3 announces two
    // fields but only one follows, and a count of 65535 cards is followed by a single card. The
    // tower is already taken under id 2, so it cannot be spawned again as 20.
    const std::pair<std::string, std::string> cases[] = {
        {WalkerSpawn(0), "not free"},
        {WalkerSpawn(kWalkerId), "not free"},
        {WalkerSpawn(kMaxNetId + 1), "not free"},
        {MessageOf(SpawnCopy, 20, false, "Walker"s, kUp, kNoRotation, 60), "ends too soon"},
        {MessageOf(SpawnCopy, 20, false, "Dragon"s, kUp, kNoRotation), "no template Dragon"},
        {MessageOf(SpawnSceneObject, 20, false, "Field/Tower#2"s, 1, ""s), "no free object"},
        {MessageOf(SpawnSceneObject, 20, false, "Field/Tower"s, 1, ""s, 0), "too long"},
        {MessageOf(State, kWalkerId, 0, 3, 1), "ends too soon"},
        {MessageOf(State, kWalkerId, 0, 1, 1, 0), "too long"},
        {MessageOf(State, kWalkerId, 4, 0), "no component 4"},
        {MessageOf(State, 20, 0, 0), "no object 20"},
        {MessageOf(Unspawn, 20), "no object 20"},
        {MessageOf(Ownership, 20, true), "no object 20"},
        {MessageOf(ClientCall, kRpcDeal, kWalkerId, uint16_t{65535}, SampleCard()), "ends too soon"},
        {MessageOf(ClientCall, kRpcDeal, kPlayerId, uint16_t{0}), "no call"},
        {MessageOf(ClientCall, kCmdScore, kPlayerId, 1, ""s), "Command CmdScore called on client."},
        {MessageOf(Command, kCmdScore, kPlayerId, 1, ""s), "Command CmdScore called on client."},
        {MessageOf(Ready), "is unknown"},
    };
    for (const auto& [packet, reason] : cases) {
        // One packet per frame ties each problem to its packet.
        world.server.SendBytes(packet);
        world.stage.Frame();
        EXPECT_THAT(world.stage.TakeProblems(), ElementsAre(HasSubstr(reason))) << Hex(packet);
    }
    EXPECT_EQ(world.Snapshot(), before);
    // Catches an object that was made for a broken spawn and left behind without an id, which the
    // snapshot need not show.
    EXPECT_THAT(Scenes::TopObjects(), SizeIs(objectCount));
    EXPECT_THAT(world.TakeNotes(), IsEmpty());
}

}  // namespace
}  // namespace duelgate::test
