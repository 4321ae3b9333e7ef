#pragma once

#include <functional>
#include <string>

#include "platform/text/NamedEnum.h"

namespace duelgate {

NAMED_ENUM(SocialSignInOutcome, SignedIn, Cancelled, Failed);

/// The Facebook client's log-in and its question for the player's id and e-mail address. On the desktop the settings
/// under "device.facebook" say how it ends: SignedIn, Cancelled or Failed.
class FacebookSignIn {
public:
    struct Answer {
        SocialSignInOutcome outcome = SocialSignInOutcome::Failed;
        std::string id;
        std::string email;
    };

    /// `done` runs once, on the main thread; on the desktop before `Start` returns.
    static void Start(std::function<void(const Answer&)> done);
};

}  // namespace duelgate
