#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/match/EMatchType.h"
#include "game/match/net/AcceptPlayerNetworkConnection.h"
#include "game/match/net/GameNetMessages.h"
#include "game/match/net/HandshakeSeats.h"
#include "game/net/EConnectTargetServer.h"
#include "platform/fleet/FleetServer.h"
#include "platform/object/Component.h"

namespace duelgate {

/// The match server's role on the hosting fleet: the command line, the fleet service, the game session, the admission
/// of players against its player sessions and the time limits. Its table of accepted connections also serves the
/// tutorial's local host, where it is not started.
///
/// It removes its own object unless the process runs as a fleet server (`BecomeFleetServer`); its table of accepted
/// connections outlives the object, and `Instance` keeps answering for it. A player session id is a secret: it is
/// logged masked.
class GameLiftServerManager : public Component {
public:
    static constexpr int kDefaultPort = 3390;
    /// The exit code of a process whose start failed, as when the fleet did not take its ready call.
    static constexpr int kFailedStartExitCode = 1;

    /// Seconds for every player to be accepted, and for the match.
    static constexpr float netTimeout = 240;
    static constexpr float gameTimeout = 1200;

    static Ref<GameLiftServerManager> Instance();

    /// The scene that the fleet server loads once its assets are in: it brings the match network manager.
    static constexpr std::string_view kMatchScene = "InGameIntro";

    /// Whether this process runs as a fleet server, the match server program.
    static bool IsFleetServer();

    /// Keeps the object, to be started with `Initialize`; called before its first frame. The words are the process's
    /// own, the program first.
    void BecomeFleetServer(std::vector<std::string> commandLineWords);

    /// Reads the command line, opens the log files, starts the fleet service and announces the process. A process
    /// whose fleet service fails to start or to take its ready call ends, with `kFailedStartExitCode`.
    void Initialize();
    Routine ProcessReady();
    void OnStartGameSession(const FleetGameSession& session);
    Routine ActivateGameSessionProc(FleetGameSession session);

    /// Also when the match network is not active.
    void OnProcessTerminate();
    bool OnHealthCheck();

    /// `Tutorial` and `Adventure` are accepted without the fleet service; any other needs a player session that the
    /// game session lists under the claimed user id, and that the fleet accepts. The frame never waits for the fleet:
    /// while the list or the session's check has not come, the request is refused and `AwaitsFleet` tells so; asked
    /// again once the answer is in, it is weighed with it. A request that waited for a list that failed to load is
    /// weighed without it, and refused. The fleet checks one session for one connection at a time: another request of
    /// the session meanwhile is refused without asking it, unless it rejoins: then it waits for the same answer in
    /// place of the other, which is refused.
    bool AcceptPlayerSession(Ref<NetConnection> connection, const ConnectMessage& message);
    /// False for a request that names no player session of the game session's list, past the number of them that a
    /// second allows from everyone together: it is refused without a line. A request that waits for the list is heard,
    /// and counted when it is asked about again with the list in.
    bool HearsRequest(const NetConnection& connection, const ConnectMessage& message);
    FleetWait AwaitsFleet(const NetConnection& connection);
    void DisconnectPlayersession(Ref<NetConnection> connection);
    const AcceptPlayerNetworkConnection* GetConnectedPlayerSessionData(const NetConnection& connection) const;
    void UpsertConnectedPlayerNetworkConnectionData(const AcceptPlayerNetworkConnection& record);
    bool TryGetAllPlayerSessions(int limit, std::vector<FleetPlayerSession>& sessions);
    Routine CheckNetTimeout(float timeoutSeconds);

    /// Ends the session and the process.
    void Release();

    int listeningPort() const { return m_listeningPort; }
    int CurPlayerSessionAcceptCount() const;
    EConnectTargetServer TargetServer() const { return targetServer; }

    /// A secret as a log line may show it: its last four characters at most.
    static std::string MaskSecret(std::string_view secret);

    /// The folder that the fleet collects the log files from.
    static std::string LogFolder();

    EMatchType CurMatchType = EMatchType::NONE;
    FleetGameSession CurGameSession;
    bool IsActivateGameSession = false;

protected:
    void OnWake() override;
    void OnStart() override;

private:
    struct Table;

    /// A check of a player session at the fleet, and the connection that waits for its answer.
    struct SessionCheck {
        std::shared_ptr<const FleetReply> reply;
        Ref<NetConnection> connection;
    };

    bool Weigh(Ref<NetConnection> connection, const ConnectMessage& message);

    /// Whether the game session lists that player session under that user id.
    bool IsListed(const std::string& userId, const std::string& playerSessionId);

    /// Starts loading the list, at most once a second, unless it is in or on its way.
    void LoadPlayerSessionsIfMissing();
    void TakePlayerSessions();

    /// The fleet's answer for the connection; nothing while it has not come, or while the fleet checks the session
    /// for another connection that still waits, unless this one `rejoins`: then it takes the other's place.
    std::optional<FleetOutcome> TakeSessionCheck(const Ref<NetConnection>& connection,
                                                 const std::string& playerSessionId, const std::string& loggedId,
                                                 bool rejoins);

    /// Counts a request whose player session is not listed; false past the number that a second allows.
    bool TakeUnlistedRequest();
    void ReadCommandLine();
    void QuitProcess();
    /// Ends the process that cannot finish its start, with a line that names the step that failed.
    void EndFailedStart(std::string_view step);

    int m_listeningPort = kDefaultPort;
    int logNo = 0;
    EConnectTargetServer targetServer = EConnectTargetServer::DevServer;
    int MaxPlayerSessionAcceptCount = 0;
    bool isFleetServer = false;
    bool isKeeper = false;
    bool isAssetLoadEnded = false;
    std::string gameSettingDataName = "default";
    std::vector<std::string> commandLine;
    std::optional<double> lastSessionsAsk;
    std::shared_ptr<const FleetReply> sessionsLoad;
    std::set<int> waitingForSessions;
    /// Connections that waited for a list that failed to load, until they are weighed without it.
    std::set<int> sessionsFailedFor;
    /// Connections whose check a rejoin of the session took over, until they are weighed and refused.
    std::set<int> checksTakenFrom;
    std::map<std::string, SessionCheck> sessionChecks;
    /// Connections whose unlisted request `HearsRequest` counted, until it is weighed.
    std::set<int> heardUnlisted;
    double unlistedSecondStart = 0;
    int unlistedInSecond = 0;

    /// The session's player sessions by user id, and the accepted connections by user id. They outlive the object.
    static Table& table();
};

}  // namespace duelgate
