// The channel's presence report, and the pushes that answer no request.
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GameOptionManager.h"
#include "game/core/GlobalGameData.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/NoticeData.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/community/CommunityUI_ChatPage.h"
#include "game/ui/community/CommunityUI_ZirInbox.h"
#include "game/ui/community/UIManager_Community.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/RankDisplays.h"
#include "game/ui/profile/SeasonPopUps.h"
#include "platform/device/AppInfo.h"

namespace duelgate {
namespace {

constexpr SentEvent kUpdateStatus{"RequestUpdateStatus"};
// For a notice from "Push_Notify", whose text brings no duration. A broadcast notice brings its
// own seconds.
constexpr float kNoticeSeconds = 2;

// The community manager, its chat page and the panel may each be absent, and then nothing is
// fetched.
void FetchInbox() {
    const Ref<UIManager_Community> community = UIManager_Community::Find();
    const Ref<CommunityUI_ChatPage_New> page = community ? community->MyChatPage() : nullptr;
    if (page && page->ZirChatListPanel()) page->ZirChatListPanel()->RequestZirNotificationData();
}

void OnNotify(SocketIOManager_Login&, const ChannelMessage& push) {
    // A push without an argument is a bare signal to fetch the inbox again. One with an argument
    // carries an enciphered notice to show, and fetches the inbox only in the lobby.
    if (!push.hasArgument) return FetchInbox();
    push.Note();
    std::string notice = push.Deciphered();
    if (notice.empty()) return;
    UserInfo::Instance().AddNoticeData({std::move(notice), kNoticeSeconds});
    if (Scenes::IsLoaded("LobbyMain")) FetchInbox();
}

void OnBroadcastNotification(SocketIOManager_Login&, const ChannelMessage& push) {
    push.Note();
    const auto notices = push.Read<std::vector<NotificationMessage>>();
    if (!notices) return;
    for (const NotificationMessage& notice : *notices) {
        // Entries in other languages than the one set in the options are skipped, so a push
        // without a matching entry shows nothing.
        if (notice.languageType == GameOptionManager::Instance()->languageType)
            UserInfo::Instance().AddNoticeData({notice.message, static_cast<float>(notice.seconds)});
    }
}

void OnSeasonReward(SocketIOManager_Login&, const ChannelMessage& push) {
    push.Note();
    // The empty text is listed beside the error codes, so a push without a reward ends here,
    // before it is parsed.
    if (push.IsAnyOf({"ERR_DB", "ERR_MISMATCH_KEY", ""})) return;
    const auto reward = push.Read<SeasonRewardData>();
    if (!reward) return;
    Log::Info("scoretype ({0}), lowestscore ({1}), highestscore ({2}), reward ({3}), guid ({4}), RankScore({5})",
              reward->scoreType, reward->lowestScore, reward->highestScore, ToJson(reward->Reward), reward->guid,
              reward->RankScore);

    // Outside the lobby it is dropped: the backend offers it again.
    if (!Scenes::IsLoaded("LobbyMain")) return;
    // A reward that is already held means that this push is a repeat, and no second pop-up is
    // opened for it.
    if (const auto store = LobbyDataManager::Instance(); store && store->MySeasonRewardData())
        return Log::Info("[Warning] SeasonRewardData already create");
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (!lobby) return;
    const Ref<SeasonEndPopupUI> popUp = lobby->FindUIObject("SeasonEndPopupUI").As<SeasonEndPopupUI>();
    // Leaving here also skips the rank display and the request for fresh user data below.
    if (!popUp) return Log::Error("[Error] SeasonEndPopUp Convert fail");
    popUp->SetData(*reward);
    popUp->Open();
    const auto& record = UserInfo::Instance().GetUserInfoData();
    // Must be read before the request for user data at the end, whose reply may replace the
    // record. Without a record the old score counts as 0.
    const int before = record ? record->currentSeasonRankScore : 0;
    if (const Ref<RankUpdateUI_New> rankUpdate = lobby->MyRankUpdateUI()) {
        // In both pairs the new value comes before the old one. With a RankScore of 1200 and a
        // record of 1450, the call gets the rating of 1200, the rating of 1450, then 1200 and
        // 1450.
        rankUpdate->SetData(GlobalGameData::GetRankRating(reward->RankScore), GlobalGameData::GetRankRating(before),
                            reward->RankScore, before, true);
        rankUpdate->Play();
    }
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        hub->CommonRequester()->RequestUserInfoData(UserInfo::Instance().Id, false);
    }
}

// The new list replaces the stored one whole, so a card that is no longer named becomes available
// again.
void OnUnavailableCardList(SocketIOManager_Login&, const ChannelMessage& push) {
    const auto cardNumbers = push.Read<std::vector<std::string>>();
    if (!cardNumbers) return;
    // Stored before the broadcasts, so that whoever reacts to one finds the new list. The loop
    // sends one broadcast for each card: three numbers give three.
    if (const auto store = LobbyDataManager::Instance()) store->bugCards = *cardNumbers;
    for (const std::string& cardNo : *cardNumbers) {
        Log::Info(cardNo);
        BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI, {"Card"});
    }
}

// The last two are answers to requests and are only logged, which needs no screen and can be done
// on the socket thread.
const ReceivedEvents kEvents = {
    {"Push_Notify", OnNotify},
    {"PushBroadcastNotificationMessage", OnBroadcastNotification},
    {"ReceiveSeasonReward", OnSeasonReward},
    {"PushUnavailableCardList", OnUnavailableCardList},
    {.name = "UpdateStatusResult", .onSocketThread = OnlyLog},
    {.name = "BroadcastNotificationMessageResult", .onSocketThread = OnlyLog},
};

}  // namespace

// The answer, "UpdateStatusResult", is only logged, so a caller does not learn whether the status
// was accepted.
void SocketIOManager_Login::RequestUpdateStatus(std::string id, EUserStatusType status) {
    Send(kUpdateStatus, {{"ID", std::move(id)}, {"Status", status}, {"Version", AppInfo::Version()}});
}

}  // namespace duelgate
