#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/replication/NetConnection.h"
#include "platform/replication/NetObject.h"
#include "platform/replication/Roles.h"

namespace duelgate {

/// The server role. The game reaches it through `ReplicationManager` and `Replication`.
class ReplicationServer {
public:
    explicit ReplicationServer(Ref<ReplicationManager> manager) : manager(manager) {}

    void Serve(std::unique_ptr<Transport> transport);
    void ServeOwnClient(std::unique_ptr<Transport> transport);
    void Stop();

    // The two turns of a frame.
    void Receive();
    void SendChanges();

    std::vector<Ref<NetConnection>> Connections() const;
    void MakeReady(NetConnection& connection);
    void SetPlayerObject(NetConnection& connection, Ref<Object> player);

    const NetObjectMap& Objects() const { return objects; }
    void Spawn(Object& object);
    void SpawnSceneObjects();
    void Unspawn(Object& object);
    /// To the ready clients that `isFor` takes, after the object's changes.
    void SendCall(NetObject& object, std::string_view message, const std::function<bool(const NetConnection&)>& isFor);

private:
    static constexpr int kOwnClientId = 0;

    /// Whether changes wait for their interval, or go out because something follows that relies on them.
    enum class Timing { WhenDue, Now };

    struct Door {
        std::unique_ptr<Transport> transport;
        bool isForOwnClient = false;
        std::map<int, std::unique_ptr<NetConnection>> connections;  // By peer.
    };

    bool IsRunning() const { return !isStopped && manager; }
    void Admit(Door& door, int peer);
    void Dismiss(Door& door, int peer);
    void Handle(NetConnection& sender, OpenedMessage& message);
    void RunCommand(const NetConnection& sender, OpenedMessage& message) const;

    void Enrol(NetObject& object);
    uint32_t NextFreeId();
    void SetOwner(NetObject& object, Ref<NetConnection> owner);
    void SendSpawn(NetConnection& connection, const NetObject& object);
    void SendUnspawn(uint32_t netId);
    void RemoveDestroyed();

    void SendState(const NetObject& object, Timing timing);
    static void FollowAudience(Replicated& part);
    void SendState(Replicated& part, uint32_t index, Timing timing);
    void SendDelta(WireMessage type, const Replicated& part, uint32_t index, uint32_t mask, Reliability reliability);

    Ref<ReplicationManager> manager;
    std::deque<Door> doors;  // A callback may add one while they are walked.
    std::vector<NetConnection*> readyConnections;
    NetObjectMap objects;
    uint32_t lastNetId = 0;
    int lastConnectionId = kOwnClientId;
    bool isStopped = false;
};

}  // namespace duelgate
