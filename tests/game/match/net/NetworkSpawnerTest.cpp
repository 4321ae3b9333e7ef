/*
 * Checks the spawner that pools networked objects by key, maps net ids to objects and sends
 * effects to clients. A key has to be registered before Instantiate can serve it, and Destroy
 * parks the object so that a later Instantiate can hand it out again. The effect tests look at
 * both ends: the exact bytes a server sends to a raw peer, and what the same calls play when run
 * directly on the spawner. The instance, the registered keys and the id map are static state, so
 * each SpawnerWorld releases them when it ends.
 */
#include <cstring>

#include <gmock/gmock.h>

#include "game/assets/Collections.h"
#include "game/assets/ResourceManager.h"
#include "game/battle/units/UnitFixture.h"
#include "game/fx/FxBase.h"
#include "game/match/net/INetworkActiveable.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/replication/NetObject.h"
#include "platform/scene/Scenes.h"
#include "support/RawPeer.h"
#include "support/SampleWorld.h"

namespace duelgate::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

/// A pooled networked object, as units and spells are.
class PooledThing : public Replicated, public INetworkActiveable {
public:
    void SetNetworkActive(bool active) override { isActive = active; }
    bool GetNetworkActive() const override { return isActive; }

    // The flag that marks an object as taken or parked. It is tied to its owner through `this`,
    // and InUse reads it directly.
    Synced<bool> isActive{this};
};

// Makes the class known by name, which the template text "PooledThing: {}" below depends on.
REGISTER_COMPONENT(PooledThing);

/// A server with the spawner in its scene and the template "Pooled" among the match's templates.
struct SpawnerWorld : SampleWorld {
    // Content comes first, then the spawner, then the server. The collection takes in the folder
    // "spawned", so a template added there is found by the last part of its path: "spawned/Pooled"
    // is asked for as "Pooled".
    SpawnerWorld() {
        stage.AddAsset("Template", "spawned/Pooled", "components: {NetObject: {}, PooledThing: {}}");
        stage.AddAsset("Template", "spawned/FX_Burst", "components: {Fx_OneTime: {fxKey: FX_Burst, duration: 1}}");
        stage.AddAsset("SceneObjectCollection", "SpawnedTemplates", "folders: [spawned]");
        ResourceManager::Instance().AddToDictionary(ResourceManager::ETarget::Ingame,
                                                    ResourceManager::ECollectionType::SceneObjectCollection,
                                                    Assets::Find<Asset>("SpawnedTemplates"));
        // The resource manager's complaints about the test content are not this test's concern.
        stage.TakeProblems();
        spawner =
            stage.Build("Spawner: {components: {NetObject: {}, NetworkSpawner: {}}}")->FindComponent<NetworkSpawner>();
        manager->StartServer();
        stage.Frame();
    }
    // A destructor's body runs before the members and the base are destroyed, so the spawner is
    // released while the stage still exists. Passing true also drops the instance, so the next
    // test starts without one.
    ~SpawnerWorld() { NetworkSpawner::ReleaseSpawner(true); }

    // Needs a living SpawnerWorld and a registered "Pooled"; otherwise the result is null.
    static Ref<Object> Take() { return NetworkSpawner::Instance()->Instantiate("Pooled", {1, 0, 2}, kNoRotation); }

    Ref<NetworkSpawner> spawner;
};

bool InUse(const Ref<Object>& object) {
    return object->FindComponent<PooledThing>()->isActive;
}

