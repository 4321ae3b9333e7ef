#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/lobby/data/FriendChatData.h"
#include "game/lobby/data/FriendData.h"
#include "game/ui/community/SlidingRow.h"
#include "game/ui/framework/Tabs.h"
#include "game/ui/framework/UIItemCreator.h"

namespace duelgate {

class CommunityUI_AddFriendPage;
class CommunityUI_BestFriendListInfoItem;
class CommunityUI_BestFriendPanel;
class CommunityUI_ChatPage_New;
class CommunityUI_FriendListInfoItem;
class CommunityUI_FriendListPanel;
class CommunityUI_ListPage;
class CustomButton;
class Image;
class Label;
class ScrollRectChild;
class SpriteButton;

/// The lobby's community page: the add-friend page, the chats (tab 1) and the friend list.
class UIManager_Community : public PageUI_Tab {
public:
    static constexpr int kChatTab = 1;

    void Describe(Fields& fields) override;

    void OpenChattingUI(const FriendData& friendData);
    void OpenChattingUI(const FriendChatData& entry);
    void OpenLayeredChattingUI(const FriendChatData& entry);

    Ref<CommunityUI_AddFriendPage> AddFriendPage() const { return addFriendPage; }
    Ref<CommunityUI_ChatPage_New> MyChatPage() const { return myChatPage; }
    Ref<CommunityUI_ListPage> ListPage() const { return listPage; }

    /// The community page of the lobby, if it has one.
    static Ref<UIManager_Community> Find();

private:
    Ref<CommunityUI_AddFriendPage> addFriendPage;
    Ref<CommunityUI_ChatPage_New> myChatPage;
    Ref<CommunityUI_ListPage> listPage;
};

/// The friend list: bookmarked friends above the others, and the count of both against the limit.
class CommunityUI_ListPage : public UIBase {
public:
    static constexpr int kFriendLimit = 50;

    void Describe(Fields& fields) override;

    /// Fetches the list, and shows the page once it is in.
    void Open() override;
    void Close() override;
    /// Fills the panels; it draws nothing.
    void SetData(const std::optional<std::vector<FriendData::S2CData>>& friends);

    Ref<CommunityUI_FriendListPanel> FriendListPanel() const { return friendListPanel; }
    Ref<CommunityUI_BestFriendPanel> BestFriendPanel() const { return bestFriendPanel; }
    int TotalFriendCount() const;
    void UpdateFriendCountText();

    void SelectItem(Ref<CommunityUI_FriendListInfoItem> row);
    void SelectItem(Ref<CommunityUI_BestFriendListInfoItem> row);
    void UnselectItem();
    Ref<CommunityUI_FriendListInfoItem> SelectedItem() const { return selectedItem; }
    Ref<CommunityUI_BestFriendListInfoItem> SelectedBestItem() const { return selectedBestFriendItem; }
    Ref<ScrollRectChild> ScrollChild() const { return scrollChild; }

    const std::vector<std::string>& FriendNameList() const { return friendNameList; }

private:
    Ref<Label> friendCountText;
    Ref<CommunityUI_FriendListPanel> friendListPanel;
    Ref<CommunityUI_BestFriendPanel> bestFriendPanel;
    Ref<ScrollRectChild> scrollChild;
    Ref<CommunityUI_FriendListInfoItem> selectedItem;
    Ref<CommunityUI_BestFriendListInfoItem> selectedBestFriendItem;
    std::vector<std::string> friendNameList;
};

/// What the two panels of friends share: a title with the count, and a row for each friend.
template <class Row, class Self>
class FriendPanel : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetData(Ref<CommunityUI_ListPage> parent, const std::vector<FriendData::S2CData>& friends);
    void Open() override;
    void UpdateUI();
    void CloseAllItem();
    int Count() const { return static_cast<int>(datas.size()); }
    Ref<CommunityUI_ListPage> ParentUI() const { return parentUI; }
    std::vector<std::shared_ptr<FriendData>>& Datas() { return datas; }

protected:
    virtual bool Holds(const FriendData::S2CData& record) const = 0;
    virtual std::string_view TitleTextNo() const = 0;

