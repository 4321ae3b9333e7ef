#include <gmock/gmock.h>

#include "game/battle/units/Character.h"
#include "game/battle/units/SubCharacter.h"
#include "game/core/StorageMaster.h"
#include "platform/assets/Assets.h"
#include "platform/replication/NetObject.h"
#include "platform/replication/Protocol.h"
#include "platform/scene/Template.h"
#include "support/RawPeer.h"
#include "support/SampleWorld.h"

namespace duelgate::test {
namespace {

/// A pooled unit object that a server activates twice, each time at another level, and a pure client that is then
/// sent exactly what the server sent. The pool keeps the object, and so its id, between the two lives.
struct ReusedOnAClient : SampleWorld {
    ReusedOnAClient(const char* kind, const char* key) {
        CharacterData row;
        row.unitKey = key;
        row.hp = 100;  // 110 at level 3, 130 at level 7
        StorageMaster::Instance().characterStorage.AddData(key, row);
        stage.AddAsset("Template", "Reused",
                       Format("components: {{NetObject: {{}}, {0}: {{unitKey: {1}}}}}", kind, key));
        const Ref<Object> original = Assets::Find<Template>("Reused")->Root();
        Replication::RegisterTemplate(original);

        RawPeer client;
        manager->StartServer();
        manager->Serve(client.NearEnd());
        client.Send(WireMessage::Ready);
        stage.Frame();
        client.Take();
        const Ref<Object> served = MakeCopy(original, {2, 0, 20}, kNoRotation);
        Replication::Spawn(served);
        netId = served->FindComponent<NetObject>()->NetId();
        stage.Frame();
        spawn = client.Take();
        const Ref<Unit> unit = served->FindComponent<Unit>();
        unit->CallRpcActiveUnit(FieldType::SOUTH, 3);
        stage.Frame();
        firstLife = client.Take();
        unit->CallRpcActiveUnit(FieldType::SOUTH, 7);
        stage.Frame();
        secondLife = client.Take();
        manager->Stop();
        served->Destroy();
        stage.Frame();
    }

    ~ReusedOnAClient() {
        manager->Stop();
        Unit::Release();
        StorageMaster::Instance().characterStorage.Clear();
    }

    /// Connects as a pure client and answers its copy of the unit.
    Ref<Unit> Connect() {
        manager->StartClient(server.NearEnd());
        Send(spawn);
        server.Send(WireMessage::CaughtUp);
        stage.Frame();
        const Ref<Object> mirror = Replication::Find(netId);
        return mirror ? mirror->FindComponent<Unit>() : nullptr;
    }

    void Send(const std::vector<std::string>& packets) {
        for (const std::string& packet : packets) server.SendBytes(packet);
        stage.Frame();
    }

    uint32_t netId = 0;
    std::vector<std::string> spawn;
    std::vector<std::string> firstLife;
    std::vector<std::string> secondLife;
    RawPeer server;
};

// A pooled character or sub-character that comes back at another level shows the row and the hit points of its new
// life on a pure client, not those of its last.
TEST(ClientActivation, APureClientTakesTheRowOfEachLivesLevel) {
    for (const auto& [kind, key] : {std::pair{"Character", "C9001"}, std::pair{"SubCharacter", "C9002"}}) {
        ReusedOnAClient world(kind, key);
        const Ref<Unit> unit = world.Connect();
        ASSERT_TRUE(unit) << kind;
        ASSERT_TRUE(unit->IsPureClient()) << kind;

        world.Send(world.firstLife);
        EXPECT_EQ(unit->level.Get(), 3) << kind;
        ASSERT_TRUE(unit->data) << kind;
        EXPECT_EQ(unit->data->hp, 110) << kind;
        EXPECT_EQ(unit->nowHp, 110) << kind;

        unit->nowHp = 4;  // hurt in its first life
        world.Send(world.secondLife);
        EXPECT_EQ(unit->level.Get(), 7) << kind;
        EXPECT_EQ(unit->data->hp, 130) << kind;
        EXPECT_EQ(unit->nowHp, 130) << kind;
        world.stage.TakeProblems();
    }
}

}  // namespace
}  // namespace duelgate::test
