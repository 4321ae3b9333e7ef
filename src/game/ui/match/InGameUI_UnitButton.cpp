/*
 * Holds what the buttons over characters share: projecting a character's position onto the match
 * canvas, deciding whether a button may stay visible, and entering a button in the placement
 * controller's list.
 */
#include "game/ui/match/InGameUI_UnitButton.h"

#include "game/battle/units/Character.h"
#include "game/match/AllocateHelper.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/render/Camera.h"

namespace duelgate {

void InGameUI_UnitButton::PlaceOver(Object& button, const Character& character) {
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    const Ref<Camera> camera = Camera::Main();
    // With one of these absent, the button stays where it was.
    if (!ui || !ui->MainCanvasRtf() || !camera) return;
    const Vec3 at = UIHelper::WorldToScreenLocalPoint(camera, ui->MainCanvasRtf(), character.Position());
    button.SetLocalPosition(Vec3(at.x, at.y, 0));
}

bool InGameUI_UnitButton::IsFollowable(const Character& character) {
    // The comparison is strict: a height of -10 counts as out of the field, -9.9 as on it.
    return character.Position().y > kBelowFieldY && GameTurnBase::IsStandbyTurn() &&
           character.EqualPosState(EPositionState::Standby);
}

void InGameUI_UnitButton::Register() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (!root || !root->allcateHelper) return;
    std::vector<Ref<InGameUI_UnitButton>>& buttons = root->allcateHelper->unitBtns;
    // The lock and upgrade buttons register at each binding, so one that is bound again may
    // already be listed; the search keeps it to one entry.
    if (std::ranges::find(buttons, Ref<InGameUI_UnitButton>(this)) == buttons.end()) buttons.push_back(this);
}

}  // namespace duelgate
