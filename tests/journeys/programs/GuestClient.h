// What the driven clients that play a placed match share: signing in as a new guest, and joining the seat that the
// backend placed them in.
#pragma once

#include <iostream>
#include <string>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/LoadSceneManager.h"
#include "game/core/Crypto.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/MatchingInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "platform/storage/Preferences.h"

namespace duelgate::test {

/// A seat in a placed match.
struct Seat {
    std::string address;
    int port = 0;
    std::string playerSessionId;
};

/// Hands the matchmaking client the matched server and the player session, as matchmaking would, and goes to the match
/// scene through the loading scene, as the lobby does; the scene's network manager then connects.
inline Routine Join(Seat seat, Ref<Component> caller) {
    UserInfo& user = UserInfo::Instance();
    user.inGameStartType = EInGameStart::NewGame;
    user.dataDic.Add("PlayerSessionId", seat.playerSessionId);
    MatchingInfo matching;
    matching.matchType = EMatchType::PERSONAL;
    matching.serverIp = seat.address;
    matching.serverPort = seat.port;
    user.dataDic.Add("MatchingInfo", matching);

    const Ref<NewGameLiftClientManager> matchmaking = NewGameLiftClientManager::CreateInstance();
    matchmaking->SetConnectedServerIp(seat.address);
    matchmaking->SetConnectedServerPort(seat.port);
    matchmaking->SetPlayerSessionId(seat.playerSessionId);
    co_await AssetBundlesManager::CreateAsync(caller);
    LoadSceneManager::LoadIngameScene(EMatchType::PERSONAL);
}

/// Signs in as a new guest over the game's own channel, then logs in with the id that the sign-in stored, and prints
/// "SignedIn(ID)" once the token is valid.
class GuestSignIn {
public:
    /// Makes the network hub and asks for a guest account.
    void Start() {
        NetworkManager::Create(EConnectTargetServer::LocalHost);
        const Ref<SocketIOManager_Login> channel = NetworkManager::Instance()->LoginRequester();
        channel->Connect();
        channel->RequestSignInToGuest();
    }

    /// A frame's step; true once signed in.
    bool Poll() {
        if (isSignedIn) return true;
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        if (!hub) return false;
        const Ref<SocketIOManager_Login> channel = hub->LoginRequester();
        if (userId.empty()) {
            const std::string stored = Preferences::GetText("UserID");
            if (stored.empty()) return false;
            userId = Crypto::Decrypt2(stored);
            channel->RequestLogInToGUID(userId);
            return false;
        }
        if (!channel->isValidToken()) return false;
        isSignedIn = true;
        UserInfo::Instance().SetUserID(userId);
        std::cout << "SignedIn(" << userId << ")" << std::endl;
        return true;
    }

private:
    std::string userId;
    bool isSignedIn = false;
};

}  // namespace duelgate::test
