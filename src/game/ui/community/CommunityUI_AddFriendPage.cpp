/*
 * Sends the player's friend commands and draws their outcome as lists of rows. A tap or an opening
 * of the page first checks that no other request is running, then queues two steps on the network
 * hub and starts them: the first shows the wait screen and sends the command, the second hides it
 * and redraws. Lists and search results come in through the SetData methods, which only store
 * them; UpdateUI then hands the stored records to rows made by an item creator. A row drops its
 * record when it closes, and without a record it neither draws nor sends. The hub's queue is
 * shared, so a new chain must begin with the same check.
 */
#include "game/ui/community/CommunityUI_AddFriendPage.h"

#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/ScrollHelpers.h"
#include "game/ui/framework/UpdatedIconUI.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/RankDisplays.h"
#include "game/ui/profile/InfoPopUpUI.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace duelgate {

// FriendRequestRowBase is absent from this list because it is abstract: RowId has no body there,
// so only the three row classes derived from it can be created.
REGISTER_COMPONENT(CommunityUI_AddFriendPage);
REGISTER_COMPONENT(CommunityUI_FriendSearchPanel_New);
REGISTER_COMPONENT(CommunityUI_FriendSearchInfoItem_New);
REGISTER_COMPONENT(CommunityUI_RequestedFriendPanel);
REGISTER_COMPONENT(CommunityUI_RequestingPanel);
REGISTER_COMPONENT(CommunityUI_FriendRequestedInfoItem);
REGISTER_COMPONENT(CommunityUI_FriendRequestingInfoItem);

namespace {

// Read at the moment a command is sent rather than stored by the page, so the id is that of the
// user signed in at that time.
const std::string& MyId() {
    return UserInfo::Instance().Id;
}

Ref<NodeJSRestfulManager> Client() {
    return NetworkManager::Instance()->CommonRequester();
}

// Each entry gets a record of its own on the heap, in the order of the reply. Panel and row then
// share that record, so a row can go on showing it after the panel has erased it from its list. An
// empty reply gives an empty list, which UpdateUI draws as zero rows.
std::vector<std::shared_ptr<FriendData>> Records(const std::vector<FriendData::S2CData>& requests) {
    std::vector<std::shared_ptr<FriendData>> records;
    for (const auto& request : requests) records.push_back(std::make_shared<FriendData>(request));
    return records;
}

}  // namespace

// --- The page.

void CommunityUI_AddFriendPage::Describe(Fields& fields) {
    // Fields bound as optional must be tested before use, as OnWake does with the invite button.
    // The required ones are used below without a test, so moving one of them to Optional means
    // adding checks where it is used.
    UIBase::Describe(fields);
    fields.Required("m_FriendSearchPanel", m_FriendSearchPanel);
    fields.Required("requestPanel", requestPanel);
    fields.Required("requestedPanel", requestedPanel);
    fields.Optional("inviteFriendBtn", inviteFriendBtn);
}

void CommunityUI_AddFriendPage::OnWake() {
    // A layout without the button is accepted: the page works as usual and just offers no
    // invitation.
    if (!inviteFriendBtn) return Log::Info("Invite button is not setting..");
    inviteFriendBtn->OnClickEvent.Add(this, &CommunityUI_AddFriendPage::RequestFriendInvite);
}

// Only the page itself opens here. Its three panels open in the second step of the request, when
// the lists have been asked for, so they don't first appear with old rows.
void CommunityUI_AddFriendPage::Open() {
    UIBase::Open();
    RequestFriendRequestInfo();
}

void CommunityUI_AddFriendPage::Close() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // Before the user's information has loaded there is nothing to mark, and the page just closes.
    if (store && store->UserClientInfos().isLoaded()) {
        const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
        const Ref<UpdatedIconUI> badge = lobby ? lobby->AddFriendUpdatedIconUI() : nullptr;
        // The visible badge decides what is done. While it shows, the stored information is
        // updated; when it is hidden, listeners are only told again about the information as it
        // stands.
        if (badge && badge->IsActiveInHierarchy()) {
            store->UserClientInfos().UpdateUserInfo(EUserInfoType::FRIEND_REQUESTED_INFO, true);
        } else {
            store->UserClientInfos().Broadcast(EUserInfoType::FRIEND_REQUESTED_INFO);
        }
    }
    UIBase::Close();
}