TEST(network_spawner, a_busy_head_makes_a_new_copy_and_a_parked_one_is_used_again) {
    SpawnerWorld world;
    EXPECT_EQ(NetworkSpawner::Instance(), world.spawner);
    NetworkSpawner::RegistTemplate("Pooled", TemplateType::Ingame_Character);

    const Ref<Object> first = SpawnerWorld::Take();
    const Ref<Object> second = NetworkSpawner::Instance()->Instantiate("Pooled", {3, 0, 4}, kNoRotation);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(InUse(first) && InUse(second));
    EXPECT_NE(first->FindComponent<NetObject>()->NetId(), 0u);
    EXPECT_EQ(second->Position(), Vec3(3, 0, 4));

    // Destroy takes the key along with the object. It does not delete: the object turns inactive,
    // moves to a height of -1000 and keeps its net id, so it stays spawned.
    NetworkSpawner::Destroy(first, "Pooled");
    NetworkSpawner::Destroy(second, "Pooled");
    EXPECT_FALSE(InUse(first));
    EXPECT_EQ(first->Position(), Vec3(0, -1000, 0));
    EXPECT_NE(first->FindComponent<NetObject>()->NetId(), 0u);

    const Ref<Object> third = NetworkSpawner::Instance()->Instantiate("Pooled", {5, 0, 6}, kNoRotation);
    EXPECT_EQ(third, first);
    EXPECT_TRUE(InUse(third));
    // Reuse has to set the position again, or the object would stay at its parking place.
    EXPECT_EQ(third->Position(), Vec3(5, 0, 6));

    // Only the head is looked at: `second` is free, but behind the busy `first`.
    const Ref<Object> fourth = SpawnerWorld::Take();
    EXPECT_EQ(fourth, second);
    // By now `first` and `second` are both in use, so the fifth request can only be met by a new
    // copy.
    const Ref<Object> fifth = SpawnerWorld::Take();
    EXPECT_NE(fifth, first);
    EXPECT_NE(fifth, second);
}

// Failure comes back as a null Ref, not as an exception, so callers have to test the result.
TEST(network_spawner, an_unknown_key_or_a_missing_template_gives_nothing) {
    SpawnerWorld world;
    EXPECT_FALSE(NetworkSpawner::Instance()->Instantiate("Nobody", {}, kNoRotation));
    EXPECT_TRUE(world.stage.log.Contains("NetworkSpawner - Instantiate :: Nobody is not registed key."));

    // Registering succeeds without a template; the lack of one only shows when Instantiate is
    // called.
    NetworkSpawner::RegistTemplate("Missing", TemplateType::Ingame_Monster_Default);
    NetworkSpawner::RegistTemplate("", TemplateType::Ingame_Monster_Default);
    EXPECT_FALSE(NetworkSpawner::Instance()->Instantiate("Missing", {}, kNoRotation));
    EXPECT_FALSE(NetworkSpawner::Instance()->Instantiate("", {}, kNoRotation));

    NetworkSpawner::SetSpawnableTemplate("Nobody", TemplateType::Ingame_Etc);
    EXPECT_TRUE(
        world.stage.log.Contains("NetworkSpawner : SetSpawnableTemplate, Template(Nobody, Ingame_Etc) not found."));
    NetworkSpawner::SetSpawnableTemplate("Pooled", TemplateType::Ingame_Character);
    world.stage.TakeProblems();
}

TEST(network_spawner, the_id_map_keeps_the_first_object_and_a_release_forgets_it) {
    SpawnerWorld world;
    NetworkSpawner::RegistTemplate("Pooled", TemplateType::Ingame_Character);
    const Ref<Object> first = SpawnerWorld::Take();
    const Ref<Object> second = SpawnerWorld::Take();
    const uint32_t id = first->FindComponent<NetObject>()->NetId();
    NetworkSpawner::RegistNetworkObj(id, first);
    // The second registration under the same id is ignored, not swapped in: the lookup below still
    // gives `first`.
    NetworkSpawner::RegistNetworkObj(id, second);
    EXPECT_EQ(NetworkSpawner::GetNetworkObjectToNetId<PooledThing>(id), first->FindComponent<PooledThing>());
    EXPECT_FALSE(NetworkSpawner::GetNetworkObjectToNetId<PooledThing>(id + 100));
    // The id is known, but its object has no NetworkSpawner component, so the lookup by that type
    // gives null.
    EXPECT_FALSE(NetworkSpawner::GetNetworkObjectToNetId<NetworkSpawner>(id));

    // With false the instance survives, but the id map and the registered keys are emptied. That
    // is why Instantiate gives nothing until "Pooled" is registered again.
    NetworkSpawner::ReleaseSpawner(false);
    EXPECT_EQ(NetworkSpawner::Instance(), world.spawner);
    EXPECT_FALSE(NetworkSpawner::GetNetworkObjectToNetId<PooledThing>(id));
    EXPECT_FALSE(NetworkSpawner::Instance()->Instantiate("Pooled", {}, kNoRotation));

    // Without arguments it fills the map from the objects that are already spawned. The release
    // did not destroy `first`, so it is found under its old id.
    NetworkSpawner::RegistNetworkObj();
    EXPECT_EQ(NetworkSpawner::GetNetworkObjectToNetId<PooledThing>(id), first->FindComponent<PooledThing>());
    NetworkSpawner::ReleaseSpawner(true);
    EXPECT_FALSE(NetworkSpawner::Instance());
    EXPECT_FALSE(NetworkSpawner::GetNetworkObjectToNetId<PooledThing>(id));
    world.stage.TakeProblems();
}

