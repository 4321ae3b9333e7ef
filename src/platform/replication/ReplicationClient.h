#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/replication/NetConnection.h"
#include "platform/replication/NetObject.h"
#include "platform/replication/Roles.h"

namespace duelgate {

/// The client role. The game reaches it through `ReplicationManager` and `Replication`. A host's client has no objects
/// of its own: it looks at the server's.
class ReplicationClient {
public:
    ReplicationClient(Ref<ReplicationManager> manager, std::unique_ptr<Transport> transport);
    void Stop();

    // The two turns of a frame.
    void Receive();
    void Flush() { transport->Flush(); }

    Ref<NetConnection> Connection() const { return connection.get(); }
    void BecomeReady();
    void AskForPlayer() { connection->SendMessage(WireMessage::AskForPlayer); }
    void Send(std::string_view message) { connection->SendPacket(message); }

    const NetObjectMap& Objects() const { return objects; }

private:
    using Release = std::function<void(Ref<Object>)>;

    void Handle(OpenedMessage& message);
    void HandleOnHost(OpenedMessage& message);
    void RunCall(OpenedMessage& message);
    NetObject& Find(uint32_t netId) const;

    void Spawn(OpenedMessage& message);
    Ref<NetObject> MakeMirror(uint32_t netId, const std::string& key, WireReader& payload);
    Ref<NetObject> FindInScenes(const std::string& key, const WireReader& payload) const;
    void Announce(Ref<NetObject> object);
    void FinishCatchingUp();
    void Unspawn(uint32_t netId);

    /// Hands a mirror back to its pool, or destroys it unless it belongs to the scene.
    void LetGo(uint32_t netId, Ref<NetObject> mirror);

    Ref<ReplicationManager> manager;
    std::unique_ptr<Transport> transport;
    std::unique_ptr<NetConnection> connection;
    bool isOfHost;
    bool isStopped = false;
    bool hasCaughtUp = false;

    NetObjectMap objects;
    std::map<uint32_t, Release> releases;  // For the objects that go back to a pool.
    std::vector<Ref<NetObject>> unannounced;
};

}  // namespace duelgate