void CommunityUI_AddFriendPage::RequestFriendRequestInfo() {
    // A busy hub ends the call before anything is queued, so the wait screen is not opened by a
    // chain that would never close it.
    if (NetworkManager::IsRequesting()) {
        return Log::Info("{0} : {1} Network is requesting..", "CommunityUI_AddFriendPage", "RequestFriendRequestInfo");
    }
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA([] {
        OpenRequestWait();
        Client()->RequestFriendsList(MyId(), true);
    });
    // Opening a panel also draws it, which is why this comes after the request: requestPanel and
    // requestedPanel take their rows from the lists that SetData stored.
    hub->EnqueueNA([this] {
        CloseRequestWait();
        m_FriendSearchPanel->Open();
        requestPanel->Open();
        requestedPanel->Open();
    });
    // The two steps above only lie in the queue until this call starts them, so it has to come
    // last.
    hub->InvokeNA();
}

// Stores the lists without redrawing. The new requests become visible at the next UpdateUI or Open
// of each panel. The reply's friendList is not used by this page.
void CommunityUI_AddFriendPage::SetData(const FriendListResponse& lists) {
    requestPanel->SetData(lists.requestingFriendList);
    requestedPanel->SetData(lists.requestedFriendList);
}

void CommunityUI_AddFriendPage::RequestFriendInvite() {
    if (NetworkManager::IsRequesting()) return Log::Info("{0}, NetworkManager is requesting..", "RequestFriendInvite");
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // Nothing is captured, since the chain needs only the user's id and leaves the page as it is:
    // its second step hides the wait screen and redraws nothing.
    hub->EnqueueNA([] {
        OpenRequestWait();
        Client()->RequestGenerateFriendInviteCode(MyId());
    });
    hub->EnqueueNA([] { CloseRequestWait(); });
    hub->InvokeNA();
}

// --- The search.

void CommunityUI_FriendSearchPanel_New::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("contentRtf", contentRtf);
    fields.Required("itemTemplate", itemTemplate);
    fields.Required("inputField", inputField);
    fields.Required("noticeText", noticeText);
    fields.Required("friendSearchBtn", friendSearchBtn);
    fields.Required("noticeMsgObj", noticeMsgObj);
}

void CommunityUI_FriendSearchPanel_New::OnWake() {
    // A result belongs to the nickname that was searched. As soon as the text differs, the row is
    // closed, so the player can't send a request to someone who no longer matches the field.
    inputField->onChanged.Add(this, [this](const std::string&) { CloseAllItem(); });
    friendSearchBtn->OnClickEvent.Add(this, &CommunityUI_FriendSearchPanel_New::RequestSearchFriend);
}

// The two arguments go together: a result with an id is drawn as a row, and one with an empty id
// makes UpdateUI show the notice instead. Nothing is drawn until UpdateUI runs.
void CommunityUI_FriendSearchPanel_New::SetData(FriendSearchData data, std::string newNotice) {
    searchData = std::move(data);
    notice = std::move(newNotice);
}

void CommunityUI_FriendSearchPanel_New::Open() {
    UIBase::Open();
    // Close throws the creator away, so it is built again at the first opening after that. A
    // second Open without a Close keeps the existing one and its rows.
    if (!itemCreator) {
        itemCreator.emplace();
        itemCreator->SetData(contentRtf, itemTemplate);
    }
    UpdateUI();
    // Must follow UpdateUI, which turns the notice on when the stored result has no id. Hiding it
    // afterwards means that the panel opens without a message from an earlier search.
    noticeMsgObj->SetActive(false);
}

void CommunityUI_FriendSearchPanel_New::Close() {
    UIBase::Close();
    // The creator has to release its rows before it is destroyed. Clearing searchData as well
    // keeps the next Open from bringing back the old result.
    if (itemCreator) itemCreator->Release();
    itemCreator.reset();
    searchData.reset();
}

