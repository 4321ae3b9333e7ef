/*
 * Runs the lobby's home screen: the player's tile, a toy that throws items about, a short-lived
 * chat bubble and the buttons that open pop-ups. The buttons share the guards in MayOpen before
 * they ask the lobby manager for a window. The inbox button takes a longer way: it queues a
 * request on the network hub, and the last step of that queue starts a routine that opens the
 * community page, its chat tab and then the inbox. The tile and the bubble take their content from
 * the shared user and lobby data and cope with records that have not arrived.
 */
#include "game/ui/lobby/MainLobbyUI_HomeUI.h"

#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GameOptionManager.h"
#include "game/lobby/data/FriendChatData.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/community/CommunityUI_ChatPage.h"
#include "game/ui/community/CommunityUI_ZirInbox.h"
#include "game/ui/community/UIManager_Community.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/LobbySceneManager.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/LobbyMatchBtn.h"
#include "game/ui/lobby/MainLobbyUI_QuestTiles.h"
#include "game/ui/lobby/MainLobbyUI_TimeBox.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/RankDisplays.h"
#include "game/ui/quests/AttendCheckPopUpUI.h"
#include "game/ui/quests/QuestPopUpUI.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Template.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
REGISTER_COMPONENT(MainLobbyUI_UserInfo);
REGISTER_COMPONENT(MainLobbyUI_Inventory);
REGISTER_COMPONENT(ToyBody2D);
REGISTER_COMPONENT(MainLobbyUI_GuildChatMsg);
REGISTER_COMPONENT(MainLobbyUI_HomeUI);

// --- The player's tile.

void MainLobbyUI_UserInfo::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("nickname", nickname);
    fields.Required("mainHeroImg", mainHeroImg);
    fields.Optional("noHeroSprite", noHeroSprite);
    fields.Optional("mainHeroBtn", mainHeroBtn);
    fields.Optional("m_AttendCheckBtn", m_AttendCheckBtn);
    fields.Optional("rankUpdateUI", rankUpdateUI);
    fields.Optional("rankItemUI", rankItemUI);
    fields.Required("matchBtn", matchBtn);
}

void MainLobbyUI_UserInfo::OnWake() {
    if (mainHeroBtn) mainHeroBtn->OnClickEvent.Add(this, &MainLobbyUI_UserInfo::OpenMyInfo);
    if (m_AttendCheckBtn) m_AttendCheckBtn->OnClickEvent.Add(this, &MainLobbyUI_UserInfo::OpenAttendCheck);
}

// Refuses only during matchmaking; the tutorial is not checked here, unlike in the home screen's
// own openers.
void MainLobbyUI_UserInfo::OpenMyInfo() {
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00399", 1);
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        lobby->OpenMyUserInfoPopUp();
    }
}

void MainLobbyUI_UserInfo::OpenAttendCheck() {
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00399", 1);
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    // With no lobby there is nothing to search, and the button then does nothing.
    const Ref<UIBase> found = lobby ? lobby->FindUIObject("AttendCheckPopUpUI") : nullptr;
    if (const auto popUp = found.As<AttendCheckPopUpUI>()) popUp->Open();
}

// The tile refreshes whenever it is enabled, so values changed behind an open page show up on
// return.
void MainLobbyUI_UserInfo::OnEnable() {
    const bool animating = rankUpdateUI && rankUpdateUI->playAnimation;
    if (rankItemUI) {
        // While the rank update is set to play its animation, the rank mark keeps the data it has,
        // and it is opened all the same. Writing the new rank here would show the result ahead of
        // the animation.
        if (!animating) {
            const auto& record = UserInfo::Instance().GetUserInfoData();
            // A player without a record gets score 0 and ranking -1.
            rankItemUI->SetData(record ? record->currentSeasonRankScore : 0,
                                record ? record->currentSeasonRanking : -1);
            rankItemUI->UpdateUI();
        }
        rankItemUI->Open();
    }
    UpdateUI();
}

void MainLobbyUI_UserInfo::OnDisable() {
    if (rankItemUI) rankItemUI->Close();
}

