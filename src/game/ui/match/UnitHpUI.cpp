/*
 * Shows one unit's level, health and shields in a pooled bar that floats over it. SetData binds
 * the bar: it dresses it by unit type, hooks UpdateGauge and DestoryUI to the unit's events and
 * starts UpdateProc. After that the events drive fills, colours and badges, while the routine
 * keeps the bar on its unit frame by frame. Both work through refUnit, and an empty refUnit makes
 * the routine end the bar. DestoryUI undoes the binding before it hands the object to the pool, so
 * that a later SetData can bind it to another unit.
 */
#include "game/ui/match/UnitHpUI.h"

#include "game/assets/ObjectPool.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/UnitStateController.h"
#include "game/match/GameTurnBase.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/match/SkillActiveRateUi.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

/// Monsters' bars are drawn larger.
constexpr float kMonsterScale = 1.2f;
/// Below this height a unit has left the field (parked, or fallen through it).
constexpr float kBelowFieldY = -1;

// This and the next three helpers skip an empty reference, so callers can set a part without
// checking that it is there.
void SetShown(const Ref<Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetFill(const Ref<Image>& image, float amount) {
    if (image) image->SetFillAmount(amount);
}

void SetSprite(const Ref<Image>& image, const Ref<Sprite>& sprite) {
    if (image) image->SetSprite(sprite);
}

void SetScale(const Ref<Object>& layer, float scale) {
    if (layer) layer->SetLocalScale(scale);
}

}  // namespace

REGISTER_COMPONENT(UnitHpUI);

void UnitHpUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("lockIcon", lockIcon);
    fields.Required("unlockIcon", unlockIcon);
    fields.Required("skillLockIcon", skillLockIcon);
    fields.Required("redFrameIcon", redFrameIcon);
    fields.Required("blueFrameIcon", blueFrameIcon);
    fields.Required("purpleFrameIcon", purpleFrameIcon);
    fields.Required("hpBarRed", hpBarRed);
    fields.Required("hpBarBlue", hpBarBlue);
    fields.Required("hpBarPurple", hpBarPurple);
    fields.Required("ImageLayer", ImageLayer);
    fields.Required("TextLayer", TextLayer);
    fields.Required("unitLvWithHpUi", unitLvWithHpUi);
    fields.Required("unitLvWithHpUiTxt", unitLvWithHpUiTxt);
    fields.Required("unitLvUi", unitLvUi);
    fields.Required("unitLvUiTxt", unitLvUiTxt);
    fields.Required("foreHpImage", foreHpImage);
    fields.Required("shieldBarImg", shieldBarImg);
    fields.Required("mirrorShieldImg", mirrorShieldImg);
    fields.Required("costTxt", costTxt);
    fields.Required("costFrame1", costFrame1);
    fields.Required("costTxt2", costTxt2);
    fields.Required("costFrame2", costFrame2);
    fields.Required("lockStateImage1", lockStateImage1);
    fields.Required("lockStateImage2", lockStateImage2);
    fields.Optional("skillCoolTimeUi", skillCoolTimeUi);
}

// Called from both OnStart and SetData, so binding does not depend on OnStart having run. The
// manager may still be missing; the bar is then neither moved to the HP layer nor placed.
void UnitHpUI::TakeManager() {
    if (!uiManager) uiManager = UIManagerBase::GetManager<UIManager_InGame>();
}

void UnitHpUI::SetData(Ref<Unit> unit, bool openWithHpUI) {
    TakeManager();
    refUnit = unit;
    RefreshByType(Refresh::Binding);
    // The parent comes first: position, rotation and scale below are local, so they have to be set
    // against the new parent.
    if (uiManager && uiManager->HpUiLayer) GetObject()->SetParent(uiManager->HpUiLayer);
    PlaceOverUnit();
    GetObject()->SetLocalRotation(kNoRotation);
    GetObject()->SetLocalScale(1);
    if (refUnit) {
        refUnit->hpBarUpdate.Add(this, &UnitHpUI::UpdateGauge);
        refUnit->hpBarDestory.Add(this, &UnitHpUI::DestoryUI);
    }
    SetSkillActiveRateUi();
    if (openWithHpUI) {
        UpdateGauge();
    } else {
        UpdateOnlyLvUI();
    }
    // A loop that is still running is kept. It reads refUnit afresh each frame, so it follows the
    // newly bound unit, and a second loop is not started beside it.
    if (!UpdateProcEtor.IsRunning()) UpdateProcEtor = StartRoutine(UpdateProc());
}

