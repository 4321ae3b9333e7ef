/*
 * Runs the lobby's home screen: it requests the player's data, fills the tiles with it, keeps the
 * news badges current and shows the tutorial step that is due. Initialize registers the listeners
 * and queues three steps at the network hub, for the invite code, the requests and the filling, in
 * that order. Later changes arrive through the Listen overloads, which read the stored update info
 * and pass it to the badges. The tutorial hangs on the user's tutorialFlag, which selects an
 * action from a table built in Initialize. Release takes back the registrations and empties that
 * table.
 */
#include "game/ui/lobby/UIManager_MainLobby.h"

#include "game/app/EventTrackingHelper.h"
#include "game/assets/Factories.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/tutorial/HandUI.h"
#include "game/tutorial/LobbyTutorialPopUp.h"
#include "game/ui/community/CommunityUI_ChatUI_New.h"
#include "game/ui/community/WaitFriendMatchUI.h"
#include "game/ui/deck/MyCardInfoPopUpUI.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/InputBroadcaster.h"
#include "game/ui/framework/LoadingUI.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/framework/UpdatedIconUI.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/LobbyMatchBtn.h"
#include "game/ui/lobby/MainLobbyBars.h"
#include "game/ui/lobby/MainLobbyUI_HomeUI.h"
#include "game/ui/lobby/MainLobbyUI_LayeredUI.h"
#include "game/ui/lobby/MainLobbyUI_QuestTiles.h"
#include "game/ui/lobby/MainLobbyUI_SlotTrophy.h"
#include "game/ui/lobby/MainLobbyUI_TimeBox.h"
#include "game/ui/popups/NoticeUIs.h"
#include "game/ui/popups/RankDisplays.h"
#include "game/ui/popups/TrophyPopUps.h"
#include "game/ui/profile/InfoPopUpUI.h"
#include "game/ui/profile/UserInfoPopUpUI_InfoPage.h"
#include "game/ui/quests/QuestPopUpUI.h"
#include "game/ui/quests/QuestPopUpUI_Daily.h"
#include "game/ui/quests/QuestPopUpUI_Growth.h"
#include "game/ui/shop/IAPManager.h"
#include "game/ui/shop/MyGameMoneyUI.h"
#include "game/ui/shop/RewardItems.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Canvas.h"

