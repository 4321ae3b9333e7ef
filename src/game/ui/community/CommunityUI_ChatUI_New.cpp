/*
 * Runs the chat window for one friend and draws one list: the stored conversation, then the
 * player's entries that still wait for their echo. SetFriendInfo and SetData come before Open,
 * which reads what they set. A sent line or emoticon joins the waiting entries, goes to the login
 * channel, and is dropped by Reconcile once the conversation holds it. An invitation waits in the
 * same list but is also held in matchRequestingData, and after the backend confirms it Close is
 * refused until the invitation ends. Scrolling is only requested through isInitScroll; WatchLayout
 * carries it out when the content height changes.
 */
#include "game/ui/community/CommunityUI_ChatUI_New.h"

#include "game/assets/ResourceHelper.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/community/CommunityUI_ChatItems.h"
#include "game/ui/community/CommunityUI_EmoticonCollect.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/InputBroadcaster.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/WordMask.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace duelgate {

REGISTER_COMPONENT(CommunityUI_ChatUI_New);

namespace {

// The pointer leads into the lobby data manager and owns nothing. It is null when there is no
// manager, so callers test it and use it at once instead of keeping it.
FriendChatDataManager* ChatStore() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    return store ? &store->MyFriendChatDataMg() : nullptr;
}

// Null when there is no NetworkManager; the senders test it before use.
Ref<SocketIOManager_Login> Channel() {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    return hub ? hub->LoginRequester() : nullptr;
}

void Toast(std::string_view textNo) {
    ForwardCanvasHelper::ShowMessageByTextNo(textNo, 1);
}

// ConfirmedDatas returns a reference, so its case without a group needs a vector that outlives the
// call.
const std::vector<CommunityUI_ChatUI_New::Entry> kNoEntries;

}  // namespace

// The optional fields are images that are touched only through Grey, which accepts null. The
// required ones are used without a null check, so a field that moves to Optional needs such checks
// added.
void CommunityUI_ChatUI_New::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("titleText", titleText);
    fields.Required("m_CloseBtn", m_CloseBtn);
    fields.Optional("closeBtnImage", closeBtnImage);
    fields.Required("m_MatchBtn", m_MatchBtn);
    fields.Optional("matchBtnImage", matchBtnImage);
    fields.Required("m_SendBtn", m_SendBtn);
    fields.Optional("sendBtnImage", sendBtnImage);
    fields.Required("m_EmoticonBtn", m_EmoticonBtn);
    fields.Optional("emoticonBtnImage", emoticonBtnImage);
    fields.Required("inputField", inputField);
    fields.Optional("inputFieldImage", inputFieldImage);
    fields.Required("scrollRect", scrollRect);
    fields.Required("contentRtf", contentRtf);
    fields.Required("itemTemplate", itemTemplate);
    fields.Required("emoticonCollect", emoticonCollect);
}

void CommunityUI_ChatUI_New::OnWake() {
    // Submit prefers a picked emoticon to the typed text, so typing puts an open picker away.
    inputField->onChanged.Add(this, [this](const std::string&) {
        if (emoticonCollect->isOpen) EmoticonCollectClose();
    });
    inputField->onSubmit.Add(this, [this](const std::string&) { Submit(); });
    // The pattern is copied here and not read from the store again, so SendMessage masks with the
    // words known at this moment.
    if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) prohibitWords = store->prohibitedWord;
    m_CloseBtn->OnClickEvent.Add(this, [this] { Close(); });
    m_SendBtn->OnClickEvent.Add(this, &CommunityUI_ChatUI_New::Submit);
    m_MatchBtn->OnClickEvent.Add(this, &CommunityUI_ChatUI_New::RequestFriendMatch);
    m_EmoticonBtn->OnClickEvent.Add(this, &CommunityUI_ChatUI_New::OnEmoticonButton);
    isOpen = false;
}

// Records the current content height as the baseline and asks for a scroll, so the first height
// change after enabling moves the list. The return listener and the layout routine started here
// are both undone in OnDisable.
void CommunityUI_ChatUI_New::OnEnable() {
    prevHeight = contentRtf->Height();
    // The return action goes through Close, so it meets the same refusals as the close button.
    InputBroadcaster::Instance()->PushReturnActionListener(this, [self = Ref(this)] {
        if (self) self->Close();
    });
    layoutWatcher = StartRoutine(WatchLayout());
    isInitScroll = true;
    emoticonCollect->ResetSelection();
}

