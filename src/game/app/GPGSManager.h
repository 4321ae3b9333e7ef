#pragma once

#include <string>

#include "game/core/PersistentComponent.h"

namespace duelgate {

/// The Google Play Games sign-in, the push token and the invitation links.
// PENDING: the service itself, with its desktop form; these are the calls that the login screen makes.
class GPGSManager : public PersistentComponent<GPGSManager> {
public:
    void Initialize() {}
    void RequestSocialID() {}
    bool IsRequesting() const { return false; }

    std::string ID;
    std::string Email;
    std::string deviceToken;
};

}  // namespace duelgate
