/*
 * Fetches notices from the backend and shows them as a summary row and as a window of cells, and
 * opens queued rewards over that window. The panel asks for newer notices, then gives the shared
 * group to the row; a click on the row goes back through the panel to the window. The window fills
 * its cells from the group, and a cell spawns a pooled item to suit its notice's kind. The group
 * belongs to the lobby data manager, so a change to it shows after the next UpdateUI(). While the
 * window is enabled, three routines handle scrolling, rewards and overdue claims.
 */
#include "game/ui/community/CommunityUI_ZirInbox.h"

#include "game/assets/ObjectPool.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/backend/OpenTrophyOrBoxResponse.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/core/DateHelper.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/community/CommunityUI_ChatPage.h"
#include "game/ui/community/CommunityUI_ZirItems.h"
#include "game/ui/community/UIManager_Community.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/InputBroadcaster.h"
#include "game/ui/framework/InteractionPopUpUI_2.h"
#include "game/ui/framework/ScrollHelpers.h"
#include "game/ui/framework/UpdatedIconUI.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

REGISTER_COMPONENT(CommunityUI_ZirPanel);
REGISTER_COMPONENT(CommunityUI_ZirGroupItem);
REGISTER_COMPONENT(CommunityUI_ZirChatUI);
REGISTER_COMPONENT(ZirItemBase);

namespace {

// Hands out the group held by the lobby data manager, or null when there is no manager, so callers
// have to allow for null.
std::shared_ptr<ZirChatGroupData> Inbox() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    return store ? store->ZirChatDataMg().ZirChatGroup() : nullptr;
}

// Gives Notices() something lasting to refer to when no group is set; it returns a reference, and
// a temporary vector would dangle.
const std::vector<ZirChatGroupData::Notice> kNoNotices;

}  // namespace

// --- The row's panel.

void CommunityUI_ZirPanel::Describe(Fields& fields) {
    UIBase::Describe(fields);
    // The optional field is tested for null wherever the row uses it, while the two required ones
    // are dereferenced without a test.
    fields.Optional("scrollChild", scrollChild);
    fields.Required("zirChatUI", zirChatUI);
    fields.Required("groupItem", groupItem);
}

void CommunityUI_ZirPanel::Open() {
    UIBase::Open();
    RequestZirNotificationData();
}

void CommunityUI_ZirPanel::Close() {
    groupItem->Close();
    UIBase::Close();
}

void CommunityUI_ZirPanel::RequestZirNotificationData() {
    const auto inbox = Inbox();
    const auto last = inbox ? inbox->TryGetLastData() : nullptr;
    // The last kept notice marks where the fetch resumes. With no inbox or no notice, both the
    // guid and the date go out empty.
    RequestStackedZirNotificationData(last ? last->guid : "", last ? last->sendDate : "");
}

void CommunityUI_ZirPanel::RequestStackedZirNotificationData(std::string guid, std::string lastDate) {
    // A call made while another request runs is dropped, not postponed, and the row is not
    // refreshed by it either.
    if (NetworkManager::IsRequesting()) return;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // The step owns copies of both strings, because it may run after this method has returned.
    hub->EnqueueNA([guid, lastDate] {
        OpenRequestWait();
        NetworkManager::Instance()->CommonRequester()->RequestStackedZirNotificationData(UserInfo::Instance().Id, guid,
                                                                                         lastDate, true);
    });
    hub->EnqueueNA([self = Ref(this)] {
        // The wait display is closed outside the test of self, so it is taken down even when the
        // panel is gone.
        CloseRequestWait();
        if (self) self->UpdateUI();
    });
    hub->InvokeNA();
}

void CommunityUI_ZirPanel::UpdateUI() {
    // The group has to be set before UpdateUI(), which reads the last notice and the unseen count
    // from it. A null group is accepted and gives a row with the sender's name, no message and no
    // date.
    groupItem->SetData(this, Inbox());
    groupItem->UpdateUI();
    groupItem->Open();
}

