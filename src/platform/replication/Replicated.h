#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/Component.h"
#include "platform/replication/RemoteCall.h"
#include "platform/replication/Replication.h"
#include "platform/replication/Synced.h"

namespace duelgate {

class NetConnection;
class NetObject;

/// A component with `Synced` variables, commands and client calls; docs/replication.md has an example. Its object needs
/// a `NetObject`, and may carry any number of these, in the same order on server and clients. They replicate whether or
/// not the object is active.
///
/// An object wakes before it is spawned, so `OnWake` and `OnEnable` see neither its role nor the server's values. A
/// copy is spawned before its `OnStart`. An object of a scene starts with its scene, perhaps long before: there, work
/// that depends on the role belongs in `OnServerSpawn` and `OnClientSpawn`.
class Replicated : public Component {
public:
    static constexpr float kDefaultSendIntervalSeconds = 0.1f;

    /// The same for the whole object, on the server and on every client. 0 while it is not spawned.
    uint32_t NetId() const;

    // All false while the object is not spawned. On a host it is both server and client.
    bool IsServer() const { return NetId() != 0 && Replication::IsServerActive(); }
    bool IsClient() const { return NetId() != 0 && Replication::IsClientActive(); }
    bool IsDedicatedServer() const { return IsServer() && !IsClient(); }
    bool IsPureClient() const { return IsClient() && !IsServer(); }

    /// Whether this is the player object of the client in this process.
    bool IsOwnPlayer() const;

    /// On the server: the connection whose player object this is, if any.
    Ref<NetConnection> OwnerConnection() const;

    /// On the server: the one connection that learns the values of the component's private variables (`PublicForm`)
    /// and hears its calls `ToAudience`; every other client gets their public forms. The owner's connection unless
    /// overridden. When it changes, every value goes out again, each client its form.
    virtual Ref<NetConnection> PrivateAudience() const;

    /// Changed variables go out at most this often, and before any client call of the object.
    virtual float SendIntervalSeconds() const { return kDefaultSendIntervalSeconds; }

    /// The manager's channel that the variables take. Calls always take channel 0.
    virtual int SendChannel() const { return 0; }

    const SyncedState& GetSyncedState() const { return syncedState; }

protected:
    /// The object has its id, and the ready clients have been told of it.
    virtual void OnServerSpawn() {}

    /// The object has its initial state, as have all that were there when this client became ready. Also on a host, and
    /// again for an object of a scene when the client has restarted.
    virtual void OnClientSpawn() {}

    /// The object is taken off the network, or the role stops. Not if the object is destroyed first.
    virtual void OnUnspawn() {}

private:
    friend class NetObject;
    friend class RemoteCallBase;
    friend class ReplicationServer;
    friend class SyncedBase;

    Ref<NetObject> netObject;
    SyncedState syncedState;
    std::vector<const RemoteCallBase*> remoteCalls;

    /// The form of the values that goes to this client.
    SyncedView ViewFor(const NetConnection& connection) const;

    int audienceId = -1;  // The connection that the private values went to last; -1 for none.

    // The server's schedule, in real seconds.
    double nextSendTime = 0;
    double settleTime = 0;
    uint32_t unsettledMask = 0;  // The variables whose last value went out unreliably.
};

}  // namespace duelgate