    Ref<CommunityUI_ListPage> parentUI;
    std::vector<std::shared_ptr<FriendData>> datas;
    Ref<Label> titleText;
    Ref<UiRect> contentRtf;
    Ref<Row> itemTemplate;
    std::optional<UIItemCreator<Row>> itemCreator;
};

class CommunityUI_FriendListPanel : public FriendPanel<CommunityUI_FriendListInfoItem, CommunityUI_FriendListPanel> {
public:
    std::vector<std::shared_ptr<FriendData>>& FriendlistData() { return datas; }

protected:
    bool Holds(const FriendData::S2CData& record) const override { return !record.isBookmarked; }
    std::string_view TitleTextNo() const override;
};

class CommunityUI_BestFriendPanel
    : public FriendPanel<CommunityUI_BestFriendListInfoItem, CommunityUI_BestFriendPanel> {
protected:
    bool Holds(const FriendData::S2CData& record) const override { return record.isBookmarked; }
    std::string_view TitleTextNo() const override { return "00446"; }
};

/// A friend's row: main card, nickname, rank score and the time since the friend was last here. A tap opens the chat;
/// the star bookmarks; sliding it open uncovers the delete button.
class FriendRowBase : public SlidingRow {
public:
    static constexpr float kOpenPosition = -160;
    static constexpr float kFarthestPosition = -260;
    static constexpr float kDragScale = 100;

    void Describe(Fields& fields) override;

    void UpdateUI();
    void RequestFriendResult(bool result) { isConfirmed = result; }
    void RequestFriendDelete();
    const std::shared_ptr<FriendData>& Data() const { return data; }

    /// 00317 with the time since the date: months past 30 days, else days, hours or minutes.
    static std::string CovertLastConnectDate(std::string_view date);

    void OnPointerClick(const PointerEvent& event) override;

protected:
    FriendRowBase() : SlidingRow(kOpenPosition, kFarthestPosition, kDragScale) {}
    void OnWake() override;

    /// Sends the command about the friend, and then refreshes the row's panel if it succeeded.
    void RequestChain(void (*send)(const std::string& id, const std::string& friendId));
    virtual std::string_view RegistryName() const = 0;
    virtual void OnStar() = 0;
    virtual void RedrawPanel() = 0;
    Ref<CommunityUI_ListPage> Page() const;

    Ref<Image> mainCardImage;
    Ref<Label> nickNameText;
    Ref<Label> rankScore;
    Ref<Label> lastConnectDateText;
    Ref<CustomButton> infoPopupOpenBtn;
    Ref<SpriteButton> bookmarkBtn;
    Ref<CustomButton> deleteRequestBtn;
    std::shared_ptr<FriendData> data;
    bool isConfirmed = false;
};

class CommunityUI_FriendListInfoItem : public FriendRowBase {
public:
    void SetData(Ref<CommunityUI_FriendListPanel> panel, std::shared_ptr<FriendData> friendData);
    void Open() override;
    void Close() override;
    void RequestSetBookmarkFriend();
    void OnPointerDown(const PointerEvent& event) override;

protected:
    std::string_view RegistryName() const override { return "CommunityUI_FriendListInfoItem"; }
    void OnStar() override;
    void RedrawPanel() override;
    bool IsSelected() const override;
    Ref<ScrollRectChild> ScrollChild() const override;

private:
    Ref<CommunityUI_FriendListPanel> targetUI;
};

class CommunityUI_BestFriendListInfoItem : public FriendRowBase {
public:
    void SetData(Ref<CommunityUI_BestFriendPanel> panel, std::shared_ptr<FriendData> friendData);
    void Open() override;
    void Close() override;
    /// Draws the row as any friend's, noting the main card.
    void UpdateUI();
    void RequestRemoveBookmarkFriend();
    void OnPointerDown(const PointerEvent& event) override;

protected:
    std::string_view RegistryName() const override { return "CommunityUI_BestFriendListInfoItem"; }
    void OnStar() override;
    void RedrawPanel() override;
    bool IsSelected() const override;
    Ref<ScrollRectChild> ScrollChild() const override;

private:
    Ref<CommunityUI_BestFriendPanel> targetUI;
};

}  // namespace duelgate
