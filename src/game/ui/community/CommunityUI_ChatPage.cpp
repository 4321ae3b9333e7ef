/*
 * Shows the kept conversations with friends as rows and opens one of them in the chat view. The
 * list panel takes the groups from the lobby's chat store, gives each a row, and does so again on
 * opening, after a deletion and when a received message is broadcast while no chat is shown. A row
 * turns its group into a name, last message, date and badge, and hands presses and clicks back to
 * the panel. Requests to open a chat meet in OpenOn, except for a friend with no listed row, whose
 * group is obtained on the spot. Rows can be found only after the panel's first Open, which sets
 * up their creator.
 */
#include "game/ui/community/CommunityUI_ChatPage.h"

#include "game/assets/ResourceManager.h"
#include "game/core/DateHelper.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/community/CommunityUI_ChatUI_New.h"
#include "game/ui/community/CommunityUI_ZirInbox.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ScrollHelpers.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(CommunityUI_ChatPage_New);
REGISTER_COMPONENT(CommunityUI_ChatListPanel);
REGISTER_COMPONENT(CommunityUI_ChatGroupItem_New);

namespace {

// Null while there is no LobbyDataManager, so callers test the result. The pointer does not keep
// the store alive; fetch it at each use instead of storing it.
FriendChatDataManager* ChatStore() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    return store ? &store->MyFriendChatDataMg() : nullptr;
}

/// The morning or afternoon word, and the hour of the twelve.
std::string TimeOfDay(DateTime local) {
    // Expects a time already shifted to local. 9:05 gives the text of "00318" and "09:05"; 14:05
    // gives that of "00319" and 14 - 12 = 2, padded to "02:05".
    const int hour = local.Hour();
    return Format("{0} {1:D2}:{2:D2}", UIText(hour < 12 ? "00318" : "00319"), hour < 12 ? hour : hour - 12,
                  local.Minute());
}

}  // namespace

// --- The page.

void CommunityUI_ChatPage_New::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("chatListPanel", chatListPanel);
    fields.Required("zirChatListPanel", zirChatListPanel);
}

// Both panels open before the page itself, and Close keeps the same order: children first, page
// last.
void CommunityUI_ChatPage_New::Open() {
    zirChatListPanel->Open();
    chatListPanel->Open();
    UIBase::Open();
}

void CommunityUI_ChatPage_New::Close() {
    zirChatListPanel->Close();
    chatListPanel->Close();
    UIBase::Close();
}

void CommunityUI_ChatPage_New::OpenChatUI(const FriendChatData& entry) {
    chatListPanel->OpenChatUI(entry);
}

void CommunityUI_ChatPage_New::OpenChatUI(const FriendData& friendData) {
    chatListPanel->OpenChatUI(friendData);
}

void CommunityUI_ChatPage_New::OpenLayeredChatUI(const FriendChatData& entry) {
    chatListPanel->OpenLayeredChatUI(entry);
}

// --- The conversations.

void CommunityUI_ChatListPanel::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("chatUI", chatUI);
    fields.Optional("scrollChild", scrollChild);
    fields.Required("contentRtf", contentRtf);
    fields.Required("itemTemplate", itemTemplate);
}

void CommunityUI_ChatListPanel::OnEnable() {
    // Listening lasts only while the panel is enabled, and OnDisable must undo it with the same
    // key and object. Messages missed in between are made up for by Open, which rereads the store.
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI_SYSTEM_MESSAGE, this);
}

void CommunityUI_ChatListPanel::OnDisable() {
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI_SYSTEM_MESSAGE, this);
}

void CommunityUI_ChatListPanel::Listen(const std::string& message) {
    if (message != "Cmt_RecvChatMsg") return;
    // With the chat in view only the chat is refreshed; the rows behind it keep their contents
    // until the next UpdateUI of this panel.
    if (chatUI->IsActiveInHierarchy()) return chatUI->UpdateUI();
    UpdateUI();
}

