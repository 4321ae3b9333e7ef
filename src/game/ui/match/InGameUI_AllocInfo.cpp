/*
 * Shows a name and cost tag at a world point projected onto the main canvas. Set looks up the
 * card, fills the labels, places the tag and then opens it; ChangePos can move it later without
 * touching the text. Both need the match's UI manager, which is fetched on first need and kept.
 */
#include "game/ui/match/InGameUI_AllocInfo.h"

#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_AllocInfo);

void InGameUI_AllocInfo::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("infoUiObj", infoUiObj);
    fields.Required("allocObjName", allocObjName);
    fields.Required("allocObjCost", allocObjCost);
    fields.Required("allocObjCostImg", allocObjCostImg);
    fields.Optional("offsetY", offsetY);
}

// A failed lookup leaves uiManager null, so the next call tries again.
void InGameUI_AllocInfo::TakeManager() {
    if (!uiManager) uiManager = UIManagerBase::GetManager<UIManager_InGame>();
}

void InGameUI_AllocInfo::Set(const std::string& cardKey, Vec3 worldPos, bool showCost) {
    TakeManager();
    const std::shared_ptr<UICardData> card = StorageMaster::Common::TryGetUICardData(cardKey);
    if (!card) return;
    allocObjName->SetLiteralText(card->cardName);
    allocObjCostImg->GetObject()->SetActive(showCost);
    // With showCost a cost of 3 reads "-3"; without it the text is emptied as well as the image
    // hidden.
    allocObjCost->SetLiteralText(showCost ? "-" + ToText(card->cost) : std::string());
    ChangePos(worldPos);
    Open();
}

void InGameUI_AllocInfo::ChangePos(Vec3 worldPos) {
    TakeManager();
    const Ref<Camera> camera = Camera::Main();
    // Without a canvas or a camera the tag keeps its last position.
    if (!uiManager || !uiManager->MainCanvasRtf() || !camera) return;
    const Vec3 at =
        UIHelper::WorldToScreenLocalPoint(camera, uiManager->MainCanvasRtf(), worldPos + Vec3(0, offsetY, 0));
    // Only x and y of the projected point are used; z stays 0 in the parent's plane.
    GetObject()->SetLocalPosition(Vec3(at.x, at.y, 0));
    GetObject()->SetLocalRotation(kNoRotation);
}

void InGameUI_AllocInfo::Open() {
    infoUiObj->SetActive(true);
    isOpen = true;
}

void InGameUI_AllocInfo::Close() {
    isOpen = false;
    infoUiObj->SetActive(false);
}

}  // namespace duelgate
