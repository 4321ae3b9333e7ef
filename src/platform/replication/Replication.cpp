/*
 * Static front to the roles of this process: calls look up Roles::Current() and pass on to the
 * server or client found there. Spawning and unspawning do nothing further when ServerFor yields
 * no server. Lookups work in either role, and registered templates are kept in Roles, not in the
 * client, so they outlast it.
 */
#include "platform/replication/Replication.h"

#include "platform/log/Log.h"
#include "platform/replication/NetObject.h"
#include "platform/replication/ReplicationClient.h"
#include "platform/replication/ReplicationServer.h"
#include "platform/replication/Roles.h"

namespace duelgate {
namespace {

const NetObjectMap& Spawned() {
    static const NetObjectMap kNone;
    const Roles& roles = Roles::Current();
    // The server comes first because a host has both roles and its client's own map stays empty.
    if (roles.server) return roles.server->Objects();
    return roles.client ? roles.client->Objects() : kNone;
}

}  // namespace

bool Replication::IsServerActive() {
    return Roles::Current().server != nullptr;
}

bool Replication::IsClientActive() {
    return Roles::Current().client != nullptr;
}

void Replication::Spawn(Ref<Object> object) {
    if (const auto server = Roles::Current().ServerFor("Spawn")) server->Spawn(*object);
}

void Replication::Unspawn(Ref<Object> object) {
    if (const auto server = Roles::Current().ServerFor("Unspawn")) server->Unspawn(*object);
}

void Replication::SpawnSceneObjects() {
    if (const auto server = Roles::Current().ServerFor("SpawnSceneObjects")) server->SpawnSceneObjects();
}

bool Replication::RegisterTemplate(Ref<Object> root, SpawnHandlers handlers) {
    const Ref<NetObject> original = root->FindComponent<NetObject>();
    if (!original) return false;
    Roles::SpawnableTemplate& entry = Roles::Current().templates[original->Key()];
    // Registering the same original again just replaces its handlers. A different one under the
    // same key is logged and then takes over the entry.
    if (entry.original && entry.original != original) {
        Log::Error("Two networked templates are named {0}.", original->Key());
    }
    entry = {original, std::move(handlers)};
    return true;
}

Ref<Object> Replication::Find(uint32_t netId) {
    const auto found = Spawned().find(netId);
    // An entry can outlast its object, so an empty reference counts as not found.
    return found != Spawned().end() && found->second ? found->second->GetObject() : nullptr;
}

std::vector<Ref<Object>> Replication::SpawnedObjects() {
    std::vector<Ref<Object>> objects;
    for (const auto& [netId, object] : Spawned()) {
        if (object) objects.push_back(object->GetObject());
    }
    return objects;
}

}  // namespace duelgate
