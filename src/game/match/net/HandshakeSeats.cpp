/*
 * Connects the handshake to the running match: it answers for the two sides, passes admission on
 * to the fleet role and starts the match. The class keeps no state and looks up the match's
 * objects anew on each call, so an absent one is met by a default or by doing nothing. Player data
 * makes a round trip: the request goes out here, its reply goes to the network layer to be
 * deciphered, and the plain text comes back to be set on the sides by user id.
 */
#include "game/match/net/HandshakeSeats.h"

#include "game/backend/NodeJSRestfulManager.h"
#include "game/match/DeckData.h"
#include "game/match/GameManagerBase.h"
#include "game/match/IngameUserInfoData.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameLiftServerManager.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/IngameNetworkLayer_PersonalMatch.h"
#include "game/net/NetworkManager.h"
#include "platform/log/Log.h"
#include "platform/text/Json.h"

namespace duelgate {

namespace {

/// The sides north then south; none where the scene lacks one.
Ref<PlayerInfo> SideOf(int side) {
    const std::vector<Ref<PlayerInfo>> sides = PlayerInfo::GetPlayerInfos();
    // The size is cast to int so that a negative side compares as negative. With one side in the
    // list, side 1 fails 1 < 1 and gives null, which the callers test for.
    return side >= 0 && side < static_cast<int>(sides.size()) ? sides[side] : nullptr;
}

/// The backend's record of one player's match data: profile, deck and emoticon slots.
IngameUserInfoData ProfileOf(const Json& record) {
    // Runs inside the `try` of `SetPlayerData`, so an exception from a field that cannot be read
    // ends there.
    return IngameUserInfoData(record.Get<std::string>("ID"), record.Get<std::string>("Nickname"),
                              record.Get<std::string>("mainCardNo"), record.Get<int>("currentSeasonRankScore"),
                              record.Get<int>("winningStreak"), record.Get<int>("losingStreak"));
}

class MatchSeats final : public HandshakeSeats {
public:
    std::string Id(int side) const override {
        const Ref<PlayerInfo> info = SideOf(side);
        // Empty means a side without a user, but also a side that the scene lacks; the two look
        // the same to the caller.
        return info ? info->id.Get() : std::string();
    }

    Ref<NetConnection> Connection(int side) const override {
        const Ref<PlayerInfo> info = SideOf(side);
        return info ? info->playerNetConn : nullptr;
    }

    void Seat(int side, const std::string& userId, Ref<NetConnection> connection) override {
        const Ref<PlayerInfo> info = SideOf(side);
        if (!info) return;
        info->id = userId;
        info->playerNetConn = std::move(connection);
    }

    bool IsDataSet(int side) const override {
        const Ref<PlayerInfo> info = SideOf(side);
        return info && info->IsDataSet();
    }

    bool IsClientReady(int side) const override {
        const Ref<PlayerInfo> info = SideOf(side);
        return info && info->isClientReady();
    }

    void SetPlayerData(const std::string& playerData) override {
        IngameUserInfoData profile;
        std::vector<DeckData> deck;
        std::vector<std::string> emoticons;
        // All three parts are read into locals before a side is touched, so a record that fails
        // halfway leaves the sides as they were.
        try {
            const Json record = Json::Parse(playerData);
            profile = ProfileOf(record["PlayerData"]);
            deck = record["PlayerDeck"].As<std::vector<DeckData>>();
            emoticons = record["PlayerEmoticonIDList"].As<std::vector<std::string>>();
        } catch (const std::exception& error) {
            Log::Error(error.what());
            return;
        }
        Log::Info("## Get Ingame PlayerData_Single {0}, {1}", profile.ID, profile.Nickname);
        for (const Ref<PlayerInfo>& info : PlayerInfo::GetPlayerInfos()) {
            // The match is by user id, so the side must have been seated before the reply comes;
            // for an id that no side has, nothing is set.
            if (info && info->id.Get() == profile.ID) {
                info->SetInGamePlayerData(EIngameDeckType::Player, profile, deck, emoticons);
            }
        }
    }

    bool HearsRequest(const NetConnection& connection, const ConnectMessage& message) override {
        const Ref<GameLiftServerManager> fleet = GameLiftServerManager::Instance();
        // Without a fleet role a request counts as heard, yet `AcceptPlayerSession` then refuses
        // it. As `AwaitsFleet` gives `None` in that case, the refusal is final and not a wait.
        return !fleet || fleet->HearsRequest(connection, message);
    }

    bool AcceptPlayerSession(Ref<NetConnection> connection, const ConnectMessage& message) override {
        const Ref<GameLiftServerManager> fleet = GameLiftServerManager::Instance();
        return fleet && fleet->AcceptPlayerSession(std::move(connection), message);
    }

    FleetWait AwaitsFleet(const NetConnection& connection) override {
        const Ref<GameLiftServerManager> fleet = GameLiftServerManager::Instance();
        return fleet ? fleet->AwaitsFleet(connection) : FleetWait::None;
    }

    bool TryGetAllPlayerSessions(int limit, std::vector<FleetPlayerSession>& sessions) override {
        const Ref<GameLiftServerManager> fleet = GameLiftServerManager::Instance();
        // Without a fleet role the result is false and `sessions` is left untouched.
        return fleet && fleet->TryGetAllPlayerSessions(limit, sessions);
    }

    void RequestPlayerData(const std::string& userId) override {
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        if (!hub) return;
        Json request = {{"ID", userId}};
        hub->CommonRequester()->SecurePostRequest(
            "Ingame/GetInGamePlayerData_Single", request,
            [](const std::string& reply) {
                // The layer is looked up when the reply arrives, not captured with the request:
                // the manager may have another layer by then, or none, and the reply is then
                // dropped.
                IngameNetworkLayer_PersonalMatch* layer = nullptr;
                if (GameNetworkManagerBase::TryGetNetworkLayer(layer)) layer->GetInGamePlayerDataResult(reply);
            },
            /*isCount=*/true);
    }

    void RemoveMatchingInfo(const std::string& userId) override {
        if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
            hub->CommonRequester()->Ingame_RemoveMatchingInfo(userId, /*isCount=*/false);
        }
    }

    void StartMatch() override {
        if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->Ready();
    }
};

}  // namespace

std::unique_ptr<HandshakeSeats> HandshakeSeats::OfMatch() {
    return std::make_unique<MatchSeats>();
}

}  // namespace duelgate
