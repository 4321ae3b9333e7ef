#pragma once

#include "game/ui/framework/UIBase.h"
#include "platform/math/Curve.h"
#include "platform/time/DateTime.h"

namespace duelgate {

class Animator;
class CustomButton;
class Image;
class Label;
class Material;
class Slider;
class Sprite;
struct TimeQuestData;

/// The home tile of the timed quest's box: its picture, the time left, a gauge of the cycle and the button that asks
/// for the box. A decrease of the time is shown as income icons that fly into the box, each taking 200 s off the
/// shown end until it meets the backend's.
class MainLobbyUI_TimeBox : public UIBase {
public:
    /// The seconds that each income icon takes off the shown end time.
    static constexpr int kSecondsPerIcon = 200;

    void Describe(Fields& fields) override;

    void SetData(DateTime startTime, DateTime endTime, int decreaseSeconds, int intervalMinutes);
    void UpdateUI();
    void Open() override;
    void Close() override;
    void StartCreateIncome();
    void ShowTakeIncomeParticle(int income, float createDuration, float arriveDuration, float delay);
    /// An income icon's arrival.
    void UpdateTime(int decreaseSeconds);
    void ActiveEffect(const TimeQuestData* data, bool isReached);
    void ActiveGroup(const TimeQuestData* data, bool isReached);
    void UpdateRemainTimeText(TimeSpan remaining);
    void ResetAllTriggers();
    void RequestOpenTimeBox();
    /// The reply to the open request, through the hub's registry under "TimeQuest".
    void RequestTimeQuestResult(bool confirmed);

    DateTime ShownEndTime() const { return m_PrevEndTime; }
    DateTime TargetEndTime() const { return m_CurrEndTime; }
    int CreateEffectCount() const { return m_CreateEffectCount; }

    /// A decrease of the box's time waits to be shown.
    bool isGainTimeScore = false;

protected:
    void OnWake() override;
    void OnEnable() override;

private:
    void OnTap();
    Routine AnimationSequence();
    Routine CountDown();
    Routine Gauge();
    Routine CreateIncome();

    float elapsedTime = 0;
    float targetAnimTime = 1;
    Curve m_animCurve;
    Ref<Animator> m_BoxAnimator;
    Ref<Object> m_Create;
    Ref<Object> m_Target;
    Ref<Object> m_CoolTimeGroup;
    Ref<Object> m_QuestRemainTimeGroup;
    Ref<Object> m_ActiveGroup;
    Ref<Label> m_QuestRemainTimeText;
    Ref<Label> m_QuestCoolTimeText;
    Ref<Image> m_BoxImage;
    Ref<Image> m_BackPanelImage;
    Ref<Slider> m_GaugeSlider;
    Ref<Image> m_GaugeImage;
    Ref<Image> m_HandleImage;
    std::vector<Ref<Sprite>> m_BackPanelSprites;
    Ref<CustomButton> m_TakeBtn;
    Ref<Material> m_HorizonMaterial;
    DateTime m_OriginalEndTime;
    DateTime m_CurrEndTime;
    DateTime m_PrevEndTime;
    int m_OriginDecreaseTime = 0;
    int m_CreateEffectCount = 0;
    int m_AccumulateEffectCount = 0;
    bool m_IsConfirmed = false;
    /// Opened: the countdown and the gauge run while the tile shows.
    bool isCounting = false;
    DateTime OriginEndTime;
};

/// An older form of the time box tile, which no lobby scene carries.
class MainLobbyUI_TimeQuest : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void UpdateUI();
    /// The time left, and whether the box is ready.
    TimeSpan UpdateQuestTime(DateTime endTime, bool& isReached);
    void UpdateBoxImage();
    void ActiveEffect(bool isReached);
    void TakeTimeQuestReward();
    void RequestTimeQuestResult(bool confirmed) { m_IsConfirmed = confirmed; }
    void ResetAllTriggers();
    float finalTotalSecond() const { return m_FinalTotalSecond; }

    bool isGainTimeScore = false;

protected:
    void OnWake() override;
    void OnDisable() override { StopAllRoutines(); }

private:
    Routine CountDown();
    Routine Fill();
    void OnTap();

    DateTime m_EndTime;
    DateTime m_PrevEndTime;
    Ref<Animator> m_BoxAnimator;
    Ref<Image> m_BoxImage;
    Ref<Object> m_Create;
    Ref<Object> m_Target;
    Ref<Object> m_CoolTimeGroup;
    Ref<Object> m_QuestRemainTimeGroup;
    Ref<Object> m_ActiveGroup;
    Ref<Label> m_QuestRemainTimeText;
    Ref<Label> m_QuestCoolTimeText;
    Ref<Image> m_BackPanelImage;
    Ref<Image> m_GaugeImage;
    std::vector<Ref<Sprite>> m_BackPanelSprites;
    Ref<CustomButton> m_TakeBtn;
    float m_FinalTotalSecond = 0;
    float m_CurrTotalSecond = 0;
    float m_CurDecreseTime = 0;
    int m_DecreaseTime = 0;
    bool m_IsConfirmed = false;
    int targetAnimationCount = 4;
    int elapsedCount = 0;
};

}  // namespace duelgate