// Does nothing while the window is showing, so an open inbox keeps its group and scroll position.
// Otherwise the group is set first, because Open(false) fills the cells from it at once. The bool
// overload leaves the lobby's pop-up flag alone, which Open() without arguments would set.
void CommunityUI_ZirPanel::OpenChatUI(const std::shared_ptr<ZirChatGroupData>& group) {
    if (zirChatUI->IsActiveInHierarchy()) {
        return Log::Info("{0} : {1}, Already opened or FriendId is null reference.", "CommunityUI_ZirPanel",
                         "OpenChatUI");
    }
    zirChatUI->SetData(group, group ? &group->chatDatas : nullptr);
    zirChatUI->Open(false);
}

// --- Zir's row.

void CommunityUI_ZirGroupItem::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("nickNameText", nickNameText);
    fields.Required("sendDateText", sendDateText);
    fields.Required("lastMessageText", lastMessageText);
    fields.Required("updatedCountGobj", updatedCountGobj);
    fields.Required("updatedCountText", updatedCountText);
}

void CommunityUI_ZirGroupItem::SetData(Ref<CommunityUI_ZirPanel> panel, std::shared_ptr<ZirChatGroupData> group) {
    targetUI = panel;
    data = std::move(group);
}

// Picks the time form when both dates fall in the same month, else the date form. The result is
// empty if either text does not parse, which leaves the row's date blank.
std::string CommunityUI_ZirGroupItem::DateLine(std::string_view sendDate, std::string_view now) {
    const auto sent = DateHelper::TryParseToDateTime(TimeManager::DateFormat, sendDate);
    const auto today = DateHelper::TryParseToDateTime(TimeManager::DateFormat, now);
    if (!sent || !today) return {};
    // Shown in local time, as the conversations beside it are; the months are compared as the backend sent them.
    const DateTime local = *sent + LocalOffsetAt(*sent);
    if (sent->Month() == today->Month()) {
        // A twelve-hour clock counted from 0: a local 15:07 gives hour 15 - 12 = 3 and prints
        // "03:07" after the second text, while 12:05 prints as "00:05".
        const int hour = local.Hour();
        return Format("{0} {1:D2}:{2:D2}", UIText(hour < 12 ? "00318" : "00319"), hour < 12 ? hour : hour - 12,
                      local.Minute());
    }
    return Format("{0}-{1}-{2}", local.Year(), local.Month(), local.Day());
}

// A null notice leaves the labels as they were; UpdateUI() blanks them itself in that case and
// does not come here.
void CommunityUI_ZirGroupItem::SetLabels(const ZirChatGroupData::Notice& notice) {
    if (!notice) return Log::Info("{0} : {1} data is null", "CommunityUI_ZirGroupItem", "SetLabels");
    switch (notice->dataType) {
        case EZirNoticationType::TYPE1:
        case EZirNoticationType::TYPE2: lastMessageText->SetText(UIText("00450")); break;
        case EZirNoticationType::TYPE3:
        case EZirNoticationType::SHOP_CASH:
        case EZirNoticationType::LIMITED_PACKAGE:
        case EZirNoticationType::TYPE5: lastMessageText->SetText(UIText("00451")); break;
        // A kind without a text still gets its name and date below, so the row stays usable with
        // an empty message.
        default:
            lastMessageText->SetText("");
            Log::Error("{0} : {1}, EChatDataType({2}) is not implemented.", "CommunityUI_ZirGroupItem", "SetLabels",
                       notice->dataType);
    }
    nickNameText->SetText(UIText("00353"));
    sendDateText->SetText(DateLine(notice->sendDate, TimeManager::Today()));
}

