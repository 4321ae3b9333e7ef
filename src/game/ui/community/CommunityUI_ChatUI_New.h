#pragma once

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "game/lobby/data/FriendChatData.h"
#include "game/net/FriendMatchRecords.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIItemCreator.h"

namespace duelgate {

class CommunityItemBase;
class CommunityUI_EmoticonCollect;
class CustomButton;
class Image;
class Label;
class ScrollView;
class TextField;

/// The chat with one friend: the kept conversation, then the player's own entries that are sent and not yet echoed by
/// the backend, the text field and the buttons to send a line, an emoticon or a friend-match invitation. Closing it
/// marks the conversation as read here and on the backend.
class CommunityUI_ChatUI_New : public UIBase {
public:
    using Entry = std::shared_ptr<FriendChatData>;

    static constexpr std::string_view kRegistryName = "CommunityUI_ChatUI";
    /// Sends are refused while so many entries wait for their echo.
    static constexpr int kMaximumPending = 10;

    void Describe(Fields& fields) override;

    void SetFriendInfo(std::string id, std::string nickname);
    void SetData(std::shared_ptr<ChatGroupData> group, const std::string& name);

    void Open(bool openedAsUnread);
    void Open() override;
    void Close() override;
    void UpdateUI();
    void UpdateUI(bool scrollToNewest);

    void SendMessage();
    void SendEmoticon();
    void RequestFriendMatch();

    /// The backend's outcome of the player's invitation.
    void RequestFriendMatchResult(bool result, std::optional<RequestFriendMatchResponse> response);
    /// The invitation ended: withdrawn, or answered.
    void RequestFriendMatchResult();
    /// Drops the player's own invitation from the entries that wait.
    void ClearMatchingData();

    void LockAllBtn();
    void UnlockAllBtn();
    void ActiveForceResize() { isForceResize = true; }
    bool isRequestingFriendMatch() const;

    void EmoticonCollectOpen();
    void EmoticonCollectClose();
    void OnEmoticonButton();

    /// The text that hides one match of the prohibited words: an asterisk for each character of the match and of each
    /// of its groups, and a blank for each blank.
    static std::string Word2Star(const std::smatch& match);
    /// The line with every match of the pattern, in any case, hidden. A pattern that is no regular expression hides
    /// nothing.
    static std::string Mask(const std::string& line, const std::string& pattern);

    const std::string& FriendId() const { return friendId; }
    const std::string& XmlName() const { return xmlName; }
    const std::vector<Entry>& RequestingDatas() const { return requestingFriendChatDatas; }
    const std::vector<Entry>& ConfirmedDatas() const;
    Entry MatchRequestingData() const { return matchRequestingData; }
    bool IsOpen() const { return isOpen; }
    bool IsStillFriend() const { return isStillFriend; }
    bool IsRequestedFriendMatch() const { return isRequestedFriendMatch; }
    bool IsLocked() const { return isLocked; }

    bool isUpdated = false;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine WatchLayout();
    void Reconcile();
    Entry NewOwnEntry(EChatDataType type, std::string message) const;
    void Submit();
    void Grey(const Ref<Image>& image, bool isGrey);

    Ref<Label> titleText;
    Ref<CustomButton> m_CloseBtn;
    Ref<Image> closeBtnImage;
    Ref<CustomButton> m_MatchBtn;
    Ref<Image> matchBtnImage;
    Ref<CustomButton> m_SendBtn;
    Ref<Image> sendBtnImage;
    Ref<CustomButton> m_EmoticonBtn;
    Ref<Image> emoticonBtnImage;
    Ref<TextField> inputField;
    Ref<Image> inputFieldImage;
    Ref<ScrollView> scrollRect;
    Ref<UiRect> contentRtf;
    Ref<CommunityItemBase> itemTemplate;
    Ref<CommunityUI_EmoticonCollect> emoticonCollect;

    std::optional<UIItemCreator<CommunityItemBase>> itemCreator;
    std::string xmlName;
    std::string friendId;
    std::string friendNickname;
    std::shared_ptr<ChatGroupData> groupData;
    std::vector<Entry> requestingFriendChatDatas;
    Entry matchRequestingData;
    bool isRequestedFriendMatch = false;
    std::optional<RequestFriendMatchResponse> matchResultData;
    int prevConfirmCount = 0;
    int currCount = 0;
    bool isInitScroll = false;
    bool isForceResize = false;
    float prevHeight = 0;
    bool isStillFriend = false;
    bool isOpen = false;
    bool isLocked = false;
    std::string prohibitWords;
    RoutineHandle layoutWatcher;
};

}  // namespace duelgate