void CommunityUI_ChatListPanel::Open() {
    UIBase::Open();
    // The creator is made on the first Open and kept, so later opens reuse it. It has to exist
    // before UpdateUI below, which otherwise stops after reading the groups.
    if (!itemCreator) {
        itemCreator.emplace();
        itemCreator->SetData(contentRtf, itemTemplate);
    }
    UpdateUI();
}

void CommunityUI_ChatListPanel::UpdateUI() {
    chatGroupDatas.clear();
    // Without a store the list stays empty and UpdateItems gets 0, rather than rows of an earlier
    // reading.
    if (FriendChatDataManager* chats = ChatStore()) chatGroupDatas = chats->GetGroupDataEtor().Values();
    if (!itemCreator) return;
    itemCreator->UpdateItems(static_cast<int>(chatGroupDatas.size()),
                             [this](int index, Ref<CommunityUI_ChatGroupItem_New> row) {
                                 const Group& group = chatGroupDatas[index];
                                 // SetData has to come first: the row's UpdateUI returns at once
                                 // without a group and works out the badge from the invitation
                                 // flag passed here.
                                 row->SetData(this, group, group->HaveMatchingData());
                                 row->UpdateUI();
                                 row->Open();
                             });
}

// Matches on the group a row holds, and passes over rows that are missing, have no group or whose
// group has no entry. Null therefore also means "known but still empty", not just "unknown".
Ref<CommunityUI_ChatGroupItem_New> CommunityUI_ChatListPanel::FindRow(const std::string& name, bool activeOnly) const {
    if (!itemCreator) return nullptr;
    for (int index = 0; index < static_cast<int>(chatGroupDatas.size()); ++index) {
        const Ref<CommunityUI_ChatGroupItem_New> row = itemCreator->GetItem(index);
        if (!row || (activeOnly && !row->IsActiveInHierarchy()) || !row->Data()) continue;
        if (row->Data()->xmlName == name && row->Data()->TryGetLastChatData()) return row;
    }
    return nullptr;
}

void CommunityUI_ChatListPanel::OpenOn(const Group& group, bool openedAsUnread, bool virtualOpen) {
    const auto last = group->TryGetLastChatData();
    // The friend's id and nickname are read from the last entry. For a group without one, the chat
    // view keeps the friend info it was given before.
    if (last) {
        chatUI->SetFriendInfo(last->GetFriendId(), last->GetFriendNickname());
    }
    chatUI->SetData(group, group->xmlName);
    // A virtual open takes the overload without an argument, so openedAsUnread has no effect on
    // this path.
    if (virtualOpen) return chatUI->Open();
    chatUI->Open(openedAsUnread);
}

void CommunityUI_ChatListPanel::OpenChatUI(const Group& group, bool openedAsUnread) {
    if (chatUI->IsActiveInHierarchy())
        return Log::Error("{0} : {1}, the chat is open", "CommunityUI_ChatListPanel", "OpenChatUI");
    if (!group) return;
    // The group must still be on an active row with an entry; a group the caller merely holds on
    // to is not enough.
    if (!FindRow(group->xmlName, true)) return Log::Info("{0} is not listed", group->xmlName);
    OpenOn(group, openedAsUnread, false);
}

void CommunityUI_ChatListPanel::OpenChatUI(const FriendChatData& entry) {
    if (chatUI->IsActiveInHierarchy()) return;
    // The entry only serves to name the conversation, from the player's id and the friend's. What
    // opens is the group held by the matching row.
    const std::string name = FriendChatDataManager::CreateXmlName(UserInfo::Instance().Id, entry.GetFriendId());
    const Ref<CommunityUI_ChatGroupItem_New> row = FindRow(name, true);
    if (!row) return Log::Info("{0} is not listed", name);
    OpenOn(row->Data(), false, true);
}

