// The channel's presence report, and the pushes that answer no request.
#include "game/core/GameOptionManager.h"
#include "game/lobby/data/BroadcastManager.h"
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
    // PENDING: read a SeasonRewardData in place of the bare document.
    const auto reward = push.Read<Json>();
    if (!reward) return;
    const auto field = [&](std::string_view key) { return (*reward)[key].ToText(); };
    Log::Info("scoretype ({0}), lowestscore ({1}), highestscore ({2}), reward ({3}), guid ({4}), RankScore({5})",
              field("scoreType"), field("lowestScore"), field("highestScore"), field("Reward"), field("guid"),
              field("RankScore"));

    // Outside the lobby it is dropped: the backend offers it again.
    if (!Scenes::IsLoaded("LobbyMain")) return;
    // PENDING: with a UIManager_MainLobby: stop with "[Warning] SeasonRewardData already create" if LobbyDataManager
    // has a MySeasonRewardData, and with "[Error] SeasonEndPopUp Convert fail" if the screen "SeasonEndPopupUI" is no
    // SeasonEndPopupUI; else SetData and Open it, give MyRankUpdateUI the new and old rating (GetRankRating),
    // RankScore, the user's currentSeasonRankScore and true, Play it, and send RequestUserInfoData.
}

void OnUnavailableCardList(SocketIOManager_Login&, const ChannelMessage& push) {
    const auto cardNumbers = push.Read<std::vector<std::string>>();
    if (!cardNumbers) return;
    // PENDING: they replace LobbyDataManager's BugCards, if there is a store.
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
