#pragma once

#include <string_view>

#include "platform/object/Ref.h"

// What the channel's handlers show the player.

namespace duelgate {

class UIManager_Login;

/// Empty outside the login scene.
Ref<UIManager_Login> FindLoginScreen();

/// Closes the question that a guest's manual sign-in waits behind, and answers whether it was open.
bool CloseGuestLoginCheckPopUp();

/// Frees the buttons after a manual guest sign-in has gone unanswered. The automatic one has no second try, so it ends
/// in the connection-failure pop-up.
void EndFailedGuestSignIn(UIManager_Login& screen);

void OpenConnectionFailedPopUp(UIManager_Login& screen);

/// A toast of the overlay canvas. Until the start-up has loaded the overlays, which comes after the login, the login
/// screen's own toast shows it.
void ShowToast(std::string_view textNo, float seconds = 1);

/// A notice whose only button restarts the application.
void OpenRestartNotice(std::string_view messageTextNo);

}  // namespace duelgate