TEST(network_spawner, its_effect_calls_have_their_ids_and_bytes) {
    // The ids are derived from the full call names, and both ends must agree on them. Renaming a
    // call changes its id and breaks this test.
    EXPECT_EQ(CallIdOf("NetworkSpawner:Rpc:RpcNonTargetFx"), 0x5181CB80u);
    EXPECT_EQ(CallIdOf("NetworkSpawner:Rpc:RpcTargetFx"), 0xF7BE9CF3u);
    EXPECT_EQ(CallIdOf("NetworkSpawner:Rpc:RpcSpawnPSFx"), 0x1A746F80u);
    EXPECT_EQ(CallIdOf("NetworkSpawner:Rpc:RpcSpawnPFx"), 0x8D3D8E97u);
    EXPECT_EQ(CallIdOf("NetworkSpawner:Rpc:RpcSpawnPRFx"), 0x1A746BBFu);
    EXPECT_EQ(CallIdOf("NetworkSpawner:Rpc:RpcSpellWarning"), 0xC2C69404u);

    SpawnerWorld world;
    RawPeer client;
    world.manager->Serve(client.NearEnd());
    // Only a ready connection is sent the client calls. The Take after the next frame throws away
    // the start-up messages, so that exactly three remain to be counted below.
    client.Send(WireMessage::Ready);
    world.stage.Frame();
    client.Take();

    const uint32_t id = world.spawner->GetObject()->FindComponent<NetObject>()->NetId();
    // The arguments choose the call: a position alone goes as RpcSpawnPFx, with a rotation as
    // RpcSpawnPRFx and with a scale as RpcSpawnPSFx.
    NetworkSpawner::SyncFxToClient("FX_Hit", {1, 2, 3});
    NetworkSpawner::SyncFxToClient("FX_Turn", {1, 2, 3}, FromEuler({0, 90, 0}));
    // As bytes the position 1.9, -1, 256 becomes 1, 255, 0, and the scale 2, 3.5, -2 becomes 2, 3,
    // 254.
    NetworkSpawner::SyncFxToClient("FX_Size", Vec3(1.9f, -1, 256), Vec3(2, 3.5f, -2));
    world.stage.Frame();
    const std::vector<std::string> sent = client.Take();
    ASSERT_EQ(sent.size(), 3u);
    // Position and scale go as three bytes each: truncated, and wrapped below 0 and above 255.
    EXPECT_EQ(sent[2], MessageOf(WireMessage::ClientCall, 0x1A746F80u, id, "FX_Size"s, uint8_t{1}, uint8_t{255},
                                 uint8_t{0}, uint8_t{2}, uint8_t{3}, uint8_t{254}));
    EXPECT_EQ(sent[0], MessageOf(WireMessage::ClientCall, 0x8D3D8E97u, id, "FX_Hit"s, Vec3(1, 2, 3)));
    float rotY = 0;
    // The turn about the vertical axis is the last four bytes of the message. It has been through
    // a quaternion and may not be exactly 90, so it is checked with a tolerance and then put into
    // the expected message, which lets the other bytes be compared exactly.
    std::memcpy(&rotY, sent[1].data() + sent[1].size() - 4, 4);
    EXPECT_NEAR(rotY, 90, 0.01);
    EXPECT_EQ(sent[1], MessageOf(WireMessage::ClientCall, 0x1A746BBFu, id, "FX_Turn"s, Vec3(1, 2, 3), rotY));
}