// Redraws the row from the group and recounts the unseen notices, so it has to run again after
// notices arrive, are removed or are viewed. The row does not watch the group by itself.
void CommunityUI_ZirGroupItem::UpdateUI() {
    const auto last = data ? data->TryGetLastData() : nullptr;
    if (last) {
        SetLabels(last);
    } else {
        lastMessageText->SetText("");
        sendDateText->SetText("");
        nickNameText->SetText(UIText("00353"));
    }
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // The count is taken against the viewed date saved under the group's xmlName. Without a group
    // or a manager it is 0, which hides the badge.
    updatedCount =
        data && store ? data->GetUpdatedCount(store->UserClientInfos().GetZirChatUpdatedDate(data->xmlName)) : 0;
    updatedCountGobj->SetActive(updatedCount > 0);
    updatedCountText->SetText(updatedCount > 0 ? std::to_string(updatedCount) : std::string());
}

// Clears the friend list's selection as soon as the row is pressed, and resets the drag flag so
// that a fresh press can count as a click.
void CommunityUI_ZirGroupItem::OnPointerDown(const PointerEvent&) {
    const Ref<UIManager_Community> community = UIManager_Community::Find();
    const Ref<CommunityUI_ChatPage_New> page = community ? community->MyChatPage() : nullptr;
    if (page && page->ChatListPanel()) page->ChatListPanel()->UnselectItem();
    isScroll = false;
}

// A click that arrives while a drag is in progress belongs to scrolling and must not open the
// inbox.
void CommunityUI_ZirGroupItem::OnPointerClick(const PointerEvent&) {
    if (isScroll) return;
    if (!data)
        return Log::Info("{0} : {1} , TargetData is null reference.({2})", "CommunityUI_ZirGroupItem", "OnPointerClick",
                         "");
    if (targetUI) targetUI->OpenChatUI(data);
}

// The row receives the drag events itself, so it passes them on to the scroll parent; without this
// the list could not be scrolled by dragging on the row.
void CommunityUI_ZirGroupItem::OnBeginDrag(const PointerEvent& event) {
    isScroll = true;
    if (targetUI && targetUI->ScrollChild()) targetUI->ScrollChild()->OnBeginDrag(event);
}

void CommunityUI_ZirGroupItem::OnDrag(const PointerEvent& event) {
    if (targetUI && targetUI->ScrollChild()) targetUI->ScrollChild()->OnDrag(event);
}

void CommunityUI_ZirGroupItem::OnEndDrag(const PointerEvent& event) {
    isScroll = false;
    if (targetUI && targetUI->ScrollChild()) targetUI->ScrollChild()->OnEndDrag(event);
}

// --- The inbox window.

void CommunityUI_ZirChatUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("background", background);
    fields.Required("parentScroll", parentScroll);
    fields.Required("contentRtf", contentRtf);
    fields.Optional("m_TitleTxt", m_TitleTxt);
    fields.Required("m_CloseBtn", m_CloseBtn);
    fields.Required("itemTemplate", itemTemplate);
}

void CommunityUI_ZirChatUI::OnWake() {
    m_CloseBtn->OnClickEvent.Add(this, [this] { Close(); });
}

void CommunityUI_ZirChatUI::OnEnable() {
    // As the friend chat's window: the back key closes the inbox, rather than the community page under it, which
    // would keep the inbox open over the chat list when the page comes back.
    InputBroadcaster::Instance()->PushReturnActionListener(this, [self = Ref(this)] {
        if (self) self->Close();
    });
    sizeWatcher = StartRoutine(WatchSize());
    // Stopping an earlier run first keeps two copies from running side by side. Two reward loops
    // would both take from the same queue, and two timers would each subtract the frame time.
    autoConfirmed.Stop();
    autoConfirmed = StartRoutine(AutoZirItemConfirmed());
    networkDelay.Stop();
    networkDelay = StartRoutine(NetworkDelay());
}

void CommunityUI_ZirChatUI::OnDisable() {
    InputBroadcaster::PopReturnActionListener(this);
    sizeWatcher.Stop();
    autoConfirmed.Stop();
    networkDelay.Stop();
}

// Looks the panel up through the community manager on each call, and gives null when any link of
// that chain is absent.
Ref<CommunityUI_ZirPanel> CommunityUI_ZirChatUI::ChatPageUI() const {
    const Ref<UIManager_Community> community = UIManager_Community::Find();
    const Ref<CommunityUI_ChatPage_New> page = community ? community->MyChatPage() : nullptr;
    return page ? page->ZirChatListPanel() : nullptr;
}