// Three cases: no search or no creator draws nothing, a result with an id draws one row, and a
// result with an empty id shows the notice. The notice case closes no rows itself;
// RequestSearchFriend has done that before sending.
void CommunityUI_FriendSearchPanel_New::UpdateUI() {
    if (!searchData || !itemCreator) return;
    if (!searchData->id.empty()) {
        itemCreator->UpdateItems(1, [this](int, Ref<CommunityUI_FriendSearchInfoItem_New> row) {
            // The order matters: Draw needs the data, and the row's Open does nothing while it has
            // none. The row gets its own copy of the result, so clearing searchData later does not
            // empty it.
            row->SetData(this, *searchData);
            row->UpdateUI();
            row->Open();
        });
        return;
    }
    noticeMsgObj->SetActive(true);
    // A notice is one of the game's texts, never the player's words, but a found nickname is; both show literally.
    noticeText->SetText(notice);
}

void CommunityUI_FriendSearchPanel_New::CloseAllItem() {
    if (itemCreator) itemCreator->CloseAllItems();
}

void CommunityUI_FriendSearchPanel_New::RequestSearchFriend() {
    if (NetworkManager::IsRequesting()) {
        return Log::Info("{0}, NetworkManager is requesting..", "CommunityUI_FriendSearchPanel_New");
    }
    // Copied before the chain starts, so what is typed while the request waits does not change the
    // search. The text is sent as entered, with no trimming, and an empty field is answered with a
    // message instead of a request.
    const std::string nickname = inputField->Text();
    if (nickname.empty()) return ForwardCanvasHelper::ShowMessageByTextNo("00087", 1);
    // The old row and the old notice go before the request is sent, since UpdateUI afterwards
    // shows one of the two and does not hide the other.
    CloseAllItem();
    noticeMsgObj->SetActive(false);
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA([nickname] {
        OpenRequestWait();
        Client()->RequestSearchFriends(MyId(), nickname);
    });
    hub->EnqueueNA([this] {
        CloseRequestWait();
        // The field is emptied before the result is drawn. A change of text closes the rows, so in
        // the opposite order the player just found could vanish at once.
        inputField->SetText("");
        UpdateUI();
    });
    hub->InvokeNA();
}

// --- What the rows share.

void FriendRequestRowBase::Describe(Fields& fields) {
    // All of these are optional because the derived rows may have different layouts. Draw, OnWake
    // and ShowRow therefore test each one before using it.
    UIBase::Describe(fields);
    fields.Optional("mainCardImage", mainCardImage);
    fields.Optional("nickNameText", nickNameText);
    fields.Optional("rankScore", rankScore);
    fields.Optional("rankItemUI", rankItemUI);
    fields.Optional("infoPopupOpenBtn", infoPopupOpenBtn);
    fields.Optional("itemAnimator", itemAnimator);
}

// Derived rows must call this from their own OnWake, or the profile button has no handler. An
// animator that the layout does not name is looked up on the row.
void FriendRequestRowBase::OnWake() {
    if (!itemAnimator) itemAnimator = FindComponent<Animator>();
    if (!infoPopupOpenBtn) return;
    infoPopupOpenBtn->OnClickEvent.Add(this, [this] {
        // The id is read at the tap and not at wake-up, because the same row is given other
        // players as the list changes. A drag, or a row without data, opens nothing.
        const std::string id = RowId();
        if (isScroll || id.empty()) return;
        const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
        const Ref<InfoPopUpUI> profile = lobby ? lobby->InfoPopUp() : nullptr;
        if (!profile) return;
        // The profile must know whose it is before it opens.
        profile->SetUserID(id);
        profile->Open();
    });
}

void FriendRequestRowBase::ShowRow() {
    // A row that shows already is only redrawn: a refresh of the list must not make every row fade in again.
    const bool shown = GetObject()->IsActiveInHierarchy();
    // Opening makes the row active, so its earlier state had to be read before this call; read
    // afterwards, it would say shown every time and the animation would not play.
    UIBase::Open();
    if (itemAnimator && !shown) itemAnimator->Trigger("Open");
}

void FriendRequestRowBase::ResetTrigger() {
    if (!itemAnimator) return;
    itemAnimator->ClearTrigger("Open");
    itemAnimator->ClearTrigger("Close");
}

void FriendRequestRowBase::OnBeginDrag(const PointerEvent& event) {
    // Stays set after the drag ends, because the click may arrive only then. The next press clears
    // it in OnPointerDown.
    isScroll = true;
    // The row takes the drag events itself, so without passing them on the list would not scroll
    // when a finger starts on a row. The same holds for the two handlers below.
    if (const auto scroll = GetObject()->FindInParents<ScrollRectChild>()) scroll->OnBeginDrag(event);
}

