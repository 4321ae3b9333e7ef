/*
 * Keeps a button group at a character's screen point while that character is in standby.
 * `SetTarget` binds the character and moves the object to the shared button layer, and `Show`
 * switches the group on. The frame update moves the button and switches the group off when the
 * standby ends, but does not switch it on again.
 */
#include "game/ui/match/InGameUI_UnitAttachButton.h"

#include "game/battle/units/Character.h"
#include "game/match/GameTurnBase.h"
#include "game/ui/match/InGameUI_UnitButton.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_UnitAttachButton);

void InGameUI_UnitAttachButton::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("buttonGroup", buttonGroup);
}

void InGameUI_UnitAttachButton::SetTarget(Ref<Character> character) {
    targetCharacter = character;
    if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>()) {
        if (ui->OffenceButtonLayer) GetObject()->SetParent(ui->OffenceButtonLayer);
    }
    GetObject()->SetLocalScale(1);
    GetObject()->SetLocalRotation(kNoRotation);
}

bool InGameUI_UnitAttachButton::IsTargetedThisCharacter(Ref<Character> character) const {
    // Compares network ids, not references; a null on either side is no match.
    return targetCharacter && character && targetCharacter->NetId() == character->NetId();
}

void InGameUI_UnitAttachButton::OnFrame() {
    if (!targetCharacter) {
        Hide();
        return;
    }
    // It stands at the character's screen point itself, not at a point of the canvas.
    if (targetCharacter->Position().y > InGameUI_UnitButton::kBelowFieldY) {
        // At a height of -10 or lower this is skipped and the button keeps its last place.
        if (const Ref<Camera> camera = Camera::Main()) {
            const Vec3 screen = camera->WorldToScreen(targetCharacter->Position());
            GetObject()->SetPosition(Vec3(screen.x, screen.y, 0));
        }
    }
    if (!GameTurnBase::IsStandbyTurn() || !targetCharacter->EqualPosState(EPositionState::Standby)) Hide();
}

void InGameUI_UnitAttachButton::Show() {
    // Looks at the character's state only; the turn itself is checked by the frame update.
    buttonGroup->SetActive(targetCharacter && targetCharacter->EqualPosState(EPositionState::Standby));
}

void InGameUI_UnitAttachButton::Hide() {
    buttonGroup->SetActive(false);
}

}  // namespace duelgate