namespace duelgate {

REGISTER_COMPONENT(UIManager_MainLobby);

void UIManager_MainLobby::PageInfo::Describe(Fields& fields) {
    fields.Optional("m_Btn", m_Btn);
    fields.Optional("m_Manager", m_Manager);
}

// The split decides which members need a null test: FillStep and OnStart use the required
// myMoneyUI, homeUI, bottomPannelUI and rtf directly, while an optional one may be empty and has
// to be tested before use.
void UIManager_MainLobby::Describe(Fields& fields) {
    UIManagerBase::Describe(fields);
    fields.Required("rtf", rtf);
    fields.Optional("m_BattleHelper", m_BattleHelper);
    fields.Optional("rankUpdateUIPanel", rankUpdateUIPanel);
    fields.Optional("m_DisableObjs", m_DisableObjs);
    fields.Optional("backCanvas", backCanvas);
    fields.Optional("mainCanvas", mainCanvas);
    fields.Optional("foreCanvas_0", foreCanvas_0);
    fields.Optional("foreCanvas_100", foreCanvas_100);
    fields.Optional("incomeFlights", incomeFlights);
    fields.Optional("adventurePageInfo", adventurePageInfo);
    fields.Optional("shopPageInfo", shopPageInfo);
    fields.Optional("deckPageInfo", deckPageInfo);
    fields.Optional("communityPageInfo", communityPageInfo);
    fields.Optional("questUpdatedIconUI", questUpdatedIconUI);
    fields.Optional("advUpdatedIconUI", advUpdatedIconUI);
    fields.Optional("shopUpdatedIconUI", shopUpdatedIconUI);
    fields.Optional("attendUpdatedIconUI", attendUpdatedIconUI);
    fields.Optional("communityIconUI", communityIconUI);
    fields.Optional("bottomDeckUpdatedIconUI", bottomDeckUpdatedIconUI);
    fields.Optional("deckUpdatedIconUI", deckUpdatedIconUI);
    fields.Optional("emoticonUpdatedIconUI", emoticonUpdatedIconUI);
    fields.Optional("addFriendUpdatedIconUI", addFriendUpdatedIconUI);
    fields.Optional("chatFriendUpdatedIconUI", chatFriendUpdatedIconUI);
    fields.Optional("postUpdatedIconUI", postUpdatedIconUI);
    fields.Optional("myRankUpdateUI", myRankUpdateUI);
    fields.Required("myMoneyUI", myMoneyUI);
    fields.Required("homeUI", homeUI);
    fields.Required("bottomPannelUI", bottomPannelUI);
    fields.Optional("lobbySlotTrophyUI", lobbySlotTrophyUI);
    fields.Optional("m_RankUpdatePopUpUI", m_RankUpdatePopUpUI);
    fields.Optional("layeredUI_new", layeredUI_new);
    fields.Optional("matchingUI", matchingUI);
    fields.Required("matchingBtn", matchingBtn);
    fields.Optional("bgPannelUI", bgPannelUI);
    fields.Optional("m_NewCardPopUpUI", m_NewCardPopUpUI);
    fields.Optional("msgPopUp", msgPopUp);
    fields.Optional("backgroundRtf", backgroundRtf);
    fields.Optional("rewardUI", rewardUI);
    fields.Optional("m_SlotTrophyInfoPopUp", m_SlotTrophyInfoPopUp);
    fields.Optional("chanceTrophyPopUpUI", chanceTrophyPopUpUI);
    fields.Optional("waitFriendMatchUI", waitFriendMatchUI);
    fields.Optional("m_LobbyTutorialMessage", m_LobbyTutorialMessage);
    fields.Optional("m_LobbyTutorialBackPanel", m_LobbyTutorialBackPanel);
    fields.Optional("noticeUI", noticeUI);
    fields.Optional("mycardInfoPopUp", mycardInfoPopUp);
    fields.Optional("cardInfoPopUp", cardInfoPopUp);
    fields.Optional("m_LobbyTutorialTipUI", m_LobbyTutorialTipUI);
    fields.Optional("m_DailyQuestPopUpUI", m_DailyQuestPopUpUI);
    fields.Optional("m_GrowthQuestPopUpUI", m_GrowthQuestPopUpUI);
    fields.Optional("myQuestPopUpUI", myQuestPopUpUI);
    fields.Optional("infoPopUp", infoPopUp);
}

// Looked up on first use and then kept. A lookup that finds nothing keeps nothing, so the next
// call tries again.
Ref<UIManager_ForwardCanvas> UIManager_MainLobby::ForwardCanvasManager() {
    if (!forwardCanvasManager) forwardCanvasManager = UIManagerBase::GetManager<UIManager_ForwardCanvas>();
    return forwardCanvasManager;
}

// Spawns the hand on first use, so even a caller that only wants to close it brings it into being.
// The result is null if the spawn or the component lookup fails, and callers have to test it.
Ref<HandUI> UIManager_MainLobby::LobbyHandUI() {
    if (!lobbyHandUI) {
        if (const Ref<Object> spawned = UIFactory().Spawn("LobbyHandUI", Vec3(0))) {
            lobbyHandUI = spawned->FindComponent<HandUI>();
        }
    }
    return lobbyHandUI;
}

void UIManager_MainLobby::CloseTutorialPointers() {
    if (m_LobbyTutorialTipUI) m_LobbyTutorialTipUI->Close();
    // Reads the field instead of calling LobbyHandUI, as a hand that was never spawned needs no
    // closing and should not be created for it.
    if (lobbyHandUI) lobbyHandUI->Close();
}

void UIManager_MainLobby::PointHand(Ref<Object> parent, Ref<Object> target, Vec3 offset, bool isFollowing) {
    const Ref<HandUI> hand = LobbyHandUI();
    if (!hand) return;
    // Without a parent the hand is given the target itself as its parent.
    hand->SetData(parent ? parent : target, target, offset, isFollowing);
    hand->Open();
}

void UIManager_MainLobby::OpenTip(const std::string& tipName, bool withBackground) {
    if (!m_LobbyTutorialTipUI) return;
    m_LobbyTutorialTipUI->SetData(tipName);
    // One tip object serves all calls, so the background is set both ways; otherwise a tip without
    // one could inherit the background that an earlier tip opened.
    if (withBackground) {
        m_LobbyTutorialTipUI->OpenBackground();
    } else {
        m_LobbyTutorialTipUI->CloseBackground();
    }
    m_LobbyTutorialTipUI->Open();
}

bool UIManager_MainLobby::IsTipShown() const {
    return m_LobbyTutorialTipUI && m_LobbyTutorialTipUI->GetObject()->IsActive();
}

// Finishes only when the message has been closed, so a tutorial step can await it and go on
// afterwards. The text is taken by value because a coroutine outlives the call that started it,
// and a reference could dangle after the first suspension.
Routine UIManager_MainLobby::ZirMessageText(std::string text, bool lobby3Tuto) {
    if (!m_LobbyTutorialMessage || !m_LobbyTutorialBackPanel) co_return;
    const Ref<LobbyTutorialUI_Message> message = m_LobbyTutorialMessage;
    // The panel gets the means to close the message. Closing it, by this callback or otherwise, is
    // what ends the wait below.
    m_LobbyTutorialBackPanel->SetData([message] {
        if (message) message->Close();
    });
    m_LobbyTutorialBackPanel->Open(lobby3Tuto);
    message->SetText(text);
    message->Open();
    // The message has to be opened before this line, since an inactive one would end the wait at
    // once.
    co_await While([message] { return message && message->GetObject()->IsActive(); });
    // Tested again although it was tested at the top: the panel may have gone while the routine
    // was suspended.
    if (m_LobbyTutorialBackPanel) m_LobbyTutorialBackPanel->Close();
}

Routine UIManager_MainLobby::ZirMessageTextNo(std::string textNo, bool lobby3Tuto) {
    // The overloads differ in the order of their parameters: with the flag first, this call
    // reaches the list form below, here with a list of one.
    co_await ZirMessageTextNo(lobby3Tuto, std::vector<std::string>{textNo});
}

// Shows the texts one after another over a single back panel, which opens before the first and
// closes after the last. Each close of the message moves on to the next text, so three numbers
// take three closes.
Routine UIManager_MainLobby::ZirMessageTextNo(bool lobby3Tuto, std::vector<std::string> textNos) {
    if (!m_LobbyTutorialMessage || !m_LobbyTutorialBackPanel) co_return;
    const Ref<LobbyTutorialUI_Message> message = m_LobbyTutorialMessage;
    m_LobbyTutorialBackPanel->SetData([message] {
        if (message) message->Close();
    });
    m_LobbyTutorialBackPanel->Open(lobby3Tuto);
    for (const std::string& textNo : textNos) {
        message->SetTextNo(textNo);
        message->Open();
        co_await While([message] { return message && message->GetObject()->IsActive(); });
    }
    if (m_LobbyTutorialBackPanel) m_LobbyTutorialBackPanel->Close();
}

Routine UIManager_MainLobby::ZirMessageTipNo(std::vector<std::string> tipNos) {
    for (const std::string& tipNo : tipNos) {
        // Comes before the test for an empty number, so an empty entry shows no tip but still puts
        // the hand away.
        if (lobbyHandUI) lobbyHandUI->Close();
        if (tipNo.empty() || !m_LobbyTutorialTipUI) continue;
        const Ref<LobbyTutorialPopUp> tip = m_LobbyTutorialTipUI;
        tip->SetData(tipNo);
        tip->OpenBackground();
        tip->Open();
        co_await While([tip] { return tip && tip->GetObject()->IsActive(); });
        // Lets the frame end before the same tip object is filled and opened again for the next
        // number.
        co_await EndOfFrame();
    }
}

// Returns a copy, so changes to it do not reach UserInfo. Before a record is loaded the result is
// a default one, which callers can't tell from a real record with the same values.
UserInfoData UIManager_MainLobby::GetUserInfoData() {
    const auto& record = UserInfo::Instance().GetUserInfoData();
    return record ? *record : UserInfoData{};
}

bool UIManager_MainLobby::CheckRequesting() const {
    // True means that no request is under way, so a caller may go ahead on true.
    return !NetworkManager::IsRequesting();
}

void UIManager_MainLobby::OnWake() {
    // Neutral values until OnStart has measured the screen's rectangle.
    m_WidthRatio = 1;
    m_HeightRatio = 1;
    UIManagerBase::OnWake();
    if (const Ref<SpriteButton> button = adventurePageInfo.btn()) {
        button->OnClickEvent.Add(this, &UIManager_MainLobby::OpenAdvPage);
    }
    if (const Ref<SpriteButton> button = shopPageInfo.btn()) {
        button->OnClickEvent.Add(this, &UIManager_MainLobby::OpenShopPage);
    }
    if (const Ref<SpriteButton> button = deckPageInfo.btn()) {
        button->OnClickEvent.Add(this, &UIManager_MainLobby::OpenDeckPage);
    }
    if (const Ref<SpriteButton> button = communityPageInfo.btn()) {
        button->OnClickEvent.Add(this, &UIManager_MainLobby::OpenCommunityPage);
    }
    isOpeningPage = false;
    curPageName.clear();
}

void UIManager_MainLobby::OnStart() {
    const Vec2 size = rtf->Size();
    // The ratios relate the layout size of 1080 x 1920 to the actual one: a rectangle of 1080 x
    // 2400 gives a height ratio of 1920 / 2400 = 0.8 and a width ratio of 1. A side of zero keeps
    // the 1 from OnWake and avoids the division.
    if (size.y > 0) m_HeightRatio = 1920 / size.y;
    if (size.x > 0) m_WidthRatio = 1080 / size.x;
}

// Polls the hub each frame, so an expired session restarts the app whatever the lobby is doing at
// that moment.
void UIManager_MainLobby::OnFrame() {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (hub && hub->isExpired()) {
        Log::Info("Session is Expired.");
        NetworkManager::RestartApp();
    }
}

void UIManager_MainLobby::Initialize() {
    Log::Info("UIManager_MainLobby Start Intialize");
    if (const Ref<LoadingUI> loading = ForwardCanvasHelper::GetLoadingUI()) loading->Open();
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, this);
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI_SYSTEM_MESSAGE, this);
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    // Release tests the same two objects before it unregisters; keep the conditions alike. The
    // casts choose between the two listener interfaces that this class implements, one for each
    // kind of badge news.
    if (LobbyManager::Instance() && data) {
        data->UserClientInfos().RegistListener(Ref<IListener<EUserInfoType>>(this));
        data->UserClientInfos().RegistListener(Ref<IListener<EConfirmDateType>>(this));
    }
    // A repeated Initialize keeps the table it finds; Release empties it, so the next Initialize
    // after that builds it anew.
    if (m_TutorialActionDic.empty()) BuildTutorialActions();

    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return;
    // The steps are queued in the order they depend on: FillStep shows what RequestStep asks for.
    // WhileAlive ties each one to this object, as the lambdas hold a bare `this` and run later
    // from the hub's queue. InvokeNA comes last, when all three are in the queue.
    hub->EnqueueNA(WhileAlive(this, [this] { InviteStep(); }));
    hub->EnqueueNA(WhileAlive(this, [this] { RequestStep(); }));
    hub->EnqueueNA(WhileAlive(this, [this] { FillStep(); }));
    hub->InvokeNA();
}

