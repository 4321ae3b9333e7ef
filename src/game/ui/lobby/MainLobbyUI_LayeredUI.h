#pragma once

#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/framework/UIBase.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/text/NamedEnum.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Animator;
class ColumnLayout;
class FriendChatData;
class Image;
class Label;
class SizeFitter;
class UIManager_MainLobby;

/// The kinds of lobby banner; a higher value is timed first.
NAMED_ENUM(ELayeredType, Notice, Quest, FriendMatch, PersonalMatch);
NAMED_ENUM(ELayeredState, OPEN, CLOSE, ANIMATION, IDLE);

/// A banner of the lobby, which slides in, may be swiped away sideways and closes once it has been shown long enough.
class LayeredUI : public UIBase,
                  public PointerDownHandler,
                  public PointerUpHandler,
                  public PointerClickHandler,
                  public DragHandler {
public:
    static constexpr float kForever = std::numeric_limits<float>::infinity();

    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent&) override {}
    virtual ELayeredType layeredType() const = 0;
    virtual void InitailizeLayeredUI();
    virtual void UpdateUI();

    void SetMessageText(std::string text) { message = std::move(text); }
    void SetMessageDuration(float seconds) { duration = seconds; }
    void SetMessage(std::string text, float seconds);
    void SetMessageByColor(Color color, std::string text, float seconds);

    float Duration() const { return duration; }
    Ref<Label> HelpText() const { return helpText; }
    Ref<Animator> Animator() const { return animator; }
    ELayeredState GetLayeredState() const { return layeredState; }

    int createIndex = -1;
    /// The time already shown, kept while another banner is timed.
    float elapsedTime = 1;
    bool isDragging = false;
    bool isClosing = false;
    bool isOpened = false;

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnDisable() override;

    Routine OpenSequence();
    Routine CloseSequence();
    void FadeTowards(float alpha);

    Ref<ColumnLayout> layoutGroup;
    Ref<SizeFitter> msgSizeFitter;
    float duration = 1;
    Ref<Label> contentText;
    Ref<Label> helpText;
    std::string message;
    Color currColor = kWhite;
    Ref<Image> contentImage;
    Ref<class Animator> animator;
    ELayeredState layeredState = ELayeredState::IDLE;
    Ref<Object> contentRtf;
    float range = 0;
    Vec2 desPos{0};
    Vec2 curTouchPos{0};
    Vec2 preTouchPos{0};
    RoutineHandle openProc;
    RoutineHandle closeProc;
};

/// A server notice; a tap opens the Zir inbox.
class LayeredUI_Notice : public LayeredUI {
public:
    ELayeredType layeredType() const override { return ELayeredType::Notice; }
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnWake() override;
};

/// A reminder of the quests; no lobby condition ever lets one show.
class LayeredUI_Quest : public LayeredUI {
public:
    NAMED_MEMBER_ENUM(ELayeredQuestType, None, Daily, Growth);

    void Describe(Fields& fields) override;
    ELayeredType layeredType() const override { return ELayeredType::Quest; }
    void Close() override;
    void OnPointerClick(const PointerEvent& event) override;

    void SaveData();
    void LoadData();
    bool ChangeCurrentAchievementQuest(std::string_view questNo);
    bool CheckOpenLayeredCondition() const { return false; }

    ELayeredQuestType questType = ELayeredQuestType::None;

protected:
    void OnWake() override;

private:
    std::string currentAchieveQuestNo;
};

/// The one banner of matchmaking, a fixed child of the queue: its message with dots that come and go, and a tap that
/// cancels the search.
class LayeredUI_Matching : public LayeredUI {
public:
    ELayeredType layeredType() const override { return ELayeredType::PersonalMatch; }
    void Open() override;
    void OnDrag(const PointerEvent&) override {}
    void OnPointerDown(const PointerEvent&) override {}
    void OnPointerUp(const PointerEvent&) override {}
    void OnPointerClick(const PointerEvent& event) override;
    /// A new message: the help line goes, and the dots start again from one.
    void SetText(std::string text, Color color);

    int DotCount() const { return dotCount; }
    std::string cancelLabel;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine TextAnimation();

    int dotCount = 0;
    RoutineHandle textAnimation;
};

/// The lobby's banners, opened one after another by kind and age; the last of the list is timed.
class MainLobbyUI_LayeredUI : public UIBase {
public:
    static constexpr float kBannerHeight = 350;

    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    void CreateLayered(ELayeredType type, std::string message, float duration);
    void CreateFriendMatchLayered(ELayeredType type, std::shared_ptr<FriendChatData> data, float duration);
    void CloseLayeredPopUp(Ref<LayeredUI> layered);
    void AddData(Ref<LayeredUI> layered);
    static void DeleteItem(Ref<LayeredUI> layered);
    static std::string GetTemplateName(ELayeredType type);

    Ref<LayeredUI_Matching> MatchingLayeredUI() const { return matchingLayeredUI; }
    const std::vector<Ref<LayeredUI>>& Layereds() const { return layereds; }
    Ref<LayeredUI> CurrentLayered() const { return currentLayered; }

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    Routine LayeredOpen();
    bool IsPaused() const;
    void Retire(Ref<LayeredUI> layered);
    void Place(Ref<LayeredUI> layered, Vec2 size);

    std::vector<Ref<LayeredUI>> layereds;
    Ref<Object> noticePanel;
    Ref<Object> questPanel;
    Ref<Object> friendPanel;
    Ref<Object> matchPanel;
    Ref<UIManager_MainLobby> mainLobbyManager;
    int index = 0;
    float targetTime = 0;
    float elapsedTime = 0;
    Ref<LayeredUI> currentLayered;
    Ref<LayeredUI_Matching> matchingLayeredUI;
    std::deque<Ref<LayeredUI>> removeQueue;
    RoutineHandle layeredOpenCorutine;
};

/// Posts banners to the lobby's queue; outside the lobby nothing happens.
class MainLobbyLayeredUIHelper {
public:
    static void NoticeMessageByTextNo(std::string_view textNo, float seconds);
    static void NoticeMessageByString(std::string message, float seconds);
    static void QuestMessage();
    static void FriendMessage(std::shared_ptr<FriendChatData> data);
    static void CloseLayeredPopup(Ref<LayeredUI> layered);
    static void MatchingMessageOpen(std::string message, Color color);
    static void MatchingMessageSetText(std::string message, Color color);
    static void MatchingMessageClose();
    /// Whether the matchmaking banner holds the top of the lobby, from the start of its opening.
    static bool IsMatchingMessageOpen();
};

}  // namespace duelgate
