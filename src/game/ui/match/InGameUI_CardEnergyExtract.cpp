/*
 * Fills an effect with a card's picture, frame and cost, places it over a unit on the match canvas
 * and hands it back to the object pool after a fixed time. Set prepares the content and position,
 * while Open starts the animation and the countdown. Open starts the routine that releases the
 * object, so an effect that is set but not opened is not returned from here.
 */
#include "game/ui/match/InGameUI_CardEnergyExtract.h"

#include "game/assets/ObjectPool.h"
#include "game/assets/ResourceManager.h"
#include "game/battle/units/Unit.h"
#include "game/core/StorageMaster.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/render/Camera.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

namespace {

constexpr float kShowSeconds = 2;

}  // namespace

REGISTER_COMPONENT(InGameUI_CardEnergyExtract);

void InGameUI_CardEnergyExtract::Describe(Fields& fields) {
    fields.Optional("rtf", rtf);
    fields.Required("frameImg", frameImg);
    fields.Required("cardImg", cardImg);
    fields.Required("costTxt", costTxt);
    fields.Optional("animator", animator);
}

void InGameUI_CardEnergyExtract::Set(const std::string& key, Ref<Unit> unit, float cost) {
    cardImg->SetSprite(ResourceManager::Instance().GetCardImageSprite(key));
    const std::shared_ptr<CardData> card = StorageMaster::TryGetCardData(key);
    // A key without card data still gets a frame, the one of the normal class.
    frameImg->SetSprite(
        ResourceManager::Instance().GetCardFrameImageSprite(card ? card->cardClass : ECardClass::ECardClass_Normal));
    costTxt->SetText("+" + Format("{0}", cost));
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    // Without the match's manager the content is already set, but parent, scale, rotation and
    // position stay as they were.
    if (!ui) return;
    GetObject()->SetParent(ui->OffenceButtonLayer);
    // Scale and rotation are local values, so they are set once the object hangs under its new
    // layer.
    GetObject()->SetLocalScale(1);
    GetObject()->SetLocalRotation(kNoRotation);
    if (unit && Camera::Main()) {
        const Vec3 position = unit->Position();
        // unitHeight replaces the position's y and is not added to it: a unit at (3, 1, 5) with
        // height 2 is projected from (3, 2, 5).
        GetObject()->SetLocalPosition(UIHelper::WorldToScreenLocalPoint(Camera::Main(), ui->MainCanvasRtf(),
                                                                        {position.x, unit->unitHeight, position.z}));
    }
}

void InGameUI_CardEnergyExtract::Open() {
    if (animator) animator->Trigger("Open");
    StartRoutine(EndLater());
}

Routine InGameUI_CardEnergyExtract::EndLater() {
    float remaining = kShowSeconds;
    while (remaining > 0) {
        co_await NextFrame();
        remaining -= Clock::Delta();
    }
    ObjectPool::Destroy(GetObject(), kPoolKey);
}

}  // namespace duelgate
