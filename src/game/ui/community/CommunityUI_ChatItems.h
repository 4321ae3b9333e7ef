#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/lobby/data/FriendChatData.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

class CommunityUI_ChatItemBase;
class CommunityUI_ChatUI_New;
class CustomButton;
class EmoticonUI;
class Image;
class Label;

/// One line of the chat window. It holds an item of the pool whose kind follows the entry's.
class CommunityItemBase : public UIBase {
public:
    using Entry = std::shared_ptr<FriendChatData>;

    void Describe(Fields& fields) override;

    /// The pool's key of the item that shows an entry of that kind; empty, with a log line, for any other.
    static std::string GetTemplateKey(EChatDataType type);

    void SetData(Ref<CommunityUI_ChatUI_New> chatUI, Entry entry);
    void UpdateUI();
    void Open() override;
    void Close() override;
    void ResizeUI(float height);

    Ref<CommunityUI_ChatUI_New> ChatUI() const { return chatUI; }
    const Entry& chatData() const { return entry; }
    Ref<CommunityUI_ChatItemBase> Item() const { return item; }

private:
    void ClearItem();

    Ref<CommunityUI_ChatUI_New> chatUI;
    Entry entry;
    Ref<CommunityUI_ChatItemBase> item;
};

/// What the items of chat lines share.
class CommunityUI_ChatItemBase : public UIBase {
public:
    void Describe(Fields& fields) override;

    virtual EChatDataType itemType() const = 0;
    virtual void SetData(Ref<CommunityItemBase> cell, std::shared_ptr<FriendChatData> entry);
    virtual void UpdateUI() = 0;
    virtual void ForceResize() {}
    float GetHeight() const;

protected:
    /// The line's height once the item's own content is laid out.
    float ContentHeight() const;
    void OnAfterLayout() override;
    /// The height the cell takes for a content of that height; nothing while it has not changed.
    virtual std::optional<float> MeasuredHeight(float contentHeight) const { return contentHeight + 20; }

    std::shared_ptr<FriendChatData> baseData;
    Ref<CommunityItemBase> targetUI;
    Ref<UiRect> contentRtf;
    float prevHeight = 0;
};

/// A line of text, the player's own or the friend's.
class CommunityUI_ChattingMsgItem : public CommunityUI_ChatItemBase {
public:
    void Describe(Fields& fields) override;
    EChatDataType itemType() const override {
        return isMine ? EChatDataType::MyChattingMsg : EChatDataType::OtherChattingMsg;
    }
    void SetData(Ref<CommunityItemBase> cell, std::shared_ptr<FriendChatData> entry) override;
    void UpdateUI() override;
    void ForceResize() override { prevHeight = 0; }

    /// "[morning] 09:05", in local time; empty for a date that does not read.
    static std::string SendDateText(std::string_view sendDate);

    bool isMine = false;

protected:
    std::optional<float> MeasuredHeight(float contentHeight) const override;

private:
    std::optional<FriendChatData::ChattingMessageData> chattingMsgData;
    Ref<Image> mainHeroImg;
    Ref<Label> sendDateTxt;
    Ref<Label> senderNicknameTxt;
    Ref<Label> messageTxt;
    Ref<CustomButton> infoBtn;
};

/// An emoticon that plays once.
class CommunityUI_ChattingEmoItem : public CommunityUI_ChatItemBase {
public:
    void Describe(Fields& fields) override;
    EChatDataType itemType() const override {
        return isMine ? EChatDataType::MyEmoticonMsg : EChatDataType::OtherEmoticonMsg;
    }
    void SetData(Ref<CommunityItemBase> cell, std::shared_ptr<FriendChatData> entry) override;
    void UpdateUI() override;
    void ForceResize() override { prevHeight = 0; }

    bool isMine = false;

protected:
    /// The friend's emoticon sits under their nickname, the player's own has none.
    std::optional<float> MeasuredHeight(float contentHeight) const override;

private:
    Ref<Image> mainHeroImg;
    Ref<Label> sendDateTxt;
    Ref<Label> senderNicknameTxt;
    Ref<EmoticonUI> emoticonUI;
};

/// The result of a friend match, the player's side first.
class CommunityUI_MatchResultItem : public CommunityUI_ChatItemBase {
public:
    void Describe(Fields& fields) override;
    EChatDataType itemType() const override { return EChatDataType::MatchResult; }
    void SetData(Ref<CommunityItemBase> cell, std::shared_ptr<FriendChatData> entry) override;
    void UpdateUI() override;
    /// Gives the cell the item's own size, once.
    void Open() override;

protected:
    std::optional<float> MeasuredHeight(float) const override { return std::nullopt; }

private:
    std::optional<FriendChatData::MatchResultData> matchResultData;
    Ref<Label> myNicknameTxt;
    Ref<Label> myResultTxt;
    Ref<Image> myRankImg;
    Ref<Label> otherNicknameTxt;
    Ref<Label> otherResultTxt;
    Ref<Image> otherRankImg;
};

/// A friend-match invitation with its countdown: cancel for the inviter, accept and deny for the friend.
class CommunityUI_MatchRequestingItem : public CommunityUI_ChatItemBase {
public:
    void Describe(Fields& fields) override;
    EChatDataType itemType() const override { return EChatDataType::MatchRequesting; }
    void Open() override;
    void Close() override;
    void UpdateUI() override;

    void CancelFriendMatch();
    void AcceptFriendMatch();
    void DefuseFriendMatch();
    void TimeoutFriendMatch();

    float Timer() const { return timer; }

protected:
    void OnWake() override;
    void OnDisable() override;
    std::optional<float> MeasuredHeight(float) const override { return std::nullopt; }

private:
    Routine CountDown();
    Routine RetryTimeout();
    std::string OtherPartyId() const;

    Ref<Label> messageTxt;
    Ref<CustomButton> cancelBtn;
    Ref<CustomButton> acceptBtn;
    Ref<CustomButton> defuseBtn;
    float timer = 0;
    RoutineHandle timerCor;
};

/// The day of the entries that follow it.
class CommunityUI_TimeLineItem : public CommunityUI_ChatItemBase {
public:
    void Describe(Fields& fields) override;
    EChatDataType itemType() const override { return EChatDataType::TimeLine; }
    void SetData(Ref<CommunityItemBase> cell, std::shared_ptr<FriendChatData> entry) override;
    void UpdateUI() override;

protected:
    std::optional<float> MeasuredHeight(float) const override { return 90; }

private:
    Ref<Label> dateText;
    std::string sendDate;
};

}  // namespace duelgate