// The reference can point into the current group, so it must not be kept across a SetData() that
// may release that group.
const std::vector<ZirChatGroupData::Notice>& CommunityUI_ZirChatUI::Notices() const {
    return groupData ? groupData->chatDatas : kNoNotices;
}

void CommunityUI_ZirChatUI::SetData(std::shared_ptr<ZirChatGroupData> group, std::vector<ZirChatGroupData::Notice>*) {
    groupData = std::move(group);
}

// Builds the cell creator on the first opening and reuses it later. UpdateUI() returns early
// without a creator, so the order here matters. The scroll flag is served by WatchSize(), not at
// once.
void CommunityUI_ZirChatUI::Open(bool) {
    UIBase::Open();
    if (!itemCreator) {
        itemCreator.emplace();
        itemCreator->SetData(contentRtf, itemTemplate);
    }
    isInitScroll = true;
    UpdateUI();
}

// Besides opening the window, tells the lobby that a pop-up is up; Close() takes that back
// whichever overload opened the window.
void CommunityUI_ZirChatUI::Open() {
    Open(false);
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        lobby->SetOpenPopUpUI(true);
    }
}

// Settles the notice information in the player's client data, releases the lobby's pop-up flag and
// redraws the row. The client data is touched only once it has loaded.
void CommunityUI_ZirChatUI::Close() {
    UIBase::Close();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (store && store->UserClientInfos().isLoaded()) {
        const Ref<UpdatedIconUI> badge = lobby ? lobby->ChatFriendUpdatedIconUI() : nullptr;
        // With the lobby's badge showing, the notice information is updated; otherwise it is just
        // broadcast to its listeners.
        if (badge && badge->IsActiveInHierarchy()) {
            store->UserClientInfos().UpdateUserInfo(EUserInfoType::ZIR_NOTICE_INFO, true, false);
        } else {
            store->UserClientInfos().Broadcast(EUserInfoType::ZIR_NOTICE_INFO);
        }
    }
    if (lobby) lobby->SetOpenPopUpUI(false);
    // The row comes last because its count reads the viewed date from the same client data that
    // was handled above.
    if (const Ref<CommunityUI_ZirPanel> panel = ChatPageUI()) panel->UpdateUI();
}

// Binds cells to notices by index. For each cell the data is set first, since that spawns the item
// which UpdateUI() and Open() then pass their calls to.
void CommunityUI_ZirChatUI::UpdateUI() {
    if (!itemCreator) return;
    const auto& notices = Notices();
    itemCreator->UpdateItems(static_cast<int>(notices.size()), [this, &notices](int index, Ref<ZirItemBase> cell) {
        // Remembers the index handled last, which WatchSize() uses to tell that the list has
        // changed. It moves even for a null notice, whose cell is left as it was.
        currCount = index;
        const ZirChatGroupData::Notice& notice = notices[index];
        if (!notice) return;
        cell->SetData(this, notice);
        cell->UpdateUI();
        cell->Open();
    });
}

// Asks the item in each cell to measure itself again and requests a new scroll, needed when
// content changes without the window being reopened.
void CommunityUI_ZirChatUI::ForceResizeUI() {
    isInitScroll = true;
    if (!itemCreator) return;
    for (int index = 0; index < static_cast<int>(Notices().size()); ++index) {
        // An index may have no cell, and a cell has no item when its notice's kind has no template
        // or the spawn failed.
        const Ref<ZirItemBase> cell = itemCreator->GetItem(index);
        if (cell && cell->Item()) cell->Item()->ForceResize();
    }
}

void CommunityUI_ZirChatUI::OnInitScroll() {
    parentScroll->SetNormalizedPosition({0, 0});
    isInitScroll = false;
}

