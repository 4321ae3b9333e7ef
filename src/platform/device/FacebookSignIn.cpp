#include "platform/device/FacebookSignIn.h"

#include "platform/storage/Profile.h"
#include "platform/storage/Settings.h"

namespace duelgate {

void FacebookSignIn::Start(std::function<void(const Answer&)> done) {
    Answer answer;
    answer.outcome = EnumFromName<SocialSignInOutcome>(Settings::GetText("device.facebook.logIn", "SignedIn"))
                         .value_or(SocialSignInOutcome::Failed);
    if (answer.outcome == SocialSignInOutcome::SignedIn) {
        answer.id = Settings::GetText("device.facebook.id", "");
        if (answer.id.empty()) answer.id = "fb-" + Profile::DeviceId();
        answer.email = Settings::GetText("device.facebook.email", "");
    }
    done(answer);
}

}  // namespace duelgate
