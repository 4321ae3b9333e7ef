#include "game/match/net/NetworkSpawner.h"

#include "game/assets/ResourceManager.h"
#include "game/battle/units/GameHelper.h"
#include "game/match/net/INetworkActiveable.h"
#include "platform/log/Log.h"
#include "platform/loop/PerRun.h"
#include "platform/replication/NetObject.h"
#include "platform/replication/Replication.h"
#include "platform/scene/Template.h"

namespace duelgate {
namespace {

Ref<NetworkSpawner> instance;

/// Outlives the spawner object: emptied only by `ReleaseSpawner`.
PerRun<std::map<std::string, Ref<Object>>> templates;

Ref<INetworkActiveable> ActiveableOf(const Ref<Object>& object) {
    return object ? object->FindComponent<INetworkActiveable>() : nullptr;
}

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
    instance = this;
    objectPoolPos = GameHelper::OffenceStayPos;
}

// Registries and look-ups.

void NetworkSpawner::RegistTemplate(const std::string& key, TemplateType /*type*/) {
    if (key.empty() || templates->contains(key)) return;
    templates->emplace(key, ResourceManager::Instance().GetTemplate(key));
}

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
    if (!chosen || IsInUse(chosen)) {
        // Only the head is looked at: a busy head grows the ring by one.
        if (chosen) queue->push_back(chosen);
        chosen = makeCopy(pos, rot);
    } else {
        chosen->SetPosition(pos);
        chosen->SetRotation(rot);
    }
    SetInUse(chosen, true);
    queue->push_back(chosen);
    return chosen;
}

void NetworkSpawner::NetworkSpawn(Ref<Object> object) {
    Replication::Spawn(std::move(object));
}

void NetworkSpawner::Destroy(Ref<Object> object, const std::string& /*key*/) {
    if (!object) return;
    SetInUse(object, false);
    object->SetPosition(instance ? instance->objectPoolPos : GameHelper::OffenceStayPos);
}

void NetworkSpawner::ReleaseObject(const std::string& key) {
    if (!instance) return;
    std::deque<Ref<Object>>* queue = instance->pool.Find(key);
    if (!queue) return;
    for (const Ref<Object>& object : *queue) {
        if (object) object->Destroy();
    }
    instance->pool.Remove(key);
}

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
    instance->networkObjDic.try_emplace(netId, std::move(object));
}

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
    if (found == instance->networkObjDic.end() || !found->second) return false;
    object = found->second;
    return true;
}

// Spawning, on the server.

// PENDING: the spawn operations need the bodies of `SpawnMaster`, `Unit` (`Initialize`, `Regist`, `Warp`,
// `WarpToOffenceStayPos`, `CallRpcActiveUnit`), `Character` (`AllocateStart`, `ServerAllocateEnd`), `Monster`,
// `Spell`, `IngameMapGroup::GetField`, `GameTurnBase::NowTurn` and `AllocateHelper::CheckAllocateable`. In order:
// SpawnCharacter refuses a Standby point that is not placeable, spawns through `SpawnMaster::SpawnCharacter` with this
// spawner, initialises and registers the character, sets its level, then for Standby `AllocateStart`, `Warp`,
// `CallRpcAllocateEnd`, `ServerAllocateEnd`, `CallRpcActiveUnit` and the owner player's `CallRpcAllocateEnd`, for any
// other state `Warp` and `CallRpcActiveUnit`. SpawnSubCharacter: spawn, `Initialize`, `Regist`, `Warp` with the
// rotation, `CallRpcActiveUnit`. ReadyMonster: spawn parked, `Initialize`, `Regist`, `WarpToOffenceStayPos`,
// `ChangePositionState(Stop)`, `CallRpcActiveUnit`. SpawnMonster: spawn with the rotation, `Initialize`, `Regist`,
// `CallRpcActiveUnit`, `OffenceSpawn`. SpawnSpell: `RecordUseSpell` under the normal root, spawn at the origin with the
// owner field's rotation, `Regist`, `Invoke(pos)`.

// Effect relays.