void CommunityUI_ChatUI_New::OnDisable() {
    InputBroadcaster::PopReturnActionListener(this);
    layoutWatcher.Stop();
}

// Waits for the content height to change before it scrolls, because new cells alter the height
// only after UpdateUI has filled them. The loop has no exit of its own; OnDisable stops it through
// layoutWatcher.
Routine CommunityUI_ChatUI_New::WatchLayout() {
    while (true) {
        co_await EndOfFrame();
        const float height = contentRtf->Height();
        // A height change without a scroll request leaves prevHeight alone. If the content grows
        // from 400 to 460 unrequested, prevHeight stays 400, and a later request scrolls at the
        // next end of frame without further growth.
        if (height == prevHeight || !isInitScroll) continue;
        prevHeight = height;
        scrollRect->SetNormalizedPosition({0, 0});
        isInitScroll = false;
    }
}

// An index of -1 means that no emoticon is picked, so the typed text is sent. Otherwise the
// emoticon goes out and the text stays in the field.
void CommunityUI_ChatUI_New::Submit() {
    if (emoticonCollect->selectedEmoticonIdx == -1) return SendMessage();
    SendEmoticon();
}

void CommunityUI_ChatUI_New::SetFriendInfo(std::string id, std::string nickname) {
    friendId = std::move(id);
    friendNickname = std::move(nickname);
}

// Starts prevConfirmCount at the size of the existing history, so Reconcile looks only at entries
// that arrive later. Starting at 0 would let an old "hi" remove a new "hi" that still waits for
// its echo.
void CommunityUI_ChatUI_New::SetData(std::shared_ptr<ChatGroupData> group, const std::string& name) {
    groupData = std::move(group);
    xmlName = name;
    prevConfirmCount = groupData ? static_cast<int>(groupData->chatDatas.size()) : 0;
}

const std::vector<CommunityUI_ChatUI_New::Entry>& CommunityUI_ChatUI_New::ConfirmedDatas() const {
    return groupData ? groupData->chatDatas : kNoEntries;
}

// Friendship is looked up here and kept until the next Open, so the locks and send checks do not
// follow a change made while the window is showing. openedAsUnread decides whether Close saves the
// conversation and updates its chat info.
void CommunityUI_ChatUI_New::Open(bool openedAsUnread) {
    UIBase::Open();
    isUpdated = openedAsUnread;
    isInitScroll = true;
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    isStillFriend = store && groupData && store->IsStillFriend(groupData->friendId);
    if (store && groupData && !groupData->chatDatas.empty() && store->UserClientInfos().isLoaded()) {
        store->UserClientInfos().UpdateOneFriendChatInfo(xmlName, false);
    }
    // Close resets the creator, so each opening after a Close builds a new one.
    if (!itemCreator) {
        itemCreator.emplace();
        itemCreator->SetData(contentRtf, itemTemplate);
    }
    // The friend's nickname is theirs to choose, so it shows as it stands.
    titleText->SetText(friendNickname);
    // Must be set before UpdateUI, which fills no cells while isOpen is false.
    isOpen = true;
    UpdateUI();
}

// Opens as already read and raises the lobby's popup flag, which Close lowers again.
void CommunityUI_ChatUI_New::Open() {
    Open(false);
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        lobby->SetOpenPopUpUI(true);
    }
}

// Passing false also cancels a scroll that was requested but not yet carried out.
void CommunityUI_ChatUI_New::UpdateUI(bool scrollToNewest) {
    isInitScroll = scrollToNewest;
    UpdateUI();
}

// Goes through the entries that arrived since the last count and removes at most one waiting entry
// for each. With "hi" waiting twice, the first echo removes the older one and the second echo the
// other. It must run before UpdateUI moves prevConfirmCount forward, or there would be no new
// entries to look at.
void CommunityUI_ChatUI_New::Reconcile() {
    const std::vector<Entry>& confirmed = ConfirmedDatas();
    for (int index = prevConfirmCount; index < static_cast<int>(confirmed.size()); ++index) {
        const Entry& arrived = confirmed[index];
        const auto match = std::ranges::find_if(requestingFriendChatDatas, [&](const Entry& pending) {
            // An invitation is not compared by content: it counts as arrived once
            // matchRequestingData carries the guid from the backend.
            if (pending->dataType == EChatDataType::MatchRequesting) {
                return matchRequestingData && !matchRequestingData->msgJson.empty();
            }
            return pending->msgJson == arrived->msgJson;
        });
        if (match != requestingFriendChatDatas.end()) requestingFriendChatDatas.erase(match);
    }
}

