#pragma once

#include "game/core/GameOptionManager.h"
#include "game/core/UITextManager.h"
#include "support/Stage.h"
#include "support/TempProfile.h"

namespace duelgate::test {

/// A `Stage` for tests that link the game: with a new profile, all content open, and the options and texts awake.
class GameStage : public TempProfile, public Stage {
public:
    explicit GameStage(ELanguageType language = ELanguageType::ENGLISH) {
        OpenContent();
        GameOptionManager::CreateInstance()->languageType = language;
        UITextManager::CreateInstance();
    }
};

}  // namespace duelgate::test