void NetworkSpawner::SyncNonTargetSkillFx(const std::string& fxKey, Ref<Unit> caster, Vec3 targetPos,
                                          SkillComponent::OnSkillArrivedPos callback) {
    if (!Replication::IsServerActive() || !instance || !caster) return;
    // PENDING: `Unit::SkillProjSpawnPos`, `SyncPosInt`, `Fx_NonTarget` and the caster's network id have no bodies yet.
    // A dedicated server sends RpcNonTargetFx (fxKey, the caster's id, SyncPosInt(targetPos, false)); server and host
    // then play the Fx_NonTarget locally from the caster's projectile point to targetPos with the callback, or log
    // "{0} : {1}, Fx({2}) not found." with "NetworkSpawner", "SyncNonTargetSkillFx" and the key.
    (void)fxKey;
    (void)targetPos;
    (void)callback;
}

void NetworkSpawner::SyncTargetSkillFx(const std::string& fxKey, Ref<Unit> caster, Ref<Unit> target,
                                       SkillComponent::OnSkillArrived callback) {
    if (!Replication::IsServerActive() || !instance || !caster || !target) return;
    // PENDING: `Unit::CombineAttackerAndTargetId`, `Unit::SkillProjSpawnPos` and `Fx_Target` have no bodies yet. A
    // dedicated server sends RpcTargetFx (fxKey, the combined id); server and host then play the Fx_Target locally from
    // the caster's projectile point at the target with the callback, or log the error naming "SyncTargetSkillFx".
    (void)fxKey;
    (void)callback;
}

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
    // PENDING: `ByteVector3(Vec3)` has no body yet: sends RpcSpawnPSFx (fxKey, ByteVector3(pos), ByteVector3(scale)).
    (void)fxKey;
    (void)pos;
    (void)scale;
}

// The client calls. Effects come from the local pool and play without a callback; one that cannot be had plays
// nothing.

void NetworkSpawner::RpcNonTargetFx(const std::string& fxKey, uint32_t attackerId, const SyncPosInt& pressedDes) {
    // PENDING: `Unit`, `Fx_NonTarget` and `SyncPosInt::ToVector` have no bodies yet. The caster resolved through
    // GetNetworkObjectToNetId<Unit> (none: nothing), the Fx_NonTarget spawned at its projectile point and sent to
    // pressedDes.ToVector(), or the error "{0} : {1}, Fx({2}) not found." with "NetworkSpawner", "RpcNonTargetFx".
    (void)fxKey;
    (void)attackerId;
    (void)pressedDes;
}

void NetworkSpawner::RpcTargetFx(const std::string& fxKey, uint32_t combinedIds) {
    // PENDING: `Unit` and `Fx_Target` have no bodies yet. Both units of Unit::GetAttackerId and Unit::GetTargetId
    // resolved, and only when both are active and alive the Fx_Target spawned at the attacker's own position and sent
    // at the target; a missing effect is silent.
    (void)fxKey;
    (void)combinedIds;
}

void NetworkSpawner::RpcSpawnPSFx(const std::string& fxKey, const ByteVector3& pos, const ByteVector3& scale) {
    // PENDING: `Fx_OneTime` has no body yet: spawned at pos.GetVector3(), played, then scaled to scale.GetVector3().
    (void)fxKey;
    (void)pos;
    (void)scale;
}

void NetworkSpawner::RpcSpawnPFx(const std::string& fxKey, Vec3 pos) {
    // PENDING: `Fx_OneTime` has no body yet: spawned at pos with no rotation and played.
    (void)fxKey;
    (void)pos;
}

void NetworkSpawner::RpcSpawnPRFx(const std::string& fxKey, Vec3 pos, float rotY) {
    // PENDING: `Fx_OneTime` has no body yet: spawned at pos turned rotY degrees about the vertical axis and played.
    (void)fxKey;
    (void)pos;
    (void)rotY;
}

void NetworkSpawner::RpcSpellWarning(const std::string& /*SpellKey*/, FieldType /*owner*/, int32_t /*lv*/,
                                     Vec3 /*pos*/) {
    // Read and ignored: no server sends it.
}

}  // namespace duelgate