void FriendRequestRowBase::OnDrag(const PointerEvent& event) {
    if (const auto scroll = GetObject()->FindInParents<ScrollRectChild>()) scroll->OnDrag(event);
}

void FriendRequestRowBase::OnEndDrag(const PointerEvent& event) {
    if (const auto scroll = GetObject()->FindInParents<ScrollRectChild>()) scroll->OnEndDrag(event);
}

// Takes plain values instead of a record, as found players and requests are stored in different
// types with differently named card fields.
void FriendRequestRowBase::Draw(const std::string& mainCard, const std::string& nickname, int score) {
    if (mainCardImage) mainCardImage->SetSprite(ResourceManager::Instance().GetCardImageSprite(mainCard));
    if (nickNameText) nickNameText->SetText(nickname);
    if (rankScore) rankScore->SetText(std::to_string(score));
    if (rankItemUI) {
        rankItemUI->SetData(score, -1);
        rankItemUI->UpdateUI();
        rankItemUI->Open();
    }
}

// Shared by all row buttons that change a friendship. The command is a plain function pointer, so
// the lambdas passed in can't capture anything and get both ids as arguments. The status travels
// as an int and is cast back when the message is sent.
void FriendRequestRowBase::SendAnswer(std::string_view registryName,
                                      void (*command)(const std::string&, const std::string&), int friendshipStatus,
                                      std::function<void()> after) {
    if (NetworkManager::IsRequesting()) return Log::Info("{0}, NetworkManager is requesting..", registryName);
    // Fixed here for the whole chain. By the time the step runs the row may have been closed or
    // given another player, and the command must still concern the one who was tapped.
    const std::string friendId = RowId();
    if (friendId.empty()) return Log::Info("{0} : {1}, TargetItem is null reference.", registryName, "SendAnswer");
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA([self = Ref(this), name = std::string(registryName), command, friendshipStatus, friendId] {
        OpenRequestWait();
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        // Registered before the command goes out, so that the row can already be found when the
        // reply is handled. A row that is gone by now is left out, but the command is still sent.
        if (self) hub->AddObjForRequestProcessing(name, self);
        command(MyId(), friendId);
        // Told at once; the backend passes it on once the command has stored the change.
        hub->LoginRequester()->RequestFriendship(MyId(), friendId,
                                                 static_cast<EFriendshipStatusType>(friendshipStatus));
    });
    hub->EnqueueNA([after = std::move(after)] {
        // The wait screen closes first, then the caller's own work runs. That work has to check
        // its row again, since the row may have disappeared during the request.
        CloseRequestWait();
        after();
    });
    hub->InvokeNA();
}

// --- A found player.

void CommunityUI_FriendSearchInfoItem_New::Describe(Fields& fields) {
    FriendRequestRowBase::Describe(fields);
    fields.Required("sendRequestBtn", sendRequestBtn);
}

void CommunityUI_FriendSearchInfoItem_New::OnWake() {
    FriendRequestRowBase::OnWake();
    sendRequestBtn->OnClickEvent.Add(this, [this] {
        // A press that became a scroll ends here. The other rows guard their buttons in the same
        // way.
        if (!isScroll) RequestAddFriend();
    });
}

void CommunityUI_FriendSearchInfoItem_New::SetData(Ref<CommunityUI_FriendSearchPanel_New> panel,
                                                   FriendSearchData found) {
    targetUI = panel;
    data = std::move(found);
}

void CommunityUI_FriendSearchInfoItem_New::Open() {
    // A row without a player stays hidden, so SetData has to come before Open.
    if (data) ShowRow();
}

void CommunityUI_FriendSearchInfoItem_New::Close() {
    // With the player gone RowId is empty, so a late tap neither opens a profile nor sends a
    // request.
    data.reset();
    UIBase::Close();
}

void CommunityUI_FriendSearchInfoItem_New::UpdateUI() {
    if (data) Draw(data->mainCardNo, data->nickname, data->rankScore);
}

void CommunityUI_FriendSearchInfoItem_New::RequestAddFriend() {
    SendAnswer(
        "CommunityUI_FriendSearchInfoItem",
        [](const std::string& id, const std::string& friendId) { Client()->RequestAddFriendReq(id, friendId); },
        static_cast<int>(EFriendshipStatusType::ADD),
        [self = Ref(this)] {
            // The row closes whenever the chain gets this far. Unlike the rows of requests, it
            // waits for no confirmation flag.
            if (self) self->Close();
        });
}

