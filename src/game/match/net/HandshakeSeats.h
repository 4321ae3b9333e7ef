#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/match/net/GameNetMessages.h"
#include "platform/fleet/FleetServer.h"
#include "platform/object/Ref.h"
#include "platform/replication/NetConnection.h"

namespace duelgate {

/// What the admission of a connection waits for: the game session's list of player sessions, or the fleet's check of
/// the session that the connection named. A request that waits is weighed again once it waits no more.
enum class FleetWait { None, ForTheList, ForTheSession };

/// What the handshake reads and sets of the match beyond the network: the two sides (north first, then south), the
/// fleet role's admission and player sessions, and the match root's start. `OfMatch` gives the match's own.
class HandshakeSeats {
public:
    static constexpr int kSideCount = 2;

    /// Over `PlayerInfo`, `GameLiftServerManager` and `GameManagerBase`.
    static std::unique_ptr<HandshakeSeats> OfMatch();

    virtual ~HandshakeSeats() = default;

    virtual std::string Id(int side) const = 0;
    virtual Ref<NetConnection> Connection(int side) const = 0;

    /// Gives the side the user id (replicated) and the connection.
    virtual void Seat(int side, const std::string& userId, Ref<NetConnection> connection) = 0;
    virtual bool IsDataSet(int side) const = 0;
    virtual bool IsClientReady(int side) const = 0;

    /// Sets the profile, deck and emoticon slots of the deciphered player data on every side of its user id.
    virtual void SetPlayerData(const std::string& playerData) = 0;

    /// Whether a connect request is heard at all. One that is not is refused without a line and without asking the
    /// fleet, as a stranger's flood is past its number a second. A request that is heard has been counted, and
    /// `AcceptPlayerSession` weighs it.
    virtual bool HearsRequest(const NetConnection&, const ConnectMessage&) { return true; }

    /// False while the admission waits for the fleet; see `AwaitsFleet`.
    virtual bool AcceptPlayerSession(Ref<NetConnection> connection, const ConnectMessage& message) = 0;
    virtual FleetWait AwaitsFleet(const NetConnection&) { return FleetWait::None; }
    virtual bool TryGetAllPlayerSessions(int limit, std::vector<FleetPlayerSession>& sessions) = 0;

    /// Asks the backend for the player's match data ("Ingame/GetInGamePlayerData_Single", counted); the reply goes to
    /// the layer's `GetInGamePlayerDataResult`.
    virtual void RequestPlayerData(const std::string& userId) = 0;

    /// "Ingame/RemoveMatchingInfo", not counted.
    virtual void RemoveMatchingInfo(const std::string& userId) = 0;

    /// The match root's `Ready`.
    virtual void StartMatch() = 0;
};

}  // namespace duelgate
