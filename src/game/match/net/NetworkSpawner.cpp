/*
 * Hands out networked copies of registered templates from pools, finds spawned objects by net id
 * and relays effects from the server to clients. Templates are registered by key first;
 * Instantiate then copies one or reuses a pooled copy, and Destroy gives the copy back by marking
 * it free. The Sync methods run on the server and send the calls that the Rpc methods carry out on
 * clients, where unit ids are resolved through the net id registry. Most static entry points work
 * on the one instance that OnStart sets, and do nothing or report failure while there is none.
 */
#include "game/match/net/NetworkSpawner.h"

#include "game/assets/ResourceManager.h"
#include "game/battle/units/GameHelper.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/core/StorageMaster.h"
#include "game/fx/Fx_Target.h"
#include "game/match/net/INetworkActiveable.h"
#include "platform/log/Log.h"
#include "platform/loop/PerRun.h"
#include "platform/replication/NetObject.h"
#include "platform/replication/Replication.h"
#include "platform/scene/Template.h"

namespace duelgate {
namespace {

// Set when a spawner starts, and cleared only by ReleaseSpawner with its flag set.
Ref<NetworkSpawner> instance;

/// Outlives the spawner object: emptied only by `ReleaseSpawner`.
PerRun<std::map<std::string, Ref<Object>>> templates;

Ref<INetworkActiveable> ActiveableOf(const Ref<Object>& object) {
    return object ? object->FindComponent<INetworkActiveable>() : nullptr;
}

// An object without the INetworkActiveable component counts as free, and SetInUse has no effect on
// it.
bool IsInUse(const Ref<Object>& object) {
    const Ref<INetworkActiveable> activeable = ActiveableOf(object);
    return activeable && activeable->GetNetworkActive();
}

void SetInUse(const Ref<Object>& object, bool isActive) {
    if (const Ref<INetworkActiveable> activeable = ActiveableOf(object)) activeable->SetNetworkActive(isActive);
}

}  // namespace

REGISTER_COMPONENT(NetworkSpawner);

Ref<NetworkSpawner> NetworkSpawner::Instance() {
    return instance;
}

void NetworkSpawner::OnStart() {
    // A spawner that starts later takes the place of the one before.
    instance = this;
    objectPoolPos = GameHelper::OffenceStayPos;
}

// Registries and look-ups.

void NetworkSpawner::RegistTemplate(const std::string& key, TemplateType /*type*/) {
    // The first registration of a key stands until ReleaseSpawner empties the map. A null template
    // is stored too, which is why Instantiate tests for one.
    if (key.empty() || templates->contains(key)) return;
    templates->emplace(key, ResourceManager::Instance().GetTemplate(key));
}

void NetworkSpawner::RegistTableTemplates() {
    const StorageMaster& storages = StorageMaster::Instance();
    for (const std::string& key : storages.characterStorage.GetKeyList()) {
        RegistTemplate(key, TemplateType::Ingame_Character);
    }
    for (const std::string& key : storages.monsterStorage.GetKeyList()) {
        RegistTemplate(key, TemplateType::Ingame_Monster_Default);
    }
    for (const std::string& key : storages.spellStorage.GetKeyList()) RegistTemplate(key, TemplateType::Ingame_Etc);
}

// Makes a template known to replication and does not add it to the map that Instantiate reads. One
// without a NetObject is passed over silently, and the type serves only the log line.
void NetworkSpawner::SetSpawnableTemplate(const std::string& name, TemplateType type) {
    if (name.empty()) return;
    const Ref<Object> original = ResourceManager::Instance().GetTemplate(name);
    if (!original) {
        Log::Info("<color=red>{0} : {1}, Template({2}, {3}) not found.</color>", "NetworkSpawner",
                  "SetSpawnableTemplate", name, type);
        return;
    }
    if (original->FindComponent<NetObject>()) Replication::RegisterTemplate(original);
}

// Each key has a ring of copies, taken from the front and put back at the end. The first call
// makes A at the pool position, then moves it to pos, leaving [A]. A second call while A is busy
// makes B, leaving [A, B]. If A is still busy at the third call, C is made even if B is free,
// leaving [B, A, C], so the next call looks at B.
Ref<Object> NetworkSpawner::Instantiate(std::string_view key, Vec3 pos, Quat rot) {
    const auto original = templates->find(std::string(key));
    if (original == templates->end()) {
        Log::Info("{0} - Instantiate :: {1} is not registed key.", "NetworkSpawner", key);
        return nullptr;
    }
    if (!original->second) {
        // Registered before its template was loaded: there is nothing to copy.
        Log::Error("{0} - Instantiate :: {1} has no template.", "NetworkSpawner", key);
        return nullptr;
    }
    const auto makeCopy = [&](Vec3 position, Quat rotation) {
        const Ref<Object> copy = MakeCopy(original->second, position, rotation);
        Replication::Spawn(copy);
        return copy;
    };

    std::deque<Ref<Object>>* queue = pool.Find(original->first);
    if (!queue) {
        queue = &pool[original->first];
        queue->push_back(makeCopy(objectPoolPos, kNoRotation));
    }

    Ref<Object> chosen = queue->front();
    queue->pop_front();
    // An empty reference is not put back, so it drops out of the ring and the new copy takes its
    // place.
    if (!chosen || IsInUse(chosen)) {
        // Only the head is looked at: a busy head grows the ring by one.
        if (chosen) queue->push_back(chosen);
        chosen = makeCopy(pos, rot);
    } else {
        chosen->SetPosition(pos);
        chosen->SetRotation(rot);
    }
    // Marked before it goes back into the ring, so that a later call which finds it at the head
    // does not hand it out twice.
    SetInUse(chosen, true);
    queue->push_back(chosen);
    return chosen;
}

// Spawns the object as it is, outside the pool: Instantiate will not reuse it.
void NetworkSpawner::NetworkSpawn(Ref<Object> object) {
    Replication::Spawn(std::move(object));
}

// Nothing is destroyed: the copy never left its ring, so clearing the mark is enough for
// Instantiate to reuse it, and no look-up by key is needed. It is moved to the waiting position
// meanwhile.
void NetworkSpawner::Destroy(Ref<Object> object, const std::string& /*key*/) {
    if (!object) return;
    SetInUse(object, false);
    object->SetPosition(instance ? instance->objectPoolPos : GameHelper::OffenceStayPos);
}

// Really destroys the pooled copies of the key, those in use included. The template stays
// registered, so the next Instantiate starts a new ring.
void NetworkSpawner::ReleaseObject(const std::string& key) {
    if (!instance) return;
    std::deque<Ref<Object>>* queue = instance->pool.Find(key);
    if (!queue) return;
    for (const Ref<Object>& object : *queue) {
        if (object) object->Destroy();
    }
    instance->pool.Remove(key);
}

// The templates go even when there is no instance, so keys must be registered again before
// Instantiate can serve them. Without the flag the spawner itself stays usable.
void NetworkSpawner::ReleaseSpawner(bool isClearSpawner) {
    if (instance) {
        instance->pool.Clear();
        instance->networkObjDic.clear();
    }
    templates->clear();
    if (isClearSpawner) instance = nullptr;
}

void NetworkSpawner::RegistNetworkObj(uint32_t netId, Ref<Object> object) {
    if (!instance) return;
    // The first object registered under an id is kept, and a later one is ignored.
    instance->networkObjDic.try_emplace(netId, std::move(object));
}

// May be repeated as more objects are spawned, since ids already known keep their entry.
void NetworkSpawner::RegistNetworkObj() {
    for (const Ref<Object>& object : Replication::SpawnedObjects()) {
        if (const Ref<NetObject> identity = object->FindComponent<NetObject>()) {
            RegistNetworkObj(identity->NetId(), object);
        }
    }
}

bool NetworkSpawner::TryGetNetworkObject(uint32_t netId, Ref<Object>& object) {
    if (!instance) return false;
    const auto found = instance->networkObjDic.find(netId);
    // An entry whose object is gone counts as not found. The caller's reference is written only on
    // success.
    if (found == instance->networkObjDic.end() || !found->second) return false;
    object = found->second;
    return true;
}

// Effect relays.

void NetworkSpawner::SyncNonTargetSkillFx(const std::string& fxKey, Ref<Unit> caster, Vec3 targetPos,
                                          SkillComponent::OnSkillArrivedPos callback) {
    // The server plays the effect as well, because only its copy carries the callback; clients
    // play theirs with none. The call to the clients goes out first, so a missing effect on the
    // server does not keep it from them.
    if (!Replication::IsServerActive() || !instance || !caster) return;
    // A host's own view shows the local effect: only a dedicated server sends the call.
    if (!Replication::IsHost()) instance->CallRpcNonTargetFx(fxKey, caster->NetId(), SyncPosInt(targetPos, false));
    const Ref<Fx_NonTarget> fx = SpawnMaster::SpawnEffect<Fx_NonTarget>(fxKey, caster->SkillProjSpawnPos());
    if (!fx) {
        Log::Error("{0} : {1}, Fx({2}) not found.", "NetworkSpawner", "SyncNonTargetSkillFx", fxKey);
        return;
    }
    fx->SetFx(targetPos, std::move(callback));
    fx->On(nullptr);
}

void NetworkSpawner::SyncTargetSkillFx(const std::string& fxKey, Ref<Unit> caster, Ref<Unit> target,
                                       SkillComponent::OnSkillArrived callback) {
    if (!Replication::IsServerActive() || !instance || !caster || !target) return;
    if (!Replication::IsHost()) {
        // Both unit ids travel in one 32-bit number, which RpcTargetFx takes apart again with
        // GetAttackerId and GetTargetId.
        instance->CallRpcTargetFx(fxKey, Unit::CombineAttackerAndTargetId(*caster, *target));
    }
    const Ref<Fx_Target> fx = SpawnMaster::SpawnEffect<Fx_Target>(fxKey, caster->SkillProjSpawnPos());
    if (!fx) {
        Log::Error("{0} : {1}, Fx({2}) not found.", "NetworkSpawner", "SyncTargetSkillFx", fxKey);
        return;
    }
    fx->SetFx(target, std::move(callback));
    fx->On(nullptr);
}

// Only the turn about the y axis is sent. Euler angles of (10, 90, 0) arrive as (0, 90, 0), so an
// effect that needs pitch or roll cannot use this overload. Nothing is spawned here, so unlike the
// skill relays it sends the call on a host too.
void NetworkSpawner::SyncFxToClient(const std::string& fxKey, Vec3 pos, Quat rot) {
    if (!Replication::IsServerActive() || !instance) return;
    instance->CallRpcSpawnPRFx(fxKey, pos, ToEuler(rot).y);
}

void NetworkSpawner::SyncFxToClient(const std::string& fxKey, Vec3 pos) {
    if (!Replication::IsServerActive() || !instance) return;
    instance->CallRpcSpawnPFx(fxKey, pos);
}

void NetworkSpawner::SyncFxToClient(const std::string& fxKey, Vec3 pos, Vec3 scale) {
    if (!Replication::IsServerActive() || !instance) return;
    // Position and scale are both packed as ByteVector3, while the overload without a scale sends
    // its position as a plain Vec3.
    instance->CallRpcSpawnPSFx(fxKey, ByteVector3(pos), ByteVector3(scale));
}

// The client calls. Effects come from the local pool and play without a callback; one that cannot be had plays
// nothing.

void NetworkSpawner::RpcNonTargetFx(const std::string& fxKey, uint32_t attackerId, const SyncPosInt& pressedDes) {
    const Ref<Unit> caster = GetNetworkObjectToNetId<Unit>(attackerId);
    // A caster that this client has not registered means no effect, and no log line either.
    if (!caster) return;
    const Ref<Fx_NonTarget> fx = SpawnMaster::SpawnEffect<Fx_NonTarget>(fxKey, caster->SkillProjSpawnPos());
    if (!fx) {
        Log::Error("{0} : {1}, Fx({2}) not found.", "NetworkSpawner", "RpcNonTargetFx", fxKey);
        return;
    }
    fx->SetFx(pressedDes.ToVector(), nullptr);
    fx->On(nullptr);
}

void NetworkSpawner::RpcTargetFx(const std::string& fxKey, uint32_t combinedIds) {
    const Ref<Unit> attacker = GetNetworkObjectToNetId<Unit>(Unit::GetAttackerId(combinedIds));
    const Ref<Unit> target = GetNetworkObjectToNetId<Unit>(Unit::GetTargetId(combinedIds));
    // A known id is not enough: a unit can still be in the registry while it is inactive or dead,
    // and no effect should start from it or fly to it.
    const auto isThere = [](const Ref<Unit>& unit) { return unit && unit->isActive.Get() && !unit->isDie.Get(); };
    if (!isThere(attacker) || !isThere(target)) return;
    // From the attacker's own position, not its projectile point.
    if (const Ref<Fx_Target> fx = SpawnMaster::SpawnEffect<Fx_Target>(fxKey, attacker->Position())) {
        fx->SetFx(target, nullptr);
        fx->On(nullptr);
    }
}

void NetworkSpawner::RpcSpawnPSFx(const std::string& fxKey, const ByteVector3& pos, const ByteVector3& scale) {
    const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(fxKey, pos.GetVector3());
    if (!fx) return;
    fx->On(nullptr);
    fx->GetObject()->SetLocalScale(scale.GetVector3());
}

void NetworkSpawner::RpcSpawnPFx(const std::string& fxKey, Vec3 pos) {
    if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(fxKey, pos)) fx->On(nullptr);
}

void NetworkSpawner::RpcSpawnPRFx(const std::string& fxKey, Vec3 pos, float rotY) {
    const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(fxKey, pos, FromEuler({0, rotY, 0}));
    if (fx) fx->On(nullptr);
}

void NetworkSpawner::RpcSpellWarning(const std::string& /*SpellKey*/, FieldType /*owner*/, int32_t /*lv*/,
                                     Vec3 /*pos*/) {
    // Read and ignored: no server sends it.
}

}  // namespace duelgate
