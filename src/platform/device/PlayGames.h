#pragma once

#include <functional>
#include <string>

namespace duelgate {

/// The phone's game-service account, with which a player signs in. On the desktop it is make-believe: the setting
/// "device.playGames.signIn" says how a sign-in ends ("SignedIn", "Cancelled" or "Failed"), the id comes from the
/// profile's device id and the e-mail address from "device.playGames.email".
class PlayGames {
public:
    /// Takes whether the player signed in. It may run on another thread.
    using Completion = std::function<void(bool isSignedIn)>;

    /// Sets the service up for the game, asking for the e-mail address or not; again is harmless.
    static void Initialize(bool requestEmail);

    static bool IsAuthenticated();

    /// Asks the player to sign in, in the service's own dialog.
    static void Authenticate(Completion completion);

    // Empty unless signed in. The address is also empty if it was not asked for.
    static std::string UserId();
    static std::string UserEmail();

    static void SignOut();
};

}  // namespace duelgate
