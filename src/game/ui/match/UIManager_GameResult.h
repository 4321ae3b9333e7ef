#pragma once

#include "game/ui/framework/UIManagerBase.h"

namespace duelgate {

/// The result screen after a match.
// PENDING: the result screen.
class UIManager_GameResult : public UIManagerBase {
public:
    void CallReturnToLobby();
    void SetPersonalMatchRewardsUI();
    void SetFriendMatchRewardUI();
    void SetToturialMatchRewardsUI();
};

}  // namespace duelgate