void MainLobbyUI_UserInfo::UpdateUI() {
    UserInfo& user = UserInfo::Instance();
    const auto& record = user.GetUserInfoData();
    if (nickname) {
        nickname->SetLiteralText(record ? record->Nickname : "");
    } else {
        Log::Error("{0} : {1}, nickname text is not assigned", "MainLobbyUI_UserInfo", "UpdateUI");
    }
    if (mainHeroImg) {
        const ResourceManager& resources = ResourceManager::Instance();
        const Ref<Sprite> hero = resources.GetCardImageSprite(user.MainCardNo());
        // A card without a picture, or none at all, comes back as the blank default.
        const bool noHero = !hero || hero == resources.defaultSprite;
        // Three outcomes: a real picture is shown as it is; a missing or blank one gives way to
        // noHeroSprite; and if that is not assigned either, the blank or null sprite stays.
        mainHeroImg->SetSprite(noHero && noHeroSprite ? noHeroSprite : hero);
    } else {
        Log::Error("{0} : {1}, main card image is not assigned", "MainLobbyUI_UserInfo", "UpdateUI");
    }
    if (m_AttendCheckBtn) {
        const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
        const std::shared_ptr<AttendCheckData> calendar = data ? data->GetAttendCheckData() : nullptr;
        // Shown only after the whole tutorial and with at least one entry in the calendar. The
        // null test must stand before the look into AttendList, since the calendar is null until
        // its data is there.
        m_AttendCheckBtn->GetObject()->SetActive(user.isCompletedAllTutorial() && calendar &&
                                                 !calendar->AttendList.empty());
    }
}

// --- The toy inventory.

void MainLobbyUI_Inventory::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("itemCount", itemCount);
    fields.Optional("itemTemplate", itemTemplate);
}

// A count of 0 or an unassigned template opens the tile without items.
void MainLobbyUI_Inventory::Open() {
    UIBase::Open();
    for (int i = 0; i < itemCount && itemTemplate; ++i) {
        // The copies become siblings of this tile and not its children, so closing the tile does
        // not take them along; Close has to destroy them from the list.
        const Ref<Object> item =
            MakeCopy(itemTemplate, GetObject()->Position(), Quat(1, 0, 0, 0), GetObject()->Parent());
        items.push_back(item);
        Random& random = Random::Shared();
        // Sideways either way, but always upwards. With mass 1 a force of (100, 100) gives 100
        // units a second up, which a gravity of 980 uses up in about 0.1 seconds.
        const Vec2 force(static_cast<float>(random.Int(-150, 150)), static_cast<float>(random.Int(50, 150)));
        if (const Ref<ToyBody2D> body = item->FindComponent<ToyBody2D>()) body->AddForce(force);
    }
}

void ToyBody2D::Describe(Fields& fields) {
    // AddForce divides by this, so a template must not set it to 0.
    fields.Optional("mass", mass);
    fields.Optional("gravity", gravity);
}

// The speed changes first and the new speed then moves the item. Rising at 100 under gravity 980,
// a frame of 0.02 seconds leaves 80.4 and lifts the item by about 1.6 units. Nothing stops the
// fall; the item goes on until Close destroys it.
void ToyBody2D::OnFrame() {
    const float seconds = Clock::Delta();
    velocity.y -= gravity * seconds;
    const Vec3 at = GetObject()->LocalPosition();
    GetObject()->SetLocalPosition(Vec3(at.x + velocity.x * seconds, at.y + velocity.y * seconds, at.z));
}

void MainLobbyUI_Inventory::Close() {
    UIBase::Close();
    for (const Ref<Object>& item : items) {
        // An item may have been destroyed elsewhere, so each reference is tested first.
        if (item) item->Destroy();
    }
    items.clear();
}

// --- The chat bubble.

void MainLobbyUI_GuildChatMsg::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("animator", animator);
    fields.Optional("btn", btn);
    fields.Optional("nickname", nickname);
    fields.Optional("message", message);
}

void MainLobbyUI_GuildChatMsg::OnWake() {
    if (btn) btn->OnClickEvent.Add(this, &MainLobbyUI_GuildChatMsg::OpenChatUI);
}