void CommunityUI_ChatListPanel::OpenChatUI(const FriendData& friendData) {
    if (chatUI->IsActiveInHierarchy()) return;
    const std::string name = FriendChatDataManager::CreateXmlName(UserInfo::Instance().Id, friendData.id);
    // A friend with a listed conversation goes through OpenOn, as unread. Otherwise the store is
    // asked for a group, and a null one ends the attempt with a log line.
    if (const Ref<CommunityUI_ChatGroupItem_New> row = FindRow(name, true)) return OpenOn(row->Data(), true, false);
    FriendChatDataManager* chats = ChatStore();
    const Group group = chats ? chats->TryCreateChatGroup(friendData.id) : nullptr;
    if (!group) return Log::Info("{0} cannot be made", name);
    // The id and nickname come from friendData because a group without entries has no last entry
    // to supply them, which is where OpenOn would look.
    chatUI->SetFriendInfo(friendData.id, friendData.nickname);
    chatUI->SetData(group, group->xmlName);
    chatUI->Open(true);
}

void CommunityUI_ChatListPanel::OpenLayeredChatUI(const FriendChatData& entry) {
    const std::string name = FriendChatDataManager::CreateXmlName(UserInfo::Instance().Id, entry.GetFriendId());
    // Unlike the other ways in, this one accepts rows that are not active and does not stop when
    // the chat is already open: the view is then given this conversation and opened again.
    const Ref<CommunityUI_ChatGroupItem_New> row = FindRow(name, false);
    if (!row) return Log::Info("{0} is not listed", name);
    OpenOn(row->Data(), false, true);
}

// --- A conversation's row.

void CommunityUI_ChatGroupItem_New::Describe(Fields& fields) {
    SlidingRow::Describe(fields);
    fields.Optional("mainCardImage", mainCardImage);
    fields.Required("nickNameText", nickNameText);
    fields.Required("sendDateText", sendDateText);
    fields.Required("lastMessageText", lastMessageText);
    fields.Required("deleteRequestBtn", deleteRequestBtn);
    fields.Required("updatedCountGobj", updatedCountGobj);
    fields.Required("updatedCountText", updatedCountText);
    fields.Optional("itemAnimator", itemAnimator);
}

void CommunityUI_ChatGroupItem_New::OnWake() {
    SlidingRow::OnWake();
    // The animator field is optional, so the row looks for the component itself. If that finds
    // nothing either, Open skips the animation.
    if (!itemAnimator) itemAnimator = FindComponent<Animator>();
    deleteRequestBtn->OnClickEvent.Add(this, &CommunityUI_ChatGroupItem_New::Delete);
}

void CommunityUI_ChatGroupItem_New::SetData(Ref<CommunityUI_ChatListPanel> panel, std::shared_ptr<ChatGroupData> group,
                                            bool hasInvitation) {
    // Only stores the values; the labels and badge keep showing the previous group until UpdateUI
    // runs.
    targetUI = panel;
    data = std::move(group);
    isRecvedFriendMatch = hasInvitation;
}

void CommunityUI_ChatGroupItem_New::Open() {
    // The list is rebuilt whenever an entry arrives; only a row that was not shown fades in.
    const bool shown = GetObject()->IsActiveInHierarchy();
    // The shown flag has to be read before this call, since opening can make the row active and
    // the test would then no longer tell a new row from one already in view.
    UIBase::Open();
    if (itemAnimator && !shown) itemAnimator->Trigger("Open");
}

void CommunityUI_ChatGroupItem_New::Delete() {
    // A press that turned into a drag must not delete the conversation, so the flag is tested as
    // in OnPointerClick.
    if (isScroll || !data) return;
    if (FriendChatDataManager* chats = ChatStore()) chats->DeleteChatGroup(data->friendId);
    // The panel rereads the store after the deletion, which drops the group from the list and
    // gives the remaining ones their rows again.
    if (targetUI) targetUI->UpdateUI();
}

std::string CommunityUI_ChatGroupItem_New::DateLine(std::string_view sendDate, std::string_view now) {
    const auto sent = DateHelper::TryParseToDateTime(TimeManager::DateFormat, sendDate);
    const auto today = DateHelper::TryParseToDateTime(TimeManager::DateFormat, now);
    // Both dates have to parse; if either fails, the row shows an empty date.
    if (!sent || !today) return {};
    // The offset is the one in force when the message was sent, not the present one, which matters
    // where clocks change during the year.
    const DateTime local = *sent + LocalOffsetAt(*sent);
    if (sent->Month() == today->Month()) return TimeOfDay(local);
    return Format("{0}-{1}-{2}", local.Year(), local.Month(), local.Day());
}