// --- The received requests.

void CommunityUI_RequestedFriendPanel::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("contentRtf", contentRtf);
    fields.Required("itemTemplate", itemTemplate);
}

void CommunityUI_RequestedFriendPanel::SetData(const std::vector<FriendData::S2CData>& requests) {
    // Replaces the whole list. Rows on screen hold on to their old records until UpdateUI gives
    // them new ones.
    requestedDatas = Records(requests);
}

void CommunityUI_RequestedFriendPanel::Open() {
    UIBase::Open();
    // This panel has no Close of its own, so the creator made here is kept and used again at later
    // openings; only its rows are closed when the panel is disabled.
    if (!itemCreator) {
        itemCreator.emplace();
        itemCreator->SetData(contentRtf, itemTemplate);
    }
    UpdateUI();
}

void CommunityUI_RequestedFriendPanel::UpdateUI() {
    if (!itemCreator) return;
    // Rows of requests that are gone must not stay with live buttons.
    itemCreator->UpdateItems(static_cast<int>(requestedDatas.size()),
                             [this](int index, Ref<CommunityUI_FriendRequestedInfoItem> row) {
                                 // Row and record are matched by position at the time of the
                                 // redraw. With three requests, erasing the first moves the second
                                 // record to row 0, which is why a row must not be taken as tied
                                 // to one request.
                                 row->SetData(this, requestedDatas[index]);
                                 row->UpdateUI();
                                 row->Open();
                             });
}

void CommunityUI_RequestedFriendPanel::CloseAllItem() {
    if (itemCreator) itemCreator->CloseAllItems();
}

void CommunityUI_RequestedFriendPanel::RemoveItem(const std::string& id) {
    // Removes each record with this id, and does nothing if there is none. The rows stay as they
    // are until UpdateUI.
    std::erase_if(requestedDatas, [&](const auto& request) { return request->id == id; });
}

// --- The sent requests.

void CommunityUI_RequestingPanel::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("contentRtf", contentRtf);
    fields.Required("itemTemplate", itemTemplate);
}

void CommunityUI_RequestingPanel::MakeCreator() {
    // Called both at wake-up and at each opening, so an existing creator must be kept; replacing
    // it would lose track of the rows it made.
    if (itemCreator) return;
    itemCreator.emplace();
    itemCreator->SetData(contentRtf, itemTemplate);
}

void CommunityUI_RequestingPanel::SetData(const std::vector<FriendData::S2CData>& requests) {
    requestingDatas = Records(requests);
}

void CommunityUI_RequestingPanel::Open() {
    UIBase::Open();
    MakeCreator();
    UpdateUI();
}

void CommunityUI_RequestingPanel::Close() {
    // Unlike the panel of received requests, this one gives up its creator on closing. The records
    // stay, so a new Open can draw them without another request.
    ClearItem();
    UIBase::Close();
}

void CommunityUI_RequestingPanel::UpdateUI() {
    if (!itemCreator) return;
    itemCreator->UpdateItems(static_cast<int>(requestingDatas.size()),
                             [this](int index, Ref<CommunityUI_FriendRequestingInfoItem> row) {
                                 row->SetData(this, requestingDatas[index]);
                                 row->UpdateUI();
                                 row->Open();
                             });
}

void CommunityUI_RequestingPanel::RemoveItem(const std::string& id) {
    // Only the list changes here; the row of a cancelled request goes away with the next UpdateUI.
    std::erase_if(requestingDatas, [&](const auto& request) { return request->id == id; });
}

void CommunityUI_RequestingPanel::ClearItem() {
    // Releases first and resets second, as the reset destroys the object that knows the rows.
    // Afterwards UpdateUI does nothing until MakeCreator runs again.
    if (itemCreator) itemCreator->Release();
    itemCreator.reset();
}

// --- A received request.

void CommunityUI_FriendRequestedInfoItem::Describe(Fields& fields) {
    FriendRequestRowBase::Describe(fields);
    fields.Required("applyRequestBtn", applyRequestBtn);
    fields.Required("denyRequestBtn", denyRequestBtn);
}

