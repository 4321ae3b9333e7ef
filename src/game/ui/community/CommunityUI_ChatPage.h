/*
 * Declares the page, its list of conversations and the row type. The page passes its requests on
 * to the list panel, which owns the groups, the selection and the link to the chat view. Groups go
 * down to the rows through SetData, followed by UpdateUI; presses, clicks and deletions come back
 * through each row's reference to the panel. The rows hold shared ownership of their groups, so a
 * row's data stays valid while the panel refills its own list.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/lobby/data/FriendChatData.h"
#include "game/lobby/data/FriendData.h"
#include "game/lobby/data/Listener.h"
#include "game/ui/community/SlidingRow.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIItemCreator.h"

namespace duelgate {

class CommunityUI_ChatGroupItem_New;
class CommunityUI_ChatListPanel;
class CommunityUI_ChatUI_New;
class CommunityUI_ZirPanel;
class Animator;
class CustomButton;
class Image;
class Label;
class ScrollRectChild;

/// The community page's second tab: the Zir inbox row above the conversations with friends.
class CommunityUI_ChatPage_New : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    void OpenChatUI(const FriendChatData& entry);
    void OpenChatUI(const FriendData& friendData);
    void OpenLayeredChatUI(const FriendChatData& entry);

    Ref<CommunityUI_ChatListPanel> ChatListPanel() const { return chatListPanel; }
    Ref<CommunityUI_ZirPanel> ZirChatListPanel() const { return zirChatListPanel; }

private:
    Ref<CommunityUI_ChatListPanel> chatListPanel;
    Ref<CommunityUI_ZirPanel> zirChatListPanel;
};

/// One row for each kept conversation; it rebuilds itself, or refreshes the open chat, when entries arrive.
class CommunityUI_ChatListPanel : public UIBase, public IListener<std::string> {
public:
    using Group = std::shared_ptr<ChatGroupData>;

    void Describe(Fields& fields) override;

    void Open() override;
    void Listen(const std::string& message) override;
    void UpdateUI();

    // Used by a clicked row. If a chat is already in view it logs an error and does nothing, where
    // the two overloads below return silently.
    void OpenChatUI(const Group& group, bool openedAsUnread);
    void OpenChatUI(const FriendChatData& entry);
    void OpenChatUI(const FriendData& friendData);
    // Can put another conversation into a chat that is already open.
    void OpenLayeredChatUI(const FriendChatData& entry);

    // The selection is one reference held by the panel, so selecting a row also deselects the one
    // before it.
    void SelectItem(Ref<CommunityUI_ChatGroupItem_New> row) { selectedItem = row; }
    void UnselectItem() { selectedItem = nullptr; }
    Ref<CommunityUI_ChatGroupItem_New> SelectedItem() const { return selectedItem; }
    Ref<CommunityUI_ChatUI_New> ChatUI() const { return chatUI; }
    Ref<ScrollRectChild> ScrollChild() const { return scrollChild; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The shown row of that conversation that has an entry; with `activeOnly`, only an active one.
    Ref<CommunityUI_ChatGroupItem_New> FindRow(const std::string& name, bool activeOnly) const;
    // Callers must pass a non-null group, as it is dereferenced without a test.
    void OpenOn(const Group& group, bool openedAsUnread, bool virtualOpen);

    Ref<CommunityUI_ChatUI_New> chatUI;
    Ref<ScrollRectChild> scrollChild;
    Ref<UiRect> contentRtf;
    Ref<CommunityUI_ChatGroupItem_New> itemTemplate;
    // Empty until the first Open; before that UpdateUI builds no rows and FindRow returns null.
    std::optional<UIItemCreator<CommunityUI_ChatGroupItem_New>> itemCreator;
    // Row i is filled from element i, and FindRow takes its index range from this size, so the
    // vector and the creator's rows must be updated together, as UpdateUI does.
    std::vector<Group> chatGroupDatas;
    Ref<CommunityUI_ChatGroupItem_New> selectedItem;
};

/// A conversation's row: the friend, the last entry and its date, the unread count; it slides open to its delete
/// button.
class CommunityUI_ChatGroupItem_New : public SlidingRow {
public:
    // These three go to the SlidingRow constructor. Both positions are negative, and the farthest
    // lies 25 beyond the open one.
    static constexpr float kOpenPosition = -185;
    static constexpr float kFarthestPosition = -210;
    static constexpr float kDragScale = 80;

    CommunityUI_ChatGroupItem_New() : SlidingRow(kOpenPosition, kFarthestPosition, kDragScale) {}

    void Describe(Fields& fields) override;

    void SetData(Ref<CommunityUI_ChatListPanel> panel, std::shared_ptr<ChatGroupData> group, bool hasInvitation);
    void Open() override;
    void UpdateUI();
    void SetMainNo(std::string cardNo) { mainCardNo = std::move(cardNo); }
    // Ignores the invitation: with no unread entries and an invitation this is false while
    // BadgeCount gives 1.
    bool isUpdated() const { return updatedCount > 0; }
    int BadgeCount() const { return updatedCount + (isRecvedFriendMatch ? 1 : 0); }
    // Null until the first SetData, so users of a row have to test it, as FindRow does.
    const std::shared_ptr<ChatGroupData>& Data() const { return data; }

    /// "[afternoon] 02:05" in this month, else "2020-3-7", in local time; only the months are compared.
    static std::string DateLine(std::string_view sendDate, std::string_view now);

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnWake() override;
    bool IsSelected() const override;
    Ref<ScrollRectChild> ScrollChild() const override;

private:
    void Delete();

    Ref<Image> mainCardImage;
    Ref<Label> nickNameText;
    Ref<Label> sendDateText;
    Ref<Label> lastMessageText;
    Ref<CustomButton> deleteRequestBtn;
    Ref<Object> updatedCountGobj;
    Ref<Label> updatedCountText;
    Ref<Animator> itemAnimator;
    std::shared_ptr<ChatGroupData> data;
    // Set by SetData together with the group. Until then presses select nothing and clicks open
    // nothing.
    Ref<CommunityUI_ChatListPanel> targetUI;
    // A snapshot taken by UpdateUI, not a live count; the badge, isUpdated and the unread flag of
    // a click rely on it.
    int updatedCount = 0;
    // Kept apart from the count so that it adds to the badge without marking the conversation as
    // unread.
    bool isRecvedFriendMatch = false;
    std::string mainCardNo;
};

}  // namespace duelgate
