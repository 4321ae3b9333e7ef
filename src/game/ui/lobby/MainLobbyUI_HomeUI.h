#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class CustomButton;
class FriendChatData;
class Image;
class Label;
class LobbyMatchBtn;
class MainLobbyUI_DailyQuest;
class MainLobbyUI_GrowthQuest;
class MainLobbyUI_TimeBox;
class RankItemUI;
class RankUpdateUI_New;
class Sprite;
class Animator;

/// The home tile with the player's nickname, main card, rank mark, the attendance button and the battle button.
class MainLobbyUI_UserInfo : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Nickname, main card and the attendance button.
    void UpdateUI();
    Ref<RankItemUI> RankItemUI() const { return rankItemUI; }
    Ref<LobbyMatchBtn> MatchBtn() const { return matchBtn; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OpenMyInfo();
    void OpenAttendCheck();

    Ref<Label> nickname;
    Ref<Image> mainHeroImg;
    /// Shown in the main card's place while the player has none, as a new account does.
    Ref<Sprite> noHeroSprite;
    Ref<CustomButton> mainHeroBtn;
    Ref<CustomButton> m_AttendCheckBtn;
    Ref<RankUpdateUI_New> rankUpdateUI;
    Ref<class RankItemUI> rankItemUI;
    Ref<LobbyMatchBtn> matchBtn;
};

/// The body of a toy item: a push gives it a speed of force / mass at once, and then it falls under its gravity, in
/// canvas units. It knows no collisions.
class ToyBody2D : public Component {
public:
    void Describe(Fields& fields) override;

    void AddForce(Vec2 force) { velocity += force / mass; }
    Vec2 Velocity() const { return velocity; }

protected:
    void OnFrame() override;

private:
    float mass = 1;
    float gravity = 980;
    Vec2 velocity{0, 0};
};

/// A toy: items thrown out with random forces when it shows.
class MainLobbyUI_Inventory : public UIBase {
public:
    void Describe(Fields& fields) override;
    void Open() override;
    void Close() override;

private:
    int itemCount = 0;
    Ref<Object> itemTemplate;
    std::vector<Ref<Object>> items;
};

/// A friend's chat message for 2 seconds; a tap opens that conversation.
class MainLobbyUI_GuildChatMsg : public UIBase {
public:
    static constexpr float kShowSeconds = 2;

    void Describe(Fields& fields) override;
    void ShowChatMsg(std::shared_ptr<FriendChatData> data);
    void OpenChatUI();
    void Close() override;

    std::shared_ptr<FriendChatData> targetData;

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    Ref<Animator> animator;
    Ref<CustomButton> btn;
    Ref<Label> nickname;
    Ref<Label> message;
    float timer = 0;
};

/// The lobby's home screen: the player's tile, the quest and time box tiles, and the inbox, setting and rank buttons.
class MainLobbyUI_HomeUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    Ref<CustomButton> PostBtn() const { return postBtn; }
    Ref<CustomButton> SettingBtn() const { return settingBtn; }
    Ref<CustomButton> RankMarkBtn() const { return rankMarkBtn; }
    Ref<MainLobbyUI_UserInfo> MainUserInfoUI() const { return mainUserInfoUI; }
    Ref<MainLobbyUI_GrowthQuest> GrowthQuestUI() const { return growthQuestUI; }
    Ref<MainLobbyUI_DailyQuest> DailyQuestUI() const { return dailyQuestUI; }
    Ref<MainLobbyUI_TimeBox> TimeBoxUI() const { return timeBoxUI; }

    void OpenSettingPopUp();
    void OpenQuestPopUp();
    void OpenRankPopUp();
    void OpenZirChatUI();
    void RequestZirNotificationData();
    void RequestStackedZirNotificationData(std::string guid, std::string lastDate);

protected:
    void OnWake() override;

private:
    /// The guards that the four openers share; false when one refuses.
    bool MayOpen(const char* method) const;

    Ref<CustomButton> postBtn;
    Ref<CustomButton> settingBtn;
    Ref<CustomButton> rankMarkBtn;
    Ref<MainLobbyUI_UserInfo> mainUserInfoUI;
    Ref<MainLobbyUI_GrowthQuest> growthQuestUI;
    Ref<MainLobbyUI_DailyQuest> dailyQuestUI;
    Ref<MainLobbyUI_TimeBox> timeBoxUI;
};

}  // namespace duelgate
