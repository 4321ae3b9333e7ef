#pragma once

#include <string>

#include "game/ui/framework/UIManagerBase.h"

namespace duelgate {

class ServerCheckPopUpUI;

/// The login screen.
// PENDING: all but the declarations that the network hub and the channel call.
class UIManager_Login : public UIManagerBase {
public:
    static void SetVersionLabel(std::string /*version*/) {}
    static void SetProcessingStep(std::string /*step*/) {}

    void LoginResult(bool /*isSuccess*/, std::string /*message*/) {}
    void LoginResult(bool /*isSuccess*/, std::string /*id*/, std::string /*message*/, bool /*isWhite*/) {}
    void RemovePlayerPrefs() {}

    Ref<ServerCheckPopUpUI> serverCheckPopUpObj;
    bool IsWhiteUser = false;
    bool isRequesting = false;
    bool SucceedJoin = false;
};

}  // namespace duelgate
