/*
 * Runs the community page: it loads the friends, splits them over two panels of sliding rows, and
 * leads from a row to its chat, profile, bookmark or deletion. The list page's Open queues the
 * requests and shows the panels last; SetData hands the records to both panels, which fill their
 * rows from them. The list page holds the one selection that both kinds of row share, and the rows
 * reach it through UIManager_Community::Find. Changes to a friend go through
 * FriendRowBase::RequestChain, which redraws the panel once the change is confirmed.
 */
#include "game/ui/community/UIManager_Community.h"

#include <cmath>

#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/DateHelper.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/community/CommunityUI_AddFriendPage.h"
#include "game/ui/community/CommunityUI_ChatPage.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/ScrollHelpers.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/profile/InfoPopUpUI.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(UIManager_Community);
REGISTER_COMPONENT(CommunityUI_ListPage);
REGISTER_COMPONENT(CommunityUI_FriendListPanel);
REGISTER_COMPONENT(CommunityUI_BestFriendPanel);
REGISTER_COMPONENT(CommunityUI_FriendListInfoItem);
REGISTER_COMPONENT(CommunityUI_BestFriendListInfoItem);

namespace {

const std::string& MyId() {
    return UserInfo::Instance().Id;
}

}  // namespace

// --- The page.

void UIManager_Community::Describe(Fields& fields) {
    PageUI_Tab::Describe(fields);
    fields.Required("addFriendPage", addFriendPage);
    fields.Required("myChatPage", myChatPage);
    fields.Required("listPage", listPage);
}

// The store's reference comes first; the search through the scenes is the fallback when there is
// no store or it holds no page.
Ref<UIManager_Community> UIManager_Community::Find() {
    if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) {
        if (const Ref<UIManager_Community> community = store->MyFriendChatDataMg().CommunityMng()) return community;
    }
    return Scenes::FindActive<UIManager_Community>();
}

// The chat tab is opened before the chat page is told whom to show; the other two ways into a chat
// keep the same order.
void UIManager_Community::OpenChattingUI(const FriendData& friendData) {
    OpenPage(kChatTab);
    myChatPage->OpenChatUI(friendData);
}

void UIManager_Community::OpenChattingUI(const FriendChatData& entry) {
    OpenPage(kChatTab);
    myChatPage->OpenChatUI(entry);
}

void UIManager_Community::OpenLayeredChattingUI(const FriendChatData& entry) {
    OpenPage(kChatTab);
    myChatPage->OpenLayeredChatUI(entry);
}

// --- The friend list.

void CommunityUI_ListPage::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("friendCountText", friendCountText);
    fields.Required("friendListPanel", friendListPanel);
    fields.Required("bestFriendPanel", bestFriendPanel);
    fields.Optional("scrollChild", scrollChild);
}

// Opening is a chain of three queued steps, and the page itself shows only in the last. While
// another request runs, the call is dropped rather than postponed, so the caller has to open the
// page again.
void CommunityUI_ListPage::Open() {
    if (NetworkManager::IsRequesting()) return Log::Info("NetworkManager is using..");
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA([] {
        OpenRequestWait();
        const Ref<NodeJSRestfulManager> client = NetworkManager::Instance()->CommonRequester();
        if (Preferences::Has("InviteCode")) {
            client->RequestAcceptFriendInviteCode(MyId(), Preferences::GetText("InviteCode"), true);
        }
        client->RequestFriendsList(MyId(), true);
    });
    // The list is read when this step runs, not when it is queued, so names that SetData has
    // stored by then are included. With no names there is no card request, and the chain goes on
    // to the last step.
    hub->EnqueueNA([this] {
        if (friendNameList.empty()) return;
        NetworkManager::Instance()->CommonRequester()->RequestUserMainCardList(friendNameList, true);
    });
    hub->EnqueueNA([this] {
        CloseRequestWait();
        bestFriendPanel->Open();
        friendListPanel->Open();
        UIBase::Open();
    });
    hub->InvokeNA();
}

void CommunityUI_ListPage::Close() {
    friendListPanel->Close();
    bestFriendPanel->Close();
    UIBase::Close();
}

// A missing list is an error and leaves the names and panels as they were. An empty list is a
// valid answer: it clears them.
void CommunityUI_ListPage::SetData(const std::optional<std::vector<FriendData::S2CData>>& friends) {
    if (!friends) return Log::Error("[Error] {0} : {1} Friend List null", "CommunityUI_ListPage", "SetData");
    friendNameList.clear();
    for (const auto& record : *friends) friendNameList.push_back(record.id);
    bestFriendPanel->SetData(this, *friends);
    friendListPanel->SetData(this, *friends);
    // Chat partners need cards too, even if they are not friends. They join only the names for the
    // card request, not the panels, and AddUnique keeps a friend with a chat from being asked for
    // twice.
    if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) {
        for (const auto& [name, group] : store->MyFriendChatDataMg().GetGroupDataEtor()) {
            if (!group->friendId.empty()) Lists::AddUnique(friendNameList, group->friendId);
        }
    }
}