// Reconciles and recounts even while the window is hidden, so the counts are right when it is next
// drawn; only filling the cells, greying the close button and the forced resize need an open,
// active window.
void CommunityUI_ChatUI_New::UpdateUI() {
    if (isStillFriend) {
        UnlockAllBtn();
    } else {
        LockAllBtn();
    }
    Reconcile();
    const std::vector<Entry>& confirmed = ConfirmedDatas();
    prevConfirmCount = static_cast<int>(confirmed.size());
    currCount = prevConfirmCount + static_cast<int>(requestingFriendChatDatas.size());
    if (!IsActiveInHierarchy() || !isOpen || !itemCreator) return;
    itemCreator->UpdateItems(currCount, [this, &confirmed](int index, Ref<CommunityItemBase> cell) {
        // Waiting entries follow the stored ones. With 3 stored and 2 waiting, currCount is 5, and
        // index 3 shows waiting entry 0.
        const Entry& entry =
            index < prevConfirmCount ? confirmed[index] : requestingFriendChatDatas[index - prevConfirmCount];
        cell->SetData(this, entry);
        cell->UpdateUI();
        cell->Open();
    });
    Grey(closeBtnImage, isRequestedFriendMatch);
    // One-shot request from ActiveForceResize. It resizes the cells of stored entries only, and
    // asks for a scroll because the new sizes can change the content height.
    if (isForceResize) {
        isInitScroll = true;
        for (int index = 0; index < prevConfirmCount; ++index) {
            const Ref<CommunityItemBase> cell = itemCreator->GetItem(index);
            if (cell && cell->Item()) cell->Item()->ForceResize();
        }
        isForceResize = false;
    }
}

// Builds an entry from the player to the current friend, dated by the local time manager. The
// nickname is empty when the user data is absent, and an invitation carries no main card number.
CommunityUI_ChatUI_New::Entry CommunityUI_ChatUI_New::NewOwnEntry(EChatDataType type, std::string message) const {
    UserInfo& user = UserInfo::Instance();
    auto entry = std::make_shared<FriendChatData>();
    entry->dataType = type;
    entry->msgJson = std::move(message);
    entry->senderId = user.Id;
    entry->senderNickname = user.GetUserInfoData() ? user.GetUserInfoData()->Nickname : std::string();
    if (type != EChatDataType::MatchRequesting) entry->senderMainNo = user.MainCardNo();
    entry->recverId = friendId;
    entry->recverNickname = friendNickname;
    entry->sendDate = TimeManager::Today();
    return entry;
}

std::string CommunityUI_ChatUI_New::Word2Star(const std::smatch& match) {
    return WordMask::Stars(match);
}

std::string CommunityUI_ChatUI_New::Mask(const std::string& line, const std::string& pattern) {
    return WordMask::Mask(line, pattern);
}

// Sends the typed line. With no text, no friend id or 10 entries waiting it returns silently; a
// former friend gets a message. In each of these cases the text stays in the field.
void CommunityUI_ChatUI_New::SendMessage() {
    const std::string text = inputField->Text();
    if (text.empty() || friendId.empty() || static_cast<int>(requestingFriendChatDatas.size()) >= kMaximumPending) {
        return;
    }
    if (!isStillFriend) return Toast("00053");
    const std::string masked = Mask(text, prohibitWords);
    // The waiting entry holds the masked text, the same string that is sent, because Reconcile
    // recognises the echo by equal msgJson. Storing the raw text would leave a masked line
    // waiting.
    requestingFriendChatDatas.push_back(NewOwnEntry(EChatDataType::MyChattingMsg, masked));
    UpdateUI();
    isInitScroll = true;
    if (const Ref<SocketIOManager_Login> channel = Channel()) {
        channel->SendMessageToFriend(UserInfo::Instance().Id, friendId, masked);
    }
    inputField->SetText("");
}

