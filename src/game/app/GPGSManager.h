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
    bool IsAuthenticated() const { return false; }

    const std::string& ID() const { return id; }
    void ID(std::string value) { id = std::move(value); }
    const std::string& Email() const { return email; }
    const std::string& deviceToken() const { return token; }
    bool IsRequesting() const { return false; }

private:
    std::string id;
    std::string email;
    std::string token;
};

}  // namespace duelgate