// Runs once per frame, at its end, for as long as the window is enabled, and scrolls when the list
// has grown or a scroll was requested.
Routine CommunityUI_ZirChatUI::WatchSize() {
    while (true) {
        const float height = contentRtf->Height();
        // Both values must have changed. If the height goes from 400 to 520 while currCount stays
        // 4, nothing scrolls and prevHeight stays 400; once currCount becomes 5, the difference is
        // still there and the list scrolls. A raised isInitScroll skips this test.
        if ((height != prevHeight && currCount != prevCount) || isInitScroll) {
            prevHeight = height;
            prevCount = currCount;
            OnInitScroll();
        }
        co_await EndOfFrame();
    }
}

// Pages backwards, so it starts from the first kept notice, where the panel's request starts from
// the last one. An empty inbox gives no starting point and sends nothing.
void CommunityUI_ZirChatUI::RequestMonthlyZirData() {
    const auto first = groupData ? groupData->TryGetFirstData() : nullptr;
    if (!first)
        return Log::Info("{0} : {1}, no notice to page back from", "CommunityUI_ZirChatUI", "RequestMonthlyZirData");
    RequestStackedMonthlyZirData(first->guid, first->sendDate);
}

void CommunityUI_ZirChatUI::RequestStackedMonthlyZirData(std::string guid, std::string lastDate) {
    if (NetworkManager::IsRequesting()) return;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA([guid, lastDate] {
        OpenRequestWait();
        NetworkManager::Instance()->CommonRequester()->RequestMonthlyZirNotificationData(UserInfo::Instance().Id, guid,
                                                                                         lastDate, true);
    });
    // Queued behind the request, so that the redraw comes after it in the queue. The wait display
    // is closed whether or not the window still exists.
    hub->EnqueueNA([self = Ref(this)] {
        CloseRequestWait();
        if (self) self->UpdateUI();
    });
    hub->InvokeNA();
}

// Static so that it can be handed to the reward screen as a plain function; NetworkDelay() asks
// the same question.
bool CommunityUI_ZirChatUI::IsHaveNextItem() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    return store && store->ZirRewardWaitCount() > 0;
}

// A new claim gives all outstanding ones the full time again, as they share a single timer.
void CommunityUI_ZirChatUI::IncreaseRequestCount() {
    ++requestedCount;
    requestedExpiredTimer = kRequestSeconds;
}

// Never drops below zero, so a surplus call does no harm. With 2 claims out and 4 seconds left,
// one call leaves 1 claim and a fresh 15 seconds; the next sets both to 0.
void CommunityUI_ZirChatUI::DecreaseRequestCount() {
    requestedCount = std::max(requestedCount - 1, 0);
    requestedExpiredTimer = requestedCount > 0 ? kRequestSeconds : 0;
}

// Polls the queue of waiting rewards each frame and opens them one by one. The reward screen is
// looked up once at the start; if it is missing, the routine ends and rewards are not shown until
// the window is enabled again.
Routine CommunityUI_ZirChatUI::AutoZirItemConfirmed() {
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<TakeRewardUI> screen = lobby ? lobby->RewardUI() : nullptr;
    if (!screen) {
        Log::Error("[Error] {0} : {1} RewardUI is null", "CommunityUI_ZirChatUI", "AutoZirItemConfirmed");
        co_return;
    }
    while (true) {
        const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
        // A reward is taken off the queue only when the screen is free, because a dequeued reward
        // that could not be shown would be lost.
        if (IsActiveInHierarchy() && !screen->IsActiveInHierarchy() && store && store->ZirRewardWaitCount() > 0) {
            Log::Info("Open Reward ui");
            if (const auto reward = store->DequeueZirRewardWaitQueue()) {
                if (reward->rewardData.type == ERewardType::BOX) {
                    // The box view needs its number before the screen opens. If the contents do
                    // not parse, the reward is still shown, just without setting the box data.
                    if (const auto opening = TryFromJson<OpenTrophyOrBoxResponse>(reward->rewardData.contents);
                        opening && screen->BoxUI()) {
                        screen->BoxUI()->SetBoxData(opening->slotTrophyItemNo);
                    }
                }
                screen->SetData(*reward);
                screen->Open(&CommunityUI_ZirChatUI::IsHaveNextItem);
            }
        }
        co_await NextFrame();
    }
}

