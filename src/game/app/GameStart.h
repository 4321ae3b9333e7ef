#pragma once

#include "platform/object/Component.h"

namespace duelgate {

class NewGameUpdater;
class UIManager_ForwardCanvas;
class UIManager_Login;

/// The login scene's start: the version check and the channel, the device's set-up on the first load of the process,
/// the login screen, and the way to the lobby once the player is signed in and the update has finished.
class GameStart : public Component {
public:
    static inline bool needScreenResolutionChanged = true;

    void Describe(Fields& fields) override;

    void EndAppReady();
    /// Whether "FirstOpen" is missing or empty.
    static bool LoadKey();
    static void SaveKey();

    /// The analytics' check of what they depend on: 0 available, 7 not yet known.
    int dependencyStatus = 7;

protected:
    void OnStart() override;

private:
    Routine AppReady();
    Routine WaitForLoginUpdateEnd();

    Ref<UIManager_Login> uiManagerLogin;
    Ref<UIManager_ForwardCanvas> uiManagerForward;
    Ref<NewGameUpdater> gameUpdater;
};

}  // namespace duelgate
