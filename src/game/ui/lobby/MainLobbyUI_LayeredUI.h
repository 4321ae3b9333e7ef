#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/ui/framework/UIBase.h"
#include "platform/math/Color.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class FriendChatData;

// PENDING: the banner queue, its banners and their swipe, the static helper and the matchmaking banner.

/// The kinds of lobby banner; a higher value is timed first.
NAMED_ENUM(ELayeredType, Notice, Quest, FriendMatch, PersonalMatch);
NAMED_ENUM(ELayeredState, OPEN, CLOSE, ANIMATION, IDLE);

/// A banner of the lobby, which the player may swipe away.
class LayeredUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    virtual ELayeredType layeredType() const = 0;
    virtual void UpdateUI();

    void SetMessageText(std::string text);
    void SetMessageDuration(float seconds);
    void SetMessage(std::string text, float seconds);
    void SetMessageByColor(Color color, std::string text, float seconds);
};

/// The lobby's banners, one after another by kind and age.
class MainLobbyUI_LayeredUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    void CreateLayered(ELayeredType type, std::string message, float duration);
    void CreateFriendMatchLayered(ELayeredType type, std::shared_ptr<FriendChatData> data, float duration);
    void CloseLayeredPopUp(Ref<LayeredUI> layered);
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
};

}  // namespace duelgate