void UIManager_MainLobby::InviteStep() {
    // Without a stored invite code the step sends nothing.
    if (!Preferences::Has("InviteCode")) return;
    NetworkManager::Instance()->CommonRequester()->RequestAcceptFriendInviteCode(
        UserInfo::Instance().Id, Preferences::GetText("InviteCode"), true);
}

// Sends the requests whose answers the lobby shows. Some depend on what is already held on the
// client, such as the last chat dates and the newest notice, and others on how far the tutorial
// has come.
void UIManager_MainLobby::RequestStep() {
    UserInfo& user = UserInfo::Instance();
    const std::string& id = user.Id;
    const Ref<NodeJSRestfulManager> client = NetworkManager::Instance()->CommonRequester();
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();

    client->RequestMainLobbyPackedData(id, user.CurrentDeckIndex());
    client->RequestUserTrophyData(id, true);
    client->RequestMyFriendChatData(
        id, data ? data->MyFriendChatDataMg().FriendLastDate() : OrderedMap<std::string, std::string>{}, true);
    client->RequestFriendsList(id, true);
    client->RequestMyTimeQuest(id, false, true);
    client->RequestMyAttendList(id, true);
    const std::shared_ptr<ZirChatGroupData> inbox = data ? data->ZirChatDataMg().ZirChatGroup() : nullptr;
    // The newest notice held marks where to resume: its guid and date go along with the request
    // for the stacked ones. With no store, no inbox or an empty inbox there is no such mark, and
    // all notices are requested.
    const ZirChatGroupData::Notice last = inbox ? inbox->TryGetLastData() : nullptr;
    if (last) {
        client->RequestStackedZirNotificationData(id, last->guid, last->sendDate, true);
    } else {
        client->RequestAllZirNotificationData(id, true);
    }
    // Products, packages, the shop's update time and the two options are requested only after the
    // whole tutorial, so nothing reached earlier may count on them.
    if (user.isCompletedAllTutorial()) {
        client->RequestCashProductData(true);
        client->RequestLimitedPackageData(id, true);
        client->RequestNextTodayUpdateTime(id, true);
        client->RequestGetPushOption(id, true);
        client->RequestGetSearchableOption(id, true);
    }
    // Only a player whose flag stands exactly at Lobby1 confirms the first tutorial reward.
    if (user.tutorialFlag == static_cast<int>(ETutorialStep::Lobby1)) {
        client->ConfirmTutorialReward(id, ETutorialRewardType::TUTORIAL_1, true);
    }
    IAPManager::ReportPendingPurchases();
}

