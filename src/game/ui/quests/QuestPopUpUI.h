#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ui/framework/CustomScrollItem.h"
#include "game/ui/framework/Tabs.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/time/DateTime.h"

namespace duelgate {

class Animator;
class CustomButton;
class EmoticonUI;
class Image;
class Label;
class UserQuestInfo;
class UserQuestItemUI;

/// The daily quests as a page of the tabbed quest pop-up, with the claim gauge and the daily box.
class QuestPopUpUI_DailyPage : public UIBase {
public:
    static constexpr std::string_view kRegistryName = "QuestPopUpUI_DailyPage";

    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    void UpdateUI();
    void UpdateQuestUI(int index, Ref<UserQuestItemUI> row);
    bool IsFirstOpen();
    void Save();
    /// False when the busy hub refused it.
    bool RequestRefreshQuest();
    void RequestBoxOpen();
    void RequestConfirmBoxOpenResult(bool result);
    /// The last quest, in slot order, that is more than 95 % done; null if none is.
    std::shared_ptr<UserQuestInfo> GetComplateRateAscOrder() const;

    Ref<UiRect> Rtf() const { return rtf; }
    Ref<UiRect> ItemContentRtf() const { return itemRtf; }

protected:
    void OnWake() override;
    void OnDisable() override;

private:
    Routine PlayCreation();
    Routine CountDown();
    void ResetBoxTriggers();

    Ref<Animator> boxAnimator;
    Ref<UiRect> rtf;
    Ref<UiRect> itemRtf;
    Ref<Image> boxImage;
    Ref<UserQuestItemUI> itemTemplate;
    std::unique_ptr<UIItemCreator<UserQuestItemUI>> questItemCreator;
    Ref<Label> questTitleText;
    Ref<CustomButton> boxBtn;
    std::string emoticonId;
    Ref<EmoticonUI> emoticonUI;
    Ref<Label> nextQuestTimeText;
    DateTime refreshTime;
    bool isUpdatedInfo = false;
    std::vector<Ref<Image>> gaugeSlot;
    RoutineHandle cor_PlayAnimation;
    bool isConfirmed = false;
};

/// The growth quests as a page of the tabbed quest pop-up.
class QuestPopUpUI_GrowthPage : public UIBase {};

/// A challenge's row: its names, reward, progress and stars. It hears the UI channel while it is enabled, but the
/// "Challenge" message changes nothing on it, and a tap on it does nothing.
class ChallengeInfoUI : public CustomScrollItemUIBase {
public:
    void Describe(Fields& fields) override;

protected:
    /// Hears the UI channel, and tells itself its message at once.
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Label> mainName;
    Ref<Label> subName;
    Ref<Label> rewardName;
    Ref<Label> rewardContent;
    Ref<Label> challengeProgressTxt;
    Ref<Image> challengeProgressBar;
    Ref<Image> challengeStars;
};

/// The daily and growth quests as two tabs of one window.
class QuestPopUpUI : public PopUpUI_Tab {
public:
    void Describe(Fields& fields) override;

    /// Only once every tutorial is done.
    void Open() override;

    Ref<QuestPopUpUI_DailyPage> DailyPage() const { return dailyPage; }
    Ref<QuestPopUpUI_GrowthPage> GrowthPage() const { return growthPage; }

private:
    Ref<QuestPopUpUI_DailyPage> dailyPage;
    Ref<QuestPopUpUI_GrowthPage> growthPage;
};

}  // namespace duelgate