TEST(network_spawner, a_client_plays_a_one_shot_where_it_is_told_turned_and_sized_as_told) {
    SpawnerWorld world;
    // Gives an object only when exactly one effect is active. None or two give null, so the ASSERT
    // after each call catches a missing effect as well as a doubled one.
    const auto played = [] {
        const std::vector<Ref<Fx_OneTime>> effects = Scenes::FindAllActive<Fx_OneTime>();
        return effects.size() == 1 ? effects.front()->GetObject() : Ref<Object>();
    };
    world.spawner->RpcSpawnPSFx("FX_Burst", ByteVector3({4.8f, 0, 6}), ByteVector3({2, 3, 1}));
    ASSERT_TRUE(played());
    EXPECT_EQ(played()->Position(), Vec3(4, 0, 6));
    EXPECT_EQ(played()->LocalScale(), Vec3(2, 3, 1));
    // The first effect has to be gone before the next call, or two would be active and `played`
    // would give null.
    played()->FindComponent<Fx_OneTime>()->Destroy();
    world.stage.Frame();

    world.spawner->RpcSpawnPRFx("FX_Burst", {1, 0, 2}, 90);
    ASSERT_TRUE(played());
    EXPECT_EQ(played()->Position(), Vec3(1, 0, 2));
    EXPECT_NEAR(AngleBetween(played()->Rotation(), RotationAbout(kUp, 90)), 0, 0.01);

    // An effect that cannot be had plays nothing, and the spawner adds no line of its own.
    world.spawner->RpcSpawnPFx("FX_Nothing", {1, 0, 2});
    // "Fx(" is part of the spawner's own not-found lines, such as "Fx(FX_Shot) not found." Lines
    // from elsewhere may be logged and are not judged here.
    for (const std::string& line : world.stage.log.Messages()) EXPECT_THAT(line, testing::Not(HasSubstr("Fx(")));
    world.stage.TakeProblems();
}

TEST(network_spawner, a_dedicated_server_sends_the_skill_effects_by_ids_and_names_an_effect_it_lacks) {
    UnitWorld world;
    const Ref<ServedUnit> caster = world.Spawn(FieldType::SOUTH, 100, 10, {1, 0, 2});
    const Ref<ServedUnit> target = world.Spawn(FieldType::NORTH, 100, 10, {3, 0, 4});
    world.stage.Frame();
    // Drops what was sent for spawning the two units.
    world.client.Take();
    const uint32_t id = NetworkSpawner::Instance()->GetObject()->FindComponent<NetObject>()->NetId();

    bool arrived = false;
    // Both callbacks set the same flag, so one check at the end covers both skills.
    NetworkSpawner::SyncNonTargetSkillFx("FX_Shot", caster, {5.25f, 0, -7.5f}, [&](Vec3) { arrived = true; });
    NetworkSpawner::SyncTargetSkillFx("FX_Aim", caster, target, [&](Ref<Unit>) { arrived = true; });
    world.stage.Frame();
    const std::vector<std::string> sent = world.client.Take();
    EXPECT_THAT(sent, testing::Contains(MessageOf(WireMessage::ClientCall, 0x5181CB80u, id, "FX_Shot"s, caster->NetId(),
                                                  SyncPosInt({5.25f, 0, -7.5f}, false))));
    // Caster and target travel in one number: ids 12 and 34 would give 1200034. The two can be
    // told apart only while the target's id is below 100000.
    EXPECT_THAT(sent, testing::Contains(MessageOf(WireMessage::ClientCall, 0xF7BE9CF3u, id, "FX_Aim"s,
                                                  caster->NetId() * 100000 + target->NetId())));

    // Without the effect nothing flies, and so the skill never lands.
    EXPECT_TRUE(world.stage.log.Contains("NetworkSpawner : SyncNonTargetSkillFx, Fx(FX_Shot) not found."));
    EXPECT_TRUE(world.stage.log.Contains("NetworkSpawner : SyncTargetSkillFx, Fx(FX_Aim) not found."));
    EXPECT_FALSE(arrived);
    world.stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
