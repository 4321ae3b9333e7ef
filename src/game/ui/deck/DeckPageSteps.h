#pragma once

#include <string>

#include "game/backend/NodeJSRestfulManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/LobbyManager.h"

// What the deck page's screens share: the matchmaking guard, the request-wait screen and the backend client.
namespace duelgate::deckpage {

/// The lobby's matchmaking client is looking for a match.
inline bool IsMatchmaking() {
    const Ref<LobbyManager> lobby = LobbyManager::Instance();
    const Ref<NewGameLiftClientManager> matchmaker = lobby ? lobby->Matchmaker() : nullptr;
    return matchmaker && matchmaker->isRequesting();
}

inline void OpenWait() {
    if (const Ref<WaitForRequestDataUI> wait = ForwardCanvasHelper::GetNetworkDelayUI()) wait->Open();
}

inline void CloseWait() {
    if (const Ref<WaitForRequestDataUI> wait = ForwardCanvasHelper::GetNetworkDelayUI()) wait->Close();
}

inline Ref<NodeJSRestfulManager> Client() {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    return hub ? hub->CommonRequester() : nullptr;
}

inline const std::string& UserId() {
    return UserInfo::Instance().Id;
}

}  // namespace duelgate::deckpage
