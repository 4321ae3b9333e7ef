#pragma once

#include <string>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

/// Shown while the link to the match is lost; rejoins the match.
// PENDING: the reconnect screen; only what the match calls is declared.
class InGameUI_Reconnect : public UIBase {
public:
    void Reconnect();
    void CheckVaildGameRoom(const std::string& answer);
    void ClearInGameObject();
    void CheckNetworkConnection();
};

}  // namespace duelgate
