/*
 * Keeps a marker over a stored spell stone by projecting the stone's world position onto the main
 * canvas, once when opened with a stone and again at each fixed step while one is stored.
 */
#include "game/ui/match/InGameUI_AllocatingSpellStone.h"

#include "game/battle/skills/SpellStone.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/render/Camera.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_AllocatingSpellStone);

void InGameUI_AllocatingSpellStone::Open() {
    if (targetSpellStone) UIBase::Open();
}

void InGameUI_AllocatingSpellStone::Open(Ref<SpellStone> stone) {
    if (!uiManager) uiManager = UIManagerBase::GetManager<UIManager_InGame>();
    targetSpellStone = stone;
    // Placed before opening, so the marker does not first show at its previous spot.
    PlaceOverStone();
    UIBase::Open();
}

void InGameUI_AllocatingSpellStone::OnFixedStep() {
    if (targetSpellStone) PlaceOverStone();
}

void InGameUI_AllocatingSpellStone::PlaceOverStone() {
    if (!uiManager) uiManager = UIManagerBase::GetManager<UIManager_InGame>();
    const Ref<Camera> camera = Camera::Main();
    // If anything needed for the projection is absent, the marker stays where it was.
    if (!uiManager || !uiManager->MainCanvasRtf() || !camera || !targetSpellStone) return;
    const Vec3 at = UIHelper::WorldToScreenLocalPoint(camera, uiManager->MainCanvasRtf(), targetSpellStone->Position());
    GetObject()->SetLocalPosition(Vec3(at.x, at.y, 0));
    GetObject()->SetLocalRotation(kNoRotation);
}

}  // namespace duelgate
