#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/replication/Replication.h"

namespace duelgate {

class NetObject;
class ReplicationClient;
class ReplicationManager;
class ReplicationServer;

using NetObjectMap = std::map<uint32_t, Ref<NetObject>>;

/// A flood of packets must not keep a frame from ending; the rest waits for the next.
inline constexpr int kMaxArrivalsPerFrame = 4096;

/// The server and the client that run in this process. Only the layer itself uses it.
///
/// Any callback may stop a role, so whoever calls into one holds a copy of its pointer meanwhile.
struct Roles {
    struct SpawnableTemplate {
        Ref<NetObject> original;
        SpawnHandlers handlers;
    };

    static Roles& Current();

    /// The server; without one, an error is logged that names the operation.
    std::shared_ptr<ReplicationServer> ServerFor(std::string_view operation) const;

    void StopClient();
    void StopAll();

    Ref<ReplicationManager> manager;
    std::shared_ptr<ReplicationServer> server;
    std::shared_ptr<ReplicationClient> client;
    std::map<std::string, SpawnableTemplate> templates;
};

}  // namespace duelgate