// Puts the data on screen in a fixed order: tiles first, then the loading screen goes, then
// badges, tutorial and rank check. Those later parts may open something of their own, which the
// loading screen should not cover.
void UIManager_MainLobby::FillStep() {
    UserInfo& user = UserInfo::Instance();
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    // Loaded first because the badges further down read their update info from it.
    if (data) data->UserClientInfos().LoadUserClientInfo();
    myMoneyUI->ChangePosToHomeUI();

    if (const Ref<MainLobbyUI_UserInfo> info = homeUI->MainUserInfoUI()) info->UpdateUI();
    if (const Ref<MainLobbyUI_GrowthQuest> growth = homeUI->GrowthQuestUI()) growth->Open();
    if (const Ref<MainLobbyUI_DailyQuest> daily = homeUI->DailyQuestUI()) daily->Open();
    if (const Ref<MainLobbyUI_TimeBox> timeBox = homeUI->TimeBoxUI()) {
        // The times are set before UpdateUI and Open so that the tile starts from the backend's
        // values. Without quest data both still run, on whatever the tile already holds.
        if (const std::shared_ptr<TimeQuestData> quest = data ? data->GetTimeQuestData() : nullptr) {
            timeBox->SetData(quest->StartTime, quest->EndTime, quest->DecreaseTime, quest->Interval);
        }
        timeBox->UpdateUI();
        timeBox->Open();
    }

    // The home screen has nothing to return to, so the button is blanked and hidden.
    if (const Ref<ReturnBtnUI> back = bottomPannelUI->ReturnBtn()) {
        back->SetLabel("");
        back->GetObject()->SetActive(false);
    }
    InitButtomBtns();
    if (lobbySlotTrophyUI) lobbySlotTrophyUI->Open();

    // Ends the loading screen that Initialize opened.
    if (const Ref<LoadingUI> loading = ForwardCanvasHelper::GetLoadingUI()) loading->Close();
    user.inGameStartType = EInGameStart::NewGame;

    UpdateAllBtnUpdatedIconUIs();
    // The call above reaches only this manager's own badges; the broadcast also serves other
    // registered listeners. It waits for loaded client info, because the types would otherwise be
    // announced without data behind them.
    if (data && data->UserClientInfos().isLoaded()) {
        Log::Info("ClientInfo Load");
        UserClientInfo& badges = data->UserClientInfos();
        for (const EUserInfoType type :
             {EUserInfoType::SHOP_INFO, EUserInfoType::CARD_INFO, EUserInfoType::EMOTICON_INFO,
              EUserInfoType::QUEST_INFO, EUserInfoType::ZIR_NOTICE_INFO, EUserInfoType::FRIEND_CHAT_INFO,
              EUserInfoType::FRIEND_REQUESTED_INFO}) {
            badges.Broadcast(type);
        }
    }

    if (!user.isCompletedBonusTutorial()) {
        const int oldFlag = user.tutorialFlag;
        const Ref<LobbyManager> lobby = LobbyManager::Instance();
        // The lobby may move the flag on from the stored one. If it turns 3 into 4, the 4 is kept
        // locally and sent to the backend; if it answers 3 again, nothing is sent.
        if (lobby) user.tutorialFlag = lobby->GetNextTutorialFlag(oldFlag, false);
        Log::Info("curFlag {0} : tuto {1} ", oldFlag, user.tutorialFlag);
        if (user.tutorialFlag != oldFlag) {
            NetworkManager::Instance()->CommonRequester()->RequestSetTutorialFlag(
                user.Id, user.tutorialFlag, [](const std::string&) {}, false, true);
        }
        // Has to follow the flag's update, since the action is looked up by that flag.
        SetTutorialUI();
    }

    const Ref<LobbyManager> lobby = LobbyManager::Instance();
    const Ref<NewGameLiftClientManager> matchmaker = lobby ? lobby->Matchmaker() : nullptr;
    // The rank change is checked only after the whole tutorial. Before that, a match request still
    // in progress brings up a short message instead.
    if (user.isCompletedAllTutorial()) {
        CheckUpdatedRankRating();
    } else if (matchmaker && matchmaker->isRequesting()) {
        ForwardCanvasHelper::ShowMessageByTextNo("00399", 1);
    }

    const auto& record = user.GetUserInfoData();
    // A user without a record is tracked with a score of 0.
    EventTrackingHelper::UserRankTracking(record ? record->currentSeasonRankScore : 0);
    EventTrackingHelper::RecordTodayMatchEnd();
    if (const Ref<TimeManager> clock = TimeManager::Instance()) clock->InitailizedServerTime();
    SoundManager::PlayBgm("MainLobby002");
    StartRoutine(ActiveOrderByDirection());
    Log::Info("UIManager_MainLobby Complete Intialize");
}

