#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/lobby/data/AttendCheckData.h"
#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class Animator;
class AttendCheckPopUpUI;
class CustomButton;
class Image;
class Label;
class Sprite;
class XmlDataDic;

/// One day of the attendance calendar with its reward; a tap on a claimable day claims it, and once the reward screen
/// has closed the day shows its check mark.
class AttendCheckItemUI : public UIBase {
public:
    static constexpr std::string_view kRegistryName = "AttendCheckItemUI";

    void Describe(Fields& fields) override;

    void SetData(Ref<AttendCheckPopUpUI> parent, std::shared_ptr<AttendCheckItemData> day,
                 std::shared_ptr<XmlDataDic> boxTable);
    void Open() override;
    void UpdateUI();
    void RequestConfirmedReward();
    void RequestConfirmedRewardResult(bool result) { m_IsConfirmed = result; }
    bool IsConfirmed() const { return m_IsConfirmed; }
    void ResetAllTriggers();
    void SetActiveEffectFrame(bool on);
    void SetActiveConfirmedIcon(bool on);

    static Ref<Sprite> GetItemSprite(const CS_Reward::RewardData& reward);
    std::string GetItemText(const CS_Reward::RewardData& reward, int fontSize) const;

protected:
    void OnWake() override;
    void OnDisable() override { StopAllRoutines(); }

private:
    Routine PlayConfirmed();

    Ref<Animator> m_itemAnimator;
    Ref<Image> m_ItemImage;
    Ref<Object> m_ConfirmedImage;
    Ref<Object> m_EffectFrameImage;
    Ref<Label> m_ItemName;
    Ref<CustomButton> m_ConfirmedBtn;
    std::shared_ptr<AttendCheckItemData> m_ItemData;
    Ref<AttendCheckPopUpUI> m_ParentUI;
    std::shared_ptr<XmlDataDic> m_boxDataDic;
    bool m_IsConfirmed = false;
};

/// The attendance calendar: a reward for each day, and the time until the calendar ends. The lobby keeps it under the
/// name "AttendCheckPopUpUI".
class AttendCheckPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;
    void UpdateUI();

protected:
    void OnWake() override;
    void OnOpenPopUp() override;
    void OnClosePopUP() override;

private:
    Routine CountDown();

    std::shared_ptr<XmlDataDic> m_BoxDataDic;
    std::vector<Ref<AttendCheckItemUI>> m_AttendItemUIs;
    Ref<Label> m_RemainTimeText;
};

}  // namespace duelgate