// Drops the message while a scene lies over the lobby or when the player has switched the bubble
// off; without an option manager it is shown. The data must not be null, since the labels read
// from it.
void MainLobbyUI_GuildChatMsg::ShowChatMsg(std::shared_ptr<FriendChatData> data) {
    if (LobbySceneManager::currentSceneDepth() >= 1) return;
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
    if (options && !options->IsOnLobbyGuildChat()) return;
    // A message that arrives while the bubble is up replaces the old one and gets the full 2
    // seconds again.
    timer = kShowSeconds;
    targetData = std::move(data);
    UIBase::Open();
    if (animator) animator->Trigger("open");
    if (nickname) nickname->SetLiteralText(targetData->GetFriendNickname());
    if (message) message->SetLiteralText(targetData->msgJson);
}

void MainLobbyUI_GuildChatMsg::OnFrame() {
    timer -= Clock::Delta();
    // Goes through this class's Close, which also lets go of the message.
    if (timer <= 0) Close();
}

void MainLobbyUI_GuildChatMsg::OpenChatUI() {
    if (NetworkManager::IsRequesting()) return Log::Info("NetworkManager is requesting..");
    if (!targetData)
        return Log::Info("{0} : {1}, TargetData is null reference.", "MainLobbyUI_GuildChatMsg", "OpenChatUI");
    // The page is opened before the conversation is asked for, because the conversation is shown
    // inside it.
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        lobby->OpenCommunityPage();
    }
    if (const Ref<UIManager_Community> community = UIManager_Community::Find()) community->OpenChattingUI(*targetData);
    // Must come last: Close resets targetData, which the call above still reads.
    Close();
}

void MainLobbyUI_GuildChatMsg::Close() {
    UIBase::Close();
    targetData.reset();
}

// --- The home screen.

void MainLobbyUI_HomeUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("postBtn", postBtn);
    fields.Optional("settingBtn", settingBtn);
    fields.Optional("rankMarkBtn", rankMarkBtn);
    fields.Required("mainUserInfoUI", mainUserInfoUI);
    fields.Optional("growthQuestUI", growthQuestUI);
    fields.Optional("dailyQuestUI", dailyQuestUI);
    fields.Optional("timeBoxUI", timeBoxUI);
    // The quest opener is offered by name here, while the other three are bound to their buttons
    // in OnWake. A change of the string breaks whatever refers to it.
    fields.Action("OpenQuestPopUp", &MainLobbyUI_HomeUI::OpenQuestPopUp);
}

void MainLobbyUI_HomeUI::OnWake() {
    if (settingBtn) settingBtn->OnClickEvent.Add(this, &MainLobbyUI_HomeUI::OpenSettingPopUp);
    if (rankMarkBtn) rankMarkBtn->OnClickEvent.Add(this, &MainLobbyUI_HomeUI::OpenRankPopUp);
    if (postBtn) postBtn->OnClickEvent.Add(this, &MainLobbyUI_HomeUI::OpenZirChatUI);
}

// The first refusal wins, so the player sees at most one message: an unfinished tutorial hides a
// running matchmaking. A running request is only logged, under the name given in method.
bool MainLobbyUI_HomeUI::MayOpen(const char* method) const {
    if (!UserInfo::Instance().isCompletedAllTutorial()) {
        ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
        return false;
    }
    if (LobbyManager::IsMatchmaking()) {
        ForwardCanvasHelper::ShowMessageByTextNo("00399", 1);
        return false;
    }
    if (NetworkManager::IsRequesting()) {
        Log::Warning("{0} : {1}, NetworkManager is requesting..", "MainLobbyUI_HomeUI", method);
        return false;
    }
    return true;
}

void MainLobbyUI_HomeUI::OpenSettingPopUp() {
    if (!MayOpen("OpenSettingPopUp")) return;
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (const Ref<UIBase> options = lobby ? lobby->FindUIObject("OptionPopUp") : nullptr) options->Open();
}

void MainLobbyUI_HomeUI::OpenQuestPopUp() {
    if (!MayOpen("OpenQuestPopUp")) return;
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (const Ref<QuestPopUpUI> popUp = lobby ? lobby->MyQuestPopUpUI() : nullptr) popUp->Open();
}