void UIManager_MainLobby::StartUpdateShopNoticeIcon() {
    // Stops the earlier countdown so that at most one runs, however often this is called.
    cor_updateShopIcon.Stop();
    cor_updateShopIcon = StartRoutine(UpdateShopNoticeIcon());
}

// Looks at the clock once a second until the shop's next update is due, then lights the badge and
// ends. It does not rearm itself: a later update time needs another call of
// StartUpdateShopNoticeIcon. As the time is read anew on each pass, a value that changes meanwhile
// moves the end of the wait.
Routine UIManager_MainLobby::UpdateShopNoticeIcon() {
    while (true) {
        const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
        const auto now = DateTime::TryParseExact(TimeManager::Today(), TimeManager::DateFormat);
        const auto next =
            data ? DateTime::TryParseExact(data->nextTodayItemUpdateTime, TimeManager::DateFormat) : std::nullopt;
        // A date that does not parse counts as no time left, as the difference of two unreadable dates is zero.
        const double left = now && next ? (*next - *now).TotalSeconds() : 0;
        // With an update 90 s away the loop waits about 90 times; with one already past it lights
        // the badge on the first pass. A missing data store also counts as due.
        if (left <= 0) {
            if (shopUpdatedIconUI) shopUpdatedIconUI->UpdateIcon(true);
            co_return;
        }
        co_await Seconds(1);
    }
}

