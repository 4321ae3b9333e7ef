#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/match/EMatchType.h"
#include "game/match/net/AcceptPlayerNetworkConnection.h"
#include "game/match/net/GameNetMessages.h"
#include "platform/fleet/FleetServer.h"
#include "platform/object/Component.h"

namespace duelgate {

/// The match server's role on the hosting fleet: the command line, the fleet service, the game session, the admission
/// of players against its player sessions and the time limits. Its table of accepted connections also serves the
/// tutorial's local host, where it is not started.
///
/// A player session id is a secret: it is logged masked.
// PENDING: bodies
class GameLiftServerManager : public Component {
public:
    static constexpr int kDefaultPort = 3390;

    /// Seconds for every player to be accepted, and for the match.
    static constexpr float netTimeout = 240;
    static constexpr float gameTimeout = 1200;

    static Ref<GameLiftServerManager> Instance();

    /// Reads the command line, opens the log files, starts the fleet service and announces the process.
    void Initialize();
    Routine ProcessReady();
    void OnStartGameSession(const FleetGameSession& session);
    Routine ActivateGameSessionProc(FleetGameSession session);

    /// Also when the match network is not active.
    void OnProcessTerminate();
    bool OnHealthCheck();

    /// `Tutorial` and `Adventure` are accepted without the fleet service; any other needs a player session that the
    /// game session lists under the claimed user id.
    bool AcceptPlayerSession(Ref<NetConnection> connection, const ConnectMessage& message);
    void DisconnectPlayersession(Ref<NetConnection> connection);
    const AcceptPlayerNetworkConnection* GetConnectedPlayerSessionData(const NetConnection& connection) const;
    void UpsertConnectedPlayerNetworkConnectionData(const AcceptPlayerNetworkConnection& record);
    bool TryGetAllPlayerSessions(int limit, std::vector<FleetPlayerSession>& sessions);
    Routine CheckNetTimeout(float timeoutSeconds);

    /// Ends the session and the process.
    void Release();

    int listeningPort() const { return m_listeningPort; }
    int CurPlayerSessionAcceptCount() const { return static_cast<int>(connectedPlayers.size()); }

    EMatchType CurMatchType = EMatchType::NONE;
    FleetGameSession CurGameSession;
    bool IsActivateGameSession = false;

protected:
    void OnWake() override;

private:
    int m_listeningPort = kDefaultPort;
    int logNo = 0;
    int MaxPlayerSessionAcceptCount = 0;
    std::map<std::string, FleetPlayerSession> playerSessions;
    std::map<std::string, AcceptPlayerNetworkConnection> connectedPlayers;
};

}  // namespace duelgate
