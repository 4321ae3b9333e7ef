#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/backend/NodeJSRestfulManager.h"
#include "game/ui/framework/PopUpUI.h"
#include "platform/math/Curve.h"
#include "platform/math/Vector.h"
#include "platform/text/NamedEnum.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Animator;
class CustomButton;
class CustomButton_New;
class CustomButton_OnOff;
class Image;
class Label;
class NewTrophyData;
class SlotTrophyData;
class TrophyData;

NAMED_ENUM(ETrophyAnimStatus, CREATE, IDLE, NOTCHOOSE, OPENABLE, CLOSE);

/// The steps of the guide through the first trophy that is waited for.
NAMED_ENUM(ENormalTrophyTutoStep, NONE, TOUCH_TIMES_BTN, ACTIVE_TIMES_BTN, TOUCH_UNLOCK_BTN, ACTIVE_UNLOCK_BTN,
           FREE_OPEN, NORMAL_TUTORIAL_FINISH);

/// A trophy's picture with its animation and notice badge.
class TrophyInfoUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SlotUpdateUI(std::shared_ptr<SlotTrophyData> data, bool animated);
    void NewTrophyUpdateUI(std::shared_ptr<NewTrophyData> data, bool animated);
    /// By the trophy's status; without a record the icon closes.
    void StartAnimation(const TrophyData* data);
    void StartAnimation(const TrophyData& data) { StartAnimation(&data); }
    /// Nothing while the slot is empty.
    void StartAnimation(ETrophyAnimStatus status);
    void StopAnimation();
    void ResetTrigger();
    /// Only once every tutorial is done, and while no chance trophy pop-up shows.
    void ActiveNoticeIcon();
    void DeactiveNoticeIcon();
    Ref<Object> UpdatedUI() const { return updatedUI; }

protected:
    void Verify() const override;

private:
    void Draw(const TrophyData* data, bool animated);

    Ref<Image> trophyImage;
    Ref<Animator> animator;
    Ref<Object> updatedUI;
    Curve animationCurve;
};

/// Today's clock of the backend, if it can be read.
std::optional<DateTime> TrophyClockNow();

/// The slot trophy's pop-up: choose it, start its cool time, or open it for gems.
class SlotTrophyInfoPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    /// Points the lobby's tutorial hand at the open button.
    void SetTutorialUI();
    void SetNormalTrophyTutorial();
    void UpdateUI();
    void CloseAllBottomUI();
    void Initialized();
    void UpdateNormalTrophyType(const SlotTrophyData& data);
    void UpdateCoolTimeOnlyType(const SlotTrophyData& data);
    void UpdateRewardTable(const std::string& trophyID);
    void OpenImmediateBtn();
    void RequestImmediateOpenTrophy();
    void RequestSetSlotTrophy();
    ENormalTrophyTutoStep CurrTutoStep() const { return m_CurrTutoStep; }
    EOpenTrophyRequestType RequestType() const { return requestType; }
    bool IsTutorialOpen() const { return m_IsTutorialOpen; }

protected:
    void OnWake() override;
    void OnOpenPopUp() override;
    void OnClosePopUP() override;

private:
    /// A trophy in its cool time: the time left, counting down, and the open button.
    void ShowCoolTimeRunning();
    Routine DecreaseTime();
    Routine StartNormalTrophyTutorial();
    void ShowRemainTime(const SlotTrophyData& data, DateTime now);
    void PlaceLobbyTutorial();

    Ref<Label> m_TrophyNameLabel;
    /// The trophy's own picture, as its slot tile shows it.
    Ref<Image> m_TrophyImage;
    Ref<Label> m_CardAmountLabel;
    Ref<Label> m_PieceAmountLabel;
    Ref<Label> m_GoldAmountLabel;
    Ref<Object> m_FixedItemObj;
    Ref<Label> m_FixedItemLabel;
    Ref<CustomButton_New> m_TrophyOpenBtn;
    Ref<CustomButton_New> m_TrophyActiveBtn;
    Ref<CustomButton_OnOff> m_TrophyIncreaseBtn;
    Ref<Label> m_RemainTimeLabel;
    Ref<Label> m_CoolTimeLabel;
    Ref<CustomButton_New> m_CloseBtn;
    bool m_IsTutorialOpen = false;
    ENormalTrophyTutoStep m_PrevTutoStep = ENormalTrophyTutoStep::TOUCH_TIMES_BTN;
    ENormalTrophyTutoStep m_CurrTutoStep = ENormalTrophyTutoStep::TOUCH_TIMES_BTN;
    RoutineHandle m_NormalTrophyTutorial;
    std::string m_TrophyItemCode;
    EOpenTrophyRequestType requestType = EOpenTrophyRequestType::OPEN_SLOT_TROPHY_IMMEDIATE;
};

/// The pop-up of a trophy that was just won: open it now, or give it up.
class ChanceTrophyPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    /// Also tells the slot trophy tile, and clears `LobbyDataManager::isOpeningChancePopUp`.
    void Close() override;
    void UpdateUI();
    /// Arms the free opening and shows the text in place of the price.
    void ChangeText(std::string text);
    void ForceQuit();
    void ForceClose();
    void RequestLostTrophy();
    void RequestOpenNewTrophy();
    void RequestOpenNewTrophyTutorial();
    void ResetAllTriggers();
    bool IsFreeOpen() const { return isFreeOpen; }

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    Routine DestroyNewTrophy();
    void OnOpenButton();
    void OnCloseButton();
    void SendOpening(bool isTutorial);

    Ref<CustomButton> chanceInfoBtn;
    Ref<CustomButton> closeBtn;
    Ref<TrophyInfoUI> newTrophyInfo;
    Ref<CustomButton> newTrophyImmediateOpenBtn;
    Ref<Label> newTrophyImmediateText;
    Ref<Image> processBarImage;
    Ref<Label> processBarText;
    Ref<Label> titleText;
    Ref<Animator> animator;
    bool isTimeOut = false;
    bool isForceQuit = false;
    bool isChanceText = false;
    bool isLerpComp = false;
    bool isFreeOpen = false;
    std::string changeText;
};

/// The small pop-up beside the chance trophy pop-up that opens the slot's trophy now.
class SlotTrophyChanceInfoPopUpUI : public PopUpUI,
                                    public PointerDownHandler,
                                    public PointerUpHandler,
                                    public PointerClickHandler {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void RequestOpenSlotTrophy();

protected:
    void OnWake() override;
    void OnOpenPopUp() override;
    void OnClosePopUP() override;

private:
    Routine TimeCountDown();
    void Tap();

    Ref<Label> remainTimeText;
    Ref<Label> slotTrophyOpenValueText;
    Vec3 originScale{1, 1, 1};
    Vec3 additiveScale{0.04f, 0.04f, 0};
    std::string m_TrophyItemCode;
};

}  // namespace duelgate