// Shows the backdrop and runs down the shared claim timer, but just while a claim is outstanding
// and a reward is waiting. It starts once the window is active in the hierarchy.
Routine CommunityUI_ZirChatUI::NetworkDelay() {
    co_await NextFrame();
    while (!IsActiveInHierarchy()) co_await NextFrame();
    while (true) {
        if (requestedCount < 1 || !IsHaveNextItem()) {
            if (background && background->IsActive()) background->SetActive(false);
        } else {
            if (background && !background->IsActive()) background->SetActive(true);
            requestedExpiredTimer -= Clock::Delta();
            // After the pop-up the routine ends, so it opens at most once per run; the next
            // OnEnable() starts a new watch.
            if (requestedExpiredTimer <= 0) {
                if (const auto popUp = ForwardCanvasHelper::GetGenericInteractionPopUpUI()) popUp->Open();
                co_return;
            }
        }
        co_await NextFrame();
    }
}

// --- A cell.

void ZirItemBase::Describe(Fields& fields) {
    UIBase::Describe(fields);
}

// The key serves both to spawn an item and to return it to its pool, so both must be derived from
// the same kind. Kinds that share a key share a pool. A value outside the cases gives an empty
// key.
std::string ZirItemBase::GetTemplateKey(EZirNoticationType type) {
    switch (type) {
        case EZirNoticationType::TYPE1:
        case EZirNoticationType::TYPE2: return "CMUI_ZirImageMsgItem";
        case EZirNoticationType::TYPE3:
        case EZirNoticationType::TYPE5: return "CMUI_ZirGiftItem";
        case EZirNoticationType::SHOP_CASH: return "CMUI_ZirShopCashItem";
        case EZirNoticationType::LIMITED_PACKAGE: return "CMUI_ZirShopLimitedItem";
    }
    return {};
}

// Rebinds the cell to a notice, replacing the item even when the kind is unchanged. A null notice,
// an unmapped kind or a failed spawn leaves the cell without an item.
void ZirItemBase::SetData(Ref<CommunityUI_ZirChatUI> window, Notice notice) {
    // Must come before chatData is replaced: the pool key is worked out from the old notice's
    // kind, and the new kind could send the item to the wrong pool.
    ClearItem();
    const std::string key = notice ? GetTemplateKey(notice->dataType) : std::string();
    chatData = std::move(notice);
    chatUI = window;
    if (key.empty()) return;
    item = SpawnMaster::SpawnUi<CommunityUI_ZirChatItemBase>(key, Vec3(0));
    if (!item) return;
    item->GetObject()->SetParent(GetObject());
    // Position and scale are set again after the change of parent, so the item lines up with this
    // cell whatever values it had before.
    if (const Ref<UiRect> rect = item->GetObject()->GetRect()) rect->SetAnchoredPosition({0, 0});
    item->GetObject()->SetLocalScale(Vec3(1));
    item->SetData(this, chatData);
}

// Gives the item back under its own key and forgets it, so calling this twice is harmless.
void ZirItemBase::ClearItem() {
    if (item && chatData) ObjectPool::Destroy(item->GetObject(), GetTemplateKey(chatData->dataType));
    item = nullptr;
}

void ZirItemBase::ResizeUI(float height) {
    if (const Ref<UiRect> rect = GetObject()->GetRect()) rect->SetSize({rect->Width(), height});
}

void ZirItemBase::UpdateUI() {
    if (item) item->UpdateUI();
}

// A cell without an item stays as it is, so no empty cell is opened in the list.
void ZirItemBase::Open() {
    if (!item) return;
    UIBase::Open();
    item->Open();
}

void ZirItemBase::Close() {
    if (!item) return;
    UIBase::Close();
    // The item is closed before it goes back to the pool, since ClearItem() drops the reference to
    // it.
    item->Close();
    ClearItem();
}

}  // namespace duelgate
