#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/ui/framework/UIBase.h"
#include "platform/math/Vector.h"

namespace duelgate {

class CustomButton;
class Image;
class ParticleEmitter;
class Sprite;
struct AchievementQuestDataItem;

/// The home tile of the daily quests: a slot for each quest, and the pop-up of the quests.
class MainLobbyUI_DailyQuest : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    /// Also after a daily quest was confirmed or its completion box opened.
    void UpdateUI();
    void ActiveEffect(bool flag);

protected:
    void OnWake() override;

private:
    Ref<CustomButton> m_OpenPopUpBtn;
    std::vector<Ref<Image>> m_GaugeSlots;
    Ref<Image> m_BtnBackPanel;
    std::vector<Ref<Sprite>> m_BackPanels;
};

/// The home tile of the growth quests: the best rank score between two thresholds, and its gain since the last visit,
/// which flies in as income icons of 2 points each.
class MainLobbyUI_GrowthQuest : public UIBase {
public:
    static constexpr int kPointsPerIcon = 2;

    void Describe(Fields& fields) override;

    void Open() override;
    /// Also after a growth quest reward was taken.
    void UpdateUI();
    static int UserScoreDiff();
    void SetPrevAndNextItem();
    bool IsTakeableItem() const;
    void ChangeTakeableBtn(bool flag);
    void ActiveEffect();
    std::shared_ptr<AchievementQuestDataItem> GetPrevItem() const;
    std::shared_ptr<AchievementQuestDataItem> GetNextItem() const;
    void StartCreateIncome();
    void ShowTakeIncomeParticle(int takeIncome, float duration, float duration2, float delay);
    /// An income icon's arrival.
    void UpdateScore(int changeValue);

    int CurrScore = 0;
    /// Score was gained since the last visit; the lobby then starts the income flight.
    bool isGainScore = false;
    Vec2 takeableBtnSize{1.2f, 1.2f};

    float ShownScore() const { return m_PrevScore; }
    float TargetScore() const { return m_CurrScore; }
    int CreateEffectCount() const { return m_CreateEffectCount; }

protected:
    void OnWake() override;
    void OnEnable() override;

private:
    Routine UpdateGaugeScore();
    Routine CreateIncome();

    Ref<CustomButton> m_OpenPopUpBtn;
    Ref<Object> m_Create;
    Ref<Object> m_Target;
    Ref<Image> m_GaugeBar;
    Ref<ParticleEmitter> m_StarParticle;
    Ref<Image> m_TakeableImage;
    std::vector<Ref<Sprite>> m_TakeSprite;
    std::shared_ptr<AchievementQuestDataItem> m_PrevItem;
    std::shared_ptr<AchievementQuestDataItem> m_NextItem;
    int m_OriginScore = 0;
    float m_CurrScore = 0;
    float m_PrevScore = 0;
    int m_CreateEffectCount = 0;
    int m_AccumulateEffectCount = 0;
    RoutineHandle m_UpdateGaugeScore;
};

}  // namespace duelgate
