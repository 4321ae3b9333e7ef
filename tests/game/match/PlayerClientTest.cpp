#include <string>

#include <gtest/gtest.h>

#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/match/MatchWorld.h"
#include "game/match/Player.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/replication/NetObject.h"

namespace duelgate::test {
namespace {

constexpr std::string_view kMap = R"(
Map:
  components:
    IngameMapGroup: {playerFields: [South, North], portals: [South/Nexus, North/Nexus], ingameFieldArea: Grid}
  children:
    South:
      components: {PlayerField: {type: SOUTH, portal: Nexus, mapGroup: Deco}}
      children:
        Deco: {}
        Nexus:
          components: {NetObject: {}, Nexus: {ownerField: SOUTH, portalFx: Portal}}
          children: {Portal: {}}
    North:
      components: {PlayerField: {type: NORTH, portal: Nexus, mapGroup: Deco}}
      children:
        Deco: {}
        Nexus:
          components: {NetObject: {}, Nexus: {ownerField: NORTH, portalFx: Portal}}
          children: {Portal: {}}
    Grid:
      components:
        BoxCollider: {size: [24, 0, 20]}
        FieldArea: {tileXcount: 12, tileZcount: 10, fieldGrid: Lines}
      children: {Lines: {}}
)";

/// A host whose own connection holds "Me" when `isOwn`; otherwise "Me" is another player's object.
struct ClientWorld {
    explicit ClientWorld(bool isOwn) {
        world.manager->Stop();
        world.stage.Build(kMap);
        world.stage.Build("Spawner: {components: {NetObject: {}, NetworkSpawner: {}}}");
        me = world.stage.Build("Me: {components: {NetObject: {}, Player: {}}}");
        world.manager->StartHost();
        world.stage.Frame();
        if (isOwn) world.manager->SetPlayerObject(world.manager->Connections().front(), me);
        world.stage.Frames(2);
        world.stage.TakeProblems();
        player = me->FindComponent<Player>();
    }

    MatchWorld world;
    Ref<Object> me;
    Ref<Player> player;
};

// The local player's side turns both fields' decoration: half a turn when it plays north, none when south. Another
// player's object leaves them as they are.
TEST(player_client, the_own_side_turns_both_fields_for_the_local_player) {
    struct Case {
        bool isOwn;
        FieldType side;
        bool turned;
    };
    for (const Case& c : {Case{true, FieldType::NORTH, true}, Case{true, FieldType::SOUTH, false},
                          Case{false, FieldType::NORTH, false}}) {
        SCOPED_TRACE(std::string(c.isOwn ? "own " : "another's ") + std::string(NameOf(c.side)));
        ClientWorld client(c.isOwn);
        const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch();
        for (const Ref<PlayerField>& field : map->PlayerFields()) {
            field->GetObject()->FindChild("Deco")->SetRotation(FromEuler({0, 90, 0}));
        }
        client.player->RpcSetPlayerField(c.side);
        EXPECT_EQ(client.player->MyField(), map->GetField(c.side));
        for (const Ref<PlayerField>& field : map->PlayerFields()) {
            const Quat rotation = field->GetObject()->FindChild("Deco")->Rotation();
            const Quat expected = c.isOwn ? (c.turned ? FromEuler({0, 180, 0}) : kNoRotation) : FromEuler({0, 90, 0});
            EXPECT_NEAR(glm::dot(rotation, expected) * glm::dot(rotation, expected), 1.f, 1e-4f) << NameOf(field->type);
        }
    }
}

// The end of a reconnect gives the owner's spawner every networked object of the scene under its id, so the calls
// that name units by id find them; another player's object leaves the map alone.
TEST(player_client, the_reconnect_end_rebuilds_the_spawners_id_map_on_the_owners_client) {
    for (const bool isOwn : {true, false}) {
        SCOPED_TRACE(isOwn ? "own" : "another's");
        ClientWorld client(isOwn);
        const Ref<Nexus> nexus = IngameMapGroup::OfMatch()->GetPortal(FieldType::NORTH);
        const uint32_t netId = nexus->GetObject()->FindComponent<NetObject>()->NetId();
        ASSERT_NE(netId, 0u);
        Ref<Object> found;
        ASSERT_FALSE(NetworkSpawner::TryGetNetworkObject(netId, found));

        client.player->RpcReconnectEnd();
        EXPECT_EQ(NetworkSpawner::TryGetNetworkObject(netId, found), isOwn);
        if (isOwn) EXPECT_EQ(found, nexus->GetObject());
    }
}

}  // namespace
}  // namespace duelgate::test
