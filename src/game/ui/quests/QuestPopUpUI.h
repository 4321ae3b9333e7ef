#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ui/framework/Tabs.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/time/DateTime.h"

namespace duelgate {

class Animator;
class CustomButton;
class EmoticonUI;
class Image;
class Label;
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
