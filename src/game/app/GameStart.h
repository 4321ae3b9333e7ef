#pragma once

#include <atomic>
#include <memory>

#include "game/app/StartScenes.h"
#include "platform/device/AnalyticsSetUp.h"
#include "platform/object/Component.h"

namespace duelgate {

class NewGameUpdater;
class UIManager_ForwardCanvas;
class UIManager_Login;

/// The login scene's start: the version check and the channel, the device's set-up on the first load of the process,
/// the login screen, and the way to the lobby once the player is signed in and the update has finished.
class GameStart : public Component {
public:
    /// Once per run: a restart loads the login scene again and skips it.
    static inline PerRun<ScreenSetUp::Pending> needScreenResolutionChanged;

    void Describe(Fields& fields) override;

    void EndAppReady();
    /// Whether "FirstOpen" is missing or empty.
    static bool LoadKey();
    static void SaveKey();

    /// The analytics' check of what they depend on: 0 available, 7 not yet known. Its answer comes from a worker
    /// thread, which may outlive the scene.
    int DependencyStatus() const { return *dependencyStatus; }

protected:
    void OnStart() override;

private:
    Routine AppReady();
    Routine WaitForLoginUpdateEnd();

    Ref<UIManager_Login> uiManagerLogin;
    Ref<UIManager_ForwardCanvas> uiManagerForward;
    Ref<NewGameUpdater> gameUpdater;
    std::shared_ptr<std::atomic<int>> dependencyStatus = std::make_shared<std::atomic<int>>(AnalyticsSetUp::kUnknown);
};

}  // namespace duelgate
