#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/lobby/data/UserQuest.h"
#include "game/ui/framework/PopUpUI.h"
#include "game/ui/framework/UIItemCreator.h"

namespace duelgate {

class Animator;
class CustomButton;
class EmoticonUI;
class Image;
class Label;

/// One daily quest in the daily quest pop-up: its text, progress and reward; a tap on a complete one claims it.
class UserQuestItemUI : public UIBase {
public:
    static constexpr std::string_view kRegistryName = "UserQuestItemUI";

    void Describe(Fields& fields) override;

    void SetData(std::shared_ptr<UserQuestInfo> quest);
    void Open() override;
    void Close() override;
    void Initialize();
    void UpdateUI();
    void RequestConfirmQuest();
    void RequestConfirmQuestResult(bool result);

    std::shared_ptr<UserQuestInfo> QuestInfo() const { return questInfo; }
    bool IsConfirmed() const { return isConfirmed; }

protected:
    void OnWake() override;

private:
    Ref<Label> contents;
    Ref<Label> progressTxt;
    Ref<Image> rewardIcon;
    Ref<Image> activeFrame;
    Ref<Label> rewardAmount;
    Ref<CustomButton> confirmBtn;
    Ref<Image> progressBarImg;
    std::shared_ptr<UserQuestInfo> questInfo;
    bool isConfirmed = false;
    std::shared_ptr<UserQuestInfo> m_PrevQuestInfo;
};

/// The daily quests, the claim gauge, the daily box that five claims open, and the time until the quests are renewed.
class QuestPopUpUI_Daily : public PopUpUI {
public:
    static constexpr std::string_view kRegistryName = "QuestPopUp_Daily";
    /// Claims that count for the box; from this many on, claims are refused and the box opens.
    static constexpr int kBoxClaims = 5;

    void Describe(Fields& fields) override;

    void UpdateUI();
    void UpdateAnimation();
    void UpdateQuestUI(int index, Ref<UserQuestItemUI> row);
    void RequestRefreshQuestList();
    void RequestBoxOpen();
    void RequestRefreshQuestListResult(bool result) { m_IsUpdateQuestList = result; }
    void RequestBoxConfirmedResult(bool result) { m_IsBoxConfirmed = result; }
    void Release();

protected:
    void OnWake() override;
    void Verify() const override;
    void OnOpenPopUp() override;
    void OnClosePopUP() override;
    void OnDisable() override;

private:
    void OnBoxTapped();
    void ColourBoxPictures();
    void ResetBoxTriggers();
    Routine PlayCreation();
    Routine CountDown();

    Ref<Animator> m_BoxAnimator;
    Ref<Image> m_BoxImage;
    Ref<Image> m_ScrollImage;
    Ref<Label> m_TitleText;
    Ref<Label> m_NextRefreshTimeText;
    Ref<CustomButton> m_BoxButton;
    Ref<UiRect> m_ItemRtf;
    Ref<UserQuestItemUI> m_ItemTemplate;
    std::unique_ptr<UIItemCreator<UserQuestItemUI>> m_QuestItemCreator;
    Ref<Object> m_BackPanelObj;
    std::vector<Ref<Image>> m_GaugeSlots;
    Ref<EmoticonUI> m_EmoticonUI;
    bool m_IsUpdateQuestList = false;
    bool m_IsBoxConfirmed = false;
    bool m_IsUpdatedInfo = false;
    std::string emoticonID;
};

}  // namespace duelgate