void CommunityUI_ChatGroupItem_New::UpdateUI() {
    if (!data) return;
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (mainCardImage && store) {
        mainCardImage->SetSprite(ResourceManager::Instance().GetCardImageSprite(store->GetMainCard(data->friendId)));
    }
    // Counts against the friend-chat date kept under this conversation's name; without a store
    // there is no such date and the overload without an argument is used.
    updatedCount = store ? data->GetUpdatedCount(store->UserClientInfos().GetFriendChatUpdatedDate(data->xmlName))
                         : data->GetUpdatedCount();
    // The badge is the unread count plus one for an invitation: 3 unread and an invitation show
    // "4", an invitation alone shows "1", and 0 hides the badge and blanks its text.
    const int badge = BadgeCount();
    updatedCountGobj->SetActive(badge >= 1);
    updatedCountText->SetText(badge >= 1 ? std::to_string(badge) : std::string());

    const auto last = data->TryGetLastChatData();
    if (!last) {
        // A row can be given another group through SetData, so its texts are cleared here rather
        // than left from the previous one.
        nickNameText->SetText("");
        sendDateText->SetText("");
        lastMessageText->SetText("");
        return;
    }
    // Only typed messages show their own content; results, invitations and emoticons get a fixed
    // text. A day line is a known kind that stays blank, while an unknown kind is blank and
    // logged.
    switch (last->dataType) {
        case EChatDataType::MyChattingMsg:
        case EChatDataType::OtherChattingMsg: lastMessageText->SetText(last->msgJson); break;
        case EChatDataType::MatchResult: lastMessageText->SetText(UIText("00346")); break;
        case EChatDataType::MatchRequesting: lastMessageText->SetText(UIText("00345")); break;
        case EChatDataType::MyEmoticonMsg: lastMessageText->SetText(UIText("00448")); break;
        case EChatDataType::OtherEmoticonMsg: lastMessageText->SetText(UIText("00449")); break;
        case EChatDataType::TimeLine: lastMessageText->SetText(""); break;
        default:
            lastMessageText->SetText("");
            Log::Error("{0} : {1}, EChatDataType({2}) is not implemented.", "CommunityUI_ChatGroupItem_New", "UpdateUI",
                       last->dataType);
    }
    nickNameText->SetText(last->GetFriendNickname());
    sendDateText->SetText(DateLine(last->sendDate, TimeManager::Today()));
}

void CommunityUI_ChatGroupItem_New::OnPointerDown(const PointerEvent&) {
    if (targetUI) targetUI->SelectItem(this);
    // Every press starts as a possible click. A flag left true by an earlier drag would make
    // OnPointerClick and Delete ignore the new press.
    isScroll = false;
}

void CommunityUI_ChatGroupItem_New::OnPointerClick(const PointerEvent&) {
    if (isScroll) return;
    if (!data) return Log::Info("{0} : {1}, no conversation", "CommunityUI_ChatGroupItem_New", "OnPointerClick");
    // Unread is judged by the count from the last UpdateUI. An invitation alone does not make the
    // chat open as unread, though it does raise the badge.
    if (targetUI) targetUI->OpenChatUI(data, updatedCount > 0);
}

bool CommunityUI_ChatGroupItem_New::IsSelected() const {
    // The cast only lets a Ref be built for the comparison; the row is not changed.
    return targetUI && targetUI->SelectedItem() == Ref(const_cast<CommunityUI_ChatGroupItem_New*>(this));
}

Ref<ScrollRectChild> CommunityUI_ChatGroupItem_New::ScrollChild() const {
    // Null before SetData has supplied a panel, and also when the panel has no scroll child, since
    // that field is optional.
    return targetUI ? targetUI->ScrollChild() : nullptr;
}

}  // namespace duelgate
