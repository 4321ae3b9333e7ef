#pragma once

#include "game/assets/AssetBundlesManager.h"
#include "game/fx/SoundManager.h"
#include "support/GameStage.h"

namespace duelgate::test {

/// A `GameStage` as it is after the start-up: the Common data and resources are loaded, and there is a sound manager.
class LoadedStage : public GameStage {
public:
    explicit LoadedStage(ELanguageType language = ELanguageType::ENGLISH) : GameStage(language) {
        Scenes::Keep(host->GetObject());
        Finish(AssetBundlesManager::CreateAsync(host));
        SoundManager::CreateInstance();
    }

    /// Runs frames until the routine has ended.
    void Finish(Routine routine) {
        const RoutineHandle handle = host->StartRoutine(std::move(routine));
        if (!RunUntil([&] { return !handle.IsRunning(); })) throw std::runtime_error("the routine does not end");
    }

    const Ref<Component> host = Object::Create("Host")->AddComponent<Component>();
};

}  // namespace duelgate::test
