#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/PersistentComponent.h"
#include "game/match/EMatchType.h"
#include "game/match/net/IngameNetworkLayer_PersonalMatch.h"
#include "platform/replication/ReplicationManager.h"

namespace duelgate {

/// Which parts of the match data the server has, as bits.
NAMED_ENUM(EGameDataReceive, None = 0, GamaSetting = 1, CardData = 2, CharacterData = 4, MonsterData = 8,
           SpellData = 16, SkillData = 32, MonsterWaveData = 64, AllData = 127);

/// The match network manager: starts the match as a fleet server, a local host or a client of a matched server, adds
/// the four channels, picks the protocol layer by match type and routes the custom messages to it. Each start appends
/// the channels again; only channels 0 and 1 are used.
class GameNetworkManagerBase : public ReplicationManager {
public:
    static Ref<GameNetworkManagerBase> Instance();

    template <class T>
    static Ref<T> GetGameNetworkManager() {
        return Instance().template As<T>();
    }

    template <class T>
    static bool TryGetNetworkLayer(T*& layer) {
        const Ref<GameNetworkManagerBase> manager = Instance();
        layer = manager ? dynamic_cast<T*>(manager->NetworkLayer.get()) : nullptr;
        return layer != nullptr;
    }

    /// This process runs the match rules: a server or a host.
    static bool isServer();

    /// The server has a client of its own.
    static bool isHost();

    void Describe(Fields& fields) override;

    /// False for a match type without a layer.
    bool CreateNetworkLayer(EMatchType matchType);

    void StartNetServer(const std::string& address, int port, EMatchType matchType, bool connectToBackend,
                        const std::string& gameSessionId);
    void StartNetHost(const std::string& address, int port, EMatchType matchType, bool connectToBackend,
                      const std::string& gameSessionId);
    void StopNetServer();
    void StopNetHost();

    // The own virtual operations, in order; the wake step is `OnWake`.

    virtual void DisconnectPlayer(Ref<NetConnection> connection);
    virtual void ClientConnectRequest();
    virtual void StartNetClient(const std::string& address, int port, EMatchType matchType);
    virtual void StopNetClient();

    /// Real seconds that a connection over the network may stay unadmitted by the layer before the server drops it:
    /// the setting `backend.matchAdmissionSeconds`, read when a server or host starts.
    static constexpr float kDefaultAdmissionSeconds = 10;
    float admissionSeconds = kDefaultAdmissionSeconds;

    EGameDataReceive GameDataReceiveState = EGameDataReceive::None;
    std::string gameSettingDataName = "default";
    bool UseConnectDBServer = false;
    std::string gamesessionId;
    std::unique_ptr<IngameNetworkLayer_PersonalMatch> NetworkLayer;

    /// Sets the player object template "Player", if the resources have it.
    void SetMatchPlayerTemplate();

protected:
    void OnWake() override;

    /// Makes this the match's manager, for a scene that carries a start-up of its own in place of `ReadyClient`.
    void RegisterAsInstance();

    /// The in-scene reconnect starts the same manager again.
    void AppendChannels();
    void RegisterServerHandlers();
    void RegisterClientHandlers();
    Routine ServerStartSequence(bool isHostStart);
    Routine ConnectDBServer();
    Routine ReadyClient();

    void OnPeerConnected(Ref<NetConnection> connection) override;
    void OnPeerDisconnected(Ref<NetConnection> connection) override;

    /// Refuses a connection that its layer did not admit.
    void OnPeerReady(Ref<NetConnection> connection) override;
    void OnPeerAsksForPlayer(Ref<NetConnection> connection) override;

    void OnConnected() override;
    void OnHostStarted() override;

    /// Server: drops the connections that were not admitted in time.
    void OnFrame() override;
    void OnServerStarted() override;
    void OnClientStarted() override;

private:
    /// A connection that the layer has not admitted yet, and when it came, in real seconds.
    struct Unadmitted {
        Ref<NetConnection> connection;
        double since = 0;
    };

    /// Anyone who can reach the port takes one of its few places by connecting; one that never asks, or is refused,
    /// would keep it for ever.
    void DropUnadmitted();
    void ReadAdmissionSetting();
    /// Counts a new connection of its address; false past the address's number a minute.
    bool TakeConnection(const NetConnection& connection);

    /// Real seconds that a new connection has to send its request before it may be dropped to make room for another.
    static constexpr double kRoomGraceSeconds = 1;

    std::vector<Unadmitted> unadmitted;
    std::map<std::string, std::deque<double>> connectionTimesByAddress;
    double lastConnectionSweep = 0;
};

/// The manager of the match scenes: hosts the tutorial or joins the matched server; as a server it waits up to 240 s
/// for a player to come back once all are gone; as a client it handles a lost connection.
class InGameNetworkManager : public GameNetworkManagerBase {
public:
    /// Seconds that the server waits for a player to come back.
    static constexpr float kReconnectTimeoutSeconds = 240;

    void DisconnectPlayer(Ref<NetConnection> connection) override;

protected:
    void OnWake() override;
    void OnDisconnected() override;

private:
    Routine ServerReconnectTimer();

    RoutineHandle EtorServerReconnectTimer;
};

NAMED_ENUM(EGameState, Lobby, BattleIntro, InGame_Normal, InGame_Host);

/// Outlives the scenes, and notes where the client is. Nothing reads its state.
class ClientNetworkObserver : public PersistentComponent<ClientNetworkObserver> {
public:
    EGameState gameState = EGameState::Lobby;

protected:
    void OnWake() override;
};

}  // namespace duelgate
