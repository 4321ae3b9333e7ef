#include "game/match/net/HandshakeSeats.h"

#include "platform/log/Log.h"

namespace duelgate {

namespace {

// PENDING: the match's bodies of these operations, none of which is on main yet. Side i is
// PlayerInfo::GetPlayerInfos()[i]; Id is its `id`; Connection its `playerNetConn`; Seat sets `id` (replicated) and
// `playerNetConn`; IsDataSet and isClientReady are its own; SetPlayerData parses InGamePlayerData_Single (PlayerData,
// PlayerDeck, PlayerEmoticonIDList), logs "## Get Ingame PlayerData_Single {0}, {1}" (ID, Nickname) and calls
// SetInGamePlayerData(EIngameDeckType::Player, ...) on every side of that ID; AcceptPlayerSession and
// TryGetAllPlayerSessions are GameLiftServerManager::Instance()'s; RequestPlayerData sends
// "Ingame/GetInGamePlayerData_Single" {ID} (counted) with its reply to the layer's GetInGamePlayerDataResult;
// RemoveMatchingInfo is NodeJSRestfulManager::Ingame_RemoveMatchingInfo (not counted); StartMatch is
// GameManagerBase::Instance()->Ready(). Until then no side is seated and nobody is admitted.
class MatchSeats final : public HandshakeSeats {
public:
    std::string Id(int) const override { return {}; }
    Ref<NetConnection> Connection(int) const override { return {}; }
    void Seat(int, const std::string&, Ref<NetConnection>) override {}
    bool IsDataSet(int) const override { return false; }
    bool IsClientReady(int) const override { return false; }
    void SetPlayerData(const std::string&) override {}
    bool AcceptPlayerSession(Ref<NetConnection>, const ConnectMessage&) override { return false; }
    bool TryGetAllPlayerSessions(int, std::vector<FleetPlayerSession>&) override { return false; }
    void RequestPlayerData(const std::string&) override {}
    void RemoveMatchingInfo(const std::string&) override {}
    void StartMatch() override {}
};

}  // namespace

std::unique_ptr<HandshakeSeats> HandshakeSeats::OfMatch() {
    return std::make_unique<MatchSeats>();
}

}  // namespace duelgate
