#include "game/app/FBManager.h"

#include "platform/device/FacebookSignIn.h"
#include "platform/log/Log.h"

namespace duelgate {

void FBManager::OnWake() {
    if (!BecomeInstance()) GetObject()->Destroy();
}

void FBManager::RequestSocialID() {
    if (isRequesting) return;
    isRequesting = true;
    id.clear();
    email.clear();
    FacebookSignIn::Start(WhileAlive(this, [this](const FacebookSignIn::Answer& answer) {
        if (answer.outcome == SocialSignInOutcome::SignedIn) {
            id = answer.id;
            email = answer.email;
        } else {
            Log::Info("Facebook log-in: {0}", answer.outcome);
        }
        isRequesting = false;
    }));
}

REGISTER_COMPONENT(FBManager);

}  // namespace duelgate