void UIManager_MainLobby::OpenWaitFriendMatchUI() {
    if (waitFriendMatchUI) waitFriendMatchUI->Open();
    if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) {
        const Ref<CommunityUI_ChatUI_New> chatUI = store->MyFriendChatDataMg().MyChatUI();
        // The chat's buttons are locked only while the chat is on screen, as a hidden one can't be
        // tapped.
        if (chatUI && chatUI->IsActiveInHierarchy()) chatUI->LockAllBtn();
    }
}

void UIManager_MainLobby::Listen(const std::string& message) {
    // The broadcast carries no amount, just the word that cash has changed, so the balance is
    // requested from the backend. Other messages are ignored.
    if (message != "UpdateCash") return;
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        hub->CommonRequester()->RequestUserCash(UserInfo::Instance().Id, true, false);
    }
}

namespace {

/// A badge that gathers several sources shows while any of them has news.
void ShowGathered(const Ref<UpdatedIconUI>& badge) {
    // The flags stay on the badge between calls, so news that ends in one source does not hide
    // another's: with isUpdatedChat false and isUpdatedAddFriend still true, the badge remains.
    badge->UpdateIcon(badge->isUpdatedZirChat || badge->isUpdatedChat || badge->isUpdatedAddFriend ||
                      badge->isUpdatedNewCard || badge->isUpdatedNewEmo);
}

}  // namespace

