#include "game/match/net/HandshakeSeats.h"

#include "platform/log/Log.h"

namespace duelgate {

namespace {

// PENDING: every operation goes to PlayerInfo (GetPlayerInfos, id, Networkid, playerNetConn, IsDataSet, isClientReady,
// SetInGamePlayerData), GameLiftServerManager (AcceptPlayerSession, TryGetAllPlayerSessions), the backend client
// ("Ingame/GetInGamePlayerData_Single", "Ingame/RemoveMatchingInfo") and GameManagerBase::Ready, once they have bodies.
// Until then no side is seated and nobody is admitted.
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