// Binding also sets what a pooled bar may carry over from its last unit, such as a monster's
// larger scale. Update runs with each gauge refresh and leaves a character's or monster's scale
// alone.
void UnitHpUI::RefreshByType(Refresh refresh) {
    if (!refUnit) return;
    switch (refUnit->unitType()) {
        case EUnitType::Character: {
            const Ref<Character> character = refUnit.As<Character>();
            // A free lock outranks the ordinary one: with a count of 1 the skill lock icon shows
            // even if isLocked is set too.
            if (character && character->FreeLockCount() >= 1) {
                SetLockImages(skillLockIcon);
            } else {
                SetLockImages(character && character->isLocked ? lockIcon : unlockIcon);
            }
            SetSideColours(refUnit->ClientIsMyUnit());
            if (refresh == Refresh::Binding) {
                SetScale(ImageLayer, 1);
                SetScale(TextLayer, 1);
            }
            break;
        }
        case EUnitType::Building:
        case EUnitType::SubCharacter:
            SetLockImages(nullptr);
            SetSideColours(refUnit->ClientIsMyUnit());
            SetScale(ImageLayer, 1);
            SetScale(TextLayer, 1);
            break;
        // Every type not named above gets the monster look: purple, no lock image, and no choice
        // of side.
        default:
            SetLockImages(nullptr);
            SetSprite(foreHpImage, hpBarPurple);
            SetSprite(costFrame1, purpleFrameIcon);
            SetSprite(costFrame2, purpleFrameIcon);
            if (refresh == Refresh::Binding) {
                SetScale(ImageLayer, kMonsterScale);
                SetScale(TextLayer, kMonsterScale);
                // Hidden on binding only. UpdateGauge comes through here with Update and decides
                // on the badges itself afterwards.
                ShowBadgeWithHp(false);
                ShowBadgeAlone(false);
            }
            break;
    }
}

void UnitHpUI::SetSideColours(bool isMine) {
    SetSprite(foreHpImage, isMine ? hpBarBlue : hpBarRed);
    SetSprite(costFrame1, isMine ? blueFrameIcon : redFrameIcon);
    SetSprite(costFrame2, isMine ? blueFrameIcon : redFrameIcon);
}

// An empty sprite switches both images off instead of leaving them enabled with nothing to draw.
void UnitHpUI::SetLockImages(Ref<Sprite> sprite) {
    for (const Ref<Image>& image : {lockStateImage1, lockStateImage2}) {
        if (!image) continue;
        image->SetSprite(sprite);
        image->SetEnabled(static_cast<bool>(sprite));
    }
}

void UnitHpUI::SetSkillActiveRateUi() {
    if (refUnit) SkillActiveRateUi::BindGauges(*refUnit, skillCoolTimeUi);
}

void UnitHpUI::UpdateGauge() {
    if (!refUnit) return;
    // A dead unit's bar is hidden but stays bound; DestoryUI is what releases it.
    if (refUnit->isDie) {
        ShowBadgeWithHp(false);
        ShowBadgeAlone(false);
        return;
    }
    RefreshByType(Refresh::Update);
    SetLevelTexts();

    const Ref<UnitStateController> states = refUnit->unitStateCon;
    const int normalShield = states ? states->normalShieldAmount.Get() : 0;
    const int mirrorShield = states ? states->mirrorShieldAmount.Get() : 0;
    const int hp = refUnit->nowHp;
    const int maxHp = refUnit->GetMaxHp();
    const float total = static_cast<float>(maxHp + normalShield + mirrorShield);
    // Each fill includes the ones before it, over a total that counts the shields as extra length.
    // With 60 of 100 health, 20 normal and 20 mirror shield the total is 140, and the fills are
    // about 0.43, 0.57 and 0.71. A total of 0 would divide by zero, so the fills then stay as they
    // were.
    if (total > 0) {
        SetFill(foreHpImage, static_cast<float>(hp) / total);
        SetFill(shieldBarImg, static_cast<float>(hp + normalShield) / total);
        SetFill(mirrorShieldImg, static_cast<float>(hp + normalShield + mirrorShield) / total);
    }

    // At full health without shields the gauge has nothing to tell, so the level badge stands
    // alone, and just for a unit in its battle position state.
    if (hp >= maxHp && normalShield < 1 && mirrorShield < 1) {
        ShowBadgeWithHp(false);
        ShowBadgeAlone(refUnit->IsBattlePosState());
    } else {
        ShowBadgeWithHp(true);
        ShowBadgeAlone(false);
    }
}

