// The channel's presence report, and the pushes that answer no request.
#include "game/core/GameOptionManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/NoticeData.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/SocketIOManager_Login.h"
#include "platform/device/AppInfo.h"

namespace duelgate {
namespace {

constexpr SentEvent kUpdateStatus{"RequestUpdateStatus"};
constexpr float kNoticeSeconds = 2;

void FetchInbox() {
    // PENDING: CommunityUI_ZirPanel::RequestZirNotificationData on the chat page's inbox panel, if there is one.
}

void OnNotify(SocketIOManager_Login&, const ChannelMessage& push) {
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
        if (notice.languageType == GameOptionManager::Instance()->languageType)
            UserInfo::Instance().AddNoticeData({notice.message, static_cast<float>(notice.seconds)});
    }
}

void OnSeasonReward(SocketIOManager_Login&, const ChannelMessage& push) {
    push.Note();
    if (push.IsAnyOf({"ERR_DB", "ERR_MISMATCH_KEY", ""})) return;
    const auto reward = push.Read<SeasonRewardData>();
    if (!reward) return;
    Log::Info("scoretype ({0}), lowestscore ({1}), highestscore ({2}), reward ({3}), guid ({4}), RankScore({5})",
              reward->scoreType, reward->lowestScore, reward->highestScore, ToJson(reward->Reward), reward->guid,
              reward->RankScore);

    // Outside the lobby it is dropped: the backend offers it again.
    if (!Scenes::IsLoaded("LobbyMain")) return;
    if (const auto store = LobbyDataManager::Instance(); store && store->MySeasonRewardData())
        return Log::Info("[Warning] SeasonRewardData already create");
    // PENDING: with a UIManager_MainLobby: stop with "[Error] SeasonEndPopUp Convert fail" if the screen
    // "SeasonEndPopupUI" is no SeasonEndPopupUI; else SetData and Open it, give MyRankUpdateUI the new and old rating
    // (GetRankRating), RankScore, the user's currentSeasonRankScore and true, Play it, and send RequestUserInfoData.
}

void OnUnavailableCardList(SocketIOManager_Login&, const ChannelMessage& push) {
    const auto cardNumbers = push.Read<std::vector<std::string>>();
    if (!cardNumbers) return;
    if (const auto store = LobbyDataManager::Instance()) store->bugCards = *cardNumbers;
    for (const std::string& cardNo : *cardNumbers) {
        Log::Info(cardNo);
        BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI, {"Card"});
    }
}

const ReceivedEvents kEvents = {
    {"Push_Notify", OnNotify},
    {"PushBroadcastNotificationMessage", OnBroadcastNotification},
    {"ReceiveSeasonReward", OnSeasonReward},
    {"PushUnavailableCardList", OnUnavailableCardList},
    {.name = "UpdateStatusResult", .onSocketThread = OnlyLog},
    {.name = "BroadcastNotificationMessageResult", .onSocketThread = OnlyLog},
};

}  // namespace

void SocketIOManager_Login::RequestUpdateStatus(std::string id, EUserStatusType status) {
    Send(kUpdateStatus, {{"ID", std::move(id)}, {"Status", status}, {"Version", AppInfo::Version()}});
}

}  // namespace duelgate