// Reached from Submit, from the emoticon button and from a second tap on a cell, so it repeats the
// checks itself. An emoticon the player does not own can be selected for preview but is turned
// away here.
void CommunityUI_ChatUI_New::SendEmoticon() {
    const int index = emoticonCollect->selectedEmoticonIdx;
    if (index == -1 || static_cast<int>(requestingFriendChatDatas.size()) >= kMaximumPending || !isStillFriend) return;
    const EmoticonInventory::Record emoticon = emoticonCollect->TryGetEmoticonInfo(index);
    if (!emoticon || !emoticon->hasItem) return;
    isInitScroll = true;
    requestingFriendChatDatas.push_back(NewOwnEntry(EChatDataType::MyEmoticonMsg, emoticon->itemNo));
    UpdateUI();
    if (const Ref<SocketIOManager_Login> channel = Channel()) {
        channel->SendEmoticonToFriend(UserInfo::Instance().Id, friendId, emoticon->itemNo);
    }
    EmoticonCollectClose();
}

// The button has three uses: it sends when the open picker has a selection, closes the picker when
// nothing is picked, and opens it when it is closed.
void CommunityUI_ChatUI_New::OnEmoticonButton() {
    if (!isStillFriend) return Toast("00053");
    if (emoticonCollect->isOpen && emoticonCollect->selectedEmoticonIdx != -1) return SendEmoticon();
    if (emoticonCollect->isOpen) return EmoticonCollectClose();
    EmoticonCollectOpen();
}

void CommunityUI_ChatUI_New::EmoticonCollectOpen() {
    emoticonCollect->Open();
}

void CommunityUI_ChatUI_New::EmoticonCollectClose() {
    emoticonCollect->Close();
}

// Asks only the stored conversation. An invitation that still waits for the backend's answer is
// not seen here, so RequestFriendMatch checks matchRequestingData separately.
bool CommunityUI_ChatUI_New::isRequestingFriendMatch() const {
    return groupData && groupData->HaveMatchingData();
}

void CommunityUI_ChatUI_New::RequestFriendMatch() {
    if (LobbyManager::IsMatchmaking()) return;
    if (!isStillFriend) return Toast("00053");
    UserInfo& user = UserInfo::Instance();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (store && store->isBugDeck(user.GetCurrentDeck())) return Toast("00073");
    if (!user.GetCurrentDeck().isFilled()) return Toast("00046");
    if (isRequestingFriendMatch()) return Toast("00345");
    // An empty msgJson marks an invitation whose result has not come yet; the result handler fills
    // in the guid.
    if (matchRequestingData && matchRequestingData->msgJson.empty()) return Toast("00032");
    if (friendId.empty()) return Log::Error("{0} : {1}, no friend", "CommunityUI_ChatUI_New", "RequestFriendMatch");

    matchRequestingData = NewOwnEntry(EChatDataType::MatchRequesting, "");
    // The list and matchRequestingData share one object, so the guid written later shows in both,
    // and std::erase can find the entry by pointer.
    requestingFriendChatDatas.push_back(matchRequestingData);
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // The friend id is captured by value, because Close clears the member.
    hub->EnqueueNA([self = Ref(this), friend_ = friendId] {
        OpenRequestWait();
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        hub->AddObjForRequestProcessing(std::string(kRegistryName), self);
        hub->LoginRequester()->RequestFriendMatch(UserInfo::Instance().Id, friend_);
    });
    hub->EnqueueNA([] { CloseRequestWait(); });
    hub->InvokeNA();
}

// Handles the backend's answer. Success without an invitation in hand is logged and treated as a
// failure. When result is true and an invitation is waiting, response must hold a value, as it is
// read directly.
void CommunityUI_ChatUI_New::RequestFriendMatchResult(bool result, std::optional<RequestFriendMatchResponse> response) {
    if (result && !matchRequestingData) {
        Log::Error("{0} : {1}, no invitation of its own", "CommunityUI_ChatUI_New", "RequestFriendMatchResult");
        result = false;
    }
    if (!result) {
        ClearMatchingData();
        matchResultData.reset();
        return;
    }
    matchResultData = response;
    // Filling in the guid before UpdateUI lets Reconcile replace the waiting invitation with the
    // stored one added below.
    matchRequestingData->msgJson = response->guid;
    matchRequestingData->guid = response->guid;
    matchRequestingData->sendDate = response->sendDate;
    isRequestedFriendMatch = true;
    if (FriendChatDataManager* chats = ChatStore()) chats->AddData(*matchRequestingData);
    // UpdateUI returns before its own greying when the window is hidden, so the button is greyed
    // here as well.
    Grey(closeBtnImage, true);
    UpdateUI();
}

