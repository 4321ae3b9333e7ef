/*
 * Draws one card's face and runs two animations on it. SetData copies the card record, stores its
 * numbers, settles the legend frame and then draws; a later UpdateUI redraws from those stored
 * values and does nothing before the first SetData. The count-up runs apart from this:
 * PlayCountAnimation arms it and OnFrame advances it, writing to the same count label that
 * UpdateUI hands to UIHelper.
 */
#include "game/ui/deck/CardInfoUI.h"

#include "game/battle/units/SpawnMaster.h"
#include "game/core/CardUpgradeData_New.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UICardData.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/UIHelper.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr float kCountStartSeconds = 1.6f;
constexpr float kCountStepSeconds = 0.04f;
constexpr float kCountPopScale = 1.3f;

}  // namespace

REGISTER_COMPONENT(CardInfoUI);

void CardInfoUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("onAnimation", onAnimation);
    fields.Optional("anim", anim);
    fields.Optional("cardImage", cardImage);
    fields.Optional("cardFrame", cardFrame);
    fields.Optional("cardTypeImage", cardTypeImage);
    fields.Optional("cost", cost);
    fields.Optional("levelTxt", levelTxt);
    fields.Optional("countGroup", countGroup);
    fields.Optional("pieceHaveCountText", pieceHaveCountText);
    fields.Optional("cardHaveCountText", cardHaveCountText);
    fields.Optional("countBarBg", countBarBg);
    fields.Optional("countBar", countBar);
    fields.Optional("images", images);
}

void CardInfoUI::Open() {
    UIBase::Open();
    // OnAnimation also tests that the animator exists, so no separate null check is needed here or
    // in Close.
    if (OnAnimation()) anim->Trigger("Open");
}

void CardInfoUI::Close() {
    if (OnAnimation()) anim->Trigger("Close");
    UIBase::Close();
}

void CardInfoUI::SetData(const UICardData& data, int count, bool gray, int level, EStyle newStyle) {
    refData = std::make_shared<UICardData>(data);
    haveCount = count;
    cardLevel = level;
    style = newStyle;
    grayEffect = gray;
    // The bar follows the style only in templates that have a background for it; a bar without one
    // is left as the template set it.
    if (countBarBg) {
        countBarBg->SetEnabled(style == EStyle::Inventory);
        if (countBar) countBar->SetEnabled(style == EStyle::Inventory);
    }
    UpdateLegendFrame();
    UpdateUI();
}

// The effect is spawned the first time it is wanted and afterwards only switched on or off, so a
// reused tile does not spawn a second one. If spawning fails the handle stays null and the next
// SetData tries again.
void CardInfoUI::UpdateLegendFrame() {
    const auto owned = UserInfo::Instance().inventory.TryGetData(refData->cardNo);
    if (!owned) return;  // A card that the player does not hold keeps the frame it had.
    const bool wanted = owned->cardClass == ECardClass::ECardClass_Legend && owned->haveCardCount > 0;
    if (wanted && !legendFrameEff) {
        legendFrameEff = SpawnMaster::SpawnEffect(kLegendFrameFx, Vec3(0));
        if (legendFrameEff) {
            legendFrameEff->SetParent(GetObject());
            legendFrameEff->SetLocalScale(1);
            if (const Ref<UiRect> rect = legendFrameEff->GetRect()) rect->SetAnchoredPosition(Vec2(0));
        }
    }
    if (legendFrameEff) legendFrameEff->SetActive(wanted);
}

void CardInfoUI::UpdateUI() {
    if (!refData) return;
    const CardFace face{.image = cardImage,
                        .frame = cardFrame,
                        .typeEmblem = cardTypeImage,
                        .cost = cost,
                        .level = levelTxt,
                        .count = pieceHaveCountText,
                        .cardCount = cardHaveCountText,
                        .countBar = countBar};
    UIHelper::SetCardUI(face, *refData, haveCount, cardLevel, style);
    // A gray card ends here, so its animator receives neither "Up" nor "Idle".
    if (grayEffect) return UIHelper::SetGrayEffect(images);
    UIHelper::DisableGrayEffect(images);
    if (!anim) return;
    const Ref<LobbyDataManager> lobby = LobbyDataManager::Instance();
    const auto upgrades = lobby ? lobby->GetCardUpgradeData() : nullptr;
    // Without a lobby or upgrade table the need is 0, which counts as not upgradable. With a need
    // of 20 and 20 held, level 10 plays "Up" and level 11 plays "Idle".
    const int need = upgrades ? upgrades->GetNeedUpgradePiece(refData->cardClass, cardLevel) : 0;
    anim->SetEnabled(true);
    ResetAllTriggers();
    anim->Trigger(need > 0 && haveCount >= need && cardLevel <= 10 ? "Up" : "Idle");
}

void CardInfoUI::ShowUpgradeEffect() {
    if (anim) anim->Trigger("Upgrade");
}

void CardInfoUI::ResetAllTriggers() {
    if (!anim) return;
    anim->ClearTrigger("Up");
    anim->ClearTrigger("Idle");
}

void CardInfoUI::PlayCountAnimation() {
    step = 0;
    if (pieceHaveCountText) pieceHaveCountText->SetText("");
    isPlayCountAnimation = true;
    stepTimer = kCountStartSeconds;
    stepDelay = kCountStepSeconds;
}

// At most one step is taken per frame. With 3 held, the label stays blank for 1.6 seconds, then
// shows 1, 2 and 3 at least 0.04 seconds apart. The end is tested only after the last step's
// delay, which gives the popped group a frame to return to scale 1.
void CardInfoUI::OnFrame() {
    if (!isPlayCountAnimation) return;
    if (stepTimer > 0) {
        stepTimer -= Clock::Delta();
        if (countGroup) countGroup->SetLocalScale(1);
        return;
    }
    if (step >= haveCount) {
        isPlayCountAnimation = false;
        return;
    }
    ++step;
    stepTimer = stepDelay;
    if (pieceHaveCountText && refData) {
        pieceHaveCountText->SetText(
            style == EStyle::Inventory
                ? Format("{0}/{1}", step, GlobalGameData::GetCardUpgradePiece(refData->cardClass, cardLevel))
                : GlobalGameData::CreateCardCountText(step, pieceHaveCountText->FontSize()));
    }
    if (countGroup) countGroup->SetLocalScale(Vec3(kCountPopScale, kCountPopScale, 1));
}

}  // namespace duelgate
