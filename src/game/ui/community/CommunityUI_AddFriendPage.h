/*
 * Declares the page, its three panels and their rows, along with the lists that a reply carries.
 * The page hands each list to a panel, the panel keeps the records and creates the rows, and each
 * row holds its record and a reference back to its panel for a redraw. The rows share one base
 * class that draws a player, tells a tap from a scroll and sends commands. Storing and drawing are
 * separate throughout: SetData changes what is held, and UpdateUI makes it visible.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/lobby/data/FriendData.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

// Named ahead because the references run both ways: panels hold their row types, and rows hold
// their panels.
class CommunityUI_FriendRequestedInfoItem;
class CommunityUI_FriendRequestingInfoItem;
class CommunityUI_FriendSearchInfoItem_New;
class CommunityUI_FriendSearchPanel_New;
class CommunityUI_RequestedFriendPanel;
class CommunityUI_RequestingPanel;
class Animator;
class CustomButton;
class Image;
class Label;
class RankItemUI;
class TextField;

/// The lists of the reply of most friend commands.
struct FriendListResponse {
    std::vector<FriendData::S2CData> friendList;
    // The two names are easily mixed up: requesting means sent by this player, requested means
    // received from others.
    std::vector<FriendData::S2CData> requestingFriendList;
    std::vector<FriendData::S2CData> requestedFriendList;

    // The strings are the keys in the JSON reply and must match it exactly; the members could be
    // renamed without them.
    void Map(JsonFields& fields) {
        fields("friendList", friendList);
        fields("requestingFriendList", requestingFriendList);
        fields("requestedFriendList", requestedFriendList);
    }
};

/// The community page's first tab: the search by nickname, the requests sent and received, and the invitation link.
class CommunityUI_AddFriendPage : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    /// Marks the received requests as seen.
    void Close() override;
    void RequestFriendRequestInfo();
    void SetData(const FriendListResponse& lists);
    void RequestFriendInvite();

    Ref<CommunityUI_FriendSearchPanel_New> FriendSearchPanel() const { return m_FriendSearchPanel; }
    Ref<CommunityUI_RequestingPanel> RequestPanel() const { return requestPanel; }
    Ref<CommunityUI_RequestedFriendPanel> RequestedPanel() const { return requestedPanel; }

protected:
    void OnWake() override;

private:
    Ref<CommunityUI_FriendSearchPanel_New> m_FriendSearchPanel;
    Ref<CommunityUI_RequestingPanel> requestPanel;
    Ref<CommunityUI_RequestedFriendPanel> requestedPanel;
    // The only reference on the page that may be null; OnWake checks it.
    Ref<CustomButton> inviteFriendBtn;
};

/// The search by a whole nickname, and the one player it found, or why none.
class CommunityUI_FriendSearchPanel_New : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetData(FriendSearchData data, std::string notice);
    void Open() override;
    void Close() override;
    void UpdateUI();
    void RequestSearchFriend();
    void CloseAllItem();
    // No value means that there is no search to show. A value with an empty id is a search that
    // found nobody, so callers should check the id and not just the presence of a value.
    const std::optional<FriendSearchData>& SearchData() const { return searchData; }

protected:
    void OnWake() override;
    // Hiding the panel in any way forgets the result, even when Close was not called.
    void OnDisable() override { searchData.reset(); }

private:
    // Shown only together with a result whose id is empty.
    std::string notice;
    std::optional<FriendSearchData> searchData;
    Ref<UiRect> contentRtf;
    Ref<CommunityUI_FriendSearchInfoItem_New> itemTemplate;
    // Exists from Open to Close. UpdateUI and CloseAllItem may be called outside that time and
    // then do nothing with rows.
    std::optional<UIItemCreator<CommunityUI_FriendSearchInfoItem_New>> itemCreator;
    Ref<TextField> inputField;
    Ref<Label> noticeText;
    Ref<CustomButton> friendSearchBtn;
    Ref<Object> noticeMsgObj;
};

/// What the rows of found players and of requests share: the player's main card, nickname, rank score and mark, and
/// buttons that a press that turned into a drag does not trigger.
class FriendRequestRowBase : public UIBase, public PointerDownHandler, public DragHandler {
public:
    void Describe(Fields& fields) override;

    // Each press starts as a possible tap; only the start of a drag turns it into a scroll.
    // Clearing the flag here, and not at the end of the drag, keeps the click that follows a drag
    // from counting.
    void OnPointerDown(const PointerEvent&) override { isScroll = false; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    /// Clears the row's opening and closing triggers.
    void ResetTrigger();

protected:
    void OnWake() override;
    /// Shows the row and plays its opening.
    void ShowRow();
    void Draw(const std::string& mainCard, const std::string& nickname, int score);
    /// The chain of a request about the player of the row: the command and the channel's message, then `after`.
    void SendAnswer(std::string_view registryName, void (*command)(const std::string&, const std::string&),
                    int friendshipStatus, std::function<void()> after);
    // Id of the player now shown, or empty when the row has no data. The profile button and
    // SendAnswer both take an empty id as a reason to do nothing, so an override must not invent a
    // value.
    virtual std::string RowId() const = 0;

    Ref<Image> mainCardImage;
    Ref<Label> nickNameText;
    Ref<Label> rankScore;
    Ref<RankItemUI> rankItemUI;
    Ref<CustomButton> infoPopupOpenBtn;
    Ref<Animator> itemAnimator;
    // True from the start of a drag until the next press. Derived rows have to test it in their
    // own button handlers, as the base covers only the profile button.
    bool isScroll = false;
};

class CommunityUI_FriendSearchInfoItem_New : public FriendRequestRowBase {
public:
    void Describe(Fields& fields) override;
    void SetData(Ref<CommunityUI_FriendSearchPanel_New> panel, FriendSearchData found);
    void Open() override;
    void Close() override;
    void UpdateUI();
    void RequestAddFriend();

protected:
    void OnWake() override;
    std::string RowId() const override { return data ? data->id : std::string(); }

private:
    Ref<CustomButton> sendRequestBtn;
    Ref<CommunityUI_FriendSearchPanel_New> targetUI;
    // A copy of its own, independent of the panel's searchData; empty while the row is closed.
    std::optional<FriendSearchData> data;
};

/// The requests that the player received, with accept and refuse.
class CommunityUI_RequestedFriendPanel : public UIBase {
public:
    void Describe(Fields& fields) override;
    void SetData(const std::vector<FriendData::S2CData>& requests);
    void Open() override;
    void UpdateUI();
    void CloseAllItem();
    void RemoveItem(const std::string& id);
    // Gives direct access to the list. A caller that changes it must call UpdateUI, or the rows
    // keep showing the former requests.
    std::vector<std::shared_ptr<FriendData>>& RequestedDatas() { return requestedDatas; }

protected:
    // Closing the rows also makes them drop their records. The creator remains, so the next Open
    // can fill the rows again.
    void OnDisable() override { CloseAllItem(); }

private:
    std::vector<std::shared_ptr<FriendData>> requestedDatas;
    Ref<UiRect> contentRtf;
    Ref<CommunityUI_FriendRequestedInfoItem> itemTemplate;
    // Made at the first Open and then kept, in contrast to the panel of sent requests.
    std::optional<UIItemCreator<CommunityUI_FriendRequestedInfoItem>> itemCreator;
};

/// The requests that the player sent, with cancel.
class CommunityUI_RequestingPanel : public UIBase {
public:
    void Describe(Fields& fields) override;
    void SetData(const std::vector<FriendData::S2CData>& requests);
    void Open() override;
    void Close() override;
    void UpdateUI();
    void RemoveItem(const std::string& id);
    void ClearItem();
    std::vector<std::shared_ptr<FriendData>>& RequestingDatas() { return requestingDatas; }

protected:
    // With the creator ready at wake-up, UpdateUI can draw rows even before the first Open.
    void OnWake() override { MakeCreator(); }

private:
    void MakeCreator();

    std::vector<std::shared_ptr<FriendData>> requestingDatas;
    Ref<UiRect> contentRtf;
    Ref<CommunityUI_FriendRequestingInfoItem> itemTemplate;
    std::optional<UIItemCreator<CommunityUI_FriendRequestingInfoItem>> itemCreator;
};

class CommunityUI_FriendRequestedInfoItem : public FriendRequestRowBase {
public:
    void Describe(Fields& fields) override;
    void SetData(Ref<CommunityUI_RequestedFriendPanel> panel, std::shared_ptr<FriendData> request);
    void Open() override;
    void Close() override;
    void UpdateUI();
    // Only notes the outcome. The redraw waits for the end of the chain that Answer started, which
    // reads the flag and clears it.
    void RequestFriendResult(bool confirmed) { result = confirmed; }
    void ApplyRequestedFriend();
    void DenyRequestedFriend();

protected:
    void OnWake() override;
    std::string RowId() const override { return data ? data->id : std::string(); }

private:
    void Answer(void (*command)(const std::string&, const std::string&), int friendshipStatus);

    Ref<CustomButton> applyRequestBtn;
    Ref<CustomButton> denyRequestBtn;
    Ref<CommunityUI_RequestedFriendPanel> targetUI;
    // The same object as in the panel's list, not a copy; empty while the row is closed.
    std::shared_ptr<FriendData> data;
    bool result = false;
};

class CommunityUI_FriendRequestingInfoItem : public FriendRequestRowBase {
public:
    void Describe(Fields& fields) override;
    void SetData(Ref<CommunityUI_RequestingPanel> panel, std::shared_ptr<FriendData> request);
    void Open() override;
    void Close() override;
    void UpdateUI();
    // Works like its counterpart in the row of a received request: true lets the end of
    // CancelRequestFriend redraw the panel, false leaves it unchanged.
    void RequestFriendResult(bool confirmed) { isConfirmed = confirmed; }
    void CancelRequestFriend();

protected:
    void OnWake() override;
    std::string RowId() const override { return data ? data->id : std::string(); }

private:
    Ref<CustomButton> cancelRequestBtn;
    Ref<CommunityUI_RequestingPanel> targetUI;
    std::shared_ptr<FriendData> data;
    // Used up by the first cancel that finds it true, so one confirmation causes one redraw.
    bool isConfirmed = false;
};

}  // namespace duelgate