void MainLobbyUI_HomeUI::OpenRankPopUp() {
    if (!MayOpen("OpenRankPopUp")) return;
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        lobby->OpenMyRankInfoPopUp();
    }
}

void MainLobbyUI_HomeUI::OpenZirChatUI() {
    if (!MayOpen("OpenZirChatUI")) return;
    RequestZirNotificationData();
}

// Asks only for what follows the newest notice already held, by passing on its guid and send date.
void MainLobbyUI_HomeUI::RequestZirNotificationData() {
    const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
    const std::shared_ptr<ZirChatGroupData> inbox = data ? data->ZirChatDataMg().ZirChatGroup() : nullptr;
    if (const ZirChatGroupData::Notice last = inbox ? inbox->TryGetLastData() : nullptr) {
        Log::Info("Data guid {0} , Data sendDate {1}", last->guid, last->sendDate);
        return RequestStackedZirNotificationData(last->guid, last->sendDate);
    }
    // With no inbox or no stored notice there is no guid or date to pass on.
    RequestStackedZirNotificationData("", "");
}

namespace {

/// The inbox is a window of the community page's chat tab. A tab refuses to open while the hub's queue runs, the inbox
/// is asked for from the queue's last step, and the community page sends requests of its own as it opens: each step
/// waits until the queue has ended, or the page would come up blank.
Routine OpenZirInbox(std::shared_ptr<ZirChatGroupData> inbox) {
    const auto idle = [] { return !NetworkManager::IsRequesting(); };
    // The routine is started from inside the queue's last step, so the queue still counts as
    // running here.
    co_await Until(idle);
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    // Looked up after the wait and not before, since the lobby can be gone by the time the queue
    // ends; the routine then ends quietly.
    if (!lobby || !UIManager_Community::Find()) co_return;
    // OpenCommunityPage closes the page when it is already the current one, so it may be called
    // only from elsewhere.
    if (lobby->curPageName != UIManager_MainLobby::PAGE_NAME_COMMUNITY) lobby->OpenCommunityPage();
    co_await Until(idle);
    // Fetched anew, because the second wait may have lasted many frames.
    const Ref<UIManager_Community> community = UIManager_Community::Find();
    if (!community) co_return;
    // The chat tab has to be open before its panel is asked to show the inbox.
    community->OpenPage(UIManager_Community::kChatTab);
    const Ref<CommunityUI_ChatPage_New> page = community->MyChatPage();
    if (page && page->ZirChatListPanel()) page->ZirChatListPanel()->OpenChatUI(inbox);
}

}  // namespace

// Queues two steps and then starts the hub: the first sends the request, the second reacts to the
// stored result. Does nothing while another request runs or without a hub.
void MainLobbyUI_HomeUI::RequestStackedZirNotificationData(std::string guid, std::string lastDate) {
    if (NetworkManager::IsRequesting()) return;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return;
    // The strings move into the step, which can run after this method has returned; references to
    // the parameters would then dangle.
    hub->EnqueueNA([guid = std::move(guid), lastDate = std::move(lastDate)] {
        OpenRequestWait();
        NetworkManager::Instance()->CommonRequester()->RequestStackedZirNotificationData(UserInfo::Instance().Id, guid,
                                                                                         lastDate, true);
    });
    hub->EnqueueNA([] {
        const Ref<LobbyDataManager> data = LobbyDataManager::Instance();
        const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
        // Read from the store at this point, because the group can have been created since the
        // step was queued.
        if (data && data->ZirChatDataMg().ZirChatGroup()) {
            // The routine belongs to the lobby and not to this home screen, which is closed by
            // OpenPage while the routine is still under way.
            if (lobby) lobby->StartRoutine(OpenZirInbox(data->ZirChatDataMg().ZirChatGroup()));
        } else {
            Log::Error("[Error] {0} : {1} groupData is null ref", "MainLobbyUI_HomeUI",
                       "RequestStackedZirNotificationData");
        }
        // Ends the wait display that the first step opened; it stands outside the branches so that
        // a missing group ends it too.
        CloseRequestWait();
    });
    hub->InvokeNA();
}

}  // namespace duelgate