// Turns the news of one source into the state of its badges. A badge with a single source takes
// hasNew directly; a gathering badge first stores it in the flag of that source and then
// recomputes. The flag must be set before ShowGathered, which would otherwise show the previous
// state.
void UIManager_MainLobby::Listen(EUserInfoType type) {
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    if (!data) return;
    const UpdateInfo info = data->UserClientInfos().GetAllUpdateInfo(type);
    switch (type) {
        case EUserInfoType::SHOP_INFO:
            if (shopUpdatedIconUI) shopUpdatedIconUI->UpdateIcon(info.hasNew);
            break;
        case EUserInfoType::CARD_INFO:
            if (deckUpdatedIconUI) deckUpdatedIconUI->UpdateIcon(info.hasNew);
            // The bottom deck badge stands for cards and emoticons together, so this case and the
            // next each touch only their own flag.
            if (bottomDeckUpdatedIconUI) {
                bottomDeckUpdatedIconUI->isUpdatedNewCard = info.hasNew;
                ShowGathered(bottomDeckUpdatedIconUI);
            }
            break;
        case EUserInfoType::EMOTICON_INFO:
            if (emoticonUpdatedIconUI) emoticonUpdatedIconUI->UpdateIcon(info.hasNew);
            if (bottomDeckUpdatedIconUI) {
                bottomDeckUpdatedIconUI->isUpdatedNewEmo = info.hasNew;
                ShowGathered(bottomDeckUpdatedIconUI);
            }
            break;
        case EUserInfoType::QUEST_INFO:
            if (questUpdatedIconUI) questUpdatedIconUI->UpdateIcon(info.hasNew);
            break;
        case EUserInfoType::FRIEND_CHAT_INFO:
            if (chatFriendUpdatedIconUI) {
                chatFriendUpdatedIconUI->isUpdatedChat = info.hasNew;
                ShowGathered(chatFriendUpdatedIconUI);
            }
            if (communityIconUI) {
                communityIconUI->isUpdatedChat = info.hasNew;
                ShowGathered(communityIconUI);
            }
            break;
        // This type has no badge here.
        case EUserInfoType::FRIEND_COUNT_CHANGE: break;
        case EUserInfoType::FRIEND_REQUESTED_INFO:
            if (addFriendUpdatedIconUI) addFriendUpdatedIconUI->UpdateIcon(info.hasNew);
            if (communityIconUI) {
                communityIconUI->isUpdatedAddFriend = info.hasNew;
                ShowGathered(communityIconUI);
            }
            break;
        case EUserInfoType::ZIR_NOTICE_INFO:
            if (chatFriendUpdatedIconUI) {
                chatFriendUpdatedIconUI->isUpdatedZirChat = info.hasNew;
                ShowGathered(chatFriendUpdatedIconUI);
            }
            // This badge receives the number of new notices, where the others get a yes or no.
            if (postUpdatedIconUI) postUpdatedIconUI->UpdateIcon(info.updateCount);
            if (communityIconUI) {
                communityIconUI->isUpdatedZirChat = info.hasNew;
                ShowGathered(communityIconUI);
            }
            break;
        case EUserInfoType::ATTEND_CHECK_INFO:
            if (attendUpdatedIconUI) attendUpdatedIconUI->UpdateIcon(info.hasNew);
            break;
    }
}