int CommunityUI_ListPage::TotalFriendCount() const {
    return friendListPanel->Count() + bestFriendPanel->Count();
}

// Each panel calls this at the end of its UpdateUI, so the total follows a change in either of
// them.
void CommunityUI_ListPage::UpdateFriendCountText() {
    if (!friendCountText) return;
    friendCountText->SetText(Format("{0} {1} : {2} / <color=#949494FF>{3}</color>", UIText("00173"), UIText("00298"),
                                    TotalFriendCount(), kFriendLimit));
}

// Both selections are cleared before one is set, so at most one row across the two lists is
// selected. Rows ask for this in IsSelected, and SlidingRow slides back the ones that are not.
void CommunityUI_ListPage::SelectItem(Ref<CommunityUI_FriendListInfoItem> row) {
    UnselectItem();
    selectedItem = row;
}

void CommunityUI_ListPage::SelectItem(Ref<CommunityUI_BestFriendListInfoItem> row) {
    UnselectItem();
    selectedBestFriendItem = row;
}

void CommunityUI_ListPage::UnselectItem() {
    selectedItem = nullptr;
    selectedBestFriendItem = nullptr;
}

// --- The panels.

template <class Row, class Self>
void FriendPanel<Row, Self>::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("titleText", titleText);
    fields.Required("contentRtf", contentRtf);
    fields.Required("itemTemplate", itemTemplate);
}

// Each panel goes through the full list and keeps the records that its Holds accepts, as new
// shared entries that the rows then point to. The item creator is made on the first call only and
// serves the later ones.
template <class Row, class Self>
void FriendPanel<Row, Self>::SetData(Ref<CommunityUI_ListPage> parent,
                                     const std::vector<FriendData::S2CData>& friends) {
    datas.clear();
    for (const auto& record : friends) {
        if (Holds(record)) datas.push_back(std::make_shared<FriendData>(record));
    }
    if (!itemCreator) {
        itemCreator.emplace();
        itemCreator->SetData(contentRtf, itemTemplate);
    }
    parentUI = parent;
}

template <class Row, class Self>
void FriendPanel<Row, Self>::Open() {
    UIBase::Open();
    UpdateUI();
}

template <class Row, class Self>
void FriendPanel<Row, Self>::UpdateUI() {
    if (titleText) titleText->SetText(Format("{0} <color=#5BE732FF>{1}</color>", UIText(TitleTextNo()), Count()));
    if (itemCreator) {
        if (datas.empty()) {
            itemCreator->CloseAllItems();
        } else {
            // The order matters: UpdateUI draws nothing without data, and a row of the friend list
            // refuses to open without it. The cast gives the row its panel's concrete type, which
            // is the Self parameter.
            itemCreator->UpdateItems(Count(), [this](int index, Ref<Row> row) {
                row->SetData(Ref(static_cast<Self*>(this)), datas[index]);
                row->UpdateUI();
                row->Open();
            });
        }
    }
    if (parentUI) parentUI->UpdateFriendCountText();
}

template <class Row, class Self>
void FriendPanel<Row, Self>::CloseAllItem() {
    if (itemCreator) itemCreator->CloseAllItems();
}

// The member templates are defined in this source file, so both panels are instantiated here for
// other files to link against. A further kind of panel needs its own line.
template class FriendPanel<CommunityUI_FriendListInfoItem, CommunityUI_FriendListPanel>;
template class FriendPanel<CommunityUI_BestFriendListInfoItem, CommunityUI_BestFriendPanel>;

std::string_view CommunityUI_FriendListPanel::TitleTextNo() const {
    return "00298";
}

// --- The rows.

void FriendRowBase::Describe(Fields& fields) {
    SlidingRow::Describe(fields);
    fields.Optional("mainCardImage", mainCardImage);
    fields.Optional("nickNameText", nickNameText);
    fields.Optional("rankScore", rankScore);
    fields.Optional("lastConnectDateText", lastConnectDateText);
    fields.Optional("infoPopupOpenBtn", infoPopupOpenBtn);
    fields.Required("bookmarkBtn", bookmarkBtn);
    fields.Required("deleteRequestBtn", deleteRequestBtn);
}