void CommunityUI_FriendRequestedInfoItem::OnWake() {
    // The base hooks up the profile button; the two answers are added here.
    FriendRequestRowBase::OnWake();
    applyRequestBtn->OnClickEvent.Add(this, [this] {
        if (!isScroll) ApplyRequestedFriend();
    });
    denyRequestBtn->OnClickEvent.Add(this, [this] {
        if (!isScroll) DenyRequestedFriend();
    });
}

void CommunityUI_FriendRequestedInfoItem::SetData(Ref<CommunityUI_RequestedFriendPanel> panel,
                                                  std::shared_ptr<FriendData> request) {
    targetUI = panel;
    // The record is shared with the panel and not copied.
    data = std::move(request);
}

void CommunityUI_FriendRequestedInfoItem::Open() {
    if (data) ShowRow();
}

void CommunityUI_FriendRequestedInfoItem::Close() {
    data.reset();
    UIBase::Close();
}

void CommunityUI_FriendRequestedInfoItem::UpdateUI() {
    if (data) Draw(data->mainCard, data->nickname, data->rankScore);
}

void CommunityUI_FriendRequestedInfoItem::Answer(void (*command)(const std::string&, const std::string&),
                                                 int friendshipStatus) {
    // The reply has already redrawn the panel from the new list, so the row that sent the answer may show another
    // request by now: the panel is drawn again rather than this row closed.
    SendAnswer("CommunityUI_FriendRequestedInfoItem", command, friendshipStatus, [self = Ref(this)] {
        // Redraws only after RequestFriendResult has reported true. The flag is cleared at once,
        // because the row is reused and an old confirmation must not count for its next answer.
        if (!self || !self->result) return;
        self->result = false;
        if (self->targetUI) self->targetUI->UpdateUI();
    });
}

void CommunityUI_FriendRequestedInfoItem::ApplyRequestedFriend() {
    // Accepting and refusing differ only in the command and in the status told to the other
    // player; the rest of the chain is the same.
    Answer([](const std::string& id, const std::string& friendId) { Client()->RequestAcceptFriendReq(id, friendId); },
           static_cast<int>(EFriendshipStatusType::ACCEPT));
}

void CommunityUI_FriendRequestedInfoItem::DenyRequestedFriend() {
    Answer([](const std::string& id, const std::string& friendId) { Client()->RequestDenyFriendReq(id, friendId); },
           static_cast<int>(EFriendshipStatusType::REFUSE));
}

// --- A sent request.

void CommunityUI_FriendRequestingInfoItem::Describe(Fields& fields) {
    FriendRequestRowBase::Describe(fields);
    fields.Required("cancelRequestBtn", cancelRequestBtn);
}

void CommunityUI_FriendRequestingInfoItem::OnWake() {
    FriendRequestRowBase::OnWake();
    cancelRequestBtn->OnClickEvent.Add(this, [this] {
        if (!isScroll) CancelRequestFriend();
    });
}

void CommunityUI_FriendRequestingInfoItem::SetData(Ref<CommunityUI_RequestingPanel> panel,
                                                   std::shared_ptr<FriendData> request) {
    targetUI = panel;
    data = std::move(request);
}

void CommunityUI_FriendRequestingInfoItem::Open() {
    if (data) ShowRow();
}

void CommunityUI_FriendRequestingInfoItem::Close() {
    data.reset();
    UIBase::Close();
}

void CommunityUI_FriendRequestingInfoItem::UpdateUI() {
    if (!data) return;
    Log::Info("################Data MainCardNo : {0}", data->mainCard);
    Draw(data->mainCard, data->nickname, data->rankScore);
}

// Withdraws a request that the player sent. It has a command of its own, but the status passed on
// is REFUSE, the same as when a received request is turned down.
void CommunityUI_FriendRequestingInfoItem::CancelRequestFriend() {
    SendAnswer(
        "CommunityUI_FriendRequestingInfoItem",
        [](const std::string& id, const std::string& friendId) { Client()->RequestCancelFriendReq(id, friendId); },
        static_cast<int>(EFriendshipStatusType::REFUSE),
        [self = Ref(this)] {
            // The same one-time flag as in the row of a received request: without a confirmation
            // the list is left alone, and with one the whole panel is redrawn from its stored
            // records.
            if (!self || !self->isConfirmed) return;
            self->isConfirmed = false;
            if (self->targetUI) self->targetUI->UpdateUI();
        });
}

}  // namespace duelgate
