#pragma once

#include <string>

#include "game/ui/framework/CustomScrollItem.h"
#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class Animator;
class CustomButton;
class Label;
class UIManager_MainLobby;

/// The banner that the lobby's adventure button shows for a moment, with a toast.
class AdventureNoticeUI : public UIBase {
public:
    static constexpr float kShowSeconds = 2;
    static constexpr float kCloseSeconds = 0.5f;

    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;

private:
    void ResetTriggers();
    Routine CountDown();

    Ref<Animator> noticeUIAnimator;
    RoutineHandle countdown;
};

/// The overlay "XmlNoticePopUpUI": a notice with a countdown to its end, whose only button quits the game.
class XmlNoticePopUpUI : public PopUpUI, public IForwardCanvasKey {
public:
    static constexpr float kTickSeconds = 0.5f;

    void Describe(Fields& fields) override;

    void SetData(std::string newTitle, std::string newContent, std::string newStartTime, std::string newEndTime);
    void UpdateUI();

protected:
    void OnWake() override;
    void OnOpenPopUp() override;
    void OnClosePopUP() override {}

private:
    Routine CountDown();

    Ref<CustomButton> closeButton;
    Ref<Label> titleText;
    Ref<Label> contentText;
    Ref<Label> endTimeText;
    std::string title;
    std::string content;
    std::string startTime;
    std::string endTime;
    RoutineHandle countdown;
};

/// An item of the older notice list, which no list makes any more.
class NoticeMessageItemUI : public CustomScrollItemUIBase {
public:
    void Describe(Fields& fields) override;

    Ref<UIManager_MainLobby> ManagerScript() const { return managerScript; }
    void SetManagerScript(Ref<UIManager_MainLobby> manager) { managerScript = manager; }

    void Initialize() override;
    void Listen(const std::string& message) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<UIManager_MainLobby> managerScript;
    std::string popupName = "NoticeMessagePopUpUI";
};

/// Pop-ups with no content of their own, which nothing opens.
class AdventureKeyInfoPopUpUI : public PopUpUI {
protected:
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}
};

class StoryModePopUpUI : public PopUpUI {
protected:
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}
};

}  // namespace duelgate