// Ends an invitation. The player's own leaves the waiting list and, if it had received a guid, the
// store too; without one, every invitation in the stored conversation is cleared. Either way Close
// is no longer held back by this invitation.
void CommunityUI_ChatUI_New::RequestFriendMatchResult() {
    FriendChatDataManager* chats = ChatStore();
    if (matchRequestingData) {
        isRequestedFriendMatch = false;
        std::erase(requestingFriendChatDatas, matchRequestingData);
        if (chats && !matchRequestingData->msgJson.empty()) chats->ClearMatchRequest(matchRequestingData->msgJson);
        matchRequestingData.reset();
    } else if (groupData && chats) {
        // The guids are copied first, so ClearMatchRequest is not called while chatDatas is being
        // walked.
        std::vector<std::string> guids;
        for (const Entry& entry : groupData->chatDatas) {
            if (entry->dataType == EChatDataType::MatchRequesting) guids.push_back(entry->msgJson);
        }
        for (const std::string& guid : guids) chats->ClearMatchRequest(guid);
    }
    UpdateUI();
}

void CommunityUI_ChatUI_New::ClearMatchingData() {
    if (matchRequestingData) std::erase(requestingFriendChatDatas, matchRequestingData);
    isRequestedFriendMatch = false;
    matchRequestingData.reset();
    UpdateUI();
}

// Refuses while a network request runs or a confirmed invitation is open. Otherwise it deletes an
// empty conversation or saves an updated one, reports the last chat date as read, and then clears
// the window's state.
void CommunityUI_ChatUI_New::Close() {
    if (NetworkManager::IsRequesting())
        return Log::Info("{0} : {1}, NetworkManager is requesting..", "CommunityUI_ChatUI_New", "Close");
    if (isRequestedFriendMatch) return Toast("00458");
    FriendChatDataManager* chats = ChatStore();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (chats && groupData) {
        if (groupData->chatDatas.empty() && !friendId.empty()) {
            chats->DeleteChatGroup(friendId);
        } else if (isUpdated) {
            chats->Save();
            if (store && store->UserClientInfos().isLoaded())
                store->UserClientInfos().UpdateOneFriendChatInfo(xmlName, true);
        }
    }
    if (store && store->UserClientInfos().isLoaded()) {
        store->UserClientInfos().UpdateUserInfo(EUserInfoType::FRIEND_CHAT_INFO, true);
    }
    if (groupData) {
        const std::string lastDate = groupData->GetLastChatDate();
        if (!lastDate.empty()) {
            NetworkManager::Instance()->CommonRequester()->RequestSetLastReadDate(UserInfo::Instance().Id,
                                                                                  groupData->friendId, lastDate, false);
        }
    }
    // The ids are cleared only now, since the deletion and the chat info update above need them.
    isOpen = false;
    friendId.clear();
    friendNickname.clear();
    xmlName.clear();
    titleText->SetText("");
    if (itemCreator) itemCreator->Release();
    itemCreator.reset();
    // With isOpen false and the creator gone, the UpdateUI inside this call only settles locks and
    // counts and fills no cells.
    ClearMatchingData();
    requestingFriendChatDatas.clear();
    matchResultData.reset();
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        lobby->SetOpenPopUpUI(false);
    }
    UIBase::Close();
}

void CommunityUI_ChatUI_New::Grey(const Ref<Image>& image, bool isGrey) {
    if (image) image->SetMaterial(isGrey ? ResourceHelper::GetSpriteGrayScaleMaterial() : nullptr);
}

// Only the text field is really disabled. The buttons are greyed but still react, and their
// handlers check isStillFriend themselves. The close button is left out, so a locked chat can
// still be left.
void CommunityUI_ChatUI_New::LockAllBtn() {
    isLocked = true;
    inputField->SetInteractable(false);
    for (const Ref<Image>& image : {inputFieldImage, sendBtnImage, emoticonBtnImage, matchBtnImage}) Grey(image, true);
}

void CommunityUI_ChatUI_New::UnlockAllBtn() {
    isLocked = false;
    inputField->SetInteractable(true);
    for (const Ref<Image>& image : {inputFieldImage, sendBtnImage, emoticonBtnImage, matchBtnImage}) Grey(image, false);
}

}  // namespace duelgate
