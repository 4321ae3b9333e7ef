#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "game/assets/IObjectSpawner.h"
#include "game/assets/TemplateType.h"
#include "game/battle/skills/ESpellStonePosition.h"
#include "game/battle/skills/SkillComponent.h"
#include "game/battle/units/ByteVector3.h"
#include "game/battle/units/EPositionState.h"
#include "game/battle/units/FieldType.h"
#include "game/battle/units/SyncPos.h"
#include "platform/collections/OrderedMap.h"
#include "platform/replication/Replicated.h"

namespace duelgate {

class Character;
class Monster;
class SubCharacter;
class Unit;

/// The match's one networked spawner. On the server it makes every unit and spell object from the templates
/// registered by card key, reuses parked ones, and spawns them; everywhere it maps network ids to objects; and it
/// relays effects to the clients. Parked objects stay networked and keep their ids.
class NetworkSpawner : public Replicated, public IObjectSpawner {
public:
    static constexpr float kSendIntervalSeconds = 0.03f;

    float SendIntervalSeconds() const override { return kSendIntervalSeconds; }

    static Ref<NetworkSpawner> Instance();

    // Registries and look-ups

    /// Server: the template of the key, kept even when it is none.
    static void RegistTemplate(const std::string& key, TemplateType type);

    /// Server: the templates of every character, monster and spell of the loaded tables, as a client's request for
    /// the game data needs them.
    static void RegistTableTemplates();

    /// Host and client: lets the client mirror the server's copies of the template.
    static void SetSpawnableTemplate(const std::string& name, TemplateType type);

    /// Server: a parked copy of the key's template, or a new one, marked active.
    Ref<Object> Instantiate(std::string_view key, Vec3 pos, Quat rot) override;

    static void NetworkSpawn(Ref<Object> object);

    /// Marks the object inactive and parks it; it stays in its queue.
    static void Destroy(Ref<Object> object, const std::string& key);

    static void ReleaseObject(const std::string& key);
    static void ReleaseSpawner(bool isClearSpawner);

    /// The first object registered under an id stays.
    static void RegistNetworkObj(uint32_t netId, Ref<Object> object);

    /// Client: every networked object of the scene under its own id.
    static void RegistNetworkObj();

    static bool TryGetNetworkObject(uint32_t netId, Ref<Object>& object);
    template <class T>
    static bool TryGetNetworkObject(uint32_t netId, Ref<T>& component) {
        Ref<Object> object;
        if (!TryGetNetworkObject(netId, object)) return false;
        component = object->FindComponent<T>();
        return static_cast<bool>(component);
    }
    template <class T>
    static Ref<T> GetNetworkObjectToNetId(uint32_t id) {
        Ref<T> component;
        return TryGetNetworkObject(id, component) ? component : nullptr;
    }

    // Spawning, on the server

    static Ref<Character> SpawnCharacter(FieldType owner, const std::string& unitKey, int level, Vec3 pos, Quat rot,
                                         EPositionState posState);
    static Ref<SubCharacter> SpawnSubCharacter(const std::string& unitKey, int lv, Vec3 pos, Quat rot, FieldType owner,
                                               EPositionState parentCharState);
    static Ref<Monster> ReadyMonster(FieldType owner, const std::string& monsterKey, int level);
    static Ref<Monster> SpawnMonster(FieldType owner, const std::string& monsterKey, Vec3 pos, Quat rot, int level);
    static void SpawnSpell(FieldType owner, const std::string& spellKey, int lv, Vec3 pos,
                           ESpellStonePosition stonePos);

    // Effect relays; nothing unless this side runs the server.

    static void SyncNonTargetSkillFx(const std::string& fxKey, Ref<Unit> caster, Vec3 targetPos,
                                     SkillComponent::OnSkillArrivedPos callback);
    static void SyncTargetSkillFx(const std::string& fxKey, Ref<Unit> caster, Ref<Unit> target,
                                  SkillComponent::OnSkillArrived callback);
    static void SyncFxToClient(const std::string& fxKey, Vec3 pos, Quat rot);
    static void SyncFxToClient(const std::string& fxKey, Vec3 pos);
    static void SyncFxToClient(const std::string& fxKey, Vec3 pos, Vec3 scale);

    CLIENT_CALL(RpcNonTargetFx, const std::string& fxKey, uint32_t attackerId, const SyncPosInt& pressedDes);
    CLIENT_CALL(RpcTargetFx, const std::string& fxKey, uint32_t combinedIds);
    CLIENT_CALL(RpcSpawnPSFx, const std::string& fxKey, const ByteVector3& pos, const ByteVector3& scale);
    CLIENT_CALL(RpcSpawnPFx, const std::string& fxKey, Vec3 pos);
    CLIENT_CALL(RpcSpawnPRFx, const std::string& fxKey, Vec3 pos, float rotY);
    CLIENT_CALL(RpcSpellWarning, const std::string& SpellKey, FieldType owner, int32_t lv, Vec3 pos);

protected:
    void OnStart() override;

private:
    OrderedMap<std::string, std::deque<Ref<Object>>> pool;
    std::map<uint32_t, Ref<Object>> networkObjDic;
    Vec3 objectPoolPos{0, -1000, 0};
};

}  // namespace duelgate