// The base call records the resting position that the row slides back to. The three buttons ignore
// a tap while a drag is under way, since the gesture moves the row.
void FriendRowBase::OnWake() {
    SlidingRow::OnWake();
    if (infoPopupOpenBtn) {
        infoPopupOpenBtn->OnClickEvent.Add(this, [this] {
            if (isScroll || !data) return;
            const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
            const Ref<InfoPopUpUI> profile = lobby ? lobby->InfoPopUp() : nullptr;
            if (!profile) return;
            profile->SetUserID(data->id);
            profile->Open();
        });
    }
    bookmarkBtn->OnClickEvent.Add(this, [this] {
        if (!isScroll) OnStar();
    });
    deleteRequestBtn->OnClickEvent.Add(this, [this] {
        if (isScroll) return;
        const Ref<MessagePopUpUI> question = ForwardCanvasHelper::GetMessagePopUpUI();
        if (!question) return;
        question->SetLabels(UIText("00020"), UIText("00447"));
        // The question can outlast the row, so the action holds a reference and checks it before
        // sending the request.
        question->SetActions([self = Ref(this)] {
            if (self) self->RequestFriendDelete();
        });
        question->Open();
    });
}

void FriendRowBase::UpdateUI() {
    if (!data) return;
    if (mainCardImage) mainCardImage->SetSprite(ResourceManager::Instance().GetCardImageSprite(data->mainCard));
    if (nickNameText) nickNameText->SetText(data->nickname);
    if (rankScore) rankScore->SetText(std::to_string(data->rankScore));
    if (lastConnectDateText) {
        // The date goes out as text in the same format that CovertLastConnectDate reads it back
        // with; the two must change together.
        lastConnectDateText->SetText(CovertLastConnectDate(data->lastConnectDate.ToText(TimeManager::DateFormat)));
    }
    bookmarkBtn->SetButtonState(data->isBookmarked ? SpriteButton::EState::Enable : SpriteButton::EState::Disable);
}

std::string FriendRowBase::CovertLastConnectDate(std::string_view date) {
    const TimeSpan span = DateHelper::GetRemainDate(TimeManager::DateFormat, TimeManager::Today(), date);
    std::string value;
    if (span.TotalDays() > 30) {
        const float months = static_cast<float>(span.Days()) / 30.0f;
        value = Text::Replace(UIText("00445"), "[data1]", std::to_string(static_cast<int>(std::nearbyint(months))));
    } else if (span.TotalDays() >= 1) {
        value = std::to_string(static_cast<int>(std::nearbyint(span.TotalDays()))) + UIText("00316");
    } else if (span.TotalHours() >= 1) {
        value = std::to_string(static_cast<int>(std::nearbyint(span.TotalHours()))) + UIText("00296");
    } else if (span.TotalMinutes() >= 1) {
        value = std::to_string(static_cast<int>(std::nearbyint(span.TotalMinutes()))) + UIText("00297");
    } else {
        value = "1" + UIText("00297");
    }
    return Text::Replace(UIText("00317"), "[data1]", value);
}

void FriendRowBase::OnPointerClick(const PointerEvent&) {
    if (isScroll || !data) return;
    if (const Ref<UIManager_Community> community = UIManager_Community::Find()) community->OpenChattingUI(*data);
}

// Sends one friend request and tidies up after it. `send` is a plain function pointer, so the
// lambdas passed in cannot capture; the ids reach them as arguments. The friend's id is copied
// when the step is queued, because closing the row drops its data.
void FriendRowBase::RequestChain(void (*send)(const std::string& id, const std::string& friendId)) {
    if (NetworkManager::IsRequesting()) return Log::Info("{0}, NetworkManager is requesting..", RegistryName());
    if (!data) return Log::Info("{0} : {1}, TargetItem is null reference.", RegistryName(), "RequestChain");
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA([self = Ref(this), send, friendId = data->id] {
        if (!self) return;
        OpenRequestWait();
        // The row is registered under its registry name before the request goes out, so that it
        // can be found from the moment an answer may arrive.
        NetworkManager::Instance()->AddObjForRequestProcessing(std::string(self->RegistryName()), self);
        send(MyId(), friendId);
    });
    hub->EnqueueNA([self = Ref(this)] {
        CloseRequestWait();
        // Without a confirmation the row stays open and unchanged. With one, the flag is cleared
        // again, since the panel reuses its rows and an old confirmation must not count for the
        // next request.
        if (!self || !self->isConfirmed) return;
        self->Close();
        self->isConfirmed = false;
        // This still works after Close, which drops the row's data but keeps its panel.
        self->RedrawPanel();
    });
    hub->InvokeNA();
}

void FriendRowBase::RequestFriendDelete() {
    RequestChain([](const std::string& id, const std::string& friendId) {
        NetworkManager::Instance()->CommonRequester()->RequestRemoveFriend(id, friendId);
    });
}

Ref<CommunityUI_ListPage> FriendRowBase::Page() const {
    const Ref<UIManager_Community> community = UIManager_Community::Find();
    return community ? community->ListPage() : nullptr;
}

