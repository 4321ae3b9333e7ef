#pragma once

#include "game/core/PersistentComponent.h"
#include "game/net/EConnectTargetServer.h"

namespace duelgate {

/// The network hub, which lives for the whole run.
// PENDING: all but what the interface asks of it: the clients, the action queue, the request registry and the restart.
class NetworkManager : public PersistentComponent<NetworkManager> {
public:
    static Ref<NetworkManager> CreateInstance() { return FindOrCreate(); }

    /// Without a hub nothing is being requested.
    static bool IsRequesting() { return Instance() && Instance()->requestCount > 0; }
    static void RestartApp() {}

    EConnectTargetServer connectTargetServer = EConnectTargetServer::DevServer;

    /// The counted requests that are in flight.
    int requestCount = 0;

protected:
    void OnWake() override {
        if (!BecomeInstance()) GetObject()->Destroy();
    }
};

}  // namespace duelgate
