#pragma once

#include <string>

#include "game/core/GameOptionManager.h"
#include "platform/loop/Program.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Scenes.h"
#include "tools/driver/Driver.h"

namespace duelgate::test {

/// Runs the driver on a test scene of its own: when `entryScene` loads, `enter` starts on the option manager (it loads
/// what the scene needs and then the scene), and when `scene` loads, `wire` fits it out.
template <Routine (*enter)(), void (*wire)()>
int RunDriverOnTestScene(int argc, char** argv, std::string entryScene, std::string scene) {
    Scenes::onLoaded.Add(
        [entryScene = std::move(entryScene), scene = std::move(scene)](const std::string& loaded, SceneMode) {
            if (loaded == entryScene) GameOptionManager::Instance()->StartRoutine(enter());
            if (loaded == scene) wire();
        });
    return RunProgram(argc, argv, &tools::Driver::Run);
}

}  // namespace duelgate::test
