#pragma once

#include <vector>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Image;
class Label;
class SkillActiveRateUi;
class Sprite;
class UIManager_InGame;
class Unit;

/// What a unit's bar answers to.
class IHpUI {
public:
    virtual ~IHpUI() = default;
    virtual void UpdateGauge() = 0;
};

/// A unit's floating bar: the level badge, and once the unit is hurt or shielded its gauge with the two shield layers,
/// in its side's colour (blue own, red the opponent's, purple the monsters'), with a character's lock and the charge
/// of its skills. It comes from the pool under "UnitHpBar", follows its unit on screen and goes back when the unit is
/// gone.
class UnitHpUI : public UIBase, public IHpUI {
public:
    static constexpr const char* kPoolKey = "UnitHpBar";

    void Describe(Fields& fields) override;

    /// Adds its refresh and removal handlers to the unit's `hpBarUpdate` and `hpBarDestory`.
    void SetData(Ref<Unit> unit, bool openWithHpUI);
    void UpdateGauge() override;
    void DestoryUI();
    /// The level badge alone, for a living unit outside the standby.
    void UpdateOnlyLvUI();
    /// Binds the charge gauges in order to the unit's skills that charge by time or by attacks.
    void SetSkillActiveRateUi();

    Ref<Unit> RefUnit() const { return refUnit; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override { TakeManager(); }

private:
    enum class Refresh { Binding, Update };

    void TakeManager();
    void RefreshByType(Refresh refresh);
    void SetSideColours(bool isMine);
    void SetLockImages(Ref<Sprite> sprite);
    void PlaceOverUnit();
    void ShowBadgeWithHp(bool shown);
    void ShowBadgeAlone(bool shown);
    void SetLevelTexts();
    Routine UpdateProc();

    Ref<UIManager_InGame> uiManager;
    Ref<Sprite> lockIcon;
    Ref<Sprite> unlockIcon;
    Ref<Sprite> skillLockIcon;
    Ref<Sprite> redFrameIcon;
    Ref<Sprite> blueFrameIcon;
    Ref<Sprite> purpleFrameIcon;
    Ref<Sprite> hpBarRed;
    Ref<Sprite> hpBarBlue;
    Ref<Sprite> hpBarPurple;
    Ref<Object> ImageLayer;
    Ref<Object> TextLayer;
    Ref<Object> unitLvWithHpUi;
    Ref<Object> unitLvWithHpUiTxt;
    Ref<Object> unitLvUi;
    Ref<Object> unitLvUiTxt;
    Ref<Image> foreHpImage;
    Ref<Image> shieldBarImg;
    Ref<Image> mirrorShieldImg;
    Ref<Label> costTxt;
    Ref<Image> costFrame1;
    Ref<Label> costTxt2;
    Ref<Image> costFrame2;
    Ref<Image> lockStateImage1;
    Ref<Image> lockStateImage2;
    Ref<Unit> refUnit;
    std::vector<Ref<SkillActiveRateUi>> skillCoolTimeUi;
    RoutineHandle UpdateProcEtor;
};

}  // namespace duelgate
