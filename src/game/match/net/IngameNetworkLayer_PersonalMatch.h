#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/match/EMatchType.h"
#include "game/match/net/GameNetMessages.h"
#include "game/match/net/HandshakeSeats.h"
#include "platform/object/Ref.h"
#include "platform/replication/NetConnection.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class GameNetworkManagerBase;

/// The match protocol of ranked and friend matches, and the base of every other match's. On the server it loads the
/// match data, admits connections, waits for both sides' data and both clients, starts the match root, and breaks the
/// room when a limit passes; on a client it answers the server until the client has its player object.
///
/// Only a connection for which `AcceptConnectProcess` answered true is served: its game-data and reconnect-end
/// requests, its readiness and its request for a player object. Any other stays open but is ignored.
class IngameNetworkLayer_PersonalMatch {
public:
    NAMED_MEMBER_ENUM(EProcessStatus, WaitForServerStart, WaitForSetAllPlayerDatas, WaitForAllClientReady,
                      GameManagerReady);

    /// Seconds that the second side's data may come after the first's.
    static constexpr float WAIT_FOR_ALL_PLAYER_DATASET = 45;

    /// Seconds that the second client's readiness may come after the first's.
    static constexpr float WAIT_FOR_ALL_CLIENT_READY = 40;

    explicit IngameNetworkLayer_PersonalMatch(Ref<GameNetworkManagerBase> manager)
        : GameNetworkManager(manager), seats(HandshakeSeats::OfMatch()) {}
    virtual ~IngameNetworkLayer_PersonalMatch() = default;

    // The virtual operations, in order.

    virtual EMatchType matchType() const { return EMatchType::PERSONAL; }
    virtual Routine OnServerStartBefore();
    virtual Routine OnServerStartAfter();
    virtual Routine ServerBreakRoom();
    virtual void OnServerReconnectTimeout();
    virtual bool AcceptConnectProcess(Ref<NetConnection> connection, const ConnectMessage& message);
    virtual void LoadGameDataToDB();
    virtual void SetAllGameData(const std::string& reply);
    virtual void OnConnectResult(const BooleanMessage& message);
    virtual void OnConnectRequest(Ref<NetConnection> connection, const ConnectMessage& message);
    virtual void OnGameDataRequest(Ref<NetConnection> connection, const DummyMessage& message);
    virtual void OnGameDataResponse(const GameDataMessage& message);
    virtual void OnPlayerSetReady(const DummyMessage& message);
    virtual void OnClientBreakRoom(const DummyMessage& message);

    void OnReconnectEnd(Ref<NetConnection> connection, const ReconnectEndMessage& message);
    void GetInGamePlayerDataResult(const std::string& reply);

    /// Whether `AcceptConnectProcess` admitted the connection.
    bool IsAdmitted(const NetConnection& connection) const { return admitted.contains(connection.Id()); }
    /// Whether the connection has sent its connect request.
    bool HasAsked(const NetConnection& connection) const { return asked.contains(connection.Id()); }

    /// What the connection's request waits for at the fleet. One connection at most waits for each session's check.
    FleetWait AwaitsFleet(const NetConnection& connection) { return seats->AwaitsFleet(connection); }

    /// Server, each frame: answers the requests whose wait for the fleet has ended.
    void AnswerAwaited();

    /// Server: a connection has ended; no other has its id.
    void Forget(const NetConnection& connection);

    EProcessStatus ProcessStatus() const { return processStatus; }

    /// What the layer seats players on and starts; the match's own unless replaced.
    HandshakeSeats& Seats() { return *seats; }
    void SetSeats(std::unique_ptr<HandshakeSeats> newSeats) { seats = std::move(newSeats); }

protected:
    void Admit(const NetConnection& connection) { admitted.insert(connection.Id()); }
    /// Logs that the fleet refused the request's session, unless it waits for the fleet: that one is answered once it
    /// waits no more.
    void LogRefusedSession(const Ref<NetConnection>& connection, const ConnectMessage& message);

    EProcessStatus processStatus = EProcessStatus::WaitForServerStart;
    Ref<GameNetworkManagerBase> GameNetworkManager;

    /// Server: sends a custom message to each side's connection that exists.
    template <class Body>
    void SendToSides(GameNetMsgType messageId, const Body& body) {
        for (int side = 0; side < HandshakeSeats::kSideCount; ++side) {
            if (const Ref<NetConnection> connection = seats->Connection(side)) connection->Send(messageId, body);
        }
    }

    /// Server: runs frames until the test holds for both sides. Once it holds for one, the other has `limitSeconds`
    /// of game time; `bothInTime` then tells whether it came.
    Routine WaitForBothSides(bool (HandshakeSeats::*test)(int) const, float limitSeconds);
    bool bothInTime = false;

    /// Server: runs frames until the test holds, adding each frame's time, or until `limitSeconds`; `heldInTime` then
    /// tells which.
    Routine WaitFor(std::function<bool()> test, float limitSeconds);
    bool heldInTime = false;

    /// Whether a connection of this kind may join: a new game or one of the reconnects.
    static bool IsJoining(EInGameStart connectType);

    /// Server, in a match against the computer: seats the player of `message` on north, unless someone sits there or
    /// the match root has no north side; true if it did.
    bool SeatUserOnNorth(Ref<NetConnection> connection, const ConnectMessage& message);

    /// Server: the computer's player object, with `id`, from the match's player template.
    void SpawnComputerPlayer(std::string_view id);

    std::string ClassName() const;

private:
    /// Whether the request may be weighed at all: the first of its connection, within its address's rate, with ids of
    /// a length that a player's can have. The connection of one that may not is dropped.
    bool IsWeighable(NetConnection& connection, const ConnectMessage& message);

    /// Answers the request, unless its admission waits for the fleet: then it is kept until it waits no more.
    void Answer(Ref<NetConnection> connection, const ConnectMessage& message);

    struct Awaited {
        Ref<NetConnection> connection;
        ConnectMessage message;
    };

    std::vector<Awaited> awaited;
    std::set<int> admitted;
    std::set<int> asked;
    std::map<std::string, std::deque<double>> requestTimesByAddress;
    double lastRateSweep = 0;
    std::unique_ptr<HandshakeSeats> seats;
};

}  // namespace duelgate
