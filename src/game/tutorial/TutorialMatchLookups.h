#pragma once

#include "game/battle/units/IngameMapGroup.h"
#include "game/match/PlayerInfo.h"
#include "game/tutorial/InGameManager_Tutorial.h"
#include "game/tutorial/UIManager_InGame_Tutorial.h"
#include "game/ui/match/UIManager_InGame.h"

namespace duelgate::tutorial {

/// The match display; empty where there is none.
inline Ref<UIManager_InGame> MatchUI() {
    Ref<UIManager_InGame> ui;
    UIManagerBase::TryGetManager(ui);
    return ui;
}

/// The guide overlay that the scene gave the root, else the one of the scene.
inline Ref<UIManager_InGame_Tutorial> GuideOverlay(const InGameManager_Tutorial& root) {
    if (root.tutorialUIManager) return root.tutorialUIManager;
    Ref<UIManager_InGame_Tutorial> overlay;
    UIManagerBase::TryGetManager(overlay);
    return overlay;
}

/// The player's side, who is always north in the tutorial.
inline Ref<PlayerInfo> NorthInfo(const InGameManager_Tutorial& root) {
    if (root.ingameMapGroup) {
        if (const Ref<PlayerInfo> info = root.ingameMapGroup->GetPlayerInfo(FieldType::NORTH)) return info;
    }
    return PlayerInfo::GetPlayerInfo(FieldType::NORTH);
}

}  // namespace duelgate::tutorial