void UIManager_MainLobby::Listen(EConfirmDateType type) {
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    if (!data) return;
    const int count = data->UserClientInfos().GetAllUpdateInfo(type).updateCount;
    // Any type other than SHOP_PAGE goes to the adventure badge, so a new date type needs its own
    // case here. The shop badge is also set by SHOP_INFO and by the shop countdown; it keeps no
    // flags, so the latest call decides.
    const Ref<UpdatedIconUI> badge = type == EConfirmDateType::SHOP_PAGE ? shopUpdatedIconUI : advUpdatedIconUI;
    if (badge) badge->UpdateIcon(count);
}

// Reads the current state of each source directly, so the badges are right without waiting for a
// broadcast. A new badge type has to be added to this list as well as to the switch in Listen.
void UIManager_MainLobby::UpdateAllBtnUpdatedIconUIs() {
    for (const EUserInfoType type :
         {EUserInfoType::SHOP_INFO, EUserInfoType::CARD_INFO, EUserInfoType::EMOTICON_INFO, EUserInfoType::QUEST_INFO,
          EUserInfoType::FRIEND_CHAT_INFO, EUserInfoType::FRIEND_REQUESTED_INFO, EUserInfoType::ZIR_NOTICE_INFO,
          EUserInfoType::ATTEND_CHECK_INFO}) {
        Listen(type);
    }
}

// Undoes Initialize: whatever is registered there must be unregistered here, or the broadcasters
// would keep a listener whose screen has been left.
void UIManager_MainLobby::Release() {
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI, this);
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI_SYSTEM_MESSAGE, this);
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    if (LobbyManager::Instance() && data) {
        data->UserClientInfos().UnregistListener(Ref<IListener<EUserInfoType>>(this));
        data->UserClientInfos().UnregistListener(Ref<IListener<EConfirmDateType>>(this));
    }
    SoundManager::StopBgm(false);
    m_TutorialActionDic.clear();
    if (layeredUI_new) layeredUI_new->Close();
    if (lobbySlotTrophyUI) lobbySlotTrophyUI->Close();
    if (m_LobbyTutorialTipUI) m_LobbyTutorialTipUI->Release();
    // The profile pop-up is looked up by name, as it may not exist; if its info page does, the
    // page is saved before the lobby goes.
    if (const Ref<MyInfoPopUpUI> profile = FindUIObject("MyInfoPopUpUI").As<MyInfoPopUpUI>()) {
        if (profile->InfoPage()) profile->InfoPage()->Save();
    }
}

// Shows the step that the current tutorialFlag stands for. A flag without an action changes
// nothing, and a hand or tip already on screen stays.
void UIManager_MainLobby::SetTutorialUI() {
    const auto entry = m_TutorialActionDic.find(static_cast<ETutorialStep>(UserInfo::Instance().tutorialFlag));
    if (entry == m_TutorialActionDic.end() || !entry->second) return;
    // Closed before the action runs, since the action may open a hand or tip of its own that a
    // later close would take away.
    CloseTutorialPointers();
    // The action's result decides whether a sub-tutorial is looked for: true leads on to that
    // check, false ends here.
    if (entry->second()) CheckViableSubTutorial();
}

}  // namespace duelgate
