#pragma once

#include <string>

#include "game/app/ETermsAndConditionApplyState.h"
#include "game/ui/framework/UIManagerBase.h"
#include "platform/time/DateTime.h"

namespace duelgate {

class ServerCheckPopUpUI;

/// The login screen.
// PENDING: all but the declarations that the network hub, the channel and the backend client call.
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

    // What the backend client's replies leave for the login flow.
    bool isValidRequesting = false;
    bool validAccount = false;
    bool bannedAccount = false;
    bool validTerms = false;
    DateTime bannedStartDate;
    DateTime bannedEndDate;
    ETermsAndConditionApplyState termsAndConditionApplyState = ETermsAndConditionApplyState::NONE;
    ETermsAndConditionApplyState successUpdateApplyState = ETermsAndConditionApplyState::NONE;
};

}  // namespace duelgate