void CommunityUI_FriendListInfoItem::SetData(Ref<CommunityUI_FriendListPanel> panel,
                                             std::shared_ptr<FriendData> friendData) {
    targetUI = panel;
    data = std::move(friendData);
}

void CommunityUI_FriendListInfoItem::Open() {
    if (data) UIBase::Open();
}

// UnselectItem clears the selection of both lists, even if another row held it.
void CommunityUI_FriendListInfoItem::Close() {
    data.reset();
    if (const Ref<CommunityUI_ListPage> page = Page()) page->UnselectItem();
    UIBase::Close();
}

void CommunityUI_FriendListInfoItem::OnPointerDown(const PointerEvent&) {
    // A new press is not yet a drag. A flag left set would block the taps and keep OnFrame from
    // sliding the row.
    isScroll = false;
    if (const Ref<CommunityUI_ListPage> page = Page()) page->SelectItem(Ref(this));
}

// This list only adds bookmarks. The button's state and the data must agree that there is none;
// UpdateUI sets the one from the other.
void CommunityUI_FriendListInfoItem::OnStar() {
    if (bookmarkBtn->State() == SpriteButton::EState::Disable && data && !data->isBookmarked) {
        RequestSetBookmarkFriend();
    }
}

void CommunityUI_FriendListInfoItem::RequestSetBookmarkFriend() {
    RequestChain([](const std::string& id, const std::string& friendId) {
        NetworkManager::Instance()->CommonRequester()->RequestSetFriendBookmark(id, friendId);
    });
}

void CommunityUI_FriendListInfoItem::RedrawPanel() {
    if (targetUI) targetUI->UpdateUI();
}

bool CommunityUI_FriendListInfoItem::IsSelected() const {
    const Ref<CommunityUI_ListPage> page = Page();
    // The page stores a reference to a non-const row, so the const is cast away just to build one
    // to compare with; the row is not changed.
    return page && page->SelectedItem() == Ref(const_cast<CommunityUI_FriendListInfoItem*>(this));
}

// Null when there is no page or the page has no scroll child; SlidingRow then passes the drag on
// to nobody.
Ref<ScrollRectChild> CommunityUI_FriendListInfoItem::ScrollChild() const {
    const Ref<CommunityUI_ListPage> page = Page();
    return page ? page->ScrollChild() : nullptr;
}

void CommunityUI_BestFriendListInfoItem::SetData(Ref<CommunityUI_BestFriendPanel> panel,
                                                 std::shared_ptr<FriendData> friendData) {
    targetUI = panel;
    data = std::move(friendData);
}

void CommunityUI_BestFriendListInfoItem::UpdateUI() {
    if (data) Log::Info("################Data MainCardNo : {0}", data->mainCard);
    FriendRowBase::UpdateUI();
}

// Unlike a row of the friend list, this one opens even without data.
void CommunityUI_BestFriendListInfoItem::Open() {
    UIBase::Open();
}

void CommunityUI_BestFriendListInfoItem::Close() {
    // A row that is already hidden returns here, so closing it again keeps its data and leaves the
    // page's selection alone.
    if (!IsActiveInHierarchy()) return;
    data.reset();
    if (const Ref<CommunityUI_ListPage> page = Page()) page->UnselectItem();
    UIBase::Close();
}

void CommunityUI_BestFriendListInfoItem::OnPointerDown(const PointerEvent&) {
    isScroll = false;
    if (const Ref<CommunityUI_ListPage> page = Page()) page->SelectItem(Ref(this));
}

// The reverse of the friend list's star: it only removes a bookmark, and only when button and data
// both show one.
void CommunityUI_BestFriendListInfoItem::OnStar() {
    if (bookmarkBtn->State() == SpriteButton::EState::Enable && data && data->isBookmarked) {
        RequestRemoveBookmarkFriend();
    }
}

void CommunityUI_BestFriendListInfoItem::RequestRemoveBookmarkFriend() {
    RequestChain([](const std::string& id, const std::string& friendId) {
        NetworkManager::Instance()->CommonRequester()->RequestUnsetFriendBookmark(id, friendId);
    });
}

void CommunityUI_BestFriendListInfoItem::RedrawPanel() {
    if (targetUI) targetUI->UpdateUI();
}

bool CommunityUI_BestFriendListInfoItem::IsSelected() const {
    const Ref<CommunityUI_ListPage> page = Page();
    // Compared with the best-friend selection, which is kept apart from the friend list's because
    // the two row types differ.
    return page && page->SelectedBestItem() == Ref(const_cast<CommunityUI_BestFriendListInfoItem*>(this));
}

Ref<ScrollRectChild> CommunityUI_BestFriendListInfoItem::ScrollChild() const {
    const Ref<CommunityUI_ListPage> page = Page();
    return page ? page->ScrollChild() : nullptr;
}

}  // namespace duelgate