void UnitHpUI::UpdateOnlyLvUI() {
    const bool shown = refUnit && !refUnit->isDie && !GameTurnBase::IsStandbyTurn();
    if (shown) SetLevelTexts();
    ShowBadgeAlone(shown);
    ShowBadgeWithHp(false);
}

// Needs a bound unit; both callers check refUnit first. Both labels are written, so either badge
// is right when it is switched on.
void UnitHpUI::SetLevelTexts() {
    const std::string level = std::to_string(refUnit->level.Get());
    if (costTxt) costTxt->SetText(level);
    if (costTxt2) costTxt2->SetText(level);
}

void UnitHpUI::ShowBadgeWithHp(bool shown) {
    SetShown(unitLvWithHpUi, shown);
    SetShown(unitLvWithHpUiTxt, shown);
}

void UnitHpUI::ShowBadgeAlone(bool shown) {
    SetShown(unitLvUi, shown);
    SetShown(unitLvUiTxt, shown);
}

void UnitHpUI::PlaceOverUnit() {
    if (!refUnit || !uiManager) return;
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !uiManager->MainCanvasRtf()) return;
    // A unit's figure stands up towards the camera, so its height is raised along the camera's up, and the bar keeps
    // its place on the figure from every camera's angle.
    const Vec3 raised = camera->Rotation() * Vec3(0, refUnit->unitUIHeight, 0);
    // The depth of the projected point is dropped, so the bar lies flat in its layer.
    const Vec3 point =
        UIHelper::WorldToScreenLocalPoint(camera, uiManager->MainCanvasRtf(), refUnit->Position() + raised);
    GetObject()->SetLocalPosition(Vec3(point.x, point.y, 0));
}

Routine UnitHpUI::UpdateProc() {
    for (;;) {
        // Waiting for the end of the frame places the bar after the frame's updates have moved the
        // unit and the camera; earlier, it could trail them.
        co_await EndOfFrame();
        if (!refUnit) {
            DestoryUI();
            co_return;
        }
        if (refUnit->Position().y > kBelowFieldY) {
            PlaceOverUnit();
        } else {
            // This loop hides the badges but does not bring them back; that takes another
            // UpdateGauge or UpdateOnlyLvUI.
            ShowBadgeWithHp(false);
            ShowBadgeAlone(false);
        }
    }
}

void UnitHpUI::DestoryUI() {
    ShowBadgeWithHp(false);
    ShowBadgeAlone(false);
    for (const Ref<SkillActiveRateUi>& gauge : skillCoolTimeUi) {
        if (!gauge) continue;
        gauge->Clear();
        gauge->SetActive(false);
    }
    SetFill(foreHpImage, 1);
    SetFill(shieldBarImg, 0);
    SetFill(mirrorShieldImg, 0);
    if (foreHpImage) foreHpImage->SetColor(Color{});
    // The handlers come off while refUnit still names the unit. Left on, they would let the old
    // unit's events change the bar after it has been bound to another.
    if (refUnit) {
        refUnit->hpBarUpdate.Remove(this, &UnitHpUI::UpdateGauge);
        refUnit->hpBarDestory.Remove(this, &UnitHpUI::DestoryUI);
    }
    refUnit = nullptr;
    ObjectPool::Destroy(GetObject(), kPoolKey);
}

void UnitHpUI::OnEnable() {
    GetObject()->SetLocalScale(1);
}

void UnitHpUI::OnDisable() {
    UpdateProcEtor.Stop();
    // The emptied handle reads as not running, so the next SetData starts a new loop.
    UpdateProcEtor = {};
}

}  // namespace duelgate
