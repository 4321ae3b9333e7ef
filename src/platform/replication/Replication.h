#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/object/Object.h"

namespace duelgate {

/// Lets a client take its copies of a template from a pool, in place of making and destroying them.
struct SpawnHandlers {
    std::function<Ref<Object>(Vec3 position, Quat rotation)> make;
    std::function<void(Ref<Object> object)> release;
};

/// The networked objects of this process. A `ReplicationManager` starts and stops its role.
class Replication {
public:
    static bool IsServerActive();

    /// From the client's start, before it is connected, until it is stopped or its connection ends.
    static bool IsClientActive();
    static bool IsHost() { return IsServerActive() && IsClientActive(); }

    /// Server: gives an object with a `NetObject` its id, and sends it to the ready clients with its pose and the
    /// values that it has now. Destroying it later removes it from the clients too.
    static void Spawn(Ref<Object> object);

    /// Server: removes an object from the clients but keeps it here, free to be spawned again under a new id.
    static void Unspawn(Ref<Object> object);

    /// Server: spawns the objects of scenes that were loaded after it started.
    static void SpawnSceneObjects();

    /// Lets this process's client mirror the server's copies of a template, now and after a restart. False if the
    /// template has no `NetObject`.
    static bool RegisterTemplate(Ref<Object> root, SpawnHandlers handlers = {});

    /// The spawned object with that id; empty if there is none.
    static Ref<Object> Find(uint32_t netId);

    /// In the order of their ids.
    static std::vector<Ref<Object>> SpawnedObjects();
};

}  // namespace duelgate
