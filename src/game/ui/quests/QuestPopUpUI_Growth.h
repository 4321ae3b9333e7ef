#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/lobby/data/AchievementQuestData.h"
#include "game/ui/framework/PopUpUI.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class AQItemUI_Arrow;
class Label;
class QuestPopUpUI_Growth;
class RewardItemUIBase;
class ScrollView;
class Slider;

/// One growth reward: its cell, taken from the lowest reached one up; a tap on one out of reach shows its box.
class AchievementQuestItem : public UIBase, public PointerDownHandler, public PointerClickHandler, public DragHandler {
public:
    static constexpr std::string_view kRegistryName = "AchievementQuestItem";

    void Describe(Fields& fields) override;

    void SetData(Ref<QuestPopUpUI_Growth> popUp, std::shared_ptr<AchievementQuestDataItem> quest,
                 Ref<AQItemUI_Arrow> arrow);
    void SetRewardItemUI();
    void UpdateUI();
    void RequestCompletedAchievementQuest();
    void RequestConfirmQuestResult(bool result);
    void OpenBoxInfoPopup();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    Ref<UiRect> ContentRft() const { return contentRtf; }
    std::shared_ptr<AchievementQuestDataItem> ItemData() const { return item; }
    Ref<RewardItemUIBase> RewardItemUI() const { return rewardItemUI; }
    Ref<AQItemUI_Arrow> ArrowItemUI() const { return arrowItemUI; }

private:
    Ref<UiRect> contentRtf;
    Ref<QuestPopUpUI_Growth> targetUI;
    std::shared_ptr<AchievementQuestDataItem> item;
    Ref<RewardItemUIBase> rewardItemUI;
    Ref<AQItemUI_Arrow> arrowItemUI;
    bool isConfirmed = false;
    bool isScroll = false;
};

/// The growth rewards along the rank score, with the current and the best score on two sliders.
class QuestPopUpUI_Growth : public PopUpUI, public PointerDownHandler {
public:
    void Describe(Fields& fields) override;

    /// Where a rank score sits on the sliders, whose steps narrow as the score grows.
    static float SliderValueOf(int score);

    void Initialized();
    void UpdateUI();
    void UpdateItemUI(int index, Ref<AchievementQuestItem> row);
    static bool IsTakeableItem(const AchievementQuestDataItem& quest);
    bool IsLowestAchievementQuestItem(const std::shared_ptr<AchievementQuestDataItem>& quest);
    static int GetLowestComplatedItemIdx();
    static int GetNextRewardItemIndex();
    void SetScrollTarget(Ref<UiRect> target);

    void OnPointerDown(const PointerEvent& event) override;
    Ref<ScrollView> MyScrollRect() const { return m_MyScrollRect; }

protected:
    void OnOpenPopUp() override;
    void OnClosePopUP() override { StopAllRoutines(); }

private:
    /// Each row of a quest that the best rank score reached, in order, until `visit` answers false. A row that is
    /// missing is logged.
    void ForEachReachedRow(const std::function<bool(AchievementQuestItem&, const AchievementQuestDataItem&)>& visit);
    void UpdateArrows();
    void UpdateHighlight();
    Routine AutoScroll();
    Routine CentreAtOpening();

    Ref<Object> m_ArrowBaseObj;
    Ref<Slider> m_CurrScoreSlider;
    Ref<Slider> m_BestScoreSlider;
    Ref<Label> m_CurrRankScoreText;
    Ref<Object> m_CurrRankHandleObj;
    Ref<UiRect> m_ItemRtf;
    Ref<ScrollView> m_MyScrollRect;
    std::unique_ptr<UIItemCreator<AchievementQuestItem>> m_ItemCreator;
    Ref<AchievementQuestItem> m_ItemTemplate;
    std::vector<Ref<AQItemUI_Arrow>> m_ArrowItems;
    float m_TargetVerticalNormalizedPos = 0;
    bool m_StartAutoScroll = false;
};

}  // namespace duelgate
